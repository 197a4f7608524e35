// Quantities written with their units on the command line, and the headline and report
// printed in cgs, SI or plant units. Expected values are converted by hand from the units'
// definitions: 1 gf = 980.665 dyn, 1 Pa = 10 dyn/cm², 1 bar = 10⁵ Pa, the model's calorie
// 42723 gf·cm = 4.1896950795 J, 1 h = 3600 s.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "SummaryReading.h"

namespace vellmar {
namespace {

using test::Finished;
using test::Outcome;
using test::RunCli;

// A small grid keeps every run here quick; the conversions do not depend on it.
std::vector<std::string> Grid(std::vector<std::string> args) {
    args.insert(args.end(), {"--layers", "2", "--length-divisions", "2"});
    return args;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

class CliUnitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(a_.Ok());
        ASSERT_TRUE(b_.Ok());
    }
    test::ScratchDir a_, b_;
};

// A value whose conversion gives exactly the double of its cgs text runs to the same bytes:
// the result file and everything printed.
TEST_F(CliUnitsTest, AConversionToTheSameDoubleRunsToTheSameBytes) {
    struct Case {
        std::vector<std::string> withUnit, cgs;
    };
    const Case cases[] = {
        {{"--tube-diameter", "4 mm"}, {"--tube-diameter", "0.4"}},
        {{"--tube-diameter", "4mm"}, {"--tube-diameter", "0.4"}},
        {{"--tube-length", "0.1 m"}, {"--tube-length", "10"}},
        {{"--flow-rate", "9 l/h"}, {"--flow-rate", "2.5"}},         // 9000 cm³ / 3600 s
        {{"--sutterby-b", "15.6 ms"}, {"--sutterby-b", "0.0156"}},  // 15.6 × 10⁻³ s
        {{"--density", "1200 kg/m3"}, {"--density", "1.2"}},        // 1200 × 10³ g / 10⁶ cm³
        {{"--wall-temperature", "573.15 K"}, {"--wall-temperature", "300"}},
        {{"--initial-temperature", "536 degF"}, {"--initial-temperature", "280"}},  // (536−32)·5/9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withUnit[1]);
        const Outcome withUnit = RunCli(Grid(c.withUnit), a_.Path());
        const Outcome cgs = RunCli(Grid(c.cgs), b_.Path());
        ASSERT_EQ(withUnit.status, 0) << withUnit.err;
        ASSERT_EQ(cgs.status, 0) << cgs.err;
        EXPECT_EQ(test::ReadBytes(a_.File("result.txt")), test::ReadBytes(b_.File("result.txt")));
        EXPECT_EQ(withUnit.out, cgs.out);
        EXPECT_EQ(withUnit.err, cgs.err);
    }
}

// A value whose conversion is not exact in binary runs as the double nearest the hand
// figure, to round-off, and gives the same numbers as that figure typed in cgs.
TEST_F(CliUnitsTest, AConversionWithRoundOffRunsToTheNumbersOfTheHandFigure) {
    struct Case {
        std::vector<std::string> withUnit;
        const char* option;
        const char* cgs;  // the hand figure, 17 digits
        const char* key;  // the summary's input
    };
    const Case cases[] = {
        // 1 Pa·s = 10 dyn·s/cm² = 10/980.665 gf·s/cm².
        {{"--eta0", "1.44e4 Pa.s"}, "--eta0", "146.83913466882167", "inputs.eta0"},
        // 1 W/(m·K) = 10⁷ erg/s / (100 cm·K) = 10⁵ / 41896950.795 cal/(cm·s·K).
        {{"--thermal-conductivity", "0.18 W/(m.K)"},
         "--thermal-conductivity",
         "0.00042962553738273783",
         "inputs.thermal_conductivity"},
        // 1 J/(kg·K) = 10⁷ erg / (10³ g·K) = 10⁴ / 41896950.795 cal/(g·K).
        {{"--specific-heat", "2 kJ/(kg.K)"},
         "--specific-heat",
         "0.47736170820304203",
         "inputs.specific_heat"},
        // 20 kg/h = 20000/3600 g/s, by 1.2 g/cm³.
        {{"--flow-rate", "20 kg/h", "--density", "1.2"},
         "--flow-rate",
         "4.6296296296296296",
         "inputs.flow_rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withUnit[1]);
        std::vector<std::string> withUnit = c.withUnit;
        withUnit.insert(withUnit.end(), {"--summary", "s.json"});
        const Outcome u = RunCli(Grid(withUnit), a_.Path());
        const Outcome g = RunCli(Grid({c.option, c.cgs, "--summary", "s.json"}), b_.Path());
        ASSERT_EQ(u.status, 0) << u.err;
        ASSERT_EQ(g.status, 0) << g.err;
        const test::Flattened su = test::ReadSummary(a_.File("s.json"));
        const test::Flattened sg = test::ReadSummary(b_.File("s.json"));
        ASSERT_EQ(su.status, 0) << su.text;
        const double hand = std::strtod(c.cgs, nullptr);
        EXPECT_NEAR(su.Number(c.key), hand, 4e-16 * hand);
        for (const char* key : {"exit.pressure_drop", "exit.bulk_temperature"}) {
            EXPECT_NEAR(su.Number(key), sg.Number(key), 1e-12 * std::fabs(sg.Number(key))) << key;
        }
    }
}

// The run reads the converted value with the locale's separator, in a comma locale too.
TEST_F(CliUnitsTest, AConvertedValueIsWrittenWithTheLocalesSeparator) {
    const test::CommaLocale comma =
        test::FindCommaLocale(std::filesystem::temp_directory_path() / "vellmar-test-locale");
    if (comma.name.empty()) {
        GTEST_SKIP() << "no locale with a comma separator can be had on this machine";
    }
    std::map<std::string, std::string> env = {{"LC_ALL", comma.name}};
    if (!comma.locpath.empty()) {
        env["LOCPATH"] = comma.locpath;
    }
    const Outcome u =
        RunCli(Grid({"--tube-diameter", "4,0 mm", "--flow-rate", "20 kg/h", "--density", "1,2"}),
               a_.Path(), env);
    const Outcome g = RunCli(Grid({"--tube-diameter", "0,4", "--flow-rate", "4,6296296296296296"}),
                             b_.Path(), env);
    ASSERT_EQ(u.status, 0) << u.err;
    ASSERT_EQ(g.status, 0) << g.err;
    EXPECT_EQ(test::ReadBytes(a_.File("result.txt")), test::ReadBytes(b_.File("result.txt")));
}

TEST_F(CliUnitsTest, AUnitThatDoesNotFitIsRefusedNamingTheOption) {
    const std::string notCorrect = "Input value is not correct!\n";
    struct Case {
        std::vector<std::string> args;
        std::string line;  // after "Input value is not correct!"
    };
    const Case cases[] = {
        {{"--tube-diameter", "4 bar"},
         "--tube-diameter \"4 bar\": \"bar\" is a unit of pressure (M L^-1 T^-2), not of length "
         "(L)"},
        {{"--wall-temperature", "300 Pa"},
         "--wall-temperature \"300 Pa\": \"Pa\" is a unit of pressure (M L^-1 T^-2), not of "
         "temperature (Θ)"},
        {{"--flow-rate", "2.5 bar"},
         "--flow-rate \"2.5 bar\": \"bar\" is a unit of pressure (M L^-1 T^-2), not of "
         "volumetric flow rate (L^3 T^-1) or mass flow rate (M T^-1)"},
        {{"--tube-length", "4 furlong"},
         "--tube-length \"4 furlong\": unknown unit \"furlong\"; a length takes cm, mm, m, µm, "
         "in, ft"},
        // A mass flow rate takes no default density for the melt's: it needs --density, and
        // a material file gives none.
        {{"--flow-rate", "20 kg/h"},
         "--flow-rate \"20 kg/h\": a mass flow rate needs the melt's density to give the "
         "volumetric flow rate, and none is known: give it with --density"},
        {{"--flow-rate", "20 kg/h", "--material", VELLMAR_MATERIALS_DIR "/window-sutterby.toml"},
         "--flow-rate \"20 kg/h\": a mass flow rate needs the melt's density to give the "
         "volumetric flow rate, and none is known: give it with --density"},
        {{"--flow-rate", "20 kg/h", "--density", "1.2 bar"},
         "--density \"1.2 bar\": \"bar\" is a unit of pressure (M L^-1 T^-2), not of density "
         "(M L^-3)"},
        {{"--flow-rate", "20 kg/h", "--density", "abc"}, "--density \"abc\" is not a number"},
        // The counts take no unit; a text that is no quantity keeps the field's message, the
        // first field's in their order.
        {{"--layers", "20 mm"}, "--layers \"20 mm\" is not a whole number"},
        {{"--tube-diameter", "abc", "--tube-length", "4 bar"},
         "--tube-diameter \"abc\" is not a number"},
        {{"--tube-diameter", "0,4 mm"},
         "--tube-diameter \"0,4 mm\" is not a number (the decimal separator is '.')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Outcome o = RunCli(c.args, a_.Path());
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, notCorrect + c.line + "\n");
        EXPECT_TRUE(test::FilesIn(a_.Path()).empty());
    }
}

// The headline of the 2x2 run (the outlet of tests/data/run_check.py's march: 44251.38
// gf/cm², 287.345059 ℃, the node before the wall 283.493754 ℃ at z = 10 cm, τw = 531.835
// gf/cm² at the inlet) in each system: 44251.38 × 98.0665 = 4.33958e6 Pa = 43.3958 bar,
// 531.835 × 98.0665 = 52155.2 Pa = 0.521552 bar; 10 cm = 0.1 m = 100 mm.
TEST_F(CliUnitsTest, TheHeadlineIsPrintedInTheChosenUnits) {
    struct Case {
        const char* units;
        std::vector<std::string> lines;  // pressure drop, bulk, largest, stress inlet
    };
    const Case cases[] = {
        {"cgs",
         {"Pressure drop              44251 gf/cm²", "Exit bulk temperature      287.35 ℃",
          "Largest melt temperature   283.49 ℃ at the wall, z = 10 cm",
          "Wall shear stress, inlet   531.84 gf/cm²"}},
        {"si",
         {"Pressure drop              4.3396e+06 Pa", "Exit bulk temperature      287.35 ℃",
          "Largest melt temperature   283.49 ℃ at the wall, z = 0.1 m",
          "Wall shear stress, inlet   52155 Pa"}},
        {"plant",
         {"Pressure drop              43.396 bar", "Exit bulk temperature      287.35 ℃",
          "Largest melt temperature   283.49 ℃ at the wall, z = 100 mm",
          "Wall shear stress, inlet   0.52155 bar"}},
    };
    const Outcome plain = RunCli(Grid({}), b_.Path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string result = test::ReadBytes(b_.File("result.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        const Outcome o = RunCli(Grid({"--units", c.units}), a_.Path());
        ASSERT_EQ(o.status, 0) << o.err;
        const std::vector<std::string> lines = LinesOf(o.out);
        ASSERT_EQ(lines.size(), 8u) << o.out;
        EXPECT_EQ(lines[0] + "\n", Finished);
        EXPECT_EQ(lines[1], c.lines[0]);
        EXPECT_EQ(lines[2], c.lines[1]);
        EXPECT_EQ(lines[3], c.lines[2]);
        EXPECT_EQ(lines[6], c.lines[3]);
        // The shear rates are 1/s in every system.
        EXPECT_EQ(lines[4], "Wall shear rate, inlet     442.29 1/s");
        // The result file keeps its units.
        EXPECT_EQ(test::ReadBytes(a_.File("result.txt")), result);
        if (std::strcmp(c.units, "cgs") == 0) {
            EXPECT_EQ(o.out, plain.out);
        }
    }
}

// The report in the same units: τw 531.835 / 342.661 gf/cm² = 52155.2 / 33603.6 Pa
// = 0.521552 / 0.336036 bar; the largest temperature at z = 5 cm, r = 0.2 cm; the heat
// through the wall 2.84858 cal/s × 4.1896950795 J/cal = 11.9347 W; the summary keeps its units.
TEST_F(CliUnitsTest, TheReportIsPrintedInTheChosenUnitsAndTheSummaryKeepsItsOwn) {
    struct Case {
        const char* units;
        std::vector<std::string> lines;  // stress, largest temperature, heat
    };
    const Case cases[] = {
        {"si",
         {"Wall shear stress, inlet / outlet     52155.2 / 33603.6 Pa",
          "Largest temperature                   300 ℃ at z = 0.05 m, r = 0.002 m",
          "Heat through the wall                 11.9347 W"}},
        {"plant",
         {"Wall shear stress, inlet / outlet     0.521552 / 0.336036 bar",
          "Largest temperature                   300 ℃ at z = 50 mm, r = 2 mm",
          "Heat through the wall                 0.0119347 kW"}},
    };
    const Outcome plain = RunCli(Grid({"--summary", "s.json", "--quiet"}), b_.Path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        const Outcome o = RunCli(
            Grid({"--units", c.units, "--report", "--quiet", "--summary", "s.json"}), a_.Path());
        ASSERT_EQ(o.status, 0) << o.err;
        const std::vector<std::string> lines = LinesOf(o.out);
        ASSERT_EQ(lines.size(), 13u) << o.out;
        EXPECT_EQ(lines[1], c.lines[0]);
        EXPECT_EQ(lines[3], c.lines[1]);
        EXPECT_EQ(lines[6], c.lines[2]);
        EXPECT_EQ(test::ReadBytes(a_.File("s.json")), test::ReadBytes(b_.File("s.json")));
    }
}

TEST_F(CliUnitsTest, AnUnknownUnitSystemIsAUsageError) {
    for (const char* name : {"mks", "SI", "Plant", ""}) {
        SCOPED_TRACE(name);
        const Outcome o = RunCli({"--units", name}, a_.Path());
        EXPECT_EQ(o.status, 64);
        EXPECT_EQ(o.out, "");
        const std::string head = std::string(
                                     "vellmar-run: option '--units' takes cgs, si or plant, "
                                     "not '") +
                                 name + "'\nUsage: vellmar-run ";
        EXPECT_EQ(o.err.substr(0, head.size()), head);
        EXPECT_TRUE(test::FilesIn(a_.Path()).empty());
    }
}

}  // namespace
}  // namespace vellmar
