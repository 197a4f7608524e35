// vellmar-run --case of a flow path: a path of one section is the tube's run byte for byte,
// a path of several runs with --accurate only, its result file names the path and reads
// back, and its summary lists the sections, whose numbers add up along the path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliSupport.h"
#include "SummaryReading.h"
#include "report/ResultReader.h"

namespace vellmar {
namespace {

using test::Outcome;
using test::RunCli;

const std::string kMaterials = VELLMAR_MATERIALS_DIR;
const std::string kCases = VELLMAR_CASES_DIR;

// The melt of the examples, on a small grid so that the runs stay quick.
const std::string kMelt =
    "flow_rate = 2.5\nlayers = 6\nlength_divisions = 12\ninitial_temperature = 230\n"
    "solution = \"accurate\"\noutput = \"r.txt\"\nsummary = \"r.json\"\n";

const std::string kTube = "tube_diameter = 0.4\ntube_length = 6\nwall_temperature = 250\n";
const std::string kOneSection =
    "[[section]]\nlength = \"60 mm\"\ndiameter = \"4 mm\"\nwall_temperature = \"523.15 K\"\n";

class CliPathTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    std::string Bytes(const std::string& name) const { return test::ReadBytes(dir_.File(name)); }
    Outcome Run(const std::string& name, const std::string& text,
                std::vector<std::string> extra = {}) {
        test::WriteBytes(dir_.File(name), text);
        std::vector<std::string> args = {"--case", name};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, dir_.Path());
    }
    test::ScratchDir dir_;
};

// One straight section held at one temperature is the tube: the same result file, summary
// and headline, for either solution.
TEST_F(CliPathTest, OneSectionRunsAsItsTube) {
    for (const std::string solution : {"accurate", "standard"}) {
        SCOPED_TRACE(solution);
        std::string melt = kMelt;
        melt.replace(melt.find("accurate"), 8, solution);
        const Outcome tube = Run("tube.toml", kTube + melt);
        ASSERT_EQ(tube.status, 0) << tube.err;
        const std::string tubeFile = Bytes("r.txt"), tubeSummary = Bytes("r.json");
        const Outcome path = Run("path.toml", melt + kOneSection);
        ASSERT_EQ(path.status, 0) << path.err;
        EXPECT_EQ(path.out, tube.out);
        EXPECT_EQ(Bytes("r.txt"), tubeFile);
        EXPECT_EQ(Bytes("r.json"), tubeSummary);
    }
}

const std::string kPath =
    "[[section]]\nlength = 3\ndiameter = 0.4\nwall_temperature = 250\n"
    "[[section]]\nlength = 2\ndiameter = 0.4\nwall = \"heat_transfer\"\n"
    "heat_transfer_coefficient = \"20 W/(m2.K)\"\nambient_temperature = 25\n"
    "[[section]]\nlength = 1\ndiameter_in = 0.4\ndiameter_out = 0.3\nwall = \"adiabatic\"\n";

// The standard solution marches one straight tube with one wall temperature: a path of
// several sections, a taper or another wall is refused, saying why, and nothing is written.
TEST_F(CliPathTest, TheStandardSolutionRefusesAPathSayingWhy) {
    std::string melt = kMelt;
    melt.replace(melt.find("accurate"), 8, "standard");
    const struct {
        std::string sections;
        std::string why;
    } cases[] = {
        {kPath, "a path of 3 sections"},
        {"[[section]]\nlength = 1\ndiameter_in = 0.4\ndiameter_out = 0.3\n"
         "wall_temperature = 250\n",
         "a taper"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall = \"adiabatic\"\n",
         "a wall that is adiabatic"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall_temperature = 250\n"
         "entry_loss = \"0.5 bar\"\n",
         "a loss at the entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Outcome run = Run("path.toml", melt + c.sections);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("needs the accurate solution"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
        EXPECT_TRUE(Bytes("r.txt").empty());
    }
    // The tube's options do not go with a path's sections.
    const Outcome option = Run("path.toml", kMelt + kPath, {"--tube-length", "5"});
    EXPECT_EQ(option.status, 64);
    EXPECT_NE(option.err.find("'--tube-length' cannot be combined with the [[section]]"),
              std::string::npos)
        << option.err;
}

// The result file of a path: its stations along the whole path in the standard table, the
// path named after the inputs, read back by the reader; the summary's sections add up to
// the path's numbers.
TEST_F(CliPathTest, APathRunsToAResultFileAndASummaryOfItsSections) {
    const Outcome run = Run("path.toml", kMelt + kPath, {"--report"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(test::WarningLines(run.err).empty()) << run.err;
    EXPECT_NE(run.out.find("Section 3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Whole path"), std::string::npos) << run.out;

    const ResultData data = ReadResultFile(dir_.File("r.txt"));
    EXPECT_EQ(data.Inputs.TubeLength, 6.0);
    EXPECT_EQ(data.Inputs.TubeDiameter, 0.4);
    ASSERT_EQ(data.Path.size(), 3u);
    EXPECT_EQ(data.Path[1].wall.kind, WallKind::HeatTransfer);
    EXPECT_EQ(data.Path[1].wall.ambientTemperature, 25.0);
    EXPECT_EQ(data.Path[2].diameterOut, 0.3);
    EXPECT_EQ(data.Path[2].wall.kind, WallKind::Adiabatic);
    ASSERT_EQ(data.Stations.size(), 13u);
    EXPECT_EQ(data.Stations.back().Z, 6.0);

    const test::Flattened s = test::ReadSummary(dir_.File("r.json"));
    ASSERT_EQ(s.status, 0) << s.text;
    EXPECT_EQ(s["sections[2].wall"], "\"adiabatic\"");
    EXPECT_EQ(s["sections[3].wall"], "(absent)");
    EXPECT_EQ(s.Number("stations[12].z"), 6.0);
    EXPECT_EQ(s.Number("stations[12].diameter"), 0.3);
    double drop = 0.0, dropError = 0.0;
    for (int k = 0; k < 3; ++k) {
        const std::string at = "sections[" + std::to_string(k) + "].";
        drop += s.Number(at + "pressure_drop");
        dropError += s.Number(at + "pressure_drop_error");
        if (k > 0) {
            const std::string before = "sections[" + std::to_string(k - 1) + "].";
            EXPECT_NEAR(s.Number(at + "bulk_temperature_in"),
                        s.Number(before + "bulk_temperature_out"),
                        s.Number(at + "bulk_temperature_in_error") +
                            s.Number(before + "bulk_temperature_out_error"));
        }
    }
    EXPECT_NEAR(drop, s.Number("exit.pressure_drop"),
                dropError + s.Number("exit.pressure_drop_error"));
    EXPECT_EQ(s.Number("exit.profile[6].r"), 0.15);  // the exit's own radius
    // The adiabatic die passes no heat; the cooled adapter loses some.
    EXPECT_EQ(s.Number("sections[2].wall_heat"), 0.0);
    EXPECT_LT(s.Number("sections[1].wall_heat"), 0.0);
}

// A taper steeper than the lubrication approximation allows runs with a warning saying so.
TEST_F(CliPathTest, ASteepTaperIsWarnedOf) {
    const Outcome run = Run("path.toml", kMelt +
                                             "[[section]]\nlength = 0.1\ndiameter_in = 0.4\n"
                                             "diameter_out = 0.3\nwall_temperature = 250\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> warnings = test::WarningLines(run.err);
    ASSERT_EQ(warnings.size(), 1u) << run.err;
    EXPECT_NE(warnings[0].find("Section 1 tapers at a half-angle of 26.6 degrees, above 10"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("lubrication approximation"), std::string::npos);
}

TEST_F(CliPathTest, TheExamplePathRuns) {
    const Outcome run = RunCli({"--case", kCases + "/melt-line.toml", "--output", "m.txt",
                                "--summary", "m.json", "--report"},
                               dir_.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(test::WarningLines(run.err).empty()) << run.err;
    const test::Flattened s = test::ReadSummary(dir_.File("m.json"));
    EXPECT_EQ(s["sections[3].wall"], "\"temperature\"");
    EXPECT_EQ(s["sections[2].wall"], "\"heat_transfer\"");
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// A path's saved case holds its sections and runs again to the same bytes.
TEST_F(CliPathTest, ASavedPathRunsToTheSameBytes) {
    const Outcome run = Run("path.toml", kMelt + kPath, {"--save-case", "saved.toml"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string file = Bytes("r.txt"), summary = Bytes("r.json");
    const std::string saved = Bytes("saved.toml");
    EXPECT_NE(saved.find("[[section]]"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("tube_length"), std::string::npos) << saved;
    const Outcome again = RunCli({"--case", "saved.toml"}, dir_.Path());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(Bytes("r.txt"), file);
    EXPECT_EQ(Bytes("r.json"), summary);
}

}  // namespace
}  // namespace vellmar
