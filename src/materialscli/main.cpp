// vellmar-materials: lists and shows the material library (see MaterialsCommand.h).

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "materialscli/MaterialsCommand.h"

// The views point into argv, which outlives the call. An exception the command lets through
// becomes status 70, distinct from its own 0, 1 and 64.
int main(int argc, char** argv) {
    try {
        std::vector<std::string_view> args(argv + 1, argv + argc);
        return vellmar::RunMaterialsCommand(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "vellmar-materials: " << e.what() << '\n';
        return 70;
    }
}
