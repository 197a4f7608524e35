// vellmar-run on the case runner: what it writes and prints of a run is what RunCase gives
// for the same case built directly, and its result file is the window's.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "app/CaseHeadline.h"
#include "app/CaseRunner.h"
#include "app/CommandLine.h"
#include "common/DefaultParameters.h"
#include "material/MaterialFile.h"
#include "report/JsonWriter.h"

namespace vellmar {
namespace {

constexpr std::string_view Finished = "Calculation is successfully finished !\n";

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

CliRun RunCli(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.status = RunCommandLine(views, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

//! The lines of a terminal's text, each ended by '\n'.
std::vector<std::string> TerminalLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The result files recomputed from the model's equations by data/run_check.py (see
// test_ResultFile.cpp, where the window's run command writes them): vellmar-run, whose run
// is a case of its own making, writes them byte for byte too.
TEST(CaseSolution, VellmarRunWritesTheIndependentlyRecomputedFiles) {
    struct Case {
        const char* file;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"run_2x2.txt", {"--layers", "2", "--length-divisions", "2"}},
        {"run_5x7.txt", {"--layers", "5", "--length-divisions", "7", "--wall-temperature", "330"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::ScratchDir dir;
        ASSERT_TRUE(dir.Ok());
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--output", dir.File("result.txt"), "--quiet"});
        const CliRun run = RunCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string golden =
            test::ReadBytes(std::string(VELLMAR_TEST_DATA_DIR) + "/" + c.file);
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(test::ReadBytes(dir.File("result.txt")), golden);
    }
}

// A Sutterby material whose stated temperatures end below the inlet's 280 degC, and a
// power law whose stated shear rates end far below the wall's: each run crosses its range.
const char* const kNarrowSutterby = R"(law = "sutterby"
units = "cgs"
eta0 = 1.47
A = 0.24
B = 0.0156
AA = 13740.0
BB = -24.86
[range]
temperature = [423.15, 453.15]
)";

const char* const kNarrowPowerLaw = R"(law = "power-law"
units = "cgs"
K = 3.3
n = 0.41
shear_rate_cutoff = 0.2
[shift]
kind = "wlf"
C1 = 17.44
C2 = 51.6
T_ref = 373.15
[range]
shear_rate = [0.001, 0.01]
)";

// The case vellmar-run makes of its options (material, solution, tolerance, summary) is the
// case a front end builds directly: the same summary bytes, result file bytes and printed
// warnings from RunCase. A run of the wrong law, solution or tolerance, or one that lost
// the material's ranges, differs in at least one of them.
TEST(CaseSolution, VellmarRunWritesAndPrintsWhatRunCaseGivesForTheSameCase) {
    struct Case {
        const char* name;
        const char* material;
        bool accurate;
        std::vector<std::string> options;
        std::size_t warnings;  // at least: the material's range crossed
    };
    const Case cases[] = {
        {"standard, Sutterby material", kNarrowSutterby, false, {}, 1},
        {"accurate, power-law material",
         kNarrowPowerLaw,
         true,
         {"--accurate", "--tolerance", "1e-3"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        ASSERT_TRUE(dir.Ok());
        const std::string material = dir.File("m.toml");
        const std::string result = dir.File("r.txt");
        const std::string summary = dir.File("s.json");
        test::WriteBytes(material, c.material);
        std::vector<std::string> args{
            "--layers",  "4",     "--length-divisions", "5",      "--output", result,
            "--summary", summary, "--material",         material, "--quiet"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = RunCli(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, Finished);

        RunParameters params = testing::DefaultParameters(result);
        params.NumLayers = 4;
        params.NumLengthDivisions = 5;
        vellmar::Case direct = CaseOf(params);
        direct.material.material = std::make_shared<const Material>(ReadMaterialFile(material));
        direct.material.file = material;
        if (c.accurate) {
            direct.solution.kind = SolutionKind::Accurate;
            direct.solution.tolerance = 1e-3;
        }
        direct.output.summaryFile = summary;
        CaseRunOptions options;
        options.materialFieldNames = {"--eta0", "--sutterby-a", "--sutterby-b", "--shift-aa",
                                      "--shift-bb"};
        const CaseResult expected = RunCase(direct, options);
        EXPECT_EQ(expected.fieldLaw, !c.accurate);
        EXPECT_EQ(expected.accurate.has_value(), c.accurate);

        EXPECT_EQ(test::ReadBytes(summary), JsonText(CaseSummary(expected)));
        EXPECT_EQ(test::ReadBytes(result), ResultFileText(expected));
        ASSERT_GE(expected.warnings.size(), c.warnings);
        std::string warnings;
        for (const std::string& warning : expected.warnings) {
            warnings += "vellmar-run: warning: " + warning + "\n";
        }
        EXPECT_EQ(run.err, warnings);
    }
}

// A flow so small (1e-310 cm3/s, a subnormal double) that the march completes but its
// residence times overflow: the run has an answer and no design quantities. The headline
// then shows the outlet alone and says why; a summary or a report, which need the design
// quantities, ends the run as a failed computation with nothing written.
TEST(CaseSolution, DesignQuantitiesThatCannotBeComputedShortenTheHeadlineOrEndTheRun) {
    const std::string reason = "Floating-point overflow in the residence times";
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int status;
    };
    const Case cases[] = {
        {"headline", {}, 0},
        {"summary", {"--summary", "s.json"}, 3},
        {"report", {"--report"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        ASSERT_TRUE(dir.Ok());
        const std::string result = dir.File("r.txt");
        const std::string summary = dir.File("s.json");
        test::WriteBytes(result, "an earlier run\r\n");
        test::WriteBytes(summary, "an earlier summary");
        std::vector<std::string> args{"--flow-rate",        "1e-310", "--layers", "4",
                                      "--length-divisions", "4",      "--output", result};
        for (const std::string& option : c.options) {
            args.push_back(option == "s.json" ? summary : option);
        }
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(test::ReadBytes(summary), "an earlier summary");
        if (c.status != 0) {
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, reason + "\n");
            EXPECT_EQ(test::ReadBytes(result), "an earlier run\r\n");
            continue;
        }
        EXPECT_NE(run.err.find("vellmar-run: warning: the headline leaves out the design "
                               "quantities: " +
                               reason + "\n"),
                  std::string::npos)
            << run.err;
        // The completion line, then the pressure drop and the exit bulk temperature alone.
        const std::vector<std::string> lines = TerminalLines(run.out);
        ASSERT_EQ(lines.size(), 3u) << run.out;
        EXPECT_EQ(lines[0] + "\n", Finished);
        EXPECT_EQ(lines[1].rfind("Pressure drop ", 0), 0u) << run.out;
        EXPECT_EQ(lines[2].rfind("Exit bulk temperature ", 0), 0u) << run.out;
        EXPECT_NE(test::ReadBytes(result), "an earlier run\r\n");
    }
}

// The headline's outlet numbers are the result file's last row, with the accurate
// solution's estimates of the outlet (not the inlet's); without design quantities it
// shows those two numbers alone.
TEST(CaseHeadline, TakesTheOutletAndItsEstimatesFromTheResult) {
    CaseResult result;
    result.output.PressureDrop = {0.0, 1234.5, 5678.25};
    result.output.BulkTemp = {280.0, 283.5, 287.125};
    const std::vector<HeadlineItem> standard = CaseHeadlineItems(result);
    ASSERT_EQ(standard.size(), 2u);
    EXPECT_EQ(standard[0].value, 5678.25);
    EXPECT_EQ(standard[1].value, 287.125);
    EXPECT_FALSE(standard[0].error.has_value());
    EXPECT_FALSE(standard[1].error.has_value());

    AccurateEstimates estimates;
    estimates.pressureDrop = {0.0, 1.5, 2.75};
    estimates.bulkTemperature = {0.0, 0.25, 0.0625};
    result.accurate = estimates;
    const std::vector<HeadlineItem> accurate = CaseHeadlineItems(result);
    ASSERT_EQ(accurate.size(), 2u);
    EXPECT_EQ(accurate[0].error, 2.75);
    EXPECT_EQ(accurate[1].error, 0.0625);

    EXPECT_THROW(CaseHeadlineItems(CaseResult{}), VellmarError);  // no stations
}

}  // namespace
}  // namespace vellmar
