// Losses given at the entries of a flow path's sections, run through vellmar-run --case: the
// path's pressure drop at every station is the same path's without them plus the losses
// from the inlet to that station, summed by hand; nothing else changes, and the summary,
// the report and the result file name each loss.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "SummaryReading.h"
#include "report/ResultReader.h"

namespace vellmar {
namespace {

using test::Outcome;
using test::RunCli;

// Twelve stations along 6 cm, every 0.5 cm: the joints at z = 3 and z = 5 are stations 6
// and 10.
const std::string kMelt =
    "flow_rate = 2.5\nlayers = 6\nlength_divisions = 12\ninitial_temperature = 230\n"
    "solution = \"accurate\"\noutput = \"r.txt\"\nsummary = \"r.json\"\n";

// `first` and `third` go in as the entry_loss lines of the first and third sections.
std::string Path(const std::string& first, const std::string& third) {
    return "[[section]]\nlength = 3\ndiameter = 0.4\nwall_temperature = 250\n" + first +
           "[[section]]\nlength = 2\ndiameter = 0.4\nwall = \"heat_transfer\"\n"
           "heat_transfer_coefficient = \"20 W/(m2.K)\"\nambient_temperature = 25\n"
           "[[section]]\nlength = 1\ndiameter_in = 0.4\ndiameter_out = 0.3\nwall = "
           "\"adiabatic\"\n" +
           third;
}

// By hand: 0.5 bar = 5e4 Pa / 98.0665 Pa per gf/cm2.
constexpr double kFirstLoss = 509.8581064889641;  // [gf/cm2]
constexpr double kThirdLoss = 100.0;              // [gf/cm2]

class CliPathLossTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    std::string Bytes(const std::string& name) const { return test::ReadBytes(dir_.File(name)); }
    Outcome Run(const std::string& text) {
        test::WriteBytes(dir_.File("path.toml"), text);
        return RunCli({"--case", "path.toml", "--report"}, dir_.Path());
    }
    test::ScratchDir dir_;
};

// The number after the label of the line that follows `heading` and starts with `label`.
double ReportNumber(const std::string& report, const std::string& heading,
                    const std::string& label) {
    const std::size_t from = report.find(heading);
    EXPECT_NE(from, std::string::npos) << report;
    const std::size_t at = report.find("\n" + label, from);
    EXPECT_NE(at, std::string::npos) << label << "\n" << report;
    return std::strtod(report.c_str() + at + 1 + 38, nullptr);
}

TEST_F(CliPathLossTest, TheLossesAddUpFromEachEntryOnAndNothingElseChanges) {
    const Outcome plain = Run(kMelt + Path("", ""));
    ASSERT_EQ(plain.status, 0) << plain.err;
    const test::Flattened without = test::ReadSummary(dir_.File("r.json"));
    const Outcome lossy = Run(kMelt + Path("entry_loss = \"0.5 bar\"\n", "entry_loss = 100\n"));
    ASSERT_EQ(lossy.status, 0) << lossy.err;
    const test::Flattened with = test::ReadSummary(dir_.File("r.json"));
    ASSERT_EQ(with.status, 0) << with.text;

    // Each station: the losses of every entry at or upstream of it (a station on a joint is
    // the melt entering the next section).
    for (int j = 0; j <= 12; ++j) {
        SCOPED_TRACE(j);
        const std::string at = "stations[" + std::to_string(j) + "].";
        const double added = kFirstLoss + (j >= 10 ? kThirdLoss : 0.0);
        EXPECT_NEAR(with.Number(at + "pressure_drop") - without.Number(at + "pressure_drop"), added,
                    1e-9 * without.Number("exit.pressure_drop"));
        for (const char* key : {"pressure_drop_error", "bulk_temperature", "bulk_temperature_error",
                                "wall_temperature"}) {
            EXPECT_EQ(with[at + key], without[at + key]) << key;
        }
    }
    EXPECT_NEAR(with.Number("exit.pressure_drop") - without.Number("exit.pressure_drop"),
                kFirstLoss + kThirdLoss, 1e-9 * without.Number("exit.pressure_drop"));
    EXPECT_EQ(with["exit.pressure_drop_error"], without["exit.pressure_drop_error"]);
    EXPECT_EQ(with["exit.bulk_temperature"], without["exit.bulk_temperature"]);

    // Per section: the flow's own pressure drop as before, the loss beside it with no error.
    const struct {
        int section;
        std::string loss;  // as written, "(absent)" for none
    } sections[] = {{0, "509.8581064889641"}, {1, "(absent)"}, {2, "100"}};
    for (const auto& c : sections) {
        SCOPED_TRACE(c.section);
        const std::string at = "sections[" + std::to_string(c.section) + "].";
        EXPECT_EQ(with[at + "entry_loss"], c.loss);
        EXPECT_EQ(with[at + "entry_loss_error"], c.loss == "(absent)" ? "(absent)" : "0");
        for (const char* key : {"pressure_drop", "pressure_drop_error", "bulk_temperature_out",
                                "wall_heat", "max_temperature"}) {
            EXPECT_EQ(with[at + key], without[at + key]) << key;
        }
    }
    EXPECT_EQ(with["units.entry_loss"], "\"gf/cm2\"");
    EXPECT_EQ(without["units.entry_loss"], "(absent)");

    // The report: each loss beside its section, and in the whole path's pressure drop.
    EXPECT_NEAR(ReportNumber(lossy.out, "Section 1", "  Entry loss (given)"), kFirstLoss, 1e-3);
    EXPECT_NEAR(ReportNumber(lossy.out, "Section 3", "  Entry loss (given)"), kThirdLoss, 1e-3);
    EXPECT_EQ(lossy.out.find("Entry loss", lossy.out.find("Section 2")),
              lossy.out.find("Entry loss", lossy.out.find("Section 3")));
    EXPECT_NEAR(ReportNumber(lossy.out, "Whole path", "  Entry losses (given)"),
                kFirstLoss + kThirdLoss, 1e-3);
    EXPECT_NEAR(ReportNumber(lossy.out, "Whole path", "  Pressure drop") -
                    ReportNumber(plain.out, "Whole path", "  Pressure drop"),
                kFirstLoss + kThirdLoss, 2e-3);
    EXPECT_EQ(plain.out.find("Entry loss"), std::string::npos) << plain.out;

    // The result file names the losses and reads back; its inlet station carries the first,
    // printed to 0.1 gf/cm2.
    const ResultData data = ReadResultFile(dir_.File("r.txt"));
    ASSERT_EQ(data.Path.size(), 3u);
    EXPECT_EQ(data.Path[0].entryLoss, kFirstLoss);
    EXPECT_EQ(data.Path[1].entryLoss, 0.0);
    EXPECT_EQ(data.Path[2].entryLoss, kThirdLoss);
    ASSERT_EQ(data.Stations.size(), 13u);
    EXPECT_NEAR(data.Stations.front().PressureDrop, kFirstLoss, 0.05 + 1e-9);
}

// A path without losses writes what it wrote before: a loss of 0 is no loss.
TEST_F(CliPathLossTest, AZeroLossChangesNoByte) {
    ASSERT_EQ(Run(kMelt + Path("", "")).status, 0);
    const std::string file = Bytes("r.txt"), summary = Bytes("r.json");
    const Outcome zero = Run(kMelt + Path("entry_loss = 0\n", "entry_loss = \"0 bar\"\n"));
    ASSERT_EQ(zero.status, 0) << zero.err;
    EXPECT_EQ(Bytes("r.txt"), file);
    EXPECT_EQ(Bytes("r.json"), summary);
}

}  // namespace
}  // namespace vellmar
