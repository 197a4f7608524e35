// vellmar-run --summary FILE: the JSON summary as a script meets it, read back with Python's
// own json module, and the statuses and messages of the options that come with it.

#include <gtest/gtest.h>

#include <map>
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

using test::ExpectSummaryMatchesFile;
using test::Flattened;
using test::ReadSummary;
using test::SummaryPaths;

// Each test gets a fresh fixture and scratch directory. The directory is passed to the program as
// its place to run, so relative names such as s.json and the default result.txt are looked up
// there afterwards with dir_.File.
class CliSummaryTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no run starts without a
    // usable directory.
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    std::size_t ResultLines() const {
        return test::Lines(test::ReadBytes(dir_.File("result.txt"))).size();
    }
    test::ScratchDir dir_;
};

// The other tests take a zero status from ReadSummary as proof that a summary is strict JSON, and
// this test backs that up. Python's json module by default accepts NaN, Infinity and a repeated
// key, so those rows pass only if the checker adds its own refusals.
TEST_F(CliSummaryTest, TheCheckerRefusesWhatIsNotStrictJson) {
    const struct {
        const char* text;
        int status;
        // The expected flattened text, one path=value line per leaf, with array elements as b[0],
        // b[1] and so on; nullptr where the input is refused and only the status counts.
        const char* flat;
    } cases[] = {
        {"{\"a\": 1e-05, \"b\": [true, null, \"\\u00e9\"]}\n", 0,
         "a=1e-05\nb[0]=true\nb[1]=null\nb[2]=\"\xC3\xA9\"\n"},
        {"{\"a\": NaN}", 1, nullptr},
        {"{\"a\": Infinity}", 1, nullptr},
        {"{\"a\": 1, \"a\": 2}", 1, nullptr},
        {"{\"a\": 1,}", 1, nullptr},
        {"{\"a\": \"\xFF\"}", 1, nullptr},
        {"", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::WriteBytes(dir_.File("x.json"), c.text);
        const Flattened flat = ReadSummary(dir_.File("x.json"));
        EXPECT_EQ(flat.status, c.status) << flat.text;
        if (c.flat != nullptr) {
            EXPECT_EQ(flat.text, c.flat);
        }
    }
}

TEST_F(CliSummaryTest, AStandardRunsSummaryReadsBackWithTheNumbersOfItsResultFile) {
    // Four layers give five profile points across the radius, 0 to 4, and five length divisions
    // give six stations, 0 to 5. These are the 5 and 6 handed to SummaryPaths below, and the
    // reason why profile[4] is the wall.
    const Outcome o =
        RunCli({"--layers", "4", "--length-divisions", "5", "--summary", "s.json", "--quiet"},
               dir_.Path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, Finished);
    EXPECT_TRUE(test::OnlyClosureWarning(o.err)) << o.err;

    const Flattened summary = ReadSummary(dir_.File("s.json"));
    ASSERT_EQ(summary.status, 0) << summary.text;
    // No "_error" key anywhere; the one warning the terminal was given, word for word.
    EXPECT_EQ(summary.paths, SummaryPaths(5, 6, false, true, test::kSutterbyLawPaths, true, 1));
    const std::string prefix = "vellmar-run: warning: ";
    // The lengths are unsigned, so a shorter text would make the subtraction below wrap round. The
    // check also demands at least one character of message between the prefix and the final
    // newline.
    ASSERT_GT(o.err.size(), prefix.size() + 1);
    // The prefix has 22 characters: for a 24-byte line "vellmar-run: warning: X" with its newline,
    // substr(22, 1) leaves "X", which is then quoted as the flattened summary shows strings.
    EXPECT_EQ(summary["warnings[0]"],
              "\"" + o.err.substr(prefix.size(), o.err.size() - prefix.size() - 1) + "\"");
    EXPECT_EQ(summary["solution"], "\"standard\"");
    EXPECT_EQ(summary["units.thermal_conductivity"], "\"cal/(cm.s.degC)\"");
    EXPECT_EQ(summary["units.pressure_drop"], "\"gf/cm2\"");
    EXPECT_EQ(summary["inputs.tube_diameter"], "0.4");
    EXPECT_EQ(summary["inputs.layers"], "4");
    EXPECT_EQ(summary["inputs.shift_bb"], "-24.86");
    EXPECT_EQ(summary["inputs.thermal_conductivity"], "0.00052");
    EXPECT_EQ(summary["inputs.output"], "\"result.txt\"");
    // Python reads a number without a fraction as an int: the wall's velocity 0 is "0".
    EXPECT_EQ(summary["exit.profile[4].velocity"], "0");

    ExpectSummaryMatchesFile(summary, ReadResultFile(dir_.File("result.txt")));
}

TEST_F(CliSummaryTest, ASummaryLeavesTheResultFileByteForByteAsItWas) {
    // Both runs write the default result.txt, so the one without a summary needs its own directory
    // to keep the two files apart for the comparison.
    test::ScratchDir plain;
    const Outcome without = RunCli({}, plain.Path());
    const Outcome with = RunCli({"--summary", "s.json"}, dir_.Path());
    ASSERT_EQ(without.status, 0) << without.err;
    ASSERT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, without.out);
    EXPECT_EQ(test::ReadBytes(dir_.File("result.txt")), test::ReadBytes(plain.File("result.txt")));
    // Equality alone would also hold for two files cut short in the same way; the fixed count
    // rules that out.
    EXPECT_EQ(ResultLines(), 99u);
}

TEST_F(CliSummaryTest, NumbersAreWrittenWithAFullStopWhateverTheLocale) {
    const test::CommaLocale comma =
        test::FindCommaLocale(std::filesystem::temp_directory_path() / "vellmar-test-locale");
    if (comma.name.empty()) {
        GTEST_SKIP() << "no locale with a comma separator can be had on this machine";
    }
    // LC_ALL overrides the other locale variables. LOCPATH is added only when the locale was found
    // outside the system's own directories.
    std::map<std::string, std::string> env = {{"LC_ALL", comma.name}};
    if (!comma.locpath.empty()) {
        env["LOCPATH"] = comma.locpath;
    }
    // The flow rate is typed with a comma, so 2.25 in the summary shows both that the option was
    // read by the locale's rules and that the summary was not written by them.
    const Outcome o = RunCli(
        {"--layers", "4", "--length-divisions", "5", "--flow-rate", "2,25", "--summary", "s.json"},
        dir_.Path(), env);
    ASSERT_EQ(o.status, 0) << o.err;
    const Flattened summary = ReadSummary(dir_.File("s.json"));
    ASSERT_EQ(summary.status, 0) << summary.text;
    EXPECT_EQ(summary["inputs.flow_rate"], "2.25");
    EXPECT_EQ(summary["inputs.tube_diameter"], "0.4");
    const ResultData file = ReadResultFile(dir_.File("result.txt"));
    EXPECT_EQ(file.Inputs.FlowRate, 2.25);  // the file itself is written with commas
    ExpectSummaryMatchesFile(summary, file);
}

TEST_F(CliSummaryTest, FailuresExitWithTheirStatusAndAMessageNamingTheFile) {
    // The rows share one directory and run in order. args must not be empty, because the trace
    // takes its first and last elements.
    struct Case {
        std::vector<std::string> args;
        // In these rows 64 goes with options that are incomplete or lack a companion, 1 with
        // values that cannot be accepted, and 2 with a summary path that cannot be written.
        int status;
        std::string err;  //!< the whole of standard error, or a piece of it when `piece`
        bool piece;
        std::size_t resultLines;  //!< lines of result.txt afterwards; 0: no file
        const char* summary;      //!< the summary file's content afterwards; nullptr: none
    };
    const Case cases[] = {
        // A summary path that is refused leaves no result file either.
        {{"--summary", "missing/s.json"},
         2,
         "Cannot create summary file \"missing/s.json\": No such file or directory\n",
         false,
         0,
         nullptr},
        {{"--summary", "./result.txt"},
         2,
         "Cannot write summary file \"./result.txt\": it is the result file\n",
         false,
         0,
         nullptr},
        {{"--summary", "/dev/full"},
         2,
         "Cannot create summary file \"/dev/full\": it is not a regular file (a pipe, a device "
         "or a socket cannot be written here)\n",
         false,
         0,
         nullptr},
        {{"--summary", "s.json", "--shift-bb", "709"}, 3, "", true, 0, nullptr},
        {{"--summary", "s.json", "--layers", "1"},
         1,
         "Value of No. of Layers is not correct\n",
         false,
         0,
         nullptr},
        {{"--tolerance", "1e-3", "--summary", "s.json"},
         64,
         "vellmar-run: option '--tolerance' needs '--accurate'\nUsage: vellmar-run ",
         true,
         0,
         nullptr},
        {{"--summary="},
         64,
         "vellmar-run: option '--summary' needs a file name\nUsage: ",
         true,
         0,
         nullptr},
        {{"--accurate", "--tolerance", "0", "--summary", "s.json"},
         1,
         "Tolerance \"0\" is out of range: a relative tolerance lies between 1e-09 and 0.01\n",
         false,
         0,
         nullptr},
        {{"--accurate", "--tolerance", "0.1"},
         1,
         "Tolerance \"0.1\" is above 0.01: for rougher answers leave out --accurate\n",
         false,
         0,
         nullptr},
        {{"--accurate", "--tolerance=1e-10"},
         1,
         "Tolerance \"1e-10\" is below 1e-09, the smallest that double precision can deliver\n",
         false,
         0,
         nullptr},
        {{"--accurate", "--tolerance", "small"},
         1,
         "Tolerance \"small\" is not a number\n",
         false,
         0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        // What an earlier row left behind would be mistaken for this row's output. Removing a file
        // that does not exist is no error here, it just returns false.
        std::filesystem::remove(dir_.File("result.txt"));
        std::filesystem::remove(dir_.File("s.json"));
        const Outcome o = RunCli(c.args, dir_.Path());
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, "");
        // An empty piece is found at position 0 of any text, so the row with status 3 leaves the
        // wording of its message open.
        if (c.piece) {
            EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
        } else {
            EXPECT_EQ(o.err, c.err);
        }
        EXPECT_EQ(std::filesystem::exists(dir_.File("result.txt")) ? ResultLines() : 0,
                  c.resultLines);
        // With a null summary this demands that no s.json exists, even where the run was asked for
        // one and failed later.
        EXPECT_EQ(std::filesystem::exists(dir_.File("s.json")), c.summary != nullptr);
        if (c.summary != nullptr) {
            EXPECT_EQ(test::ReadBytes(dir_.File("s.json")), c.summary);
        }
    }
}

}  // namespace
}  // namespace vellmar
