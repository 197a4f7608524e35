// vellmar-run --accurate: the accurate solution behind the same fields, checks and result
// file as the standard one. Coarse tolerances keep these runs short.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "SummaryReading.h"
#include "report/ResultReader.h"

namespace vellmar {
namespace {

using test::Finished;
using test::Outcome;
using test::RunCli;

class CliAccurateTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    test::ScratchDir dir_;
};

TEST_F(CliAccurateTest, WritesAResultFileTheReaderReadsOnTheUsersGrid) {
    const std::vector<std::string> grid = {"--layers", "4", "--length-divisions", "5"};
    std::vector<std::string> args = grid;
    args.insert(args.end(),
                {"--accurate", "--tolerance", "1e-3", "--output", "accurate.txt", "--quiet"});
    const Outcome o = RunCli(args, dir_.Path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, Finished);
    EXPECT_EQ(o.err, "");

    const ResultData file = ReadResultFile(dir_.File("accurate.txt"));
    EXPECT_EQ(file.Inputs.NumLayers, 4);
    EXPECT_EQ(file.Inputs.NumLengthDivisions, 5);
    ASSERT_EQ(file.Stations.size(), 6u);
    ASSERT_EQ(file.ExitProfile.size(), 5u);
    for (std::size_t j = 0; j < file.Stations.size(); ++j) {
        EXPECT_EQ(file.Stations[j].Z, 2.0 * static_cast<double>(j));
    }
    EXPECT_EQ(file.Stations.front().PressureDrop, 0.0);
    EXPECT_EQ(file.ExitProfile.back().Velocity, 0.0);
    EXPECT_EQ(file.ExitProfile.back().Temp, 300.0);

    // The same lines as a standard run's file: the input block byte for byte, then as
    // many station rows, exit rows and closing lines.
    const Outcome standard = RunCli(grid, dir_.Path());
    ASSERT_EQ(standard.status, 0) << standard.err;
    const std::vector<std::string> a = test::Lines(test::ReadBytes(dir_.File("accurate.txt")));
    const std::vector<std::string> s = test::Lines(test::ReadBytes(dir_.File("result.txt")));
    ASSERT_EQ(a.size(), s.size());
    ASSERT_EQ(a.size(), 19u + 6 + 2 + 3 + 5 + 2 + 1);
    for (std::size_t k = 0; k < 19; ++k) {
        EXPECT_EQ(a[k], s[k]);
    }
    for (const std::size_t k : {25, 26, 27, 28, 29, 35, 36}) {  // empty lines and headings
        EXPECT_EQ(a[k], s[k]);
    }
    EXPECT_EQ(a[37].substr(0, 34), s[37].substr(0, 34));
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].size(), s[k].size()) << k;  // every number in its five columns
    }
}

TEST_F(CliAccurateTest, TheSummaryCarriesAnErrorBesideEveryOutletNumber) {
    const Outcome o = RunCli({"--accurate", "--tolerance=1e-3", "--layers", "4",
                              "--length-divisions", "5", "--summary", "a.json"},
                             dir_.Path());
    ASSERT_EQ(o.status, 0) << o.err;
    const test::Flattened summary = test::ReadSummary(dir_.File("a.json"));
    ASSERT_EQ(summary.status, 0) << summary.text;
    EXPECT_EQ(summary.paths, test::SummaryPaths(5, 6, true));
    EXPECT_EQ(summary["solution"], "\"accurate\"");
    EXPECT_EQ(summary["inputs.tolerance"], "0.001");
    EXPECT_EQ(summary["units.tolerance"], "\"-\"");
    test::ExpectSummaryMatchesFile(summary, ReadResultFile(dir_.File("result.txt")));

    // Estimates are magnitudes, and at this tolerance well below the printed precision
    // of the pressure drop's scale.
    const double drop = summary.Number("exit.pressure_drop");
    const double dropError = summary.Number("exit.pressure_drop_error");
    EXPECT_GE(dropError, 0.0);
    EXPECT_LT(dropError, 1e-3 * drop);
    EXPECT_GE(summary.Number("exit.bulk_temperature_error"), 0.0);
    for (int i = 0; i < 5; ++i) {
        const std::string node = "exit.profile[" + std::to_string(i) + "].";
        EXPECT_GE(summary.Number(node + "temperature_error"), 0.0);
        EXPECT_GE(summary.Number(node + "velocity_error"), 0.0);
    }
}

TEST_F(CliAccurateTest, FailuresExitAsTheStandardSolutionsDo) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  //!< the whole of standard error, or its start when `prefix`
        bool prefix;
        bool result;   //!< result.txt exists afterwards
        bool summary;  //!< a.json exists afterwards
    };
    const Case cases[] = {
        {{"--accurate", "--layers", "101"},
         1,
         "Number of Layers is to large\n",
         false,
         false,
         false},
        {{"--accurate", "--tube-length", "ten"},
         1,
         "Input value is not correct!\n--tube-length \"ten\" is not a number\n",
         false,
         false,
         false},
        {{"--accurate", "--output", "missing/r.txt"},
         2,
         "File can not open!\nmissing/r.txt: cannot be written (No such file or directory)\n",
         false,
         false,
         false},
        // An exponent whose flow curve turns back is refused before anything is written.
        {{"--accurate", "--tolerance", "1e-3", "--sutterby-a", "5", "--summary", "a.json"},
         1,
         "--sutterby-a 5 is out of its physical range 0 <= A < 1\n",
         false,
         false,
         false},
        {{"--accurate=1"},
         64,
         "vellmar-run: option '--accurate' takes no value\n",
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::filesystem::remove(dir_.File("result.txt"));
        std::filesystem::remove(dir_.File("a.json"));
        const Outcome o = RunCli(c.args, dir_.Path());
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(c.prefix ? o.err.substr(0, c.err.size()) : o.err, c.err);
        EXPECT_EQ(std::filesystem::exists(dir_.File("result.txt")), c.result);
        EXPECT_EQ(std::filesystem::exists(dir_.File("a.json")), c.summary);
        EXPECT_TRUE(test::FilesIn(dir_.Path()).empty());
    }
}

}  // namespace
}  // namespace vellmar
