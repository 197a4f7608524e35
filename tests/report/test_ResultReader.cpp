/*
 * Checks that a run's result file can be read back into the numbers it prints, and that a damaged
 * file is refused with a message naming the place. The round-trip tests run the solver into a
 * scratch file with RunToFile, parse it, and let Rewrite print the parsed data again for a
 * comparison byte by byte. Two stored files pin single values, so that reader and writer cannot
 * merely agree with each other. The damage tests keep a good file as a list of lines, alter it and
 * parse the joined text; their cases count on fixed line numbers, which SetUp guards by asserting
 * the file's layout.
 */
#include "report/ResultReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/DefaultParameters.h"
#include "common/TestFiles.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/CrossWlfLaw.h"
#include "laws/PowerLaw.h"
#include "report/InputSummary.h"
#include "report/ResultTables.h"
#include "solver/SimulateFlow.h"

namespace vellmar {
namespace {

using testing::Lines;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

using testing::DefaultParameters;

//! The first `count` words of `line` with the blanks before them: what a row broken off
//! after its temperatures looks like.
std::string FirstWords(const std::string& line, int count) {
    // `end` stays on the blank after the last word taken, so the next search starts there. A line
    // with fewer than `count` words drives it to npos, and substr then returns the whole line.
    std::size_t end = 0;
    for (int k = 0; k < count; ++k) {
        end = line.find_first_not_of(' ', end);
        end = line.find(' ', end);
    }
    // The cut falls right after the last word: six words of a station row are Z and the five
    // temperatures, without the velocities and the pressure drop.
    return line.substr(0, end);
}

//! A whole run as the run command makes it: the summary, the march, the tables. With
//! `law`, the summary names that law in place of the five material lines (the tables are
//! the march's all the same: the reader does not care what produced the numbers).
void RunToFile(const RunParameters& params, char separator, const ViscosityLaw* law = nullptr) {
    // The summary is written before the tables because the reader expects it at the top; both
    // calls name the same file. A failed ASSERT here leaves only this function, not the test that
    // called it, and it needs a void return type, which is why Rewrite, returning a string, uses
    // EXPECT.
    ASSERT_TRUE(WriteInputSummary(params, separator, law));
    const auto records = std::make_unique<StationRecords>();
    // The march takes its material from `params` even when `law` is given, so a file naming
    // another law still holds the tables of the five material inputs.
    SimulateFlow(params, *records);
    ASSERT_TRUE(WriteResults(*records, params.SaveFileName, separator));
}

//! Writes what was read through the program's own writers. Every value the reader returns
//! is the file's printed value, and printing a printed value again gives the same text, so
//! a reader that got every number right reproduces the file byte for byte.
//! A law known only by the name and parameters a file gives: enough to write them again.
class ListedLaw final : public ViscosityLaw {
  public:
    // Both arguments are taken by value and moved in, so the law owns its name and list and does
    // not depend on the ResultData they came from.
    ListedLaw(std::string name, std::vector<LawParameter> parameters)
        : name_(std::move(name)), parameters_(std::move(parameters)) {}
    std::string Name() const override { return name_; }
    std::vector<LawParameter> Parameters() const override { return parameters_; }
    // Copies the name and the list, so the clone stays valid after the original is gone.
    std::unique_ptr<ViscosityLaw> Clone() const override {
        return std::make_unique<ListedLaw>(*this);
    }
    // The three viscosity functions return constants because no march is run with this law:
    // Rewrite takes the numbers of the tables from the records it fills.
    double ShiftFactor(double) const override { return 1.0; }
    double ReferenceViscosity(double) const override { return 1.0; }
    double ReferenceViscositySlope(double) const override { return 0.0; }

  private:
    std::string name_;
    std::vector<LawParameter> parameters_;
};

// Turns the parsed rows back into station records and prints them. Callers check the row counts
// first, since the loop below indexes data.Stations by the number of divisions from the summary,
// not by the number of rows found.
std::string Rewrite(const ResultData& data, const std::string& path, char separator) {
    RunParameters params = data.Inputs;
    // The path is replaced so the source file is not overwritten. The copy can still match the
    // original byte for byte, so the path is no part of the file's text.
    params.SaveFileName = path;
    const ListedLaw law(data.LawName, data.LawParameters);
    // A null law makes the writer print the five Sutterby lines from `params`. For another law the
    // name and parameters come from the file, as `params` has no place for them.
    EXPECT_TRUE(WriteInputSummary(params, separator, data.LawName == "sutterby" ? nullptr : &law));
    const auto records = std::make_unique<StationRecords>();
    // Layers and divisions count intervals, the records count the points between and around them:
    // 2 layers give 3 nodes and 2 divisions give 3 stations.
    records->NodeCount = data.Inputs.NumLayers + 1;
    records->StationCount = data.Inputs.NumLengthDivisions + 1;
    // The station table shows five nodes of the radius. With fewer than five nodes some are shown
    // in more than one column, so the loop below writes the same record entry again with the same
    // printed number.
    const std::array<int, 5> nodes = ReportedNodes(records->NodeCount);
    const int last = records->StationCount;
    // The exit profile is the one table that lists every node, so it fills the whole last station.
    // It goes in before the station rows, whose last row then overwrites the five reported nodes
    // of that station.
    for (const ExitRow& row : data.ExitProfile) {
        records->StationTemp[last][row.Node] = row.Temp;
        records->StationVelocity[last][row.Node] = row.Velocity;
    }
    // Records are indexed from 1 for stations and nodes, the parsed vector from 0, hence j - 1.
    // Node numbers need no shift because the file prints them from 1 too.
    for (int j = 1; j <= records->StationCount; ++j) {
        const StationRow& row = data.Stations[j - 1];
        records->StationZ[j] = row.Z;
        records->StationPressureDrop[j] = row.PressureDrop;
        for (int k = 0; k < 5; ++k) {
            records->StationTemp[j][nodes[k]] = row.Temp[k];
            records->StationVelocity[j][nodes[k]] = row.Velocity[k];
        }
    }
    // The file prints one average temperature, that of the outlet, so only the last station has a
    // bulk temperature to give back.
    records->StationBulkTemp[last] = data.ExitMeanTemp;
    EXPECT_TRUE(WriteResults(*records, path, separator));
    return ReadBytes(path);
}

// One run of the round trip. The file gets divisions + 1 station rows and layers + 1 exit rows: 3
// and 3 for "Smallest", 1001 and 101 for "Largest". `separator` is the decimal character of the
// printed numbers.
struct RunShape {
    const char* name;
    int layers;
    int divisions;
    double flowRate;    // [cm³/s]
    double tubeLength;  // [cm]
    double diameter;    // [cm]
    char separator;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RunShape. Without it a failing case is shown as the raw bytes of the struct.
void PrintTo(const RunShape& shape, std::ostream* out) {
    *out << shape.name;
}

class ResultReaderRuns : public ::testing::TestWithParam<RunShape> {};

// Compares the inputs and row counts directly, and the rest through Rewrite: a number read
// wrongly, or put in the wrong column, shows as a difference between the two texts.
TEST_P(ResultReaderRuns, ReadsBackEveryNumberTheRunPrinted) {
    const RunShape& shape = GetParam();
    ScratchDir dir;
    RunParameters params = DefaultParameters();
    params.NumLayers = shape.layers;
    params.NumLengthDivisions = shape.divisions;
    params.FlowRate = shape.flowRate;
    params.TubeLength = shape.tubeLength;
    params.TubeDiameter = shape.diameter;
    params.SaveFileName = dir.File("result.txt");
    RunToFile(params, shape.separator);
    const std::string original = ReadBytes(params.SaveFileName);

    const ResultData data = ReadResultFile(params.SaveFileName);
    EXPECT_EQ(params.SaveFileName, data.Inputs.SaveFileName);
    EXPECT_EQ(shape.layers, data.Inputs.NumLayers);
    EXPECT_EQ(shape.divisions, data.Inputs.NumLengthDivisions);
    // These two counts are fatal because the lines after them take the first row and Rewrite
    // indexes the rows; with 50 divisions there must be 51 station rows.
    ASSERT_EQ(static_cast<std::size_t>(shape.divisions + 1), data.Stations.size());
    ASSERT_EQ(static_cast<std::size_t>(shape.layers + 1), data.ExitProfile.size());
    // The inlet is the first station: it lies at z = 0 and no pressure has been lost yet.
    EXPECT_EQ(0.0, data.Stations.front().Z);
    EXPECT_EQ(0.0, data.Stations.front().PressureDrop);

    EXPECT_EQ(original, Rewrite(data, dir.File("again.txt"), shape.separator));

    // The same file with LF line ends, and with its labels re-encoded in UTF-8, reads the
    // same.
    std::string lf;
    // Dropping each CR turns the CR LF line ends into LF alone.
    std::remove_copy(original.begin(), original.end(), std::back_inserter(lf), '\r');
    std::string utf8 = original;
    // Each pass replaces one two-byte ℃ of the file's own encoding by the UTF-8 character, whose
    // three bytes do not contain that pair, so the search ends once none is left.
    for (std::size_t at; (at = utf8.find("\x81\x8E")) != std::string::npos;) {
        utf8.replace(at, 2, "℃");
    }
    // The parsed data are compared by writing both out again, each under its own name; the name
    // "variant" does not matter, since Rewrite sets the path itself.
    for (const std::string& variant : {lf, utf8}) {
        const ResultData other = ParseResultText(variant, "variant");
        EXPECT_EQ(Rewrite(data, dir.File("a.txt"), shape.separator),
                  Rewrite(other, dir.File("b.txt"), shape.separator));
    }
}

// Long tubes and large flow rates make wide numbers: positions, temperatures, velocities
// and pressure drops of more than five characters, and the scientific form ("1.5507E9",
// "1.4943E07", "1.2345679E008" in the summary).
INSTANTIATE_TEST_SUITE_P(
    Shapes, ResultReaderRuns,
    ::testing::Values(RunShape{"Defaults", 20, 50, 2.5, 10.0, 0.4, '.'},
                      RunShape{"Smallest", 2, 2, 2.5, 10.0, 0.4, '.'},
                      RunShape{"Largest", 100, 1000, 2.5, 10.0, 0.4, '.'},
                      RunShape{"ThreeLayersLongTube", 3, 7, 250.0, 50000.0, 0.4, '.'},
                      RunShape{"ThreeLayersLongTubeComma", 3, 7, 250.0, 50000.0, 0.4, ','},
                      RunShape{"HugeFlowRate", 20, 50, 1e6, 10.0, 0.4, '.'},
                      RunShape{"EverythingWide", 10, 4, 123456789.0, 123456.7, 0.4, '.'},
                      RunShape{"KilometreTube", 5, 9, 0.001, 1234567.0, 0.4, ','},
                      RunShape{"HairThinTube", 7, 3, 0.0001, 10.0, 0.001, '.'}),
    [](const ::testing::TestParamInfo<RunShape>& info) { return info.param.name; });

// A file of another law: its name and every parameter come back as the very doubles, with
// their units, and writing what was read gives the file again byte for byte.
TEST(ResultReader, ReadsBackTheLawOfAFileOfAnotherLaw) {
    // The values have many digits on purpose of the exact comparison below: a writer that rounded
    // them, or a reader that lost the last bit, would fail.
    const CrossWlfLaw crossWlf(0.3935, 658.4205615577184, 38341329607970.1, 153.15, 1.5e-7, 33.21,
                               51.6);
    const CarreauYasudaLaw carreauYasuda(50.98581064889641, 0.1, 0.5, 0.7, 0.35,
                                         TemperatureShift::Arrhenius(5000.0, 493.15));
    // One third has no finite decimal form, so it returns as the same double only if enough digits
    // are printed.
    const PowerLaw powerLaw(0.2, 1.0 / 3.0, 1e-3);
    // The element type is spelled out because the three addresses have different pointer types,
    // from which a braced list cannot deduce a common one.
    for (const ViscosityLaw* law :
         std::initializer_list<const ViscosityLaw*>{&crossWlf, &carreauYasuda, &powerLaw}) {
        for (const char separator : {'.', ','}) {
            SCOPED_TRACE(law->Name() + " " + separator);
            // A fresh directory for each law and separator, so no file of an earlier pass can be
            // read by mistake.
            ScratchDir dir;
            RunParameters params = DefaultParameters(dir.File("result.txt"));
            params.NumLayers = 3;
            params.NumLengthDivisions = 4;
            RunToFile(params, separator, law);
            const ResultData data = ReadResultFile(params.SaveFileName);
            EXPECT_EQ(law->Name(), data.LawName);
            const std::vector<LawParameter> expected = law->Parameters();
            // Fatal, because the loop below indexes both lists by the expected length.
            ASSERT_EQ(expected.size(), data.LawParameters.size());
            for (std::size_t k = 0; k < expected.size(); ++k) {
                EXPECT_EQ(expected[k].name, data.LawParameters[k].name);
                // Exact equality, not a tolerance: the law's parameters are printed in full,
                // unlike the rounded numbers of the tables.
                EXPECT_EQ(expected[k].value, data.LawParameters[k].value) << expected[k].name;
                EXPECT_EQ(expected[k].unit, data.LawParameters[k].unit);
            }
            // The five Sutterby inputs are not in the file.
            EXPECT_EQ(0.0, data.Inputs.Eta0);
            EXPECT_EQ(0.0, data.Inputs.ShiftBB);
            EXPECT_EQ(1.2, data.Inputs.Density);
            EXPECT_EQ(280.0, data.Inputs.InitialTemperature);
            // 4 divisions give 5 stations and 3 layers give 4 exit rows; Rewrite below relies on
            // both.
            ASSERT_EQ(5u, data.Stations.size());
            ASSERT_EQ(4u, data.ExitProfile.size());
            EXPECT_EQ(ReadBytes(params.SaveFileName),
                      Rewrite(data, dir.File("again.txt"), separator));
        }
    }
}

// Reads a stored file of 2 layers and 2 divisions, whose expected numbers are written out here, so
// an error that reader and writer share cannot cancel out as it could in the round trip.
TEST(ResultReader, KnownFileGivesItsNumbers) {
    const ResultData data = ReadResultFile(VELLMAR_TEST_DATA_DIR "/run_2x2.txt", "run_2x2.txt");
    // A file with no law line is read as the Sutterby law, and its five material inputs appear
    // twice in the data: as law parameters and as fields of Inputs, such as BB and ShiftBB with
    // -24.86.
    EXPECT_EQ("sutterby", data.LawName);
    ASSERT_EQ(5u, data.LawParameters.size());
    EXPECT_EQ("eta0", data.LawParameters[0].name);
    EXPECT_EQ(1.47, data.LawParameters[0].value);
    EXPECT_EQ("gf.s/cm2", data.LawParameters[0].unit);
    EXPECT_EQ("BB", data.LawParameters[4].name);
    EXPECT_EQ(-24.86, data.LawParameters[4].value);
    EXPECT_EQ(0.4, data.Inputs.TubeDiameter);
    EXPECT_EQ(13740.0, data.Inputs.ShiftAA);
    EXPECT_EQ(-24.86, data.Inputs.ShiftBB);
    EXPECT_EQ(0.00052, data.Inputs.ThermalConductivity);
    EXPECT_EQ(2, data.Inputs.NumLayers);
    ASSERT_EQ(3u, data.Stations.size());
    const StationRow& middle = data.Stations[1];
    EXPECT_EQ(5.0, middle.Z);
    // Five columns for three nodes: 280.1 and 281.9 appear twice because the columns show nodes 1,
    // 1, 2, 2 and 3. The wall, node 3, has the wall temperature and no velocity.
    EXPECT_EQ((std::array<double, 5>{280.1, 280.1, 281.9, 281.9, 300.0}), middle.Temp);
    EXPECT_EQ((std::array<double, 5>{39.73, 39.73, 33.17, 33.17, 0.0}), middle.Velocity);
    EXPECT_EQ(26592.0, middle.PressureDrop);
    ASSERT_EQ(3u, data.ExitProfile.size());
    // Node numbers start at 1, so the third row holds node 3.
    EXPECT_EQ(3, data.ExitProfile[2].Node);
    EXPECT_EQ(283.5, data.ExitProfile[1].Temp);
    EXPECT_EQ(39.75, data.ExitProfile[0].Velocity);
    EXPECT_EQ(287.3, data.ExitMeanTemp);
}

TEST(ResultReader, KnownFileOfAnotherLawGivesItsLawAndNumbers) {
    // vellmar-run --material examples/materials/hdpe-cross-wlf.toml --accurate --tolerance 1e-3
    //             --layers 2 --length-divisions 2
    const ResultData data =
        ReadResultFile(VELLMAR_TEST_DATA_DIR "/run_2x2_cross_wlf.txt", "run_2x2_cross_wlf.txt");
    EXPECT_EQ("cross-wlf", data.LawName);
    ASSERT_EQ(7u, data.LawParameters.size());
    // 64569 Pa and 3.76e15 Pa.s in gf/cm2 and gf.s/cm2 (1 Pa = 1/98.0665 gf/cm2).
    EXPECT_EQ("tau_star", data.LawParameters[1].name);
    // DOUBLE_EQ allows a few units in the last place, as a converted value may round differently
    // from this division. 64569 / 98.0665 is about 658.42.
    EXPECT_DOUBLE_EQ(64569.0 / 98.0665, data.LawParameters[1].value);
    EXPECT_EQ("gf/cm2", data.LawParameters[1].unit);
    EXPECT_DOUBLE_EQ(3.76e15 / 98.0665, data.LawParameters[2].value);
    EXPECT_EQ(2, data.Inputs.NumLayers);
    // Inputs that do not belong to the material are read as in a Sutterby file, although the law
    // block before them is longer.
    EXPECT_EQ(300.0, data.Inputs.WallTemperature);
    ASSERT_EQ(3u, data.Stations.size());
    EXPECT_EQ(81439.0, data.Stations[2].PressureDrop);
    EXPECT_EQ(284.4, data.ExitMeanTemp);
}

TEST(ResultReader, NumbersInEveryFormTheWriterUses) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c :
         {Case{"0.0", 0.0}, Case{"-1.50", -1.5}, Case{"12346.0", 12346.0},
          Case{"1.2346E5", 123460.0}, Case{"1E5", 1e5}, Case{"1,2346E5", 123460.0},
          Case{"2,3", 2.3}, Case{"9.0595E06", 9059500.0}, Case{"1.2345679E008", 123456790.0},
          Case{"17", 17.0}, Case{"1e-3", 0.001}}) {
        // The expected value is wrapped in an optional, so a refused text fails the comparison
        // instead of reading an empty result.
        EXPECT_EQ(std::optional<double>(c.value), ParseResultNumber(c.text)) << c.text;
    }
    // A number needs digits on both sides of its separator, one separator at most, digits after E
    // and nothing behind it. Texts that the C library would take, such as "INF", "NAN" and "0x10",
    // are refused, and so is "1E999", which overflows a double.
    for (const char* bad : {"", "-", "1.", ".5", "1,2,3", "1.2.3", "1E", "E5", "INF", "-INF", "NAN",
                            "1 2", "0x10", "+-1", "1E999", "1.5E5x", "1,5.0"}) {
        EXPECT_EQ(std::nullopt, ParseResultNumber(bad)) << bad;
    }
}

// A file of three layers and four divisions: summary lines 1-19, station rows 20-24, empty
// lines 25-26, exit title and headings 27-29, exit rows 30-33, empty lines 34-35, the
// average on line 36.
class ResultReaderBroken : public ::testing::Test {
  protected:
    // Writes one good file and keeps its lines without their line ends. A fatal failure in here
    // makes GoogleTest skip the test body, so no case runs on a file of another layout.
    void SetUp() override {
        RunParameters params = DefaultParameters();
        params.NumLayers = 3;
        params.NumLengthDivisions = 4;
        params.SaveFileName = dir_.File("result.txt");
        RunToFile(params, '.');
        lines_ = Lines(ReadBytes(params.SaveFileName));
        // 19 summary lines, 5 station rows, 2 empty lines, 3 of exit title and headings, 4 exit
        // rows, 2 empty lines and the average make 36.
        ASSERT_EQ(36u, lines_.size());
        // rfind with position 0 can match only at the start of the line, so 0 means that the line
        // begins with this word.
        ASSERT_EQ(0u, lines_[35].rfind("Average", 0));
    }

    //! The file's lines with line `number` (from 1) replaced, or removed when `text` is
    //! nothing, joined with CR LF.
    std::string With(int number, std::optional<std::string> text) const {
        std::vector<std::string> lines = lines_;
        if (text) {
            lines[number - 1] = *text;
        } else {
            lines.erase(lines.begin() + (number - 1));
        }
        return Join(lines);
    }
    std::string FirstLines(int count) const {
        return Join({lines_.begin(), lines_.begin() + count});
    }
    const std::string& Line(int number) const { return lines_[number - 1]; }
    std::string Whole() const { return Join(lines_); }

    // The last line gets a CR LF too, which the test of a missing last line end counts on when it
    // cuts two characters.
    static std::string Join(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        return text;
    }

    ScratchDir dir_;
    std::vector<std::string> lines_;
};

TEST_F(ResultReaderBroken, EachFailureNamesItsLine) {
    // The unaltered file has to parse, or the cases below might fail for a reason other than the
    // damage they do.
    ASSERT_NO_THROW(ParseResultText(Whole(), "result.txt"));
    // The inlet row holds the initial temperature 280.0.
    std::string letterInNumber = Line(20);
    // A letter O takes the place of a zero, in a text of the same length, so that the columns keep
    // their places.
    letterInNumber.replace(letterInNumber.find("280.0"), 5, "28O.0");
    std::string infinite = Line(22);
    // The last word of a station row is the pressure drop; everything after the last blank is
    // replaced.
    infinite.replace(infinite.rfind(' ') + 1, std::string::npos, "INF");

    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* message;  // after "result.txt line N: "
    };
    const std::vector<Case> cases = {
        {"empty file", "", 1,
         "expected the line \"Tube Diameter (cm) = ...\", found the end of the file"},
        {"another text", "Dear diary,\r\ntoday\r\n", 1,
         "expected the line \"Tube Diameter (cm) = ...\", found \"Dear diary,\""},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10), 1,
         "expected the line \"Tube Diameter (cm) = ...\", found \"?PNG\""},
        {"summary cut short", FirstLines(10), 11,
         "expected the line \"Density (g/cm3) = ...\", found the end of the file"},
        {"summary only: the march failed", FirstLines(19), 20,
         "expected a station row (station 1 of 5), found the end of the file"},
        {"wrong label", With(2, "Tube Width                        (cm) =  10.00"), 2,
         "expected the line \"Tube Length (cm) = ...\", found \"Tube Width"},
        {"two numbers after a label", With(3, Line(3) + " 7"), 3,
         "expected one number after \"=\", found \"  2.500 7\""},
        {"layers not whole", With(4, "Number of Layers                       =  2.5"), 4,
         "expected a whole number of layers, found \"2.5\""},
        {"no layers", With(4, "Number of Layers                       =  0"), 4,
         "the number of layers must be 1 to 100, found 0"},
        {"too many divisions", With(5, "Number of Height Division              =  1001"), 5,
         "the number of length divisions must be 1 to 1000, found 1001"},
        {"input not a number", With(9, "Shift Factor Para. (AA)                =  lots"), 9,
         "\"lots\" is not a number"},
        {"no empty line after the summary", With(16, std::nullopt), 17,
         "expected a second empty line after the input summary, found \"   Z    T0"},
        {"heading missing", With(18, std::nullopt), 18,
         "expected the station table's heading \"Z T0 T25 ... PRESS DROP\""},
        {"station row cut mid-way", With(22, FirstWords(Line(22), 6)), 22,
         "expected 12 numbers in a station row (station 3 of 5), found 6"},
        {"station row missing", With(23, std::nullopt), 24,
         "expected 12 numbers in a station row (station 5 of 5), found 0"},
        {"station row too many", With(25, Line(24)), 25,
         "expected an empty line after the 5 rows of the station table"},
        {"letter in a number", With(20, letterInNumber), 20, "\"28O.0\" is not a number"},
        {"infinite pressure drop", With(22, infinite), 22, "\"INF\" is not a number"},
        {"exit title missing", With(27, std::nullopt), 27,
         "expected the title \"[EXIT CONDITION]\", found \"         Temperature"},
        {"exit nodes out of order", With(31, "  3        280.5             35.10"), 31,
         "expected node 2 at the start of an exit-profile row, found \"3\""},
        {"exit row short", With(32, "  3        280.5"), 32,
         "expected 3 numbers in an exit-profile row (node 3 of 4), found 2"},
        {"exit profile cut short", FirstLines(31), 32,
         "expected an exit-profile row (node 3 of 4), found the end of the file"},
        {"average missing", FirstLines(35), 36,
         "expected the line \"Average Temperature (℃) = ...\", found the end of the file"},
        {"average not a number", With(36, "Average Temperature (\x81\x8E)        = hot"), 36,
         "\"hot\" is not a number"},
        {"text after the average", Whole() + "\r\nP.S.\r\n", 38,
         "expected the end of the file after the average temperature, found \"P.S.\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseResultText(c.text, "result.txt");
            // Not fatal, so the remaining cases still run when one damaged text is accepted.
            ADD_FAILURE() << "no error";
        } catch (const ResultFileError& error) {
            EXPECT_EQ(c.line, error.Line());
            const std::string prefix = "result.txt line " + std::to_string(c.line) + ": ";
            // Only the beginning of the message is compared, as far as the case spells it out, so
            // a case may stop inside a quoted line such as "Tube Width. The prefix still checks
            // the file name and the line number in full.
            EXPECT_EQ(prefix + c.message,
                      std::string(error.what()).substr(0, prefix.size() + std::strlen(c.message)));
        }
    }
}

// The same file of a Cross-WLF run: summary lines 1-5, the law on line 6, its seven
// parameters on lines 7-13, density to inlet temperature on lines 14-18.
class ResultReaderBrokenLaw : public ResultReaderBroken {
  protected:
    // Replaces the base class's SetUp and does not call it, so lines_ is empty when this file's
    // lines are added.
    void SetUp() override {
        RunParameters params = DefaultParameters();
        params.NumLayers = 3;
        params.NumLengthDivisions = 4;
        params.SaveFileName = dir_.File("law.txt");
        const CrossWlfLaw law(0.3935, 658.4, 3.8e13, 153.15, 0.0, 33.21, 51.6);
        RunToFile(params, '.', &law);
        const std::string bytes = ReadBytes(params.SaveFileName);
        // Splits at each CR LF and leaves the line ends out, since Join adds them again. Text
        // after the last CR LF would be dropped.
        for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            lines_.push_back(bytes.substr(start, end - start));
        }
        ASSERT_EQ(39u, lines_.size());
        ASSERT_EQ(0u, lines_[5].rfind("Viscosity Law", 0));
        ASSERT_EQ(0u, lines_[13].rfind("Density", 0));
    }
    //! The file with the lines from `first` to `last` (from 1) replaced by `text`.
    std::string WithLines(int first, int last, const std::vector<std::string>& text) const {
        std::vector<std::string> lines = lines_;
        lines.erase(lines.begin() + (first - 1), lines.begin() + last);
        lines.insert(lines.begin() + (first - 1), text.begin(), text.end());
        return Join(lines);
    }
};

TEST_F(ResultReaderBrokenLaw, EachFailureNamesItsLine) {
    ASSERT_NO_THROW(ParseResultText(Whole(), "law.txt"));
    std::vector<std::string> seventeen;
    for (int k = 0; k < 17; ++k) {
        seventeen.push_back("Law Para. (p" + std::to_string(k) + ")                         =  1");
    }
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* message;  // after "law.txt line N: "
    };
    const std::vector<Case> cases = {
        {"no law name", With(6, "Viscosity Law                          =  "), 6,
         "expected the name of a viscosity law after \"=\", found \"  \""},
        {"two law names", With(6, Line(6) + " sutterby"), 6,
         "expected the name of a viscosity law after \"=\", found \"  cross-wlf sutterby\""},
        {"a Sutterby line among the law's",
         With(7, "Suttery Model Para. (A)                =  0.2400"), 7,
         "expected a \"Law Para. (NAME) (UNIT) = ...\" line or the line \"Density (g/cm3) = "
         "...\", found \"Suttery Model Para. (A)"},
        {"no parameter at all", WithLines(7, 13, {}), 7,
         "the cross-wlf law has no parameter lines"},
        {"parameter given twice", With(9, Line(8)), 9,
         "the law parameter \"tau_star\" is given twice"},
        {"unit not closed", With(8, "Law Para. (tau_star)           (gf/cm2 =  658.4"), 8,
         "expected a unit in parentheses after the parameter's name, found \"Law Para. "
         "(tau_star)           (gf/cm2 =...\""},
        {"name with a blank", With(8, "Law Para. (tau star)          (gf/cm2) =  658.4"), 8,
         "expected a \"Law Para. (NAME) (UNIT) = ...\" line"},
        {"two numbers", With(7, Line(7) + " 1"), 7, "expected one number after \"=\""},
        {"value not a number", With(7, "Law Para. (n)                          =  lots"), 7,
         "\"lots\" is not a number"},
        {"law block cut short", FirstLines(9), 10,
         "expected a \"Law Para. (NAME) (UNIT) = ...\" line or the line \"Density (g/cm3) = "
         "...\", found the end of the file"},
        {"seventeen parameters", WithLines(7, 13, seventeen), 23,
         "more than 16 law parameters, found \"Law Para. (p16)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseResultText(c.text, "law.txt");
            ADD_FAILURE() << "no error";
        } catch (const ResultFileError& error) {
            EXPECT_EQ(c.line, error.Line());
            const std::string prefix = "law.txt line " + std::to_string(c.line) + ": ";
            EXPECT_EQ(prefix + c.message,
                      std::string(error.what()).substr(0, prefix.size() + std::strlen(c.message)));
        }
    }
}

TEST_F(ResultReaderBroken, TrailingEmptyLinesAndAMissingLastLineEndAreAccepted) {
    const ResultData whole = ParseResultText(Whole(), "result.txt");
    std::string noLastLineEnd = Whole();
    // Removes the CR LF that Join puts after the average, so the text ends with the number itself.
    noLastLineEnd.resize(noLastLineEnd.size() - 2);
    for (const std::string& text : {Whole() + "\r\n\r\n", noLastLineEnd}) {
        const ResultData data = ParseResultText(text, "result.txt");
        EXPECT_EQ(whole.ExitMeanTemp, data.ExitMeanTemp);
        EXPECT_EQ(whole.Stations.back().PressureDrop, data.Stations.back().PressureDrop);
    }
}

TEST_F(ResultReaderBroken, FileErrorsNameTheFile) {
    const std::string missing = dir_.File("missing.txt");
    try {
        ReadResultFile(missing, "missing.txt");
        // FAIL returns from the whole test, so the checks after it run only if this one has
        // thrown.
        FAIL() << "no error";
    } catch (const ResultFileError& error) {
        EXPECT_EQ(0, error.Line());
        EXPECT_EQ("missing.txt: cannot be read (No such file or directory)",
                  std::string(error.what()));
    }
    // A directory, a pipe and a device are no result files: refused at once, never taken for
    // an empty text, waited on or read without end.
    const std::string fifo = dir_.File("fifo.txt");
    // A pipe nobody writes to: a plain open for reading would wait for a writer and the test would
    // hang, so the kind of file has to be found out without that wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string notAFile =
        ": is not a regular file (a pipe, a device or a socket cannot be read here)";
    // The three paths are read under the same display name, "folder", so the expected messages
    // begin with it and not with the path.
    const std::pair<std::string, std::string> refused[] = {
        {dir_.Path().string(), "folder: is a directory, not a file"},
        {fifo, "folder" + notAFile},
        {"/dev/zero", "folder" + notAFile},
    };
    for (const auto& [path, message] : refused) {
        try {
            ReadResultFile(path, "folder");
            FAIL() << "no error";
        } catch (const ResultFileError& error) {
            EXPECT_EQ(0, error.Line());
            EXPECT_EQ(message, error.what());
        }
    }

    // A result file followed by megabytes of empty lines is no file the program writes;
    // one that goes wrong early is reported at its line even when it is large.
    const std::string large = dir_.File("large.txt");
    // 9u << 20 is 9,437,184 bytes. Trailing empty lines are accepted in a small file, so it is the
    // size alone that gets this one refused.
    WriteBytes(large, Whole() + std::string(9u << 20, '\n'));
    try {
        ReadResultFile(large, "large.txt");
        FAIL() << "no error";
    } catch (const ResultFileError& error) {
        EXPECT_STREQ("large.txt: too large for a result file", error.what());
    }
    WriteBytes(large, std::string(9u << 20, 'x'));
    try {
        ReadResultFile(large, "large.txt");
        FAIL() << "no error";
    } catch (const ResultFileError& error) {
        EXPECT_EQ(1, error.Line());
    }
}

}  // namespace
}  // namespace vellmar
