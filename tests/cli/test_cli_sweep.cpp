// vellmar-run --sweep: the table of a sweep against single runs of the same cases, the same
// table from any number of threads, the rows of cases that fail, and the options' faults.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "SummaryReading.h"

namespace vellmar {
namespace {

using test::Outcome;
using test::RunCli;

//! A CSV table split into its fields (no field of these tables holds a quoted comma
//! except the message, which is last and compared whole).
struct Table {
    // Split by ReadTable: a row has at most as many fields as the header, and fewer when its line
    // holds fewer commas.
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // The name must match a header field exactly, unit included, such as "pressure_drop [gf/cm2]".
    // A missing name is recorded as a failure and gives column 0, so the test goes on and its
    // later comparisons may fail as well.
    std::size_t Column(const std::string& name) const {
        for (std::size_t k = 0; k < header.size(); ++k) {
            if (header[k] == name) {
                return k;
            }
        }
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
};

// Splits at the first count - 1 commas and leaves the rest whole as the last field: 'a,b,c,d' with
// count 3 gives 'a', 'b' and 'c,d'. That is how a message keeps its own commas. A line with fewer
// commas gives fewer fields, and an empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line, std::size_t count) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Written as size + 1 < count rather than size < count - 1, which would wrap around for a
    // count of 0.
    while (fields.size() + 1 < count) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            break;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    // After a trailing comma, start equals the line's length; substr then gives an empty string,
    // so an empty last column still counts as a field.
    fields.push_back(line.substr(start));
    return fields;
}

//! The lines of a text whose lines end in a line feed.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    // start stands just after the last line feed. Text beyond it is not among the lines returned,
    // so it is reported here instead of being lost silently.
    EXPECT_EQ(start, text.size()) << "text after the last line feed";
    return lines;
}

// The first line sets the number of columns, and each later line is split to that number, so
// commas in the last column do not make extra fields.
Table ReadTable(const std::string& text) {
    Table table;
    const std::vector<std::string> lines = TextLines(text);
    if (lines.empty()) {
        ADD_FAILURE() << "an empty table";
        return table;
    }
    // 1000 is only a bound above the number of columns, so the header is split at every comma.
    table.header = Fields(lines[0], 1000);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        table.rows.push_back(Fields(lines[k], table.header.size()));
    }
    return table;
}

// The whole text must be a number. strtod stops at the first character it cannot use, so *end must
// be the terminator; an empty text would pass that check alone and is ruled out separately. A
// failure is recorded, and the value read so far is still returned.
double Number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(!text.empty() && *end == '\0') << "'" << text << "'";
    return value;
}

class CliSweepTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works in a directory
    // that was not made.
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }

    //! Every row of `table` against a single run of its case: the axis values as the
    //! table writes them, given as options with the same base options. The numbers must
    //! be the same doubles as the single run's summary holds.
    void ExpectRowsAreSingleRuns(const Table& table, const std::vector<std::string>& axisOptions,
                                 const std::vector<std::string>& base, bool accurate) {
        // An ASSERT in this loop leaves only this helper: the remaining rows go unchecked while
        // the calling test continues. A table without rows would pass unnoticed, so callers assert
        // the number of rows first.
        for (const std::vector<std::string>& row : table.rows) {
            std::vector<std::string> args = base;
            // Axis a is read from column a, so axisOptions must list the axes in the order of the
            // sweep's --sweep options.
            for (std::size_t a = 0; a < axisOptions.size(); ++a) {
                args.push_back("--" + axisOptions[a]);
                // The value goes in without a unit and is read in the option's default one. This
                // fits only columns written in that unit; a mass flow of 2 g/s would be taken as 2
                // cm³/s, so the mass flow test makes its own comparison.
                args.push_back(row[a]);
            }
            // Each row uses the same two file names again, so the status is asserted before the
            // summary is read; otherwise a failed run could be compared through an earlier row's
            // file.
            args.insert(args.end(), {"--summary", "single.json", "--output", "single.txt"});
            SCOPED_TRACE(::testing::PrintToString(args));
            const Outcome single = RunCli(args, dir_.Path());
            ASSERT_EQ(single.status, 0) << single.err;
            const test::Flattened summary = test::ReadSummary(dir_.File("single.json"));
            ASSERT_EQ(summary.status, 0) << summary.text;
            // Counts up until the next station is absent: with stations 0 to 10 in the summary,
            // the loop stops at last = 10, the outlet.
            std::size_t last = 0;
            while (summary["stations[" + std::to_string(last + 1) + "].z"] != "(absent)") {
                ++last;
            }
            const std::string outlet = "stations[" + std::to_string(last) + "].";
            std::vector<std::pair<std::string, std::string>> pairs = {
                {"pressure_drop [gf/cm2]", "exit.pressure_drop"},
                {"exit_bulk_temperature [degC]", "exit.bulk_temperature"},
                {"wall_shear_rate_inlet [1/s]", "stations[0].wall_shear_rate"},
                {"wall_shear_rate_outlet [1/s]", outlet + "wall_shear_rate"},
                {"wall_shear_stress_inlet [gf/cm2]", "stations[0].wall_shear_stress"},
                {"wall_shear_stress_outlet [gf/cm2]", outlet + "wall_shear_stress"},
                {"min_residence_time [s]", "design.min_residence_time"},
                {"mean_residence_time [s]", "design.mean_residence_time"},
            };
            if (accurate) {
                pairs.emplace_back("pressure_drop_error [gf/cm2]", "exit.pressure_drop_error");
                pairs.emplace_back("exit_bulk_temperature_error [degC]",
                                   "exit.bulk_temperature_error");
            }
            for (const auto& [column, path] : pairs) {
                // Exact equality, without a tolerance: the table and the summary must both write
                // enough digits to read back as the same double.
                EXPECT_EQ(Number(row[table.Column(column)]), summary.Number(path)) << column;
            }
            // The headline prints the largest melt temperature to five digits.
            const std::string head = "Largest melt temperature";
            const std::size_t at = single.out.find(head);
            ASSERT_NE(at, std::string::npos) << single.out;
            // Takes the word after the label: the spaces are skipped, then the text up to the next
            // space is kept, so "Largest melt temperature   283.49 ℃ at the wall" gives 283.49.
            const double printed = Number(single.out.substr(
                single.out.find_first_not_of(' ', at + head.size()),
                single.out.find(' ', single.out.find_first_not_of(' ', at + head.size())) -
                    single.out.find_first_not_of(' ', at + head.size())));
            // Five digits of a temperature from 100 to 1000 ℃ leave two decimals, so rounding
            // moves it by at most 0.005; 0.006 adds a little room for the binary representation.
            EXPECT_NEAR(Number(row[table.Column("largest_melt_temperature [degC]")]), printed,
                        0.006);
            EXPECT_EQ(row[table.Column("status")], "completed");
        }
    }

    // GoogleTest builds a new fixture for each test, so files are shared only between the runs of
    // one test.
    test::ScratchDir dir_;
};

TEST_F(CliSweepTest, EveryRowHoldsTheNumbersOfASingleRunOfItsCase) {
    const Outcome sweep =
        RunCli({"--sweep", "flow-rate=2:5:3", "--sweep", "wall-temperature=260,553.15 K",
                "--tube-length", "5", "--csv", "table.csv"},
               dir_.Path());
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    EXPECT_EQ(sweep.out, "Sweep of 6 cases written to table.csv\n");
    const Table table = ReadTable(test::ReadBytes(dir_.File("table.csv")));
    ASSERT_EQ(table.rows.size(), 6u);
    EXPECT_EQ(table.header[0], "flow_rate [cm3/s]");
    EXPECT_EQ(table.header[1], "wall_temperature [degC]");
    EXPECT_EQ(table.header.back(), "message");
    // The first axis slowest; 553.15 K is 280 ℃, 2 to 5 in three points steps by 1.5.
    const std::vector<std::pair<std::string, std::string>> points = {
        {"2", "260"}, {"2", "280"}, {"3.5", "260"}, {"3.5", "280"}, {"5", "260"}, {"5", "280"}};
    // The axis values are compared as text, so 280 converted from kelvin must be written "280",
    // not "280.00".
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(table.rows[k][0], points[k].first);
        EXPECT_EQ(table.rows[k][1], points[k].second);
    }
    ExpectRowsAreSingleRuns(table, {"flow-rate", "wall-temperature"}, {"--tube-length", "5"},
                            false);
}

TEST_F(CliSweepTest, AnAccurateSweepCarriesTheErrorEstimatesOfSingleRuns) {
    const std::vector<std::string> base = {"--accurate", "--tube-length", "3", "--tolerance",
                                           "1e-4"};
    std::vector<std::string> args = base;
    // Three points from 3 mm to 5 mm are 0.3, 0.4 and 0.5 cm. Only the ends are compared as text
    // below; the middle one is checked through its single run.
    args.insert(args.end(), {"--sweep", "tube-diameter=3 mm:5 mm:3"});
    const Outcome sweep = RunCli(args, dir_.Path());
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const Table table = ReadTable(sweep.out);  // no --csv: the table on standard output
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.header[0], "tube_diameter [cm]");
    EXPECT_EQ(table.rows[0][0], "0.3");
    EXPECT_EQ(table.rows[2][0], "0.5");
    ExpectRowsAreSingleRuns(table, {"tube-diameter"}, base, true);
}

TEST_F(CliSweepTest, AMassFlowAxisRunsWithTheDensityAsASingleRunDoes) {
    const std::vector<std::string> base = {"--density", "0.8"};
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--sweep", "flow-rate=7.2 kg/h,14.4 kg/h", "--csv", "m.csv"});
    const Outcome sweep = RunCli(args, dir_.Path());
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const Table table = ReadTable(test::ReadBytes(dir_.File("m.csv")));
    EXPECT_EQ(table.header[0], "mass_flow_rate [g/s]");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0][0], "2");  // 7200 g / 3600 s
    EXPECT_EQ(table.rows[1][0], "4");
    // A mass flow of 2 g/s with 0.8 g/cm³ is 2.5 cm³/s; the single run is given the volume.
    for (std::size_t k = 0; k < 2; ++k) {
        // The second row's 4 g/s at 0.8 g/cm³ is 5 cm³/s.
        const std::string volume = k == 0 ? "2.5" : "5";
        const Outcome single =
            RunCli({"--density", "0.8", "--flow-rate", volume, "--summary", "s.json"}, dir_.Path());
        ASSERT_EQ(single.status, 0) << single.err;
        EXPECT_EQ(Number(table.rows[k][table.Column("pressure_drop [gf/cm2]")]),
                  test::ReadSummary(dir_.File("s.json")).Number("exit.pressure_drop"));
    }
}

TEST_F(CliSweepTest, TwoThreadsWriteTheTableOfOne) {
    // Five logarithmic points from 0.5 to 8 span a factor of 16 in four steps, so each doubles:
    // 0.5, 1, 2, 4, 8. With two tube lengths that makes 10 cases.
    const std::vector<std::string> axes = {
        "--accurate", "--tolerance",     "1e-4",    "--sweep", "flow-rate=log:0.5:8:5",
        "--sweep",    "tube-length=2,4", "--units", "si"};
    std::vector<std::string> one = axes;
    one.insert(one.end(), {"--threads", "1", "--csv", "one.csv"});
    std::vector<std::string> two = axes;
    two.insert(two.end(), {"--threads", "2", "--csv", "two.csv"});
    ASSERT_EQ(RunCli(one, dir_.Path()).status, 0);
    ASSERT_EQ(RunCli(two, dir_.Path()).status, 0);
    const std::string table = test::ReadBytes(dir_.File("one.csv"));
    // Ten cases and the header line.
    EXPECT_EQ(TextLines(table).size(), 11u);
    // Compared byte for byte, so the order of the rows may not depend on which thread finishes
    // first.
    EXPECT_EQ(test::ReadBytes(dir_.File("two.csv")), table);
    // In SI units: the pressure drop in Pa.
    EXPECT_NE(table.find(",pressure_drop [Pa],"), std::string::npos);
    // Two tables full of rejected cases could also be equal, so this makes sure the comparison is
    // not one of failures.
    EXPECT_EQ(table.find("rejected"), std::string::npos);
}

TEST_F(CliSweepTest, ACaseThatFailsHasItsRowAndTheOthersRun) {
    // The bad diameter stands between two good ones, so the test also shows that a case listed
    // after the failure still runs.
    const Outcome sweep = RunCli(
        {"--sweep", "tube-diameter=0.4,-0.1,0.5", "--threads", "2", "--csv", "f.csv"}, dir_.Path());
    EXPECT_EQ(sweep.status, 1) << sweep.err;
    EXPECT_EQ(sweep.err,
              "vellmar-run: 1 of 3 cases did not complete; the table's status and message "
              "columns say why\n");
    const Table table = ReadTable(test::ReadBytes(dir_.File("f.csv")));
    ASSERT_EQ(table.rows.size(), 3u);
    // These indices serve the stopped sweep's table further down too, which has the same single
    // axis and so the same columns.
    const std::size_t status = table.Column("status");
    const std::size_t pressure = table.Column("pressure_drop [gf/cm2]");
    EXPECT_EQ(table.rows[0][status], "completed");
    EXPECT_EQ(table.rows[2][status], "completed");
    EXPECT_EQ(table.rows[1][status], "rejected");
    EXPECT_EQ(table.rows[1][0], "-0.1");
    EXPECT_EQ(table.rows[1][pressure], "");
    // The check's message, as a single run gives it.
    const Outcome single = RunCli({"--tube-diameter", "-0.1"}, dir_.Path());
    EXPECT_EQ(single.status, 1);
    ASSERT_FALSE(single.err.empty());
    std::string message = single.err.substr(0, single.err.find('\n'));
    // Fields does not undo CSV quoting, so the expected message is quoted here instead: only when
    // it holds a comma or a quote, with each inner quote doubled. The text a "b", c becomes "a
    // ""b"", c".
    if (message.find_first_of(",\"") != std::string::npos) {
        std::string quoted = "\"";
        for (const char c : message) {
            quoted += c;
            if (c == '"') {
                quoted += '"';
            }
        }
        message = quoted + "\"";
    }
    EXPECT_EQ(table.rows[1][table.Column("message")], message);

    // A message with quotes and commas is one CSV field: quoted, its quotes doubled.
    const Outcome noDensity = RunCli({"--sweep", "flow-rate=36 kg/h"}, dir_.Path());
    EXPECT_EQ(noDensity.status, 1);
    const std::string line = TextLines(noDensity.out).at(1);
    // Compared from the status column to the end of the line. The message names the converted
    // flow: 36 kg/h is 36000 g / 3600 s = 10 g/s.
    EXPECT_EQ(line.substr(line.find(",rejected,")),
              ",rejected,\"Input value is not correct! --flow-rate \"\"10 g/s\"\": a mass flow "
              "rate needs the melt's density to give the volumetric flow rate, and none is "
              "known: give it with --density\"");

    // Asked to stop at a failure, one thread takes no case after it.
    const Outcome stopped = RunCli({"--sweep", "tube-diameter=-0.1,0.4", "--threads", "1",
                                    "--stop-at-failure", "--csv", "s.csv"},
                                   dir_.Path());
    EXPECT_EQ(stopped.status, 1);
    const Table part = ReadTable(test::ReadBytes(dir_.File("s.csv")));
    // The case that was not run still has a row, so the table keeps one row for each case of the
    // sweep.
    ASSERT_EQ(part.rows.size(), 2u);
    EXPECT_EQ(part.rows[0][status], "rejected");
    EXPECT_EQ(part.rows[1][status], "not run");
}

TEST_F(CliSweepTest, FaultsOfTheSweepsOptionsAreNamed) {
    struct Row {
        std::vector<std::string> args;
        // In these rows 64 goes with options that are misused or badly valued, 1 with an axis that
        // cannot be accepted, and 2 with a table file that cannot be written.
        int status;
        const char* err;  // the first line of standard error
    };
    const Row rows[] = {
        {{"--csv", "t.csv"}, 64, "vellmar-run: option '--csv' needs '--sweep'"},
        {{"--threads", "2"}, 64, "vellmar-run: option '--threads' needs '--sweep'"},
        {{"--stop-at-failure"}, 64, "vellmar-run: option '--stop-at-failure' needs '--sweep'"},
        {{"--sweep", "flow-rate=1,2", "--threads", "0"},
         64,
         "vellmar-run: option '--threads' takes a whole number from 1 to 1024, not '0'"},
        {{"--sweep", "flow-rate=1,2", "--threads", "two"},
         64,
         "vellmar-run: option '--threads' takes a whole number from 1 to 1024, not 'two'"},
        {{"--sweep", "flow-rate=1,2", "--csv="},
         64,
         "vellmar-run: option '--csv' needs a file name"},
        {{"--sweep", "flow-rate=1,2", "--summary", "s.json"},
         64,
         "vellmar-run: option '--summary' cannot be combined with '--sweep': a sweep writes its "
         "table (--csv), not one run's files"},
        {{"--sweep", "flow-rate=1,2", "--report"},
         64,
         "vellmar-run: option '--report' cannot be combined with '--sweep': a sweep writes its "
         "table (--csv), not one run's files"},
        {{"--sweep", "flow-rate=1:2"},
         1,
         "--sweep \"flow-rate=1:2\": a range is FIRST:LAST:COUNT or log:FIRST:LAST:COUNT"},
        {{"--sweep", "flow-rate=1,2", "--sweep", "flow-rate=3:4:2"},
         1,
         "--sweep \"flow-rate=3:4:2\": flow-rate is swept twice; give its values in one axis"},
        {{"--sweep", "flow-rate=1,2", "--csv", "no/such/dir/t.csv"}, 2, "no/such/dir/t.csv: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.args));
        const Outcome outcome = RunCli(row.args, dir_.Path());
        EXPECT_EQ(outcome.status, row.status);
        const std::string first = outcome.err.substr(0, outcome.err.find('\n'));
        // Only the length of the expected text is compared, since the last row gives just the path
        // and leaves open the reason that follows it.
        EXPECT_EQ(first.substr(0, std::string(row.err).size()), row.err) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    // Nothing was written by any of them.
    EXPECT_EQ(test::FilesIn(dir_.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace vellmar
