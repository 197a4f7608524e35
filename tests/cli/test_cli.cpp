// vellmar-run as a user meets it: a process with arguments, a current directory, a locale,
// an exit status, and the texts on its two output streams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CliSupport.h"

namespace vellmar {
namespace {

using test::FilesIn;
using test::Finished;
using test::Outcome;
using test::RunCli;

// Each test runs the built program as a separate process in the fixture's scratch directory and
// checks its exit status, its two streams and the files it leaves there. RunCli captures the
// streams in a scratch directory of its own, so a listing of dir_ shows only what the program or
// the test itself put there. Relative output names resolve inside dir_, because the child changes
// to it before the program starts.
class CliTest : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no process runs without a
    // usable directory.
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    // A missing result.txt has to give no lines, since the failure table expects 0 for it.
    std::vector<std::string> ResultLines() const {
        return test::Lines(test::ReadBytes(dir_.File("result.txt")));
    }
    test::ScratchDir dir_;
};

// The default grid's energy balance closes to about a quarter of the heat (see the README's
// energy balance): the one warning of the defaults.
TEST_F(CliTest, DefaultsFinishAndExitWith0) {
    const Outcome o = RunCli({}, dir_.Path());
    EXPECT_EQ(o.status, 0);
    // The completion line, then the seven lines of the headline.
    EXPECT_EQ(o.out.substr(0, std::string(Finished).size() + 13),
              std::string(Finished) + "Pressure drop");
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 8);
    EXPECT_TRUE(test::OnlyClosureWarning(o.err)) << o.err;
    EXPECT_EQ(FilesIn(dir_.Path()), std::vector<std::string>{"result.txt"});
    // 19 summary lines, 51 stations, 2 empty, 3 headings, 21 nodes, 2 empty, 1 average.
    EXPECT_EQ(ResultLines().size(), 99u);
}

// The standard march has no temperature limit of its own and writes what it computed, byte
// for byte; the terminal is told when the melt has left the model. The range is the wall and
// inlet temperatures widened by 1000 K, 280 - 1000 degC cut off at absolute zero and
// 300 + 1000 degC.
TEST_F(CliTest, ATemperatureFarBeyondTheMeltsIsWarnedOfButWritten) {
    struct Case {
        std::vector<std::string> args;
        std::string err;  // its start
    };
    const Case cases[] = {
        // Heating of 1e18 gf.s/cm2 overruns the range at the first station after the inlet.
        {{"--eta0", "1e18", "--quiet"},
         "vellmar-run: warning: the temperature leaves -273.15 to 1300 degC at z = 0.2 cm, "},
        // Four times the default viscosity heats the melt by a few degrees more: no such
        // warning (the default grid's closure warning only).
        {{"--eta0", "5.88", "--quiet"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Outcome o = RunCli(c.args, dir_.Path());
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, Finished);
        EXPECT_EQ(o.err.substr(0, c.err.size()), c.err);
        if (c.err.empty()) {
            EXPECT_TRUE(test::OnlyClosureWarning(o.err)) << o.err;
        } else {
            EXPECT_NE(o.err.find("is outside the model"), std::string::npos) << o.err;
        }
        EXPECT_EQ(ResultLines().size(), 99u);
    }
}

// The window fixes its five material fields; typed on the command line, a value outside
// its physical range is refused with the option, the value and the range, exit 1, nothing
// written. The window's own checks come first.
TEST_F(CliTest, MaterialFieldsOutsideTheirRangeAreRefused) {
    const std::string bb =
        "-708.3964185322641 <= BB <= 709.782712893384";  // ln of DBL_MIN, DBL_MAX
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--eta0", "-1"}, "--eta0 -1 is out of its physical range 0 < eta0\n"},
        {{"--eta0", "0"}, "--eta0 0 is out of its physical range 0 < eta0\n"},
        {{"--sutterby-a", "1"}, "--sutterby-a 1 is out of its physical range 0 <= A < 1\n"},
        {{"--sutterby-a", "-0.01"}, "--sutterby-a -0.01 is out of its physical range 0 <= A < 1\n"},
        {{"--sutterby-b", "0"}, "--sutterby-b 0 is out of its physical range 0 < B\n"},
        {{"--shift-aa", "-1"}, "--shift-aa -1 is out of its physical range 0 <= AA\n"},
        {{"--shift-bb", "710"}, "--shift-bb 710 is out of its physical range " + bb + "\n"},
        {{"--shift-bb", "-709", "--accurate"},
         "--shift-bb -709 is out of its physical range " + bb + "\n"},
        {{"--eta0", "-1", "--flow-rate", "0"}, "Value of Flow Rate is not correct\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Outcome o = RunCli(c.args, dir_.Path());
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, c.err);
        EXPECT_TRUE(FilesIn(dir_.Path()).empty());
    }
    // Each range's closed end runs.
    const Outcome ends =
        RunCli({"--sutterby-a", "0", "--shift-aa", "0", "--layers", "2", "--length-divisions", "2"},
               dir_.Path());
    EXPECT_EQ(ends.status, 0) << ends.err;
}

// Cases built to cross one limit each, on the accurate solution (whose energy balance
// closes): hand figures in the comments; the default accurate run warns of nothing.
TEST_F(CliTest, RunsBeyondTheModelsAssumptionsAreWarnedOfAndFinish) {
    const struct {
        std::vector<std::string> args;
        std::string start;  // of the one warning; empty: none
    } cases[] = {
        {{}, ""},
        // Pe = u D rho c / k = (2.5 / (pi 0.2^2)) 0.4 * 1.2 * 0.48 / 0.1 = 45.8.
        {{"--thermal-conductivity", "0.1"},
         "vellmar-run: warning: the Peclet number is 45.8, below 100: "},
        // Re = rho u D / (980.665 eta) = 1.2 * 19.89 * 0.4 / (980.665e-5) = 974 (Newtonian).
        {{"--eta0", "1e-5", "--sutterby-a", "0", "--shift-aa", "0", "--shift-bb", "0"},
         "vellmar-run: warning: the Reynolds number is 974, above 1: "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--accurate", "--tolerance", "1e-3", "--quiet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.empty() ? "defaults" : c.args.back());
        const Outcome o = RunCli(args, dir_.Path());
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, Finished);
        if (c.start.empty()) {
            EXPECT_EQ(o.err, "");
        } else {
            EXPECT_EQ(test::WarningLines(o.err).size(), 1u) << o.err;
            EXPECT_EQ(o.err.substr(0, c.start.size()), c.start);
        }
    }
}

TEST_F(CliTest, OptionsReachTheirFieldsInBothForms) {
    const Outcome o = RunCli({"--tube-diameter=0.5", "--shift-bb", "-24.86", "--layers", "2",
                              "--length-divisions=2", "--output", "out.txt", "--quiet"},
                             dir_.Path());
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, Finished);
    const std::vector<std::string> lines = test::Lines(test::ReadBytes(dir_.File("out.txt")));
    ASSERT_EQ(lines.size(), 19u + 3 + 2 + 3 + 3 + 2 + 1);
    EXPECT_EQ(lines[0], "Tube Diameter                     (cm) =  0.50");
    EXPECT_EQ(lines[3], "Number of Layers                       =  2");
}

TEST_F(CliTest, FailuresExitWithTheirStatusAndTheWindowsMessage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;  //!< the whole of standard error, or its start when `prefix`
        bool prefix;
        std::size_t resultLines;  //!< lines of result.txt afterwards; 0: no file
    };
    const Case cases[] = {
        {{"--layers", "1"}, 1, "Value of No. of Layers is not correct\n", false, 0},
        // On a terminal the window's message is followed by the option and its text.
        {{"--density=abc"},
         1,
         "Input value is not correct!\n--density \"abc\" is not a number\n",
         false,
         0},
        {{"--flow-rate", "2,5"},
         1,
         "Input value is not correct!\n--flow-rate \"2,5\" is not a number (the decimal "
         "separator is '.')\n",
         false,
         0},
        {{"--layers", "2.5"},
         1,
         "Input value is not correct!\n--layers \"2.5\" is not a whole number\n",
         false,
         0},
        {{"--tube-diameter", "-5"}, 1, "Value of Tube Diameter is not correct\n", false, 0},
        {{"--layers", "101", "--output="}, 1, "Save File Name is not correct\n", false, 0},
        // ... and the file's by its path and the system's reason.
        {{"--output", "missing/result.txt"},
         2,
         "File can not open!\nmissing/result.txt: cannot be written (No such file or "
         "directory)\n",
         false,
         0},
        {{"--output", "/dev/full"},
         2,
         "File can not open!\n/dev/full: is not a regular file (a pipe, a device or a socket "
         "cannot be written here)\n",
         false,
         0},
        {{"--shift-bb", "709"}, 3, "", true, 0},
        {{"--bogus"}, 64, "vellmar-run: unknown option '--bogus'\nUsage: vellmar-run ", true, 0},
        {{"--flow-rate"}, 64, "vellmar-run: option '--flow-rate' needs a value\nUsage: ", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::filesystem::remove(dir_.File("result.txt"));
        const Outcome o = RunCli(c.args, dir_.Path());
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, "");
        if (c.prefix) {
            EXPECT_EQ(o.err.substr(0, std::strlen(c.err)), c.err);
            EXPECT_GT(o.err.size(), std::strlen(c.err));
        } else {
            EXPECT_EQ(o.err, c.err);
        }
        EXPECT_EQ(ResultLines().size(), c.resultLines);
        EXPECT_EQ(FilesIn(dir_.Path()).size(), c.resultLines > 0 ? 1u : 0u);
    }
}

// Comparing the bytes shows that the input is rejected before the output file is truncated.
TEST_F(CliTest, RejectedInputLeavesAnEarlierResultAlone) {
    test::WriteBytes(dir_.File("result.txt"), "an earlier run\r\n");
    const Outcome o = RunCli({"--length-divisions", "1001"}, dir_.Path());
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "Number of Length Division is too large\n");
    EXPECT_EQ(test::ReadBytes(dir_.File("result.txt")), "an earlier run\r\n");
}

TEST_F(CliTest, HelpAndVersion) {
    const Outcome version = RunCli({"--version"}, dir_.Path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vellmar-run ") + VELLMAR_EXPECTED_VERSION + "\n");

    const Outcome help = RunCli({"--help"}, dir_.Path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.substr(0, 19), "Usage: vellmar-run ");
    EXPECT_NE(help.out.find("--initial-temperature T   inlet temperature of the fluid [degC], "
                            "default 280.0\n"),
              std::string::npos);
    EXPECT_TRUE(FilesIn(dir_.Path()).empty());
}

TEST_F(CliTest, ReadsAndWritesWithTheLocalesSeparator) {
    const test::CommaLocale comma =
        test::FindCommaLocale(std::filesystem::temp_directory_path() / "vellmar-test-locale");
    if (comma.name.empty()) {
        GTEST_SKIP() << "no locale with a comma separator can be had on this machine";
    }
    std::map<std::string, std::string> env = {{"LC_ALL", comma.name}};
    if (!comma.locpath.empty()) {
        env["LOCPATH"] = comma.locpath;
    }

    const Outcome run = RunCli({"--layers", "2", "--length-divisions", "2", "--flow-rate", "2,5"},
                               dir_.Path(), env);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = ResultLines();
    ASSERT_EQ(lines.size(), 19u + 3 + 2 + 3 + 3 + 2 + 1);
    EXPECT_EQ(lines[0], "Tube Diameter                     (cm) =  0,40");
    EXPECT_EQ(lines[12], "Thermal Conductivity     (cal/s.cm.\x81\x8e) =  0,000520");
    EXPECT_EQ(lines[19].substr(0, 12), "  0,0  280,0");

    const Outcome point = RunCli({"--tube-diameter", "0.4"}, dir_.Path(), env);
    EXPECT_EQ(point.status, 1);
    EXPECT_EQ(point.err,
              "Input value is not correct!\n--tube-diameter \"0.4\" is not a number (the "
              "decimal separator is ',')\n");

    const Outcome help = RunCli({"--help"}, dir_.Path(), env);
    EXPECT_NE(help.out.find("[cm], default 0,4\n"), std::string::npos);
}

}  // namespace
}  // namespace vellmar
