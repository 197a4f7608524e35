// vellmar-run --accurate at its limits: inputs no melt has end at once with the reason and
// exit status 3, and a run's progress goes to standard error only, never into its files.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CliSupport.h"

namespace vellmar {
namespace {

using test::Finished;
using test::Outcome;
using test::RunCli;

class CliAccurateLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    test::ScratchDir dir_;
};

// Viscosities a hundred million billion times a melt's heat the fluid by thousands of
// degrees within microns of the inlet; these runs once took minutes and gigabytes.
TEST_F(CliAccurateLimitsTest, ViscositiesNoMeltHasEndAtOnceWithTheReason) {
    test::WriteBytes(dir_.File("power.toml"),
                     "law = \"power-law\"\nunits = \"SI\"\nK = 9.2e18\nn = 0.41\n"
                     "shear_rate_cutoff = 0.2\n");
    test::WriteBytes(dir_.File("carreau.toml"),
                     "law = \"carreau-yasuda\"\nunits = \"SI\"\neta0 = 9.2e18\neta_inf = 10.0\n"
                     "lambda = 0.5\na = 0.7\nn = 0.35\n[shift]\nkind = \"arrhenius\"\n"
                     "E_over_R = 5000.0\nT_ref = 493.15\n");
    const std::vector<std::vector<std::string>> cases = {
        {"--accurate", "--eta0", "1e18"},
        {"--accurate", "--material", "power.toml"},
        {"--accurate", "--material", "carreau.toml"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.back());
        const Outcome o = RunCli(args, dir_.Path());
        EXPECT_EQ(o.status, 3);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.rfind("The temperature reaches ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find("is outside the model"), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.err.back(), '\n');
    }
}

// With no delay the progress shows from the first step: on a file, one line at each tenth
// of every round, no carriage returns; the result and summary files are those of a run
// that showed nothing.
TEST_F(CliAccurateLimitsTest, ProgressGoesToStandardErrorAndNeverIntoTheFiles) {
    const std::vector<std::string> args = {"--accurate", "--tolerance", "1e-3",
                                           "--layers",   "4",           "--length-divisions",
                                           "5",          "--summary",   "run.json"};
    const Outcome quiet = RunCli(args, dir_.Path());
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    const std::string result = test::ReadBytes(dir_.File("result.txt"));
    const std::string summary = test::ReadBytes(dir_.File("run.json"));

    const Outcome shown = RunCli(args, dir_.Path(), {{"VELLMAR_PROGRESS_DELAY", "0"}});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, quiet.out);  // the completion line and the headline
    EXPECT_EQ(shown.out.substr(0, std::string(Finished).size()), Finished);
    EXPECT_EQ(shown.err.find('\r'), std::string::npos);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = shown.err.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(shown.err.substr(start, end - start));
    }
    ASSERT_GE(lines.size(), 11u) << shown.err;
    for (int tenth = 0; tenth <= 10; ++tenth) {
        EXPECT_EQ(lines[tenth],
                  "vellmar-run: accurate solution, round 1: " + std::to_string(10 * tenth) + " %");
    }
    EXPECT_EQ(test::ReadBytes(dir_.File("result.txt")), result);
    EXPECT_EQ(test::ReadBytes(dir_.File("run.json")), summary);
}

}  // namespace
}  // namespace vellmar
