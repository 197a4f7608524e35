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

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    std::vector<std::string> ResultLines() const {
        return test::Lines(test::ReadBytes(dir_.File("result.txt")));
    }
    test::ScratchDir dir_;
};

TEST_F(CliTest, DefaultsFinishAndExitWith0) {
    const Outcome o = RunCli({}, dir_.Path());
    EXPECT_EQ(o.status, 0);
    // The completion line, then the seven lines of the headline.
    EXPECT_EQ(o.out.substr(0, std::string(Finished).size() + 13),
              std::string(Finished) + "Pressure drop");
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 8);
    EXPECT_EQ(o.err, "");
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
        // Four times the default viscosity heats the melt by a few degrees more: no warning.
        {{"--eta0", "5.88", "--quiet"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Outcome o = RunCli(c.args, dir_.Path());
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, Finished);
        EXPECT_EQ(o.err.substr(0, c.err.size()), c.err);
        if (c.err.empty()) {
            EXPECT_EQ(o.err, "");
        } else {
            EXPECT_NE(o.err.find("is outside the model"), std::string::npos) << o.err;
        }
        EXPECT_EQ(ResultLines().size(), 99u);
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
        {{"--sutterby-b", "0"}, 3, "", true, 0},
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
