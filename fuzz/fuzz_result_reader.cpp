// Fuzz target for the result-file reader.
//
// Input: the bytes of a file. Besides the sanitizers, it checks properties that must hold
// for any file, however it came about:
// - the reader either returns the tables or throws ResultFileError naming a line (nothing
//   else escapes, and no line number is 0 for a fault inside the text);
// - what it returns holds one station row per station and one exit row per node, the
//   nodes numbered 1, 2, ... in order;
// - it names the law that produced the run, with one to sixteen parameters of distinct
//   names (the Sutterby law's five for the window's block);
// - the CSV writers take whatever the reader returned, with one line per row plus the
//   header.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/ResultCsv.h"
#include "report/ResultReader.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

std::size_t Lines(const std::string& csv) {
    return static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vellmar::ResultData result;
    try {
        result = vellmar::ParseResultText(text, "fuzz.txt");
    } catch (const vellmar::ResultFileError& error) {
        if (error.Line() < 1 || std::string_view(error.what()).substr(0, 14) != "fuzz.txt line ") {
            Fail("an error in the text that names no line");
        }
        return 0;
    }
    const auto& in = result.Inputs;
    if (result.Stations.size() != static_cast<std::size_t>(in.NumLengthDivisions) + 1 ||
        result.ExitProfile.size() != static_cast<std::size_t>(in.NumLayers) + 1) {
        Fail("row counts that differ from the summary's");
    }
    const auto& parameters = result.LawParameters;
    if (result.LawName.empty() || parameters.empty() || parameters.size() > 16 ||
        (result.LawName == "sutterby" && parameters.size() != 5)) {
        Fail("a law without its parameters");
    }
    for (std::size_t k = 0; k < parameters.size(); ++k) {
        if (parameters[k].name.empty() || parameters[k].unit.empty()) {
            Fail("a law parameter without its name or unit");
        }
        for (std::size_t m = 0; m < k; ++m) {
            if (parameters[m].name == parameters[k].name) {
                Fail("a law parameter named twice");
            }
        }
    }
    for (std::size_t i = 0; i < result.ExitProfile.size(); ++i) {
        if (result.ExitProfile[i].Node != static_cast<int>(i) + 1) {
            Fail("exit rows out of order");
        }
    }
    if (Lines(vellmar::StationTableCsv(result)) != result.Stations.size() + 1 ||
        Lines(vellmar::ExitProfileCsv(result)) != result.ExitProfile.size() + 1) {
        Fail("a CSV line per row and the header");
    }
    return 0;
}
