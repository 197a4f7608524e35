/*
 * Checks the block of input values and column headings that opens a result file, down to its
 * bytes. WriteInputSummary takes its path from params.SaveFileName, and the tests read the file
 * back and compare it with a full default text or, through SummaryLines, with single lines.
 * Further tests vary the numbers, the decimal separator and the viscosity law, whose lines can
 * also be had from LawLines without a file. The failure tests separate three outcomes: false when
 * the file cannot be opened, an exception for a label that does not fit, and FileError when
 * writing fails.
 */
#include "report/InputSummary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/DefaultParameters.h"
#include "common/TestFiles.h"
#include "kernels/Error.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/CrossWlfLaw.h"

namespace vellmar {
namespace {

using testing::Lines;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

using testing::DefaultParameters;

// Shift_JIS: "℃" is \x81\x8E, "η" is \x83\xC5.
const std::string kDefaultSummary =
    "Tube Diameter                     (cm) =  0.40\r\n"
    "Tube Length                       (cm) =  10.00\r\n"
    "Flow Rate                     (cm3/s.) =  2.500\r\n"
    "Number of Layers                       =  20\r\n"
    "Number of Height Division              =  50\r\n"
    "Suttery Model Para. (\x83\xC5o)              =  1.470\r\n"
    "Suttery Model Para. (A)                =  0.2400\r\n"
    "Suttery Model Para. (B)                =  0.01560\r\n"
    "Shift Factor Para. (AA)                =  13740.0\r\n"
    "Shift Factor Para. (BB)                =  -24.860\r\n"
    "Density                        (g/cm3) =  1.200\r\n"
    "Specific Heat               (cal/g.\x81\x8E) =  0.480\r\n"
    "Thermal Conductivity     (cal/s.cm.\x81\x8E) =  0.000520\r\n"
    "Wall Temperature                  (\x81\x8E) =  300.0\r\n"
    "Initial Temperature               (\x81\x8E) =  280.0\r\n"
    "\r\n"
    "\r\n"
    "   Z    T0    T25   T50   T75   T100   V0    V25   V50   V75   V100 PRESS DROP\r\n"
    " (cm)  (\x81\x8E)                          (cm/s)                          (gf/cm2)\r\n";

// The comparison covers the whole file, so it also fixes the CRLF line ends, the Shift_JIS bytes
// and the absence of anything after the second heading line.
TEST(InputSummaryTest, DefaultInputsGiveTheWholeBlock) {
    ScratchDir dir;
    const RunParameters params = DefaultParameters(dir.File("result.txt"));
    // A fatal assertion, because without a written file the comparison below would have nothing
    // meaningful to read.
    ASSERT_TRUE(WriteInputSummary(params));
    EXPECT_EQ(kDefaultSummary, ReadBytes(params.SaveFileName));
}

//! The summary of `params` written into a scratch directory, as its 19 lines.
std::vector<std::string> SummaryLines(RunParameters params, char separator = '.') {
    // The parameters come by value, so pointing SaveFileName into the scratch directory leaves the
    // caller's copy as it was.
    ScratchDir dir;
    params.SaveFileName = dir.File("result.txt");
    EXPECT_TRUE(WriteInputSummary(params, separator));
    std::vector<std::string> lines = Lines(ReadBytes(params.SaveFileName));
    EXPECT_EQ(19u, lines.size());
    // The size check above is non-fatal, since ASSERT macros need a function returning void.
    // Resizing keeps the callers' fixed indexes up to 18 in range even after that check has
    // failed.
    lines.resize(19);
    return lines;
}

// Positions are bytes, not characters: the degree sign and the eta take two bytes each in
// Shift_JIS, so labels containing them show one column less than their byte count.
TEST(InputSummaryTest, EveryLabelIs42BytesAndTheValueStartsAtByte43) {
    const std::vector<std::string> lines = SummaryLines(DefaultParameters());
    const char* const values[] = {"0.40",  "10.00",  "2.500",    "20",      "50",
                                  "1.470", "0.2400", "0.01560",  "13740.0", "-24.860",
                                  "1.200", "0.480",  "0.000520", "300.0",   "280.0"};
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(lines[i]);
        // Guards the index and the substr calls below: substr throws when its start lies past the
        // end of the string.
        ASSERT_GT(lines[i].size(), 42u);
        // The label fills bytes 1 to 38 and this separator bytes 39 to 42, so the value begins at
        // index 42.
        EXPECT_EQ(" =  ", lines[i].substr(38, 4));
        const bool hasUnit = i <= 2 || i >= 10;
        EXPECT_EQ(hasUnit, lines[i][37] == ')');  // a unit ends at byte 38
        EXPECT_EQ(values[i], lines[i].substr(42));
    }
    EXPECT_EQ("", lines[15]);
    EXPECT_EQ("", lines[16]);
}

// Each number has one more significant digit than its line's precision keeps, so that a
// precision or a number of decimals one off either way changes the text: the digit past
// the precision is rounded away and its place prints as 0.
TEST(InputSummaryTest, EachNumberWithItsOwnPrecisionAndDecimals) {
    RunParameters params = DefaultParameters();
    // At precision 5 this becomes 1234.6 and prints as 1234.60. Precision 6 would give 1234.57 and
    // precision 4 would give 1235.00, so either slip is visible.
    params.TubeDiameter = 1234.567;  // precision 5, 2 decimals
    params.TubeLength = 12345.678;   // 6, 2
    params.FlowRate = 123456.7891;   // 8, 3
    // The two counts are integers and print whole, without decimals or padding.
    params.NumLayers = 37;
    params.NumLengthDivisions = 999;
    params.Eta0 = 654321.9876;                // 8, 3
    params.SutterbyA = 12345.67891;           // 8, 4
    params.SutterbyB = 12345.678912;          // 9, 5
    params.ShiftAA = 12345678.9;              // 8, 1
    // The minus sign does not use up a significant digit: eight digits remain, giving -123456.79
    // and a filled third decimal.
    params.ShiftBB = -123456.7891;            // 8, 3
    params.Density = 123.4567;                // 5, 3
    params.SpecificHeat = 987.6543;           // 5, 3
    params.ThermalConductivity = 123.456789;  // 8, 6
    params.WallTemperature = 12345.67;        // 5, 1
    params.InitialTemperature = 54321.09;     // 5, 1
    // The expected texts stand in the order of the file's lines, since the loop pairs them by
    // index.
    const char* const expected[] = {
        "Tube Diameter                     (cm) =  1234.60",
        "Tube Length                       (cm) =  12345.70",
        "Flow Rate                     (cm3/s.) =  123456.790",
        "Number of Layers                       =  37",
        "Number of Height Division              =  999",
        "Suttery Model Para. (\x83\xC5o)              =  654321.990",
        "Suttery Model Para. (A)                =  12345.6790",
        "Suttery Model Para. (B)                =  12345.67890",
        "Shift Factor Para. (AA)                =  12345679.0",
        "Shift Factor Para. (BB)                =  -123456.790",
        "Density                        (g/cm3) =  123.460",
        "Specific Heat               (cal/g.\x81\x8E) =  987.650",
        "Thermal Conductivity     (cal/s.cm.\x81\x8E) =  123.456790",
        "Wall Temperature                  (\x81\x8E) =  12346.0",
        "Initial Temperature               (\x81\x8E) =  54321.0",
    };
    const std::vector<std::string> lines = SummaryLines(params);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(expected[i], lines[i]) << "line " << i + 1;
    }
}

TEST(InputSummaryTest, HeadingWordsStandAtTheirBytePositions) {
    const std::vector<std::string> lines = SummaryLines(DefaultParameters());
    const std::string& words = lines[17];
    const std::string& units = lines[18];
    // The two sizes are the last bytes of the final words: DROP starts at 75 and ends at 78,
    // (gf/cm2) starts at 70 and ends at 77. Trailing blanks would therefore fail here.
    EXPECT_EQ(78u, words.size());
    EXPECT_EQ(77u, units.size());
    struct Word {
        std::string text;
        std::size_t position;  // first byte, counted from 1
    };
    // The first element names its type so that the loop can deduce an initializer list of Word;
    // the bare braces after it could not supply the type.
    for (const Word& w : {Word{"Z", 4},
                          {"T0", 9},
                          {"T25", 15},
                          {"T50", 21},
                          {"T75", 27},
                          {"T100", 33},
                          {"V0", 40},
                          {"V25", 46},
                          {"V50", 52},
                          {"V75", 58},
                          {"V100", 64},
                          {"PRESS", 69},
                          {"DROP", 75}}) {
        EXPECT_EQ(w.text, words.substr(w.position - 1, w.text.size()));
        // The byte before the word must be blank, which catches a longer word that merely ends in
        // the expected text.
        EXPECT_EQ(' ', words[w.position - 2]) << w.text;
    }
    for (const Word& w : {Word{"(cm)", 2}, {"(\x81\x8E)", 8}, {"(cm/s)", 38}, {"(gf/cm2)", 70}}) {
        EXPECT_EQ(w.text, units.substr(w.position - 1, w.text.size()));
    }
}

// Covers the limits of the two length fields as they appear in the file. The tube length has
// precision 6 and the diameter precision 5, both with 2 decimals. 999999.999 carries to seven
// integer digits and so turns into 1E06, its exponent padded to two digits; 0.005 is the half that
// rounds up to 0.01.
TEST(InputSummaryTest, ValueTextsFollowTheFixedPointRules) {
    struct Case {
        double length;
        double diameter;
        const char* lengthText;
        const char* diameterText;
    };
    // Six integer digits fit precision 6; seven give the scientific form. A diameter below
    // half a unit of the second decimal prints as zero.
    for (const Case& c :
         {Case{123456.0, 0.004, "123456.00", "0.00"}, Case{1234567.0, 0.005, "1.23457E06", "0.01"},
          Case{999999.999, 12345.678, "1E06", "12346.00"}}) {
        RunParameters params = DefaultParameters();
        params.TubeLength = c.length;
        params.TubeDiameter = c.diameter;
        const std::vector<std::string> lines = SummaryLines(params);
        EXPECT_EQ(c.diameterText, lines[0].substr(42));
        EXPECT_EQ(c.lengthText, lines[1].substr(42));
    }
}

TEST(InputSummaryTest, CommaSeparator) {
    const std::vector<std::string> lines = SummaryLines(DefaultParameters(), ',');
    EXPECT_EQ("0,40", lines[0].substr(42));
    EXPECT_EQ("20", lines[3].substr(42));
    EXPECT_EQ("-24,860", lines[9].substr(42));
    EXPECT_EQ("0,000520", lines[12].substr(42));
    // The unit (cm3/s.) contains a point of its own, so the separator has to be applied to the
    // number and not to the finished line.
    EXPECT_EQ("Flow Rate                     (cm3/s.) =  2,500", lines[2]);  // label untouched
}

TEST(InputSummaryTest, ExistingFileIsEmptiedFirst) {
    ScratchDir dir;
    const RunParameters params = DefaultParameters(dir.File("result.txt"));
    // The old content is longer than the summary, so a file that was overwritten without being
    // truncated would keep a tail of x bytes.
    WriteBytes(params.SaveFileName, std::string(5000, 'x'));
    ASSERT_TRUE(WriteInputSummary(params));
    EXPECT_EQ(kDefaultSummary, ReadBytes(params.SaveFileName));
}

// Three ways for the open to fail: the parent directory does not exist, the parent is a regular
// file, and the path is itself a directory. The writer must neither create the missing parent nor
// alter the regular file.
TEST(InputSummaryTest, FailedOpenReturnsFalseAndCreatesNothing) {
    ScratchDir dir;
    WriteBytes(dir.File("plain"), "x");
    for (const std::string& name :
         {dir.File("missing/result.txt"), dir.File("plain/result.txt"), dir.Path().string()}) {
        EXPECT_FALSE(WriteInputSummary(DefaultParameters(name))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
    EXPECT_EQ("x", ReadBytes(dir.File("plain")));
}

// A law other than the five fields' Sutterby law takes the place of their five lines: its
// name, then one line per parameter with the exact value; every other line, the two empty
// lines and the headings stay as they are.
TEST(InputSummaryTest, ALawOfItsOwnReplacesTheFiveMaterialLines) {
    ScratchDir dir;
    const RunParameters params = DefaultParameters(dir.File("result.txt"));
    // The polypropylene example in cgs units (64569 Pa, 3.76e15 Pa·s), with D3 made small
    // enough to need an exponent.
    const CrossWlfLaw law(0.3935, 658.4205615577184, 38341329607970.1, 153.15, 1.5e-7, 33.21, 51.6);
    // The separator is spelled out because the law is the argument after it. Without a law, the
    // five Sutterby lines are written.
    ASSERT_TRUE(WriteInputSummary(params, '.', &law));
    const std::string lawLines =
        "Viscosity Law                          =  cross-wlf\r\n"
        "Law Para. (n)                          =  0.3935\r\n"
        "Law Para. (tau_star)          (gf/cm2) =  658.4205615577184\r\n"
        "Law Para. (D1)              (gf.s/cm2) =  38341329607970.1\r\n"
        "Law Para. (D2)                     (K) =  153.15\r\n"
        "Law Para. (D3)              (K.cm2/gf) =  1.5E-07\r\n"
        "Law Para. (A1)                         =  33.21\r\n"
        "Law Para. (A2)                     (K) =  51.6\r\n";
    std::string expected = kDefaultSummary;
    // The first "Suttery" begins the first of the five material lines and "Density" begins the
    // line after them, so the replaced range is whole lines including their CRLF.
    const std::size_t first = expected.find("Suttery");
    const std::size_t density = expected.find("Density");
    expected.replace(first, density - first, lawLines);
    EXPECT_EQ(expected, ReadBytes(params.SaveFileName));

    // With a comma, and a law whose shift adds its parameters ("shift.C1" ...).
    const CarreauYasudaLaw melt(500.0 / 0.980665 / 10.0, 0.0, 0.5, 2.0, 0.35,
                                TemperatureShift::Wlf(8.86, 101.6, 493.15));
    // Law values keep their full digits instead of a fixed precision: the quotient above prints
    // sixteen, while 0.0 and 2.0 shrink to 0 and 2. The comma changes the numbers and leaves the
    // points in units such as gf.s/cm2 and in names such as shift.C1. The shift's parameters
    // follow the law's own.
    EXPECT_EQ(
        (std::vector<std::string>{"Viscosity Law                          =  carreau-yasuda",
                                  "Law Para. (eta0)            (gf.s/cm2) =  50,98581064889641",
                                  "Law Para. (eta_inf)         (gf.s/cm2) =  0",
                                  "Law Para. (lambda)                 (s) =  0,5",
                                  "Law Para. (a)                          =  2",
                                  "Law Para. (n)                          =  0,35",
                                  "Law Para. (shift.C1)                   =  8,86",
                                  "Law Para. (shift.C2)               (K) =  101,6",
                                  "Law Para. (shift.T_ref)            (K) =  493,15"}),
        LawLines(melt, ','));
}

TEST(InputSummaryTest, ALawWhoseLabelsDoNotFitIsRefusedBeforeTheFileIsTouched) {
    // A parameter name and unit of 38 bytes and more leave no room for the blank before
    // the unit.
    class LongNames final : public ViscosityLaw {
      public:
        std::string Name() const override { return "long"; }
        std::vector<LawParameter> Parameters() const override {
            // "Law Para. (" with this 28-byte name and its closing bracket takes 40 bytes, already
            // more than the 38 available before the unit's 10 bytes are added.
            return {{"a_rather_long_parameter_name", 1.0, "gf.s/cm2"}};
        }
        std::unique_ptr<ViscosityLaw> Clone() const override {
            return std::make_unique<LongNames>();
        }
        // The three functions complete the class with constants; the test relies on none of these
        // numbers.
        double ShiftFactor(double) const override { return 1.0; }
        double ReferenceViscosity(double) const override { return 1.0; }
        double ReferenceViscositySlope(double) const override { return 0.0; }
    };
    ScratchDir dir;
    WriteBytes(dir.File("result.txt"), "an earlier run");
    const LongNames law;
    EXPECT_THROW(WriteInputSummary(DefaultParameters(dir.File("result.txt")), '.', &law),
                 VellmarError);
    // Opening for writing empties an existing file, so the labels must be checked before the open
    // for the earlier result to survive the exception.
    EXPECT_EQ("an earlier run", ReadBytes(dir.File("result.txt")));
}

TEST(InputSummaryTest, FullDiskThrowsFileError) {
    // On Linux /dev/full opens normally and then fails writes with a no-space error, so this
    // passes the open check and reaches the write error. With buffered output such an error may
    // surface as late as the flush or close, so a writer that checks its stream too early would
    // miss it.
    EXPECT_THROW(WriteInputSummary(DefaultParameters("/dev/full")), FileError);
}

}  // namespace
}  // namespace vellmar
