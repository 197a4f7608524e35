// vellmar-fit end to end: the Cross-WLF example's window fit with its deviation recomputed
// independently, a data-file fit, the plot's content, and for every bad input a message,
// its exit status and no file written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/TestFiles.h"
#include "fit/FitCommand.h"
#include "fit/FlowData.h"
#include "fit/SutterbyFit.h"
#include "kernels/Error.h"
#include "kernels/SutMod.h"
#include "laws/SutterbyLaw.h"
#include "material/MaterialFile.h"

namespace vellmar {
namespace {

// Runs the fit command inside the test process with string streams for its two outputs, then
// checks the exit status, the message text and the files left in a scratch directory. Data come
// from the example material or from tables computed here, and a written material is read back
// through ReadMaterialFile or as plain text. The plot writer is a callback, so a test can record
// the plot, write the picture itself or throw. In these cases 0 is success, 1 an input refused, 2
// an output that cannot be written, 3 a law unusable where it is needed, and 64 a wrong command
// line.
const std::string kCrossWlf = VELLMAR_TEST_DATA_DIR "/../../examples/materials/hdpe-cross-wlf.toml";

// Fit fills this by position, so swapping the two strings here would swap the streams in the
// checks and still compile.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Without a second argument the command gets an empty plot writer, and it then refuses --plot with
// status 64, as RefusesAPlotItCannotDraw checks.
Outcome Fit(const std::vector<std::string>& arguments, const PlotWriter& plot = {}) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunFitCommand(arguments, out, err, plot);
    return {status, out.str(), err.str()};
}

// The value of `key` in a material file, read from its text by hand.
double Value(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The match must begin at column 0 and take in the " = ", so a search for A finds neither
        // the line of AA nor a comment that starts with #.
        if (line.rfind(key + " = ", 0) == 0) {
            // The 3 skips " = ": for eta0 the number starts at 4 + 3 = 7. std::stod stops at the
            // first character that is no part of a number, so text after the value does no harm.
            return std::stod(line.substr(key.size() + 3));
        }
    }
    // ADD_FAILURE marks the test as failed but does not leave it, so a value must still be
    // returned. The comparisons that follow then work with 0.
    ADD_FAILURE() << "no " << key;
    return 0.0;
}

// The published Cross-WLF form in SI units for the polypropylene set, in gf.s/cm2.
double CrossWlf(double celsius, double rate) {
    const double t = celsius + 273.15;
    // At 200 degC, t - 153.15 is 320, the exponent is -33.21 * 320 / 371.6 = -28.6, and eta0 comes
    // to about 1430 Pa.s.
    const double eta0 = 3.76e15 * std::exp(-33.21 * (t - 153.15) / (51.6 + t - 153.15));
    // At low rates the power term vanishes and eta0 remains. The closing factor 10 / 980.665 turns
    // Pa.s into gf.s/cm2, so 98.0665 Pa.s becomes 1, the unit SutterbyViscosity is compared in.
    return eta0 / (1.0 + std::pow(eta0 * rate / 64569.0, 1.0 - 0.3935)) * 10.0 / 980.665;
}

// Must format exactly as the command does, because the result is searched for in the report: three
// significant digits, a blank and the sign, so 0.01234 gives "1.23 %".
std::string Percent(double relative) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g %%", 100.0 * relative);
    return text;
}

// The command reports its own deviation, so the test takes the five constants from the written
// file, evaluates both laws over the same grid and expects the same printed digits.
TEST(FitCommand, ReportsTheCrossWlfWindowDeviationThatARecomputationConfirms) {
    testing::ScratchDir dir;
    const Outcome run = Fit({"--from", kCrossWlf, "--temperature-range", "200:280",
                             "--shear-rate-range", "1:10000", "--output", dir.File("sut.toml")});
    // Stops here on failure, since the reads below need the written file.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = testing::ReadBytes(dir.File("sut.toml"));
    const double eta0 = Value(text, "eta0"), a = Value(text, "A"), b = Value(text, "B"),
                 aa = Value(text, "AA"), bb = Value(text, "BB");
    // The exponent AA / (T + 273) + BB is zero at 240 degC, halfway from 200 to 280. The offset is
    // 273 here, not the 273.15 of CrossWlf, and a tolerance of 1e-12 would show the difference. It
    // also needs AA and BB written with nearly full precision.
    EXPECT_NEAR(bb, -aa / (240.0 + 273.0), 1e-12);  // aT = 1 in the middle of the window

    // The window's grid: 9 temperatures 10 degC apart, 10 shear rates a decade, 1 to 1e4.
    double sum = 0.0;
    double largest = 0.0;
    int count = 0;
    for (int j = 0; j <= 8; ++j) {
        // Both ends count: k = 0 gives 1 and k = 40 gives 1e4, so there are 9 * 41 = 369 points,
        // the number the report must print.
        for (int k = 0; k <= 40; ++k) {
            const double t = 200.0 + 10.0 * j;
            const double g = std::pow(10.0, k / 10.0);
            const double source = CrossWlf(t, g);
            // The deviation is relative to the source law, not to the fit. Dividing by the fitted
            // value would give slightly different digits.
            const double rel = (SutterbyViscosity(t, g, eta0, a, b, aa, bb) - source) / source;
            sum += rel * rel;
            // The sign is dropped before comparing, so a fit that lies too low counts as much as
            // one that lies too high.
            largest = std::max(largest, std::fabs(rel));
            ++count;
        }
    }
    // Divides by the number of points, not by points less fitted parameters. With four parameters,
    // sqrt(369 / 365) would raise the result by half a per cent, enough to change a printed digit.
    const double rms = std::sqrt(sum / count);
    EXPECT_NE(run.out.find("369 points at 9 temperatures"), std::string::npos) << run.out;
    // The text ends at " (at " because the place of the largest deviation follows it, and that
    // place is not checked.
    const std::string expected = "Deviation of the fit over the window: RMS " + Percent(rms) +
                                 ", largest " + Percent(largest) + " (at ";
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    // The deviation also goes into the material file as a comment line, so it stays with the
    // constants when the report is gone.
    EXPECT_NE(text.find("# Deviation over the window: RMS " + Percent(rms)), std::string::npos)
        << text;
    // A Sutterby law cannot follow the WLF shift exactly, but over this window it stays
    // within a few per cent: a fit gone wrong would be far off.
    EXPECT_LT(rms, 0.06);
    // The lower bound checks the comparison itself: agreement closer than 1 % is more than a
    // Sutterby law can reach on a WLF shift, and would mean that the source curve is not the one
    // intended.
    EXPECT_GT(rms, 0.01);

    // The written file is a Sutterby material that reads back with the window as its range.
    const Material m = ReadMaterialFile(dir.File("sut.toml"));
    EXPECT_EQ(m.law->Name(), "sutterby");
    // The range is optional in a material, and the next two lines dereference it, so its absence
    // has to end the test here.
    ASSERT_TRUE(m.temperatureRange);
    EXPECT_NEAR(m.temperatureRange->low, 200.0, 1e-9);
    EXPECT_NEAR(m.temperatureRange->high, 280.0, 1e-9);
}

// No range options are given, so the 200 to 280 degC and the 41 shear rates found below must come
// from the example file's own range.
TEST(FitCommand, TakesTheWindowFromTheMaterialFileAndDrawsOneCurvePairPerTemperature) {
    testing::ScratchDir dir;
    const std::string picture = dir.File("fit.png");
    FlowCurvePlot drawn;
    std::string drawnPath;
    // Here the option and its value are joined by "="; other tests pass them as two arguments, so
    // both spellings are covered.
    const Outcome run = Fit({"--from", kCrossWlf, "--plot=" + picture},
                            [&](const FlowCurvePlot& plot, const std::string& path) {
                                // Keeps a copy, because the plot is examined after the command has
                                // returned and the reference is good only during the call.
                                drawn = plot;
                                drawnPath = path;
                                // The writer has to leave a file at the path it is given: the
                                // command moves that file to the requested name, where these bytes
                                // are looked for below.
                                testing::WriteBytes(path, "PNG");
                            });
    ASSERT_EQ(run.status, 0) << run.err;
    // Drawn beside the file, under a name with its extension, and then put in its place.
    EXPECT_EQ(std::filesystem::path(drawnPath).parent_path(), dir.Path());
    // The temporary name keeps the suffix because the suffix is what names the picture's format.
    EXPECT_EQ(std::filesystem::path(drawnPath).extension(), ".png");
    EXPECT_EQ(testing::ReadBytes(picture), "PNG");
    EXPECT_FALSE(std::filesystem::exists(drawnPath));
    // Series come in pairs, law points at 2j and fitted curve at 2j + 1. Index 17 is therefore the
    // fit at the ninth temperature, 200 + 8 * 10 = 280 degC. The assertion guards the indexing
    // below.
    ASSERT_EQ(drawn.series.size(), 18U);  // 9 temperatures: points and curve each
    EXPECT_EQ(drawn.series[0].label, "200 degC law");
    EXPECT_TRUE(drawn.series[0].markers);
    EXPECT_EQ(drawn.series[1].label, "200 degC fit");
    EXPECT_EQ(drawn.series[17].label, "280 degC fit");
    // Ten rates a decade over four decades, plus the end point, make 41.
    EXPECT_EQ(drawn.series[0].shearRate.size(), 41U);
    EXPECT_NE(run.out.find("Wrote " + picture), std::string::npos);
}

// An output that is the file read or the other output, under any spelling, is refused
// before anything is read or written; so is one that cannot be written, without waiting
// on a FIFO.
TEST(FitCommand, RefusesAnOutputThatWouldReplaceAFileOfTheCommandOrBlock) {
    testing::ScratchDir dir;
    const std::string data = dir.File("d.csv");
    // A header without rows is itself an error. If the command read the data before checking its
    // outputs, the cases below would report the missing rows with status 1 instead.
    testing::WriteBytes(data, "temperature [degC],shear rate [1/s],viscosity [Pa.s]\n");
    // Works on a copy, so a command that did overwrite its input would not damage the example
    // file.
    testing::WriteBytes(dir.File("m.toml"), testing::ReadBytes(kCrossWlf));
    // Opening a FIFO for writing waits until something opens it for reading, so a command that
    // simply opened its output would hang here rather than fail.
    ASSERT_EQ(::mkfifo(dir.File("pipe.toml").c_str(), 0600), 0);
    // The link's name ends in .png, so it passes the check of the picture's suffix and the refusal
    // has to come from the file it leads to.
    std::filesystem::create_symlink(data, dir.File("d.png"));
    // Adding "/./" names the same directory with different text, so comparing the two paths as
    // strings would miss the clash.
    const std::string dotted = dir.Path().string() + "/./";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // In the fourth case f.pdf does not exist yet, so the two spellings must be recognised as one
    // name without a file on disk to compare.
    const Case cases[] = {
        {{data, "--output", dotted + "d.csv"}, "--output " + dotted + "d.csv: it is the data file"},
        // A picture's suffix, through a link to the data file.
        {{data, "--plot", dir.File("d.png")},
         "--plot " + dir.File("d.png") + ": it is the data file"},
        {{"--from", dir.File("m.toml"), "--output", dotted + "m.toml"},
         "--output " + dotted + "m.toml: it is the material file"},
        {{data, "--output", dir.File("f.pdf"), "--plot", dotted + "f.pdf"},
         "--plot " + dotted + "f.pdf: it is also the --output file"},
        {{data, "--output", dir.File("pipe.toml")},
         dir.File("pipe.toml") +
             ": is not a regular file (a pipe, a device or a socket cannot be written here)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Set by the writer if it is ever called. It starts afresh for each case, so one case
        // cannot hide or blame another.
        bool plotted = false;
        const Outcome run =
            Fit(c.arguments, [&](const FlowCurvePlot&, const std::string&) { plotted = true; });
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vellmar-fit: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(plotted);
    }
    // The message alone would not show that the input survived, so both inputs are compared byte
    // for byte with what was there before.
    EXPECT_EQ(testing::ReadBytes(data), "temperature [degC],shear rate [1/s],viscosity [Pa.s]\n");
    EXPECT_EQ(testing::ReadBytes(dir.File("m.toml")), testing::ReadBytes(kCrossWlf));
    EXPECT_FALSE(std::filesystem::exists(dir.File("f.pdf")));
}

// A plot that cannot be drawn leaves both outputs as they were: the material file is put
// in place only with the picture.
TEST(FitCommand, APlotThatFailsLeavesBothEarlierFilesAsTheyWere) {
    testing::ScratchDir dir;
    // Both targets hold known text beforehand, so a replaced, truncated or deleted file would show
    // in the comparisons below.
    testing::WriteBytes(dir.File("sut.toml"), "an earlier material");
    testing::WriteBytes(dir.File("fit.png"), "an earlier picture");
    std::string drawnPath;
    const Outcome run =
        Fit({"--from", kCrossWlf, "--output", dir.File("sut.toml"), "--plot", dir.File("fit.png")},
            [&](const FlowCurvePlot&, const std::string& path) {
                drawnPath = path;
                // Leaves a partial file and then throws, like a writer that fails midway. The
                // command has to remove that remnant as well as report the error.
                testing::WriteBytes(path, "half a picture");
                throw FileError(path + ": cannot write the plot");
            });
    EXPECT_EQ(run.status, 2);
    // The writer's message names the temporary path, but the user must see the file they asked
    // for, so the command has to put the requested name in its place.
    EXPECT_EQ(run.err, "vellmar-fit: " + dir.File("fit.png") + ": cannot write the plot\n");
    EXPECT_EQ(testing::ReadBytes(dir.File("sut.toml")), "an earlier material");
    EXPECT_EQ(testing::ReadBytes(dir.File("fit.png")), "an earlier picture");
    EXPECT_FALSE(std::filesystem::exists(drawnPath));
}

// The generating law works in degC and gf.s/cm2 while the table is written in K and Pa.s, so a
// conversion left out or done twice would spoil the agreement at the end.
TEST(FitCommand, FitsADataFileInSiUnits) {
    testing::ScratchDir dir;
    std::string csv = "# synthetic\ntemperature [K],shear rate [1/s],viscosity [Pa.s]\n";
    for (const double t : {250.0, 270.0, 290.0}) {
        for (int k = 0; k <= 8; ++k) {
            // Nine rates, two a decade, from 1 to 1e4 1/s.
            const double g = std::pow(10.0, k / 2.0);
            const double eta = SutterbyViscosity(t, g, 1.47, 0.24, 0.0156, 13740.0, -24.86);
            // A fixed pattern instead of random numbers, so each run sees the same data. The
            // remainder less 2 lies between -2 and 2, giving factors from 0.98 to 1.02: at t =
            // 250, k = 0 gives 0.98, and k = 1 gives 257 % 5 - 2 = 0 and so 1.00.
            const double noise = 1.0 + 0.01 * ((k * 7 + static_cast<int>(t)) % 5 - 2);
            char row[96];
            // Seventeen significant digits bring a double back unchanged, so the noise factor is
            // the only disturbance of the viscosity. The factor 98.0665 turns gf.s/cm2 into Pa.s.
            std::snprintf(row, sizeof row, "%.2f,%.17g,%.17g\n", t + 273.15, g,
                          eta * noise * 98.0665);
            csv += row;
        }
    }
    testing::WriteBytes(dir.File("d.csv"), csv);
    const Outcome run = Fit({dir.File("d.csv"), "--output", dir.File("m.toml"),
                             "--reference-temperature", "280", "--law", "sutterby"});
    ASSERT_EQ(run.status, 0) << run.err;
    // 280 degC is not the middle of the data, so the word "chosen" and this temperature show that
    // the option was taken up.
    EXPECT_NE(run.out.find("aT = 1 at 280 degC (chosen)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  line  T [degC]"), std::string::npos) << run.out;
    const Material m = ReadMaterialFile(dir.File("m.toml"));
    // The generating law has aT = exp(13740 / 553 - 24.86), about 0.986, at this temperature,
    // while the fitted law must have 1. The fitted constants therefore need not equal the
    // generating ones, and the check that follows compares viscosities.
    EXPECT_NEAR(m.law->ShiftFactor(280.0), 1.0, 1e-14);
    // The generating law at 280 degC has aT just below 1; within a 1 % noise the fit finds
    // the same viscosity there.
    EXPECT_NEAR(m.law->Viscosity(280.0, 30.0) /
                    SutterbyViscosity(280.0, 30.0, 1.47, 0.24, 0.0156, 13740.0, -24.86),
                1.0, 0.01);
}

// One refused run, filled by position. The placeholder is needed because these values are built
// before the test makes its scratch directory, when the real path is not yet known.
struct BadRun {
    std::vector<std::string> arguments;  // "DATA" stands for the scratch data file
    std::string data;                    // its content
    int status;
    std::string message;  // standard error, "DATA" for the data file's path
};

class FitCommandRefuses : public ::testing::TestWithParam<BadRun> {};

// Continues the search behind the inserted text, so a replacement that contains `what` is not
// replaced again. "DATA/missing.csv" becomes the data file's path followed by "/missing.csv".
// `what` must not be empty, since an empty string is found at every position.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Each case is also given an output and a plot writer, so that the missing file and the writer not
// being called say something about the refusal.
TEST_P(FitCommandRefuses, WithItsMessageAndWritesNothing) {
    testing::ScratchDir dir;
    const std::string data = dir.File("d.csv");
    testing::WriteBytes(data, GetParam().data);
    std::vector<std::string> arguments;
    for (const std::string& a : GetParam().arguments) {
        arguments.push_back(Replace(a, "DATA", data));
    }
    // Added behind the case's own arguments, so a case must not end in an option that still waits
    // for its value: it would take "--output" as that value. The case with no arguments becomes a
    // run with an output but no data.
    arguments.insert(arguments.end(), {"--output", dir.File("out.toml")});
    bool plotted = false;
    const Outcome run =
        Fit(arguments, [&](const FlowCurvePlot&, const std::string&) { plotted = true; });
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, Replace(GetParam().message, "DATA", data));
    EXPECT_FALSE(std::ifstream(dir.File("out.toml")).good());
    EXPECT_FALSE(plotted);
    EXPECT_EQ(run.out, "");
}

// Makes a pure power-law table with rates 1, 10, 100 and so on, where `slope` is d ln eta / d ln
// rate: negative thins, 0 is Newtonian, positive thickens. Viscosity falls by a factor e per 40
// degC. At 200 degC, rate 10 and slope -0.4 it is 1000 * 10^-0.4, about 398 Pa.s.
std::string Rows(const std::vector<double>& temperatures, int ratesEach, double slope) {
    std::string csv = "temperature [degC],shear rate [1/s],viscosity [Pa.s]\n";
    for (const double t : temperatures) {
        for (int k = 0; k < ratesEach; ++k) {
            const double g = std::pow(10.0, k);
            // std::to_string writes six decimals whatever the size, which is ample for the
            // viscosities used here but would round very small ones to 0.
            csv += std::to_string(t) + "," + std::to_string(g) + "," +
                   std::to_string(1000.0 * std::pow(g, slope) * std::exp(-(t - 200.0) / 40.0)) +
                   "\n";
        }
    }
    return csv;
}

// Closes the messages about a wrong command line. The case of a material without [range] also
// returns 64, but its message ends without this line.
const std::string kTry = "Try 'vellmar-fit --help' for more information.\n";

INSTANTIATE_TEST_SUITE_P(
    BadInput, FitCommandRefuses,
    ::testing::Values(
        BadRun{{"DATA"},
               Rows({230.0}, 8, -0.4),
               1,
               "vellmar-fit: DATA: all 8 points are at one temperature, 230 degC: the Sutterby "
               "law's temperature shift needs data at two temperatures at least\n"},
        BadRun{{"DATA"},
               Rows({200.0, 230.0}, 2, -0.4),
               1,
               "vellmar-fit: DATA: 4 points cannot determine the 4 parameters of the Sutterby "
               "law with an estimate of their uncertainty: give at least 6\n"},
        BadRun{{"DATA"},
               Rows({200.0, 230.0, 260.0}, 2, -0.4),
               1,
               "vellmar-fit: DATA: the data hold 2 distinct shear rates: the shape of the flow "
               "curve (A and B) needs three at least\n"},
        BadRun{{"DATA"},
               Rows({200.0, 230.0}, 5, 0.3),
               1,
               "vellmar-fit: DATA: the viscosity rises with shear rate (d ln eta / d ln shear "
               "rate = +0.3 within the temperatures): a shear-thickening set cannot be fitted "
               "with the shear-thinning Sutterby law\n"},
        BadRun{{"DATA"},
               Rows({200.0, 230.0, 260.0}, 5, 0.0),
               1,
               "vellmar-fit: DATA: the data show no shear thinning (d ln eta / d ln shear rate = "
               "0 within the temperatures, not clearly below 0): the Sutterby law's A and B "
               "cannot be determined; a Newtonian fluid has A = 0\n"},
        BadRun{{"DATA"},
               Rows({200.0, 230.0}, 5, -0.4) + "230,0,100\n",
               1,
               "vellmar-fit: DATA:12: shear rate 0 1/s is not positive\n"},
        BadRun{{"DATA"},
               Rows({200.0, 230.0}, 5, -0.4) + "230,3,0\n",
               1,
               "vellmar-fit: DATA:12: viscosity 0 Pa.s is not positive\n"},
        BadRun{{"DATA"},
               "temperature [degC],rate [1/s],viscosity [Pa.s]\n",
               1,
               "vellmar-fit: DATA:1: column \"rate [1/s]\" is not one of temperature, shear "
               "rate, viscosity (each with its unit in brackets, e.g. \"viscosity [Pa.s]\")\n"},
        BadRun{{"DATA/missing.csv"},
               "",
               1,
               "vellmar-fit: DATA/missing.csv: cannot be opened for reading (Not a directory)\n"},
        BadRun{{"--from", "DATA"},
               "law = \"sutterby\"\nunits = \"cgs\"\n",
               1,
               "vellmar-fit: DATA:1: key \"eta0\": is missing: a sutterby needs eta0\n"},
        BadRun{{"--from", "DATA", "--temperature-range", "200:280"},
               "law = \"power-law\"\nunits = \"cgs\"\nK = 3.0\nn = 0.5\nshear_rate_cutoff = "
               "0.1\n",
               64,
               "vellmar-fit: DATA has no [range]: give --temperature-range and "
               "--shear-rate-range\n"},
        BadRun{
            {"--from", "DATA", "--temperature-range", "-200:-100", "--shear-rate-range", "1:100"},
            R"(law = "carreau-yasuda"
units = "cgs"
eta0 = 50.0
eta_inf = 0.0
lambda = 0.5
a = 0.7
n = 0.35
[shift]
kind = "wlf"
C1 = 8.86
C2 = 101.6
T_ref = 473.15
)",
            3,
            "vellmar-fit: DATA: WLF shift undefined at -200 degC: at or below T_ref - C2 = "
            "98.4 degC\n"},
        BadRun{
            {}, "", 64, "vellmar-fit: no data: give a data file or --from MATERIAL.toml\n" + kTry},
        BadRun{{"DATA", "--from", "m.toml"},
               "",
               64,
               "vellmar-fit: give a data file or --from MATERIAL.toml, not both\n" + kTry},
        BadRun{{"DATA", "DATA"},
               "",
               64,
               "vellmar-fit: more than one data file: \"DATA\" and \"DATA\"\n" + kTry},
        BadRun{{"DATA", "--law", "maxwell"},
               "",
               64,
               "vellmar-fit: --law maxwell: the laws are sutterby, cross-wlf, cross-arrhenius, "
               "carreau-yasuda-arrhenius, carreau-yasuda-wlf, power-law-exponential, "
               "power-law-arrhenius, or auto\n" +
                   kTry},
        BadRun{{"DATA", "--fix", "D2"},
               "",
               64,
               "vellmar-fit: --fix \"D2\" is not NAME=VALUE, e.g. --fix D2=373.15\n" + kTry},
        BadRun{{"DATA", "--temperature-range", "200:280"},
               "",
               64,
               "vellmar-fit: --temperature-range and --shear-rate-range go with --from\n" + kTry},
        BadRun{{"--from", "DATA", "--temperature-range", "280:200"},
               "",
               64,
               "vellmar-fit: --temperature-range \"280:200\": the high end must be above the low "
               "end\n" +
                   kTry},
        BadRun{{"--from", "DATA", "--shear-rate-range", "1-1000"},
               "",
               64,
               "vellmar-fit: --shear-rate-range \"1-1000\" is not LOW:HIGH, e.g. "
               "--shear-rate-range 1:10000\n" +
                   kTry},
        BadRun{{"--from", "DATA", "--temperature-range", "-300:200"},
               "",
               64,
               "vellmar-fit: --temperature-range \"-300:200\": below absolute zero\n" + kTry},
        BadRun{{"--from", "DATA", "--temperature-range", "-273.15:200"},
               "",
               64,
               "vellmar-fit: --temperature-range \"-273.15:200\": below absolute zero\n" + kTry},
        BadRun{{"DATA", "--plot", "fit.gif"},
               "",
               64,
               "vellmar-fit: --plot fit.gif: name the picture's format by its suffix: .png, .jpg "
               "(or .jpeg), .bmp or .pdf\n" +
                   kTry},
        BadRun{{"DATA", "--plot=fit"},
               "",
               64,
               "vellmar-fit: --plot fit: name the picture's format by its suffix: .png, .jpg (or "
               ".jpeg), .bmp or .pdf\n" +
                   kTry},
        BadRun{{"--from", "DATA", "--shear-rate-range", "0:1000"},
               "",
               64,
               "vellmar-fit: --shear-rate-range \"0:1000\": shear rates must be positive\n" + kTry},
        BadRun{
            {"DATA", "--reference-temperature", "hot"},
            "",
            64,
            "vellmar-fit: --reference-temperature \"hot\" is not a temperature in degC\n" + kTry},
        BadRun{
            {"DATA", "--smooth", "2"}, "", 64, "vellmar-fit: unknown option --smooth\n" + kTry}));

// Data on the power-law branch alone fix the curve but not where it bends: the report says
// so beside the intervals of eta0 and B, rather than let them pass for measured values.
TEST(FitCommand, SaysWhenTheDataDoNotFixEta0AndB) {
    testing::ScratchDir dir;
    // With a slope of -0.6 at all six rates the table never nears a plateau. Raising eta0 and B
    // together then gives almost the same curve, so neither has a bounded interval.
    testing::WriteBytes(dir.File("d.csv"), Rows({200.0, 230.0, 260.0}, 6, -0.6));
    const Outcome run = Fit({dir.File("d.csv")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Note: the interval of eta0 spans more than two decades"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Note: the interval of B spans more than two decades"),
              std::string::npos);
    // The counterpart: the example's window takes in the bend of the curve, so the report must
    // carry no such note.
    const Outcome window = Fit({"--from", kCrossWlf});
    EXPECT_EQ(window.out.find("Note:"), std::string::npos) << window.out;
}

// Whatever data the fit accepts, the material it writes reads back through the material
// reader with the very law the fit found; a law the reader would refuse (a viscosity that
// rises with temperature, AA < 0) is refused by the fit instead, with no file written.
TEST(FitCommand, WritesAMaterialThatReadsBackWithTheFittedLaw) {
    // An empty csv marks the case that fits the example material instead of a table; the loop
    // branches on that.
    struct Case {
        const char* name;
        std::string csv;
    };
    for (const Case& c :
         {Case{"thinning", Rows({200.0, 230.0, 260.0}, 6, -0.6)}, Case{"window law", ""}}) {
        testing::ScratchDir dir;
        std::vector<std::string> arguments{"--output", dir.File("m.toml")};
        std::vector<FlowPoint> points;
        if (c.csv.empty()) {
            arguments.insert(arguments.end(), {"--from", kCrossWlf});
        } else {
            testing::WriteBytes(dir.File("d.csv"), c.csv);
            arguments.push_back(dir.File("d.csv"));
            // Reads the same file the command will read, so the direct fit below starts from
            // identical points.
            points = ReadFlowData(dir.File("d.csv"));
        }
        const Outcome run = Fit(arguments);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const Material m = ReadMaterialFile(dir.File("m.toml"));
        ASSERT_EQ(m.law->Name(), "sutterby") << c.name;
        // The cast to a reference throws std::bad_cast for another law, so the name is asserted
        // first to give a clear message.
        const auto& law = dynamic_cast<const SutterbyLaw&>(*m.law);
        if (!points.empty()) {
            const SutterbyLaw fitted = FitSutterby(points).law;
            // Compared for equality, without a tolerance: the file has to carry enough digits to
            // restore each constant exactly, and the command must fit these points just as
            // FitSutterby does with its defaults.
            EXPECT_EQ(law.Eta0(), fitted.Eta0()) << c.name;
            EXPECT_EQ(law.A(), fitted.A()) << c.name;
            EXPECT_EQ(law.B(), fitted.B()) << c.name;
            EXPECT_EQ(law.AA(), fitted.AA()) << c.name;
            EXPECT_EQ(law.BB(), fitted.BB()) << c.name;
        }
    }

    testing::ScratchDir dir;
    std::string csv = "temperature [degC],shear rate [1/s],viscosity [Pa.s]\n";
    for (const double t : {200.0, 230.0, 260.0}) {
        for (int k = 0; k <= 5; ++k) {
            // k / 1.25 runs 0, 0.8, up to 4, so six rates cover 1 to 1e4.
            const double g = std::pow(10.0, k / 1.25);
            char row[96];
            // The sign in the second exponential is the opposite of the one in Rows: viscosity
            // grows by a factor e per 40 degC, which drives the fitted AA below 0. The shear
            // thinning is kept, so the refusal is about temperature alone.
            std::snprintf(row, sizeof row, "%g,%.17g,%.17g\n", t, g,
                          1000.0 * std::pow(g, -0.5) * std::exp((t - 200.0) / 40.0));
            csv += row;
        }
    }
    testing::WriteBytes(dir.File("d.csv"), csv);
    const Outcome run = Fit({dir.File("d.csv"), "--output", dir.File("m.toml")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Ends at the minus sign, which fixes the sign of AA but leaves its digits open. The rest of
    // the sentence is looked for separately below.
    const std::string prefix = "vellmar-fit: " + dir.File("d.csv") +
                               ": the viscosity rises with temperature (fitted AA = -";
    EXPECT_EQ(run.err.rfind(prefix, 0), 0U) << run.err;
    EXPECT_NE(run.err.find(" K, below 0): a melt's viscosity falls as it warms, and a material "
                           "needs AA >= 0; check the temperature column and its unit\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::ifstream(dir.File("m.toml")).good());
}

// Fit is called without a plot writer here, and the command answers as a build without plotting
// would, before it makes any picture.
TEST(FitCommand, RefusesAPlotItCannotDraw) {
    const Outcome run = Fit({"--from", kCrossWlf, "--plot", "fit.png"});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.err, "vellmar-fit: --plot: this build of vellmar-fit cannot draw plots\n" + kTry);
}

TEST(FitCommand, ReportsAnOutputItCannotWrite) {
    // The directory does not exist, and the command is expected to report that rather than create
    // it.
    const Outcome run = Fit({"--from", kCrossWlf, "--output", "/nonexistent/dir/sut.toml"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "vellmar-fit: /nonexistent/dir/sut.toml: cannot be written (No such file or "
              "directory)\n");
}

TEST(FitCommand, RefusesAnOptionWithoutItsValue) {
    // The option comes last, so there is nothing left to serve as its value.
    const Outcome run = Fit({"--from", kCrossWlf, "--output"});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.err, "vellmar-fit: --output needs a value\n" + kTry);
}

TEST(FitCommand, PrintsItsUsage) {
    const Outcome run = Fit({"--help"});
    EXPECT_EQ(run.status, 0);
    // Compares just the start of the text, so the option list below it can change freely.
    EXPECT_EQ(run.out.rfind("Usage: vellmar-fit DATA.csv", 0), 0U);
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// A polystyrene table from the published Cross–WLF form of Styron 678E (SI), with 1 %
// log-normal noise and that uncertainty stated in a fourth column.
std::string PolystyreneTable(unsigned seed, bool weights = true) {
    // The seed fixes the generator's sequence, but the standard leaves the method of
    // normal_distribution open. Another library can give other noise, so the checks on these
    // tables must allow for some scatter.
    std::mt19937_64 random(seed);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::string text = std::string("temperature [degC],shear rate [1/s],viscosity [Pa.s]") +
                       (weights ? ",uncertainty [%]\n" : "\n");
    for (const double celsius : {200.0, 230.0, 260.0}) {
        for (int k = 0; k < 12; ++k) {
            // Twelve rates evenly spaced in the logarithm, from 1 at k = 0 to 1e4 at k = 11; with
            // three temperatures that makes 36 rows.
            const double rate = std::pow(10.0, 4.0 * k / 11.0);
            const double t = celsius + 273.15;
            // At 200 degC t - 373.15 is 100, the exponent is -25.7 * 100 / 161.06 = -15.96, and
            // eta0 is about 5600 Pa.s.
            const double eta0 = 4.76e10 * std::exp(-25.7 * (t - 373.15) / (61.06 + t - 373.15));
            const double eta = eta0 / (1.0 + std::pow(eta0 * rate / 30800.0, 1.0 - 0.252));
            char row[96];
            // The last field is a constant 1, in per cent, which matches the 0.01 given to the
            // noise. Changing one without the other would upset the lack-of-fit verdicts below.
            std::snprintf(row, sizeof row, weights ? "%g,%.17g,%.17g,1\n" : "%g,%.17g,%.17g\n",
                          celsius, rate, eta * std::exp(noise(random)));
            text += row;
        }
    }
    return text;
}

TEST(FitCommand, AutoRecommendsCrossWlfForPolystyreneAndWritesItsCovarianceAndRanges) {
    testing::ScratchDir dir;
    testing::WriteBytes(dir.File("ps.csv"), PolystyreneTable(11));
    const Outcome run = Fit({dir.File("ps.csv"), "--law", "auto", "--output", dir.File("ps.toml")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Recommended: cross-wlf"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Data: temperature 200 to 260 degC, shear rate 1 to 10000 1/s"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Weights: by the data's uncertainty column"), std::string::npos);
    // The table was generated by this very law with the scatter it states, so the recommended fit
    // must not be reported as misfitting.
    EXPECT_NE(run.out.find("Lack of fit: none"), std::string::npos) << run.out;
    const Material m = ReadMaterialFile(dir.File("ps.toml"));
    EXPECT_EQ(m.law->Name(), "cross-wlf");
    ASSERT_TRUE(m.uncertainty);
    // D2 is absent because it is held, not fitted: moving a WLF reference temperature can be made
    // up for by D1, A1 and A2, so data cannot determine all four.
    EXPECT_EQ(m.uncertainty->parameters,
              (std::vector<std::string>{"n", "tau_star", "D1", "A1", "A2"}));
    // 3 temperatures times 12 rates, less the five fitted parameters, leaves 31.
    EXPECT_EQ(m.uncertainty->dof, 36 - 5);
    // τ* and D1 are fitted by their logarithms: the covariance is to be carried so.
    EXPECT_EQ(m.uncertainty->logarithmic, (std::vector<std::string>{"tau_star", "D1"}));
    // n within a few standard errors of the generating 0.252.
    const double n = m.law->Parameters()[0].value;
    // The allowance comes from the reported covariance, so the check fails if the estimate is far
    // off for the uncertainty claimed. "n" must be among the fitted parameters for the dereference
    // to hold.
    EXPECT_NEAR(n, 0.252, 4.0 * *StandardDeviation(*m.uncertainty, "n"));
    ASSERT_TRUE(m.temperatureRange && m.shearRateRange);
    EXPECT_NEAR(m.temperatureRange->low, 200.0, 1e-9);
    EXPECT_NEAR(m.temperatureRange->high, 260.0, 1e-9);
    EXPECT_EQ(m.shearRateRange->low, 1.0);
    EXPECT_NEAR(m.shearRateRange->high, 1e4, 1e-9);
}

TEST(FitCommand, FixHoldsAParameterAndNamesOneTheLawLacks) {
    testing::ScratchDir dir;
    testing::WriteBytes(dir.File("ps.csv"), PolystyreneTable(12));
    // The second --fix has two "=" signs: the first ends the option and the second parts the name
    // from its value.
    const Outcome run = Fit({dir.File("ps.csv"), "--law", "cross-wlf", "--fix", "D2=400",
                             "--fix=n=0.252", "--output", dir.File("ps.toml")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Material m = ReadMaterialFile(dir.File("ps.toml"));
    // Parameters are reached by position, in the order n, tau_star, D1, D2, A1, A2. Held values
    // are compared exactly, since a fit must not move them at all.
    EXPECT_EQ(m.law->Parameters()[3].value, 400.0);  // D2
    EXPECT_EQ(m.law->Parameters()[0].value, 0.252);  // n
    ASSERT_TRUE(m.uncertainty);
    // Held parameters have no uncertainty, so n and D2 must both be missing from the covariance.
    EXPECT_EQ(m.uncertainty->parameters, (std::vector<std::string>{"tau_star", "D1", "A1", "A2"}));

    // A law held outside a material's physical range is reported, never written.
    const Outcome outside = Fit({dir.File("ps.csv"), "--law", "cross-arrhenius", "--fix", "n=1.2",
                                 "--output", dir.File("n.toml")});
    EXPECT_EQ(outside.status, 3);
    // The reason is worded as the material reader would word it, with file and line. The 11 counts
    // lines of the text the command would have written, so one more line at its head changes this
    // number.
    EXPECT_NE(outside.err.find("the fitted cross-arrhenius law is not a material a run can use, "
                               "and is not written: " +
                               dir.File("n.toml") +
                               ":11: key \"n\": 1.2 is out of its physical "
                               "range 0 <= n <= 1"),
              std::string::npos)
        << outside.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("n.toml")));

    // eta0 is a Sutterby parameter. The option is well formed, so the refusal depends on the
    // chosen law and returns 1, unlike the malformed "--fix D2", which returns 64.
    const Outcome bad = Fit({dir.File("ps.csv"), "--law", "cross-wlf", "--fix", "eta0=5"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "vellmar-fit: " + dir.File("ps.csv") +
                           ": --fix eta0: the cross-wlf law has no parameter eta0; its "
                           "parameters are n, tau_star, D1, D2, A1, A2\n");
}

// The Sutterby fit says so when its law misfits the data beyond a viscometer's scatter:
// on the polystyrene table (Cross-WLF, 1 % noise), not on Sutterby data of the same noise.
TEST(FitCommand, TheSutterbyReportWarnsOfALackOfFitOnlyWhereThereIsOne) {
    testing::ScratchDir dir;
    // Without the uncertainty column the command has no stated noise to judge by, so it must use
    // its own idea of a viscometer's scatter.
    testing::WriteBytes(dir.File("ps.csv"), PolystyreneTable(13, false));
    const Outcome cross = Fit({dir.File("ps.csv")});
    ASSERT_EQ(cross.status, 0) << cross.err;
    EXPECT_NE(cross.out.find("WARNING: lack of fit: the Sutterby law"), std::string::npos)
        << cross.out;
    // With its uncertainties the table takes the weighted fit, which judges by them.
    testing::WriteBytes(dir.File("psw.csv"), PolystyreneTable(13));
    const Outcome weighted = Fit({dir.File("psw.csv")});
    ASSERT_EQ(weighted.status, 0) << weighted.err;
    EXPECT_NE(weighted.out.find("Weights: by the data's uncertainty column"), std::string::npos);
    // The weighted report writes the law's name as "sutterby" where the unweighted one above has
    // "Sutterby"; the two searches differ for that reason.
    EXPECT_NE(weighted.out.find("WARNING: lack of fit: the sutterby law does not describe these "
                                "data to within the data's stated uncertainty"),
              std::string::npos)
        << weighted.out;

    std::mt19937_64 random(13);
    std::normal_distribution<double> noise(0.0, 0.01);
    // Already in gf.s/cm2, the unit SutterbyViscosity returns, so no conversion is needed.
    std::string table = "temperature [degC],shear rate [1/s],viscosity [gf.s/cm2]\n";
    for (const double t : {260.0, 290.0, 320.0}) {
        for (int k = 0; k < 12; ++k) {
            const double rate = std::pow(10.0, 4.0 * k / 11.0);
            const double eta = SutterbyViscosity(t, rate, 1.47, 0.24, 0.0156, 13740.0, -24.86);
            char row[96];
            std::snprintf(row, sizeof row, "%g,%.17g,%.17g\n", t, rate,
                          eta * std::exp(noise(random)));
            table += row;
        }
    }
    testing::WriteBytes(dir.File("s.csv"), table);
    const Outcome own = Fit({dir.File("s.csv")});
    ASSERT_EQ(own.status, 0) << own.err;
    // The search is case-sensitive: a warning has "lack of fit" in small letters, while a line
    // such as "Lack of fit: none" would not be found.
    EXPECT_EQ(own.out.find("lack of fit"), std::string::npos) << own.out;
}

}  // namespace
}  // namespace vellmar
