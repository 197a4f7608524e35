// vellmar-run: one calculation from the command line, without the window.

#include <clocale>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Locale.h"
#include "files/OutputFile.h"
#include "inverse/QuestionCommand.h"
#include "inverse/UncertaintyCommand.h"

int main(int argc, char** argv) {
    // Numbers are read and written with the decimal separator of the user's locale.
    std::setlocale(LC_NUMERIC, "");
    // Ended by a signal, the run leaves its files as they were, without temporaries.
    vellmar::RemoveTemporariesOnSignals();
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = vellmar::RunCommandLine(
        args, std::cout, std::cerr, vellmar::LocaleDecimalSeparator(),
        &vellmar::AnswerInverseQuestion, &vellmar::AnswerMaterialUncertainty);
    std::cout.flush();
    return status;
}
