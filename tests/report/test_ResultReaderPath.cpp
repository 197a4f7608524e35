// The result file of a flow path: the path's lines after the inputs read back as the path
// that was written, and a line of them that is broken is named.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/DefaultParameters.h"
#include "report/InputSummary.h"
#include "report/ResultReader.h"
#include "report/ResultTables.h"
#include "solver/SimulateFlow.h"

namespace vellmar {
namespace {

// Four sections in all, so that each wall kind used here appears once with just its own fields
// filled: a temperature, a coefficient with its ambient temperature, no value, a flux. Each
// section starts at the diameter where the one before it ends: 0.4 up to the third, which narrows
// to 0.3, then 0.3 for the last.
FlowPath ThreeSections() {
    FlowPath path(3);
    path[0] = {3.0, 0.4, 0.4, {WallKind::Temperature, 250.5, 0.0, 0.0, 0.0}};
    path[1] = {2.0, 0.4, 0.4, {WallKind::HeatTransfer, 0.0, 0.0, 2.3868085410152101e-05, 25.0}};
    // One third has no finite decimal form, so it reads back equal only if the file carries enough
    // digits.
    path[2] = {1.0 / 3.0, 0.4, 0.3, {WallKind::Adiabatic, 0.0, 0.0, 0.0, 0.0}};
    path.push_back({0.5, 0.3, 0.3, {WallKind::HeatFlux, 0.0, -0.0125, 0.0, 0.0}});
    return path;
}

// The text of a result file of `path` with the tables of a small standard run.
std::string PathFile(const FlowPath& path, char separator) {
    RunParameters params = testing::DefaultParameters();
    params.NumLayers = 3;
    params.NumLengthDivisions = 4;
    const auto records = std::make_unique<StationRecords>();
    SimulateFlow(params, *records);
    // The tables come from a run of the plain tube in `params`, which is never given the path; the
    // two parts share a file but not their physics. Both must get the same separator.
    return InputSummaryText(params, separator, nullptr, &path) +
           ResultTablesText(*records, separator);
}

TEST(ResultReaderPath, ReadsBackThePathItWasWritten) {
    const FlowPath path = ThreeSections();
    // The reader is not told which separator the file uses, so it has to cope with either from the
    // text alone.
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const ResultData data = ParseResultText(PathFile(path, separator), "path.txt");
        // An ASSERT, because the loop below indexes `data.Path` by the size of `path`.
        ASSERT_EQ(data.Path.size(), path.size());
        for (std::size_t k = 0; k < path.size(); ++k) {
            SCOPED_TRACE(k);
            const PathSection& a = path[k];
            const PathSection& b = data.Path[k];
            // The doubles are compared exactly, without a tolerance: writing and reading must not
            // lose a bit.
            EXPECT_EQ(b.length, a.length);
            EXPECT_EQ(b.diameterIn, a.diameterIn);
            EXPECT_EQ(b.diameterOut, a.diameterOut);
            EXPECT_EQ(b.wall.kind, a.wall.kind);
            EXPECT_EQ(b.wall.temperature, a.wall.temperature);
            EXPECT_EQ(b.wall.heatFlux, a.wall.heatFlux);
            EXPECT_EQ(b.wall.transferCoefficient, a.wall.transferCoefficient);
            EXPECT_EQ(b.wall.ambientTemperature, a.wall.ambientTemperature);
        }
        // 4 divisions give 5 stations, the inlet included. This shows that the tables behind the
        // path lines are still found.
        EXPECT_EQ(data.Stations.size(), 5u);
    }
    // A file of one tube names no path.
    RunParameters params = testing::DefaultParameters();
    params.NumLayers = 3;
    params.NumLengthDivisions = 4;
    const auto records = std::make_unique<StationRecords>();
    SimulateFlow(params, *records);
    EXPECT_TRUE(ParseResultText(InputSummaryText(params) + ResultTablesText(*records), "t.txt")
                    .Path.empty());
}

// Line 15 holds the inlet temperature, 16 "Flow Path Sections", then three lines per section.
TEST(ResultReaderPath, EachBrokenPathLineIsNamed) {
    const std::string whole = PathFile(ThreeSections(), '.');
    // Each call edits the first match in a fresh copy of `whole`, so a case breaks one place only.
    // ASSERT_NE cannot stand here, as it needs a function returning void; after a miss `replace`
    // throws std::out_of_range, so the test still fails.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"no count",
         replaced("Sections                     =  4", "Sections                     =  "), 16,
         "expected a number of sections"},
        {"a count of nothing",
         replaced("Sections                     =  4", "Sections                     =  0"), 16,
         "expected a number of sections"},
        {"too few sections",
         replaced("Sections                     =  4", "Sections                     =  5"), 29,
         "expected the line \"Section (5) Length (cm) = ...\""},
        {"an unknown wall", replaced("=  adiabatic", "=  warm"), 25,
         "expected a wall \"temperature\", \"adiabatic\", \"heat_flux\" or \"heat_transfer\""},
        {"a wall without its value", replaced("=  heat_flux -0.0125", "=  heat_flux"), 28,
         "expected 1 number(s) after the wall \"heat_flux\""},
        {"one diameter", replaced("=  0.4 0.3", "=  0.4"), 24,
         "expected the entry and exit diameters"},
        {"a label of another section", replaced("Section (2) Length", "Section (3) Length"), 20,
         "expected the line \"Section (2) Length (cm) = ...\""},
        {"not a path", replaced("Flow Path Sections", "Flow Paths"), 16,
         "expected an empty line after the input summary or \"Flow Path Sections = ...\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseResultText(c.text, "path.txt");
            ADD_FAILURE() << "no error";
        } catch (const ResultFileError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// A section with a loss at its entry names it on a line of its own after its wall, which
// reads back to the same loss; a section without one writes no such line.
TEST(ResultReaderPath, AnEntryLossReadsBackAndABrokenOneIsNamed) {
    FlowPath path = ThreeSections();
    // The index counts from 0 and the file's labels from 1: this loss is written for section 2,
    // the next one for section 4.
    path[1].entryLoss = 509.8581064889641;
    path[3].entryLoss = 1.0 / 3.0;
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        const std::string text = PathFile(path, separator);
        // The searched text stops before the separator, so it fits both 509.8 and 509,8.
        EXPECT_NE(text.find("Section (2) Entry Loss        (gf/cm2) =  509"), std::string::npos)
            << text;
        EXPECT_EQ(text.find("Section (1) Entry Loss"), std::string::npos);
        const ResultData data = ParseResultText(text, "path.txt");
        ASSERT_EQ(data.Path.size(), path.size());
        for (std::size_t k = 0; k < path.size(); ++k) {
            // Sections 1 and 3 are compared too: without a loss line they must come back with the
            // value an untouched section has.
            EXPECT_EQ(data.Path[k].entryLoss, path[k].entryLoss) << k;
        }
    }
    // Lines 16 "Flow Path Sections", 17-19 the first section, 20-22 the second, 23 its loss.
    std::string broken = PathFile(path, '.');
    const std::string loss = "=  509.8581064889641";
    const std::size_t at = broken.find(loss);
    ASSERT_NE(at, std::string::npos);
    // Two numbers where one belongs; the first alone would have been a valid loss.
    broken.replace(at, loss.size(), "=  509 1");
    try {
        ParseResultText(broken, "path.txt");
        ADD_FAILURE() << "no error";
    } catch (const ResultFileError& error) {
        EXPECT_EQ(error.Line(), 23) << error.what();
        EXPECT_NE(std::string(error.what()).find("expected one entry loss"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace vellmar
