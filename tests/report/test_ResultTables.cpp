/*
 * Checks the text that WriteResults appends to a result file, byte for byte: one row per station,
 * then the exit profile, then the average temperature. One record builder supplies values that
 * strain rounding and column width, the other values that reveal node numbers. The tests that
 * expect output first put a file in a scratch directory, because WriteResults extends an existing
 * file and does not create one. Three failures are told apart: false when the file cannot be
 * opened, FileError when writing fails, and VellmarError for counts out of range, raised before
 * the file changes.
 */
#include "report/ResultTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/TestFiles.h"
#include "kernels/Error.h"
#include "report/InputSummary.h"

namespace vellmar {
namespace {

using testing::Lines;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// Two layers (reported nodes 1, 1, 2, 2, 3) and three stations. Station 2 has a wide axis
// temperature and a wide pressure drop, station 3 a negative temperature that rounds to
// zero, a velocity that rounds up to six characters and a pressure drop in scientific form.
// Station 4 lies beyond the outlet and must never be written.
std::unique_ptr<StationRecords> SmallRecords() {
    auto r = std::make_unique<StationRecords>();
    r->NodeCount = 3;
    r->StationCount = 3;
    const double z[] = {0.0, 5.0, 10.0, 777.0};
    // Halves go up, as 295.25 gives 295.3, but 299.95 gives 299.9 because the nearest double lies
    // just below it. 12345.6 is rounded to five significant digits and prints as 12346.0, which
    // pushes the rest of its row to the right.
    const double temp[][3] = {
        {280.0, 280.0, 300.0}, {12345.6, 289.96, 299.95}, {-0.04, 295.25, 300.0}, {777, 777, 777}};
    // -0.004 must print as 0.00 without a minus sign, while -1.5 keeps its sign. 1.005 is stored
    // slightly below its decimal value and so gives 1.00.
    const double velocity[][3] = {
        {3.75, 2.8125, 0.0}, {-0.004, 1.005, 0.0}, {-1.5, 99.999, 0.0}, {777, 777, 777}};
    const double drop[] = {0.0, 12345.6, 123456.0, 777.0};
    // Of these only the outlet's 291.25 reaches the tables, as the average 291.3.
    const double bulk[] = {280.0, 285.0, 291.25, 777.0};
    // The records are filled from index 1, so the arrays above are read at j - 1 and i - 1; j = 4
    // stores the 777 row past StationCount.
    for (int j = 1; j <= 4; ++j) {
        r->StationZ[j] = z[j - 1];
        r->StationPressureDrop[j] = drop[j - 1];
        r->StationBulkTemp[j] = bulk[j - 1];
        for (int i = 1; i <= 3; ++i) {
            r->StationTemp[j][i] = temp[j - 1][i - 1];
            r->StationVelocity[j][i] = velocity[j - 1][i - 1];
        }
    }
    return r;
}

// Shift_JIS: "℃" is \x81\x8E.
const std::string kSmallTables =
    "  0.0  280.0 280.0 280.0 280.0 300.0   3.75  3.75  2.81  2.81  0.00    0.0\r\n"
    "  5.0  12346.0 12346.0 290.0 290.0 299.9   0.00  0.00  1.00  1.00  0.00  12346.0\r\n"
    " 10.0    0.0   0.0 295.3 295.3 300.0  -1.50 -1.50 100.00 100.00  0.00  1.2346E5\r\n"
    "\r\n"
    "\r\n"
    " [EXIT CONDITION]\r\n"
    "         Temperature        Velocity\r\n"
    "           (\x81\x8E)              (cm/s)\r\n"
    "  1          0.0             -1.50\r\n"
    "  2        295.3             100.00\r\n"
    "  3        300.0              0.00\r\n"
    "\r\n"
    "\r\n"
    "Average Temperature (\x81\x8E)        = 291.3\r\n";

// Every node's temperature is its node number and its velocity a hundredth of it, so the
// station rows show which nodes were reported.
std::unique_ptr<StationRecords> NumberedRecords(int layers) {
    auto r = std::make_unique<StationRecords>();
    // Z and pressure drop are not set here; the expected rows count on both being 0.0.
    r->NodeCount = layers + 1;
    r->StationCount = 3;
    for (int j = 1; j <= 3; ++j) {
        for (int i = 1; i <= r->NodeCount; ++i) {
            r->StationTemp[j][i] = i;
            r->StationVelocity[j][i] = i / 100.0;
        }
    }
    return r;
}

TEST(ResultTablesTest, SmallRecordsGiveTheWholeTablesBelowExistingText) {
    ScratchDir dir;
    const std::string path = dir.File("result.txt");
    WriteBytes(path, "HEAD\r\n");
    ASSERT_TRUE(WriteResults(*SmallRecords(), path));
    EXPECT_EQ("HEAD\r\n" + kSmallTables, ReadBytes(path));
}

TEST(ResultTablesTest, CommaSeparator) {
    ScratchDir dir;
    const std::string path = dir.File("result.txt");
    WriteBytes(path, "");
    ASSERT_TRUE(WriteResults(*SmallRecords(), path, ','));
    std::string expected = kSmallTables;  // its only full stops are decimal separators
    std::replace(expected.begin(), expected.end(), '.', ',');
    EXPECT_EQ(expected, ReadBytes(path));
    EXPECT_EQ("  0,0  280,0 280,0 280,0 280,0 300,0   3,75  3,75  2,81  2,81  0,00    0,0",
              Lines(ReadBytes(path))[0]);
}

TEST(ResultTablesTest, SummaryAndTablesMakeTheWholeFile) {
    ScratchDir dir;
    RunParameters params;
    params.SaveFileName = dir.File("result.txt");
    ASSERT_TRUE(WriteInputSummary(params));
    // Read between the two writes, so that the comparison below also shows WriteResults leaving
    // the summary's bytes alone.
    const std::string summary = ReadBytes(params.SaveFileName);
    ASSERT_TRUE(WriteResults(*SmallRecords(), params.SaveFileName));
    const std::string file = ReadBytes(params.SaveFileName);
    EXPECT_EQ(summary + kSmallTables, file);
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(19u + 3 + 2 + 3 + 3 + 2 + 1, lines.size());
    EXPECT_EQ(0, lines.back().rfind("Average Temperature", 0));
}

// The rows fit node 1 + k * layers / 4 in whole numbers for k = 0 to 4: with 10 layers the
// quotients 0, 2, 5, 7 and 10 give nodes 1, 3, 6, 8 and 11. With 2 layers nodes 1 and 2 each
// appear twice.
TEST(ResultTablesTest, ReportedNodesAtQuarterRadii) {
    struct Case {
        int layers;
        const char* firstRow;
    };
    const Case cases[] = {
        {2, "  0.0    1.0   1.0   2.0   2.0   3.0   0.01  0.01  0.02  0.02  0.03    0.0"},
        {3, "  0.0    1.0   1.0   2.0   3.0   4.0   0.01  0.01  0.02  0.03  0.04    0.0"},
        {10, "  0.0    1.0   3.0   6.0   8.0  11.0   0.01  0.03  0.06  0.08  0.11    0.0"},
        {20, "  0.0    1.0   6.0  11.0  16.0  21.0   0.01  0.06  0.11  0.16  0.21    0.0"},
        {100, "  0.0    1.0  26.0  51.0  76.0 101.0   0.01  0.26  0.51  0.76  1.01    0.0"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers);
        const std::string path = dir.File("nodes.txt");
        WriteBytes(path, "");
        ASSERT_TRUE(WriteResults(*NumberedRecords(c.layers), path));
        const std::vector<std::string> lines = Lines(ReadBytes(path));
        ASSERT_EQ(3u + 5 + (c.layers + 1) + 3, lines.size());
        EXPECT_EQ(c.firstRow, lines[0]);
        EXPECT_EQ(74u, lines[0].size());
    }
}

TEST(ResultTablesTest, ExitNodeNumbersAreRightAlignedToThreeColumns) {
    ScratchDir dir;
    const std::string path = dir.File("nodes.txt");
    WriteBytes(path, "");
    ASSERT_TRUE(WriteResults(*NumberedRecords(100), path));
    const std::vector<std::string> lines = Lines(ReadBytes(path));
    ASSERT_EQ(3u + 5 + 101 + 3, lines.size());
    const std::size_t exit = 3 + 5;  // first exit row
    EXPECT_EQ("  1          1.0              0.01", lines[exit]);
    EXPECT_EQ("  9          9.0              0.09", lines[exit + 8]);
    EXPECT_EQ(" 10         10.0              0.10", lines[exit + 9]);
    EXPECT_EQ(" 99         99.0              0.99", lines[exit + 98]);
    EXPECT_EQ("100        100.0              1.00", lines[exit + 99]);
    EXPECT_EQ("101        101.0              1.01", lines[exit + 100]);
    // Row exit + k - 1 belongs to node k, so the row after node 101 is the first blank line before
    // the average.
    EXPECT_EQ("", lines[exit + 101]);
}

// The four names are a file that is not there, a file in a directory that is not there, a path
// below a plain file, and a directory itself.
TEST(ResultTablesTest, FailedOpenReturnsFalseAndCreatesNothing) {
    ScratchDir dir;
    WriteBytes(dir.File("plain"), "x");
    // Appending needs the file that the summary created: a vanished file is a failure.
    for (const std::string& name : {dir.File("absent.txt"), dir.File("missing/result.txt"),
                                    dir.File("plain/result.txt"), dir.Path().string()}) {
        EXPECT_FALSE(WriteResults(*SmallRecords(), name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
    EXPECT_EQ("x", ReadBytes(dir.File("plain")));
}

// On Linux /dev/full opens normally and refuses the data with a no-space error, so this reaches a
// failure after the open. Where the device is absent the call would return false and the test
// would fail.
TEST(ResultTablesTest, FullDiskThrowsFileError) {
    EXPECT_THROW(WriteResults(*SmallRecords(), "/dev/full"), FileError);
}

TEST(ResultTablesTest, CountsBeyondTheRecordsThrowBeforeWriting) {
    ScratchDir dir;
    const std::string path = dir.File("result.txt");
    WriteBytes(path, "HEAD\r\n");
    // The first pair fixes the element type that the bare braces convert to. Each case breaks one
    // count, at zero or one above its maximum, and leaves the other at 3.
    for (const auto& [nodes, stations] :
         {std::pair{0, 3}, {MaxNodes + 1, 3}, {3, 0}, {3, MaxStations + 1}}) {
        auto records = SmallRecords();
        records->NodeCount = nodes;
        records->StationCount = stations;
        EXPECT_THROW(WriteResults(*records, path), VellmarError);
    }
    EXPECT_EQ("HEAD\r\n", ReadBytes(path));
}

}  // namespace
}  // namespace vellmar
