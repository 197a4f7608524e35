// Reading viscometer data: units, column order, comments, and a message naming the line
// for every bad row.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>

#include "common/TestFiles.h"
#include "fit/FlowData.h"

namespace vellmar {
namespace {

// Conversions written out by hand: 1 Pa.s = 10 P = 1000 mPa.s = 1/98.0665 gf.s/cm2.
TEST(FlowData, ConvertsEachUnitOnceAndKeepsTheLines) {
    // The text mixes what real exports contain: CRLF line ends, a comment line, a blank line, a
    // comment after a row, blanks around fields, a leading plus sign and columns in another order.
    const auto points = ParseFlowData(
        "# viscometer run 7\r\n"
        "viscosity [mPa.s], temperature [K] ,shear rate [1/s]\r\n"
        "\r\n"
        "980665, 503.15, 10   # first point\r\n"
        "+1.5e3,473.15,0.25\r\n",
        "d.csv");
    ASSERT_EQ(points.size(), 2U);
    // 503.15 - 273.15 is not exact in binary, hence the tolerance. The shear rate needs no
    // conversion and is compared for equality.
    EXPECT_NEAR(points[0].temperature, 230.0, 1e-12);
    EXPECT_EQ(points[0].shearRate, 10.0);
    EXPECT_DOUBLE_EQ(points[0].viscosity, 10.0);
    // Comment and blank lines are counted too, so the number is the one an editor shows: header on
    // 2, blank line on 3, first point on 4.
    EXPECT_EQ(points[0].line, 4);
    EXPECT_DOUBLE_EQ(points[1].viscosity, 1.5 / 98.0665);
    EXPECT_EQ(points[1].line, 5);

    struct Case {
        const char* unit;
        double value;
        double expected;  // [gf.s/cm2]
    };
    // \xC2\xB7 is the UTF-8 middle dot. The values are chosen to come to 1 gf.s/cm2, except the
    // one already in that unit, which must pass through unchanged.
    for (const Case& c :
         {Case{"Pa.s", 98.0665, 1.0}, Case{"Pa s", 98.0665, 1.0}, Case{"Pa\xC2\xB7s", 98.0665, 1.0},
          Case{"P", 980.665, 1.0}, Case{"gf.s/cm2", 2.5, 2.5}, Case{"mPa.s", 98066.5, 1.0}}) {
        // The literal is split before the C because C is a hexadecimal digit and would otherwise
        // be read as part of the escape \xB0. The last row has no newline and must still be read.
        const auto p = ParseFlowData(
            "temperature [\xC2\xB0"
            "C],shear rate [1/s],viscosity [" +
                std::string(c.unit) + "]\n200,1," + std::to_string(c.value),
            "d.csv");
        EXPECT_DOUBLE_EQ(p[0].viscosity, c.expected) << c.unit;
        EXPECT_EQ(p[0].temperature, 200.0);
    }
}

// One refused text and the whole message expected for it, in that order; the name d.csv in the
// messages comes from the test, not from a file.
struct BadData {
    std::string text;
    std::string message;
};

class BadFlowData : public ::testing::TestWithParam<BadData> {};

TEST_P(BadFlowData, IsRefusedNamingTheLine) {
    try {
        ParseFlowData(GetParam().text, "d.csv");
        // Reached when nothing was thrown. ADD_FAILURE lets the test end normally, and an
        // exception of another type is not caught here and fails the test by itself.
        ADD_FAILURE() << "accepted:\n" << GetParam().text;
    } catch (const DataError& error) {
        // Compares the whole message, so a change of wording in the reader has to be repeated in
        // the table below.
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

const std::string kHeader = "temperature [degC],shear rate [1/s],viscosity [Pa.s]\n";
const std::string kCommaSeparated =
    "a data file's values are separated by commas and written with a decimal point (save the "
    "table as comma-separated values with a decimal point, not a decimal comma)";

// The limit on temperature is tested closely: 1273.16 K is 1000.01 degC, just over it. The
// decimal-comma hint comes with too many values, not with too few. The UTF-16 literal ends at its
// first zero byte when it becomes a std::string, so three bytes are left, enough to show the mark
// FF FE. A file with a header and no rows is reported at the header's line, as "d.csv:2" shows for
// a header below a comment.
INSTANTIATE_TEST_SUITE_P(
    Messages, BadFlowData,
    ::testing::Values(
        BadData{"",
                "d.csv:1: no header: the first line that is not a comment names the columns, "
                "e.g. \"temperature [degC],shear rate [1/s],viscosity [Pa.s]\""},
        BadData{"# only a comment\n" + kHeader + "# and another\n",
                "d.csv:2: no data rows below the header"},
        BadData{kHeader + "230,1,1000\n230,10,-3\n", "d.csv:3: viscosity -3 Pa.s is not positive"},
        BadData{kHeader + "230,0,1000\n", "d.csv:2: shear rate 0 1/s is not positive"},
        BadData{kHeader + "230,-1,1000\n", "d.csv:2: shear rate -1 1/s is not positive"},
        BadData{kHeader + "230,1,1000\n\n230,1e,1000\n",
                "d.csv:4: shear rate \"1e\" is not a number"},
        BadData{kHeader + "230,1,1000\n230,1,\n", "d.csv:3: viscosity \"\" is not a number"},
        BadData{kHeader + "230,1,nan\n", "d.csv:2: viscosity \"nan\" is not a number"},
        BadData{kHeader + "230,1,1000\n230;1;1000\n",
                "d.csv:3: the values are separated by semicolons: " + kCommaSeparated},
        BadData{"temperature [degC];shear rate [1/s];viscosity [Pa.s]\n230;1,5;1000\n",
                "d.csv:1: the header's columns are separated by semicolons: " + kCommaSeparated},
        BadData{"temperature [degC]\tshear rate [1/s]\tviscosity [Pa.s]\n",
                "d.csv:1: the header's columns are separated by tabs: " + kCommaSeparated},
        BadData{kHeader + "230\t1\t1000\n",
                "d.csv:2: the values are separated by tabs: " + kCommaSeparated},
        BadData{kHeader + "230,1,1043,2\n",
                "d.csv:2: 3 values expected, found 4 (a decimal comma "
                "splits a value in two: write numbers with a decimal point)"},
        BadData{kHeader + "230,1\n", "d.csv:2: 3 values expected, found 2"},
        // Characters a terminal shows as nothing are written out, as are control characters
        // and bytes that are not UTF-8.
        BadData{"temperature\xC2\xA0[degC],shear rate [1/s],viscosity [Pa.s]\n",
                "d.csv:1: column \"temperature<U+00A0>[degC]\" is not one of temperature, "
                "shear rate, viscosity (each with its unit in brackets, e.g. \"viscosity "
                "[Pa.s]\")"},
        BadData{kHeader + "# a second file pasted below\n\xEF\xBB\xBF" + kHeader,
                "d.csv:3: temperature \"<U+FEFF>temperature [degC]\" is not a number"},
        BadData{kHeader + "230,1\x01,1000\n", "d.csv:2: shear rate \"1\\x01\" is not a number"},
        BadData{kHeader + "230,1,10\xE9\n", "d.csv:2: viscosity \"10\\xE9\" is not a number"},
        BadData{"temperature [degC],shear rate [1/s],viscosity [Pa\xE2\x80\x8B.s]\n",
                "d.csv:1: unit \"Pa<U+200B>.s\" of column \"viscosity\" is not one of Pa.s, "
                "mPa.s, P, gf.s/cm2"},
        BadData{"\xFF\xFEt\0e\0",
                "d.csv:1: the file is UTF-16 text (it starts with the byte-order mark FF FE): "
                "save it as UTF-8 or ASCII text"},
        BadData{kHeader + "1e300,1,1000\n",
                "d.csv:2: temperature 1e300 degC is above 1000 degC, hotter than any polymer "
                "melt: check the value and the column's unit"},
        BadData{"temperature [K],shear rate [1/s],viscosity [Pa.s]\n473.15,1,1\n1273.16,1,1\n",
                "d.csv:3: temperature 1273.16 K is above 1000 degC, hotter than any polymer "
                "melt: check the value and the column's unit"},
        BadData{kHeader + "-280,1,1000\n",
                "d.csv:2: temperature -280 degC is not above absolute zero"},
        BadData{"temperature [K],shear rate [1/s],viscosity [Pa.s]\n0,1,1000\n",
                "d.csv:2: temperature 0 K is not above absolute zero"},
        BadData{"temperature [degF],shear rate [1/s],viscosity [Pa.s]\n",
                "d.csv:1: unit \"degF\" of column \"temperature\" is not one of degC, K"},
        BadData{"temperature [degC],shear rate [1/min],viscosity [Pa.s]\n",
                "d.csv:1: unit \"1/min\" of column \"shear rate\" is not one of 1/s"},
        BadData{"temperature [degC],shear rate [1/s],viscosity [cSt]\n",
                "d.csv:1: unit \"cSt\" of column \"viscosity\" is not one of Pa.s, mPa.s, P, "
                "gf.s/cm2"},
        BadData{"temperature,shear rate [1/s],viscosity [Pa.s]\n",
                "d.csv:1: column \"temperature\" has no unit in brackets: write \"temperature "
                "[degC]\" (units: degC, K)"},
        BadData{"temperature [degC],viscosity [Pa.s]\n",
                "d.csv:1: the header has no \"shear rate\" column; it needs temperature, shear "
                "rate and viscosity"},
        BadData{"temperature [degC],shear rate [1/s],viscosity [Pa.s],torque [N.m]\n",
                "d.csv:1: column \"torque [N.m]\" is not one of temperature, shear rate, "
                "viscosity (each with its unit in brackets, e.g. \"viscosity [Pa.s]\")"},
        BadData{"temperature [degC],shear rate [1/s],viscosity [Pa.s],viscosity [P]\n",
                "d.csv:1: column \"viscosity\" appears twice"}));

// Columns held in memory: the header's rules for their headings, a row's checks for each
// value, and messages that name the row where a file's would name the line.
// The uncertainty column: a relative one as it stands (2 % is 0.02 of ln η), an absolute
// one divided by its point's viscosity (50 Pa.s of 1000 Pa.s is 0.05); none gives 0.
TEST(FlowData, ReadsAnUncertaintyColumnAsTheRelativeUncertaintyOfEachPoint) {
    struct Case {
        const char* header;
        const char* row;
        double expected;
    };
    // The column may stand anywhere, and an absolute uncertainty may have another unit than the
    // viscosity: 0.5 P of 10 P gives 0.05.
    const Case cases[] = {
        {"temperature [degC],shear rate [1/s],viscosity [Pa.s],uncertainty [%]", "230,10,1000,2",
         0.02},
        {"uncertainty [-],temperature [degC],shear rate [1/s],viscosity [Pa.s]", "0.03,230,10,1000",
         0.03},
        {"temperature [degC],shear rate [1/s],viscosity [Pa.s],uncertainty [Pa.s]",
         "230,10,1000,50", 0.05},
        {"temperature [degC],shear rate [1/s],viscosity [mPa.s],uncertainty [P]", "230,10,1000,0.5",
         0.05},  // 1000 mPa.s = 10 P
        {"temperature [degC],shear rate [1/s],viscosity [Pa.s]", "230,10,1000", 0.0},
    };
    for (const Case& c : cases) {
        const auto points = ParseFlowData(std::string(c.header) + "\n" + c.row + "\n", "u.csv");
        // Stops before points[0] is read from an empty result.
        ASSERT_EQ(points.size(), 1U) << c.header;
        EXPECT_NEAR(points[0].logUncertainty, c.expected, 1e-15) << c.header;
    }
    // A written 0 has to be refused rather than stored, because 0 in logUncertainty already means
    // that the table gave no uncertainty.
    try {
        ParseFlowData(
            "temperature [degC],shear rate [1/s],viscosity [Pa.s],uncertainty [%]\n"
            "230,10,1000,0\n",
            "u.csv");
        ADD_FAILURE() << "a zero uncertainty was read";
    } catch (const DataError& error) {
        EXPECT_EQ(std::string(error.what()), "u.csv:2: uncertainty 0 % is not positive");
    }
}

TEST(FlowData, ColumnsInMemoryReadAsAFile) {
    const double t[] = {503.15, 473.15};
    const double g[] = {10.0, 0.25};
    const double eta[] = {980665.0, 1.5e3};
    // The order differs from temperature, rate, viscosity and one heading starts with a blank, so
    // columns must be matched by their trimmed headings, not by position.
    const FlowColumn columns[] = {
        {"viscosity [mPa.s]", eta}, {" temperature [K]", t}, {"shear rate [1/s]", g}};
    const auto points = FlowPointsFromColumns(columns, "arrays");
    ASSERT_EQ(points.size(), 2U);
    EXPECT_NEAR(points[0].temperature, 230.0, 1e-12);
    EXPECT_EQ(points[0].shearRate, 10.0);
    EXPECT_DOUBLE_EQ(points[0].viscosity, 10.0);
    EXPECT_EQ(points[0].line, 1);
    EXPECT_DOUBLE_EQ(points[1].viscosity, 1.5 / 98.0665);
    EXPECT_EQ(points[1].line, 2);

    // The three columns are passed on in this order, which is also the order of the lengths in the
    // message "2, 3 and 2 values".
    struct Bad {
        FlowColumn temperature, shearRate, viscosity;
        const char* message;
    };
    // Serves for all three quantities, since 230 and 240 are valid as temperatures, rates and
    // viscosities alike. This leaves a single fault in each case.
    const double ok[] = {230.0, 240.0};
    // The first value is valid and the second is not, so the message must say row 2; a check that
    // always named the first row would fail.
    const double negative[] = {1.0, -3.0};
    // A number that is not a number must be refused as the text "nan" is in a file, though here it
    // never was text.
    const double nan[] = {1.0, std::nan("")};
    const double three[] = {230.0, 240.0, 250.0};
    // C++ has no arrays of length zero, so the empty column is given as this array with a count of
    // 0. Its value is never meant to be read.
    const double none[] = {0.0};
    for (const Bad& c : {
             Bad{{"temperature [degC]", ok},
                 {"shear rate [1/s]", ok},
                 {"viscosity [Pa.s]", negative},
                 "arrays, row 2: viscosity -3 Pa.s is not positive"},
             Bad{{"temperature [degC]", ok},
                 {"shear rate [1/s]", nan},
                 {"viscosity [Pa.s]", ok},
                 "arrays, row 2: shear rate \"nan\" is not a number"},
             Bad{{"temperature [K]", negative},
                 {"shear rate [1/s]", ok},
                 {"viscosity [P]", ok},
                 "arrays, row 2: temperature -3 K is not above absolute zero"},
             Bad{{"temperature [degC]", ok},
                 {"shear rate [1/s]", three},
                 {"viscosity [P]", ok},
                 "arrays: the columns hold 2, 3 and 2 values: they must be of one length"},
             Bad{{"temperature [degC]", {none, 0}},
                 {"shear rate [1/s]", {none, 0}},
                 {"viscosity [P]", {none, 0}},
                 "arrays: the columns hold no values"},
             Bad{{"temperature [degF]", ok},
                 {"shear rate [1/s]", ok},
                 {"viscosity [P]", ok},
                 "arrays: unit \"degF\" of column \"temperature\" is not one of degC, K"},
             Bad{{"temperature [degC]", ok},
                 {"shear rate [1/s]", ok},
                 {"viscosity", ok},
                 "arrays: column \"viscosity\" has no unit in brackets: write \"viscosity "
                 "[Pa.s]\" (units: Pa.s, mPa.s, P, gf.s/cm2)"},
         }) {
        const FlowColumn bad[] = {c.temperature, c.shearRate, c.viscosity};
        try {
            // The result is not used: returning at all is the failure, and the next line says
            // which case was accepted.
            FlowPointsFromColumns(bad, "arrays");
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const DataError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(FlowData, NamesAFileThatCannotBeOpened) {
    // Checks the type of the exception alone; the wording for a missing file is compared in
    // ReadsOnlyARegularFileOfBoundedSize.
    EXPECT_THROW(ReadFlowData("/nonexistent/d.csv"), DataError);
}

// A spreadsheet's UTF-8 export starts with a byte-order mark: it is no part of the header,
// and the lines keep their numbers.
TEST(FlowData, SkipsAUtf8ByteOrderMark) {
    // The mark is dropped just at the start of the text. One further down, as in the pasted-file
    // case above, stays part of its field and is shown as <U+FEFF>.
    const auto points = ParseFlowData("\xEF\xBB\xBF" + kHeader + "230,1,98.0665\n", "d.csv");
    ASSERT_EQ(points.size(), 1U);
    EXPECT_EQ(points[0].temperature, 230.0);
    EXPECT_DOUBLE_EQ(points[0].viscosity, 1.0);
    EXPECT_EQ(points[0].line, 2);
}

// Only a regular file of bounded size is read: a FIFO without a writer must not block, a
// device must not fill the memory, and a file just over the bound is refused while one at
// the bound is read.
TEST(FlowData, ReadsOnlyARegularFileOfBoundedSize) {
    testing::ScratchDir dir;
    const std::string fifo = dir.File("fifo.csv");
    // Opening a FIFO for reading waits for a writer, and there is none, so a reader that opened it
    // blindly would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir.File("large.csv");
    const std::string row = "230,1,1000\n";
    std::string text = kHeader;
    // Adds whole rows as long as the next one still fits, so no row is cut in two at the bound.
    while (text.size() + row.size() <= kMaxFlowDataBytes) {
        text += row;
    }
    // Fills the rest with blanks so that the size equals the bound exactly. A line of blanks holds
    // no point and must be skipped like an empty one.
    text.append(kMaxFlowDataBytes - text.size(), ' ');  // a last line of blanks
    testing::WriteBytes(large, text);
    // A row has 11 bytes and the padding is shorter than that, so the integer division drops it
    // and leaves the number of rows.
    EXPECT_EQ(ReadFlowData(large).size(), (text.size() - kHeader.size()) / row.size());
    // A single extra byte goes over the bound; the case for this file below expects the refusal.
    testing::WriteBytes(large, text + " ");

    struct Case {
        std::string path;
        std::string message;
    };
    // /dev/zero never ends, so it must be refused by its type and not by its size. File("") names
    // the scratch directory itself. The "4 MiB" is written out here, so a new kMaxFlowDataBytes
    // needs a new message.
    for (const Case& c : {
             Case{fifo, fifo + ": is not a regular file (a pipe, a device or a socket cannot be "
                               "read here)"},
             Case{"/dev/zero",
                  "/dev/zero: is not a regular file (a pipe, a device or a socket cannot be read "
                  "here)"},
             Case{dir.File(""), dir.File("") + ": is a directory, not a file"},
             Case{large, large + ": is too large: more than 4 MiB, the most it may hold"},
             Case{dir.File("missing.csv"),
                  dir.File("missing.csv") +
                      ": cannot be opened for reading (No such file or directory)"},
         }) {
        try {
            ReadFlowData(c.path);
            ADD_FAILURE() << "read " << c.path;
        } catch (const DataError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace vellmar
