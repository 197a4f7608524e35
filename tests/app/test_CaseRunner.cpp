// The case runner against the run command and vellmar-run: a case run through RunCase gives
// the bytes of the result file, and the summary, that the window's run command and the
// command line give for the same inputs; its checks refuse what they refuse.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "app/CaseRunner.h"
#include "app/CommandLine.h"
#include "app/RunCommand.h"
#include "material/MaterialFile.h"
#include "report/JsonWriter.h"

namespace vellmar {
namespace {

using F = InputField;
using Changes = std::vector<std::pair<F, const char*>>;

const std::string kCrossWlf = VELLMAR_TEST_DATA_DIR "/../../examples/materials/hdpe-cross-wlf.toml";

//! The window's default texts with `changes`, converted as the window converts them.
RunParameters ParamsOf(const Changes& changes) {
    InputTexts texts = DefaultInputTexts();
    for (const auto& [field, text] : changes) {
        texts[field] = text;
    }
    RunParameters params;
    EXPECT_TRUE(ReadRunParameters(texts, params));
    return params;
}

Case CaseWith(const Changes& changes) {
    return CaseOf(ParamsOf(changes));
}

Case AccurateCase(const Changes& changes, double tolerance) {
    Case c = CaseWith(changes);
    c.solution.kind = SolutionKind::Accurate;
    c.solution.tolerance = tolerance;
    return c;
}

class NoUi final : public RunUi {
  public:
    void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
    void ShowFinishForm() override {}
    void RefreshFileList() override {}
};

// Files recomputed independently of the program (see test_ResultFile.cpp and
// data/run_check.py): a case of the same inputs gives them byte for byte, with either
// decimal separator the run command writes.
TEST(RunCase, AStandardCaseGivesTheIndependentlyRecomputedResultFiles) {
    const struct {
        const char* file;
        Changes changes;
    } cases[] = {
        {"run_2x2.txt", {{F::Edit5, "2"}, {F::Edit6, "2"}}},
        {"run_5x7.txt", {{F::Edit5, "5"}, {F::Edit6, "7"}, {F::Edit15, "330"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string golden =
            test::ReadBytes(std::string(VELLMAR_TEST_DATA_DIR) + "/" + c.file);
        ASSERT_FALSE(golden.empty());
        const CaseResult result = RunCase(CaseWith(c.changes));
        EXPECT_EQ(ResultFileText(result), golden);
        EXPECT_FALSE(result.accurate.has_value());
        EXPECT_TRUE(result.fieldLaw);
        EXPECT_TRUE(result.design.has_value()) << result.designFailure;
    }
}

TEST(RunCase, TheDefaultCaseGivesTheRunCommandsFileWithEitherSeparator) {
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        test::ScratchDir dir;
        ASSERT_TRUE(dir.Ok());
        InputTexts texts = DefaultInputTexts(separator);
        texts[F::Edit18] = dir.File("command.txt");
        RunParameters params;
        NoUi ui;
        ASSERT_EQ(RunCommand(texts, params, ui, separator), RunOutcome::Completed);
        EXPECT_EQ(ResultFileText(RunCase(CaseOf(params)), separator),
                  test::ReadBytes(texts[F::Edit18]));
    }
}

//! vellmar-run with `args` in `dir`, the bytes of its result file and of its summary.
std::pair<std::string, std::string> CommandLineRun(const test::ScratchDir& dir,
                                                   std::vector<std::string_view> args) {
    const test::CurrentDir here(dir.Path());
    args.insert(args.end(), {"--output", "run.txt", "--summary", "run.json", "--quiet"});
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(args, out, err), 0) << err.str();
    return {test::ReadBytes("run.txt"), test::ReadBytes("run.json")};
}

// A case and vellmar-run with the same inputs: the same result file and the same summary,
// byte for byte, warnings and design quantities included. The Cross-WLF material, outside
// its stated temperatures at the default wall and inlet, runs with its range warnings.
TEST(RunCase, ACaseGivesVellmarRunsResultFileAndSummary) {
    const Material crossWlf = ReadMaterialFile(kCrossWlf);
    struct Run {
        const char* name;
        std::vector<std::string_view> args;
        Case c;
    };
    Case material = AccurateCase({{F::Edit5, "4"}, {F::Edit6, "5"}}, 1e-3);
    material.material.material = std::make_shared<const Material>(crossWlf);
    material.material.file = kCrossWlf;
    const Run runs[] = {
        {"standard",
         {"--layers", "6", "--length-divisions", "9"},
         CaseWith({{F::Edit5, "6"}, {F::Edit6, "9"}})},
        {"accurate",
         {"--accurate", "--tolerance", "1e-3", "--layers", "4", "--length-divisions", "5"},
         AccurateCase({{F::Edit5, "4"}, {F::Edit6, "5"}}, 1e-3)},
        {"accurate cross-wlf",
         {"--accurate", "--tolerance", "1e-3", "--layers", "4", "--length-divisions", "5",
          "--material", kCrossWlf},
         material},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        test::ScratchDir dir;
        ASSERT_TRUE(dir.Ok());
        const auto [file, summary] = CommandLineRun(dir, run.args);
        ASSERT_FALSE(summary.empty());
        Case c = run.c;
        c.output.resultFile = "run.txt";
        const CaseResult result = RunCase(c);
        EXPECT_EQ(ResultFileText(result), file);
        EXPECT_EQ(JsonText(CaseSummary(result)), summary);
    }
}

TEST(RunCase, AMaterialsStatedRangesGiveWarningsAndItsLawRunsInPlaceOfTheFields) {
    Case c = AccurateCase({{F::Edit5, "4"}, {F::Edit6, "5"}}, 1e-3);
    c.material.material = std::make_shared<const Material>(ReadMaterialFile(kCrossWlf));
    const CaseResult result = RunCase(c);
    EXPECT_FALSE(result.fieldLaw);
    ASSERT_TRUE(result.law);
    EXPECT_EQ(result.law->Name(), "cross-wlf");
    // The wall at 300 ℃ lies above the material's 280 ℃.
    bool above = false;
    for (const std::string& warning : result.warnings) {
        above = above || warning.find("280") != std::string::npos;
    }
    EXPECT_TRUE(above) << ::testing::PrintToString(result.warnings);
    ASSERT_TRUE(result.accurate.has_value());
    EXPECT_EQ(result.accurate->tolerance, 1e-3);
    EXPECT_EQ(result.accurate->pressureDrop.size(), result.output.StationCount());
}

// Each check in its order: one field out of range at a time, the others at their defaults;
// the material fields only when the options name them.
TEST(RunCase, RefusesWhatTheChecksRefuseWithTheirMessages) {
    const CaseRunOptions named{{"eta0", "sutterby_a", "sutterby_b", "shift_aa", "shift_bb"}, {}};
    const CaseRunOptions unnamed;
    const auto with = [](auto change) {
        Case c = CaseWith({{F::Edit5, "3"}, {F::Edit6, "3"}});
        change(c);
        return c;
    };
    const struct {
        const char* what;
        Case c;
        const CaseRunOptions* options;
        const char* message;
    } cases[] = {
        {"diameter", with([](Case& c) { c.tube.diameter = 0; }), &unnamed,
         "Value of Tube Diameter is not correct"},
        {"length", with([](Case& c) { c.tube.length = -1; }), &unnamed,
         "Value of Tube Length is not correct"},
        {"flow", with([](Case& c) { c.flow.volumetricFlowRate = 0; }), &unnamed,
         "Value of Flow Rate is not correct"},
        {"layers", with([](Case& c) { c.output.layers = 1; }), &unnamed,
         "Value of No. of Layers is not correct"},
        {"divisions", with([](Case& c) { c.output.lengthDivisions = 1; }), &unnamed,
         "Value of No. of Height Division is not correct"},
        {"density", with([](Case& c) { c.thermal.density = 0; }), &unnamed,
         "Value of Density is not correct"},
        {"heat", with([](Case& c) { c.thermal.specificHeat = 0; }), &unnamed,
         "Value of Specific Heat is not correct"},
        {"conductivity", with([](Case& c) { c.thermal.thermalConductivity = 0; }), &unnamed,
         "Value of Thermal Conductivity is not correct"},
        {"wall", with([](Case& c) { c.temperatures.wall = 0; }), &unnamed,
         "Value of Wall Temp. is not correct"},
        {"inlet", with([](Case& c) { c.temperatures.inlet = 0; }), &unnamed,
         "Value of Initial Temp is not correct"},
        {"file", with([](Case& c) { c.output.resultFile.clear(); }), &unnamed,
         "Save File Name is not correct"},
        {"many layers", with([](Case& c) { c.output.layers = 101; }), &unnamed,
         "Number of Layers is to large"},
        {"many divisions", with([](Case& c) { c.output.lengthDivisions = 1001; }), &unnamed,
         "Number of Length Division is too large"},
        // The window's checks come before the material fields'.
        {"diameter before eta0", with([](Case& c) {
             c.tube.diameter = 0;
             c.material.fields.eta0 = -1;
         }),
         &named, "Value of Tube Diameter is not correct"},
        {"eta0", with([](Case& c) { c.material.fields.eta0 = -1; }), &named,
         "eta0 -1 is out of its physical range 0 < eta0"},
        {"A", with([](Case& c) { c.material.fields.a = 1; }), &named,
         "sutterby_a 1 is out of its physical range 0 <= A < 1"},
        {"B", with([](Case& c) { c.material.fields.b = 0; }), &named,
         "sutterby_b 0 is out of its physical range 0 < B"},
        {"tolerance", with([](Case& c) {
             c.solution.kind = SolutionKind::Accurate;
             c.solution.tolerance = 0.1;
         }),
         &unnamed, "Tolerance 0.1 is outside the range 1e-09 to 0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            RunCase(c.c, *c.options);
            ADD_FAILURE() << "not refused";
        } catch (const CaseRejected& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Unnamed, the fields are the window's: not checked, and the march runs.
    EXPECT_NO_THROW(RunCase(with([](Case& c) { c.material.fields.a = 1.5; })));
}

TEST(RunCase, RefusesAMaterialsOwnLawWithoutTheAccurateSolution) {
    Case c = CaseWith({{F::Edit5, "3"}, {F::Edit6, "3"}});
    c.material.material = std::make_shared<const Material>(ReadMaterialFile(kCrossWlf));
    c.material.file = "pp.toml";
    try {
        RunCase(c);
        ADD_FAILURE() << "not refused";
    } catch (const CaseRejected& e) {
        EXPECT_EQ(std::string(e.what()),
                  "pp.toml: the cross-wlf law needs the accurate solution: the standard "
                  "solution knows only the Sutterby law of the five material fields");
    }
}

TEST(RunCase, StopsWhenItsProgressSaysSo) {
    CaseRunOptions options;
    int calls = 0;
    options.progress = [&calls](const AccurateProgress&) { return ++calls < 3; };
    EXPECT_THROW(RunCase(AccurateCase({{F::Edit5, "4"}, {F::Edit6, "5"}}, 1e-3), options),
                 RunCancelled);
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace vellmar
