// vellmar-run --uncertainty: a material's covariance carried through to the run's answer,
// beside the numerical error bar, in the terminal's lines and the summary, with the run's
// own files as they are without it; and the refusals of runs that cannot carry it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "SummaryReading.h"

namespace vellmar {
namespace {

using test::Outcome;
using test::RunCli;

const std::string kMaterial =
    std::string(VELLMAR_TEST_SOURCE_DIR) + "/data/cross-wlf-uncertainty.toml";
const std::string kNoCovariance =
    std::string(VELLMAR_TEST_SOURCE_DIR) + "/../materials/hdpe-cross-wlf.toml";

// A short tube of the HDPE melt, cheap to run twenty times over.
std::vector<std::string> ShortTube(std::vector<std::string> more) {
    std::vector<std::string> args = {
        "--accurate", "--tube-length", "2", "--wall-temperature", "260", "--initial-temperature",
        "240",        "--layers",      "4", "--length-divisions", "5"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// The run with --uncertainty writes the result file and the summary it writes without
// it, the summary only gaining "material_uncertainty" at its end; each output's interval
// is its value ± t(0.975; 37) = 2.026192 (Student's t table) standard deviations, and the
// terminal shows the three lines with their dominant part.
TEST(CliUncertainty, TheSummaryGainsTheMaterialsIntervalAndNothingElseChanges) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.Ok());
    const Outcome plain =
        RunCli(ShortTube({"--material", kMaterial, "--output", "a.txt", "--summary", "a.json"}),
               dir.Path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    const Outcome with =
        RunCli(ShortTube({"--material", kMaterial, "--output", "b.txt", "--summary", "b.json",
                          "--uncertainty", "--units", "plant"}),
               dir.Path());
    ASSERT_EQ(with.status, 0) << with.err;
    const std::string a = test::ReadBytes((dir.Path() / "a.txt").string());
    const std::string b = test::ReadBytes((dir.Path() / "b.txt").string());
    EXPECT_EQ(a, b);
    const std::string plainSummary = test::ReadBytes((dir.Path() / "a.json").string());
    std::string summary = test::ReadBytes((dir.Path() / "b.json").string());
    const std::size_t cut = summary.find(",\n  \"material_uncertainty\"");
    ASSERT_NE(cut, std::string::npos);
    // The result file is named in the summary: a.txt against b.txt.
    std::string rest = summary.substr(0, cut) + "\n}\n";
    const std::size_t name = rest.find("\"b.txt\"");
    ASSERT_NE(name, std::string::npos);
    rest.replace(name, 7, "\"a.txt\"");
    EXPECT_EQ(rest, plainSummary);

    const test::Flattened flat = test::ReadSummary((dir.Path() / "b.json").string());
    ASSERT_EQ(flat.status, 0) << flat.text;
    EXPECT_EQ(flat["material_uncertainty.parameters[2]"], "\"D1\"");
    EXPECT_EQ(flat["material_uncertainty.dof"], "37");
    for (const char* output :
         {"pressure_drop", "exit_bulk_temperature", "largest_melt_temperature"}) {
        SCOPED_TRACE(output);
        const std::string at = std::string("material_uncertainty.outputs.") + output + ".";
        const double value = flat.Number(at + "value");
        const double std = flat.Number(at + "std");
        if (std::string(output) == "largest_melt_temperature") {
            // The wall, 20 K above the inlet, is the hottest melt in every solve: the
            // material moves the melt below it, never the wall's own temperature.
            EXPECT_EQ(std, 0.0);
            EXPECT_EQ(flat[at + "dominant"], "\"numerical\"");
        } else {
            EXPECT_GT(std, 0.0);
        }
        EXPECT_NEAR(flat.Number(at + "interval95[0]"), value - 2.026192 * std, 1e-5 * std);
        EXPECT_NEAR(flat.Number(at + "interval95[1]"), value + 2.026192 * std, 1e-5 * std);
        EXPECT_GT(flat.Number(at + "numerical_error"), 0.0);
    }
    EXPECT_EQ(flat["material_uncertainty.outputs.pressure_drop.dominant"], "\"material\"");
    EXPECT_NE(with.out.find("Student's t with 37 degrees of freedom"), std::string::npos)
        << with.out;
    EXPECT_EQ(Count(with.out, " numerical; 95 % from the material: ["), 3u) << with.out;
    EXPECT_NE(with.out.find("] bar; the material's uncertainty dominates\n"), std::string::npos)
        << with.out;
}

// What cannot carry a material's uncertainty is refused before anything is written.
TEST(CliUncertainty, RunsThatCannotCarryItAreRefused) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {"no covariance", ShortTube({"--material", kNoCovariance, "--uncertainty"}), 1,
         "hdpe-cross-wlf.toml: the material gives no [uncertainty]: fit it with vellmar-fit to "
         "get one\n"},
        {"the fields' law", ShortTube({"--uncertainty"}), 1,
         "--uncertainty: the run's law comes from the five material fields, which give no "
         "[uncertainty]: fit a material with vellmar-fit to get one\n"},
        {"standard solution",
         {"--material", kMaterial, "--uncertainty"},
         64,
         "option '--uncertainty' needs '--accurate'"},
        {"a question", ShortTube({"--material", kMaterial, "--uncertainty", "--sensitivities"}), 64,
         "option '--uncertainty' belongs to a run"},
        {"a sweep",
         ShortTube({"--material", kMaterial, "--uncertainty", "--sweep", "flow-rate=1,2"}), 64,
         "option '--uncertainty' cannot be combined with '--sweep'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        ASSERT_TRUE(dir.Ok());
        const Outcome outcome = RunCli(c.args, dir.Path());
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
}

}  // namespace
}  // namespace vellmar
