// Fuzz target for the viscometer-data reader.
//
// Input: the bytes of a CSV file. For any file the reader either returns points or throws
// DataError whose message starts with the file's name (nothing else escapes); every point
// it returns has a positive shear rate and viscosity, a temperature above absolute zero and
// the line it came from, the lines rising through the file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fit/FlowData.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto points = vellmar::ParseFlowData(text, "f.csv");
        int line = 0;
        for (const vellmar::FlowPoint& p : points) {
            if (!(p.shearRate > 0.0) || !(p.viscosity > 0.0) || !(p.temperature > -273.15)) {
                Fail("a point out of its physical range");
            }
            if (p.line <= line) {
                Fail("lines not rising");
            }
            line = p.line;
        }
    } catch (const vellmar::DataError& error) {
        if (std::string_view(error.what()).rfind("f.csv:", 0) != 0) {
            Fail("a message without the file");
        }
    }
    return 0;
}
