// Reading case files: each key as a number in the result file's unit and as a text with
// its unit, the field texts they become, and the refusals that name file, line and key.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "case/CaseFile.h"
#include "case/FieldText.h"
#include "common/TestFiles.h"
#include "kernels/Convert.h"

namespace vellmar {
namespace {

namespace testing = ::vellmar::testing;

constexpr int kFlowRate = 2;

int IndexOf(const std::string& key) {
    for (int f = 0; f < CaseFieldCount; ++f) {
        if (CaseFieldKeys()[f] == key) {
            return f;
        }
    }
    ADD_FAILURE() << "no field " << key;
    return 0;
}

// Each field's key with a value written as a number and with a unit; the expected texts
// are the values in the result file's units, worked out by hand from the units'
// definitions (1 gf = 980.665 dyn, 1 cal = 42723 gf.cm = 4.1896950795 J).
TEST(CaseFileReading, EachFieldFromANumberOrAQuantityWithItsUnit) {
    const struct {
        std::string line;  // key = value
        std::string key;
        std::string text;  // the field text
    } cases[] = {
        {"tube_diameter = 0.4", "tube_diameter", "0.4"},
        {"tube_diameter = \"4 mm\"", "tube_diameter", "0.4"},
        {"tube_length = 10", "tube_length", "10"},
        {"tube_length = \"0.04 m\"", "tube_length", "4"},
        {"flow_rate = 2.5", "flow_rate", "2.5"},
        {"flow_rate = \"2.5e-6 m3/s\"", "flow_rate", "2.5"},
        {"layers = 20", "layers", "20"},
        {"length_divisions = 1000", "length_divisions", "1000"},
        {"eta0 = 1.47", "eta0", "1.47"},
        // 1.44e4 Pa.s = 1.44e5 dyn.s/cm2 = 1.44e5 / 980.665 gf.s/cm2
        {"eta0 = \"1.44e4 Pa.s\"", "eta0", "146.83913466882166"},
        {"sutterby_a = 0.24", "sutterby_a", "0.24"},
        {"sutterby_b = \"15.6 ms\"", "sutterby_b", "0.0156"},
        {"shift_aa = 13740.0", "shift_aa", "13740"},
        {"shift_aa = \"13740 K\"", "shift_aa", "13740"},
        {"shift_bb = -24.86", "shift_bb", "-24.86"},
        {"density = \"750 kg/m3\"", "density", "0.75"},
        // 2000 J/(kg.K) = 2000 / 4189.6950795 cal/(g.K)
        {"specific_heat = \"2000 J/(kg.K)\"", "specific_heat", "0.477361708203042"},
        {"specific_heat = 0.48", "specific_heat", "0.48"},
        // 0.18 W/(m.K) = 0.18e5 / 41896950.795 cal/(cm.s.K)
        {"thermal_conductivity = \"0.18 W/(m.K)\"", "thermal_conductivity",
         "0.00042962553738273786"},
        {"thermal_conductivity = 5.2e-4", "thermal_conductivity", "0.00052"},
        {"wall_temperature = \"523.15 K\"", "wall_temperature", "250"},
        {"wall_temperature = 300.0", "wall_temperature", "300"},
        {"initial_temperature = \"536 degF\"", "initial_temperature", "280"},
        {"output = \"a b.txt\"", "output", "a b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const CaseFile file = ParseCaseFile(c.line + "\n", "c.toml");
        const int f = IndexOf(c.key);
        ASSERT_TRUE(file.field[f].has_value());
        EXPECT_EQ(file.field[f]->text, c.text);
        EXPECT_EQ(file.field[f]->line, 1);
        for (int other = 0; other < CaseFieldCount; ++other) {
            EXPECT_EQ(file.field[other].has_value(), other == f) << CaseFieldKeys()[other];
        }
    }
}

TEST(CaseFileReading, NumbersAreWrittenWithTheRunsDecimalSeparator) {
    const CaseFile file =
        ParseCaseFile("tube_diameter = \"4.5 mm\"\ndensity = 1.2\n", "c.toml", ',');
    EXPECT_EQ(file.field[IndexOf("tube_diameter")]->text, "0,45");
    EXPECT_EQ(file.field[IndexOf("density")]->text, "1,2");
}

// A mass throughput is the volumetric flow of the file's density:
// 20 kg/h = 20000/3600 g/s, over 0.75 g/cm3 = 7.407407... cm3/s.
TEST(CaseFileReading, AMassFlowRateIsConvertedWithTheFilesDensity) {
    for (const std::string text : {"mass_flow_rate = \"20 kg/h\"\ndensity = \"0.75 g/cm3\"\n",
                                   "density = 0.75\nmass_flow_rate = \"20 kg/h\"\n",
                                   "flow_rate = \"20 kg/h\"\ndensity = 0.75\n",
                                   "mass_flow_rate = 5.555555555555555\ndensity = 0.75\n"}) {
        SCOPED_TRACE(text);
        const CaseFile file = ParseCaseFile(text, "c.toml");
        ASSERT_TRUE(file.field[kFlowRate].has_value());
        EXPECT_DOUBLE_EQ(*TextToDouble(file.field[kFlowRate]->text), 7.407407407407407);
        ASSERT_TRUE(file.massFlowRate.has_value());
        EXPECT_DOUBLE_EQ(*file.massFlowRate, 20000.0 / 3600.0);
    }
}

TEST(CaseFileReading, TheSolutionTheToleranceTheSummaryAndTheMaterial) {
    const CaseFile file = ParseCaseFile(
        "solution = \"accurate\"\ntolerance = 1e-6\nsummary = \"s.json\"\nmaterial = \"m.toml\"\n",
        "dir/sub/c.toml");
    ASSERT_TRUE(file.accurate.has_value());
    EXPECT_TRUE(*file.accurate);
    EXPECT_EQ(file.tolerance->text, "1e-06");
    EXPECT_EQ(file.summary->text, "s.json");
    // A material file's name is relative to the case file's directory.
    EXPECT_EQ(file.materialPath->text, "dir/sub/m.toml");
    EXPECT_EQ(file.materialPath->line, 4);
    EXPECT_EQ(ParseCaseFile("material = \"/abs/m.toml\"\n", "d/c.toml").materialPath->text,
              "/abs/m.toml");
    EXPECT_FALSE(*ParseCaseFile("solution = \"standard\"\n", "c.toml").accurate);
}

TEST(CaseFileReading, ABareMaterialNameIsALibraryMaterialElseAFileBesideTheCase) {
    testing::ScratchDir library;
    testing::WriteBytes(library.File("melt.toml"), "law = \"sutterby\"\n");
    setenv("VELLMAR_MATERIALS", library.Path().c_str(), 1);
    const std::string held = ParseCaseFile("material = \"melt\"\n", "d/c.toml").materialPath->text;
    // Not in the library, or written as a file's name: relative to the case file.
    const std::string absent =
        ParseCaseFile("material = \"other\"\n", "d/c.toml").materialPath->text;
    const std::string file =
        ParseCaseFile("material = \"melt.toml\"\n", "d/c.toml").materialPath->text;
    unsetenv("VELLMAR_MATERIALS");
    EXPECT_EQ(held, library.File("melt.toml"));
    EXPECT_EQ(absent, "d/other");
    EXPECT_EQ(file, "d/melt.toml");
}

TEST(CaseFileReading, AnEmbeddedMaterialIsReadAsAMaterialFile) {
    const CaseFile file = ParseCaseFile(
        "tube_length = 4.0\n[material]\nlaw = \"sutterby\"\nunits = \"SI\"\n"
        "eta0 = 1.44e4\nA = 0.3\nB = 0.02\nAA = 12500.5\nBB = -22.75\n",
        "c.toml");
    ASSERT_TRUE(file.material.has_value());
    EXPECT_EQ(file.material->law->Name(), "sutterby");
    // The SI viscosity in gf.s/cm2: 1.44e5 / 980.665.
    EXPECT_DOUBLE_EQ(file.material->law->Parameters()[0].value, 146.83913466882166);
    EXPECT_FALSE(file.materialPath.has_value());
}

// Every refusal names the file, the line and the key at fault.
TEST(CaseFileReading, RefusalsNameTheFileTheLineAndTheKey) {
    const struct {
        std::string text;
        int line;
        std::string key;
        std::string what;  // a part of the message
    } cases[] = {
        {"tube_diameter = 0.4\ntube_diamter = 0.4\n", 2, "tube_diamter", "is not a key"},
        {"[tube]\ndiameter = 0.4\n", 1, "tube", "is not a key"},
        {"layers = 20.5\n", 1, "layers", "whole number"},
        {"layers = \"20\"\n", 1, "layers", "whole number"},
        {"length_divisions = 3000000000\n", 1, "length_divisions", "beyond the range"},
        {"tube_diameter = true\n", 1, "tube_diameter", "must be a number in cm"},
        {"tube_diameter = [0.4]\n", 1, "tube_diameter", "must be a number"},
        {"tube_length = inf\n", 1, "tube_length", "finite"},
        {"tube_diameter = \"4 bar\"\n", 1, "tube_diameter", "length"},
        {"tube_diameter = \"4 furlongs\"\n", 1, "tube_diameter", "furlongs"},
        {"\n\nwall_temperature = \"hot\"\n", 3, "wall_temperature", "hot"},
        {"eta0 = \"1.44e4 Pa\"\n", 1, "eta0", "viscosity"},
        {"output = 5\n", 1, "output", "double quotes"},
        {"summary = \"\"\n", 1, "summary", "file name"},
        {"material = \"m.toml\"\neta0 = 1.0\n", 2, "eta0", "cannot be given with material"},
        {"shift_bb = -24\n[material]\nlaw = \"sutterby\"\n", 1, "shift_bb",
         "cannot be given with material (line 2)"},
        {"material = 3\n", 1, "material", "material file's name"},
        {"material = \"\"\n", 1, "material", "material file's name"},
        {"\n[material]\nunits = \"cgs\"\n", 2, "material.law", "is missing"},
        {"[material]\nlaw = \"sutterby\"\nunits = \"cgs\"\neta0 = -1\nA = 0.2\nB = 0.01\n"
         "AA = 1.0\nBB = 1.0\n",
         4, "material.eta0", "physical range"},
        {"[material]\nlaw = \"sutterby\"\nunits = \"cgs\"\nname = 1\n", 4, "material.name",
         "double quotes"},
        {"mass_flow_rate = \"20 kg/h\"\n", 1, "mass_flow_rate", "needs the melt's density"},
        {"flow_rate = \"20 kg/h\"\n", 1, "flow_rate", "needs the melt's density"},
        {"mass_flow_rate = \"20 kg/h\"\ndensity = -1\n", 2, "density", ""},
        {"flow_rate = 2.5\nmass_flow_rate = 5\ndensity = 1\n", 2, "mass_flow_rate",
         "cannot be given with flow_rate (line 1)"},
        {"mass_flow_rate = \"2 cm3/s\"\ndensity = 1\n", 1, "mass_flow_rate", "mass flow"},
        {"solution = \"fast\"\n", 1, "solution", "\"standard\" or \"accurate\""},
        {"solution = 1\n", 1, "solution", "\"standard\" or \"accurate\""},
        {"tolerance = 1e-6\n", 1, "tolerance", "needs solution = \"accurate\""},
        {"solution = \"standard\"\ntolerance = 1e-6\n", 2, "tolerance", "needs solution"},
        {"solution = \"accurate\"\ntolerance = \"small\"\n", 2, "tolerance", "small"},
        {"tube_diameter = 0.4\ntube_diameter = 0.5\n", 2, "", "not a TOML file"},
        {"tube_diameter = \n", 1, "", "not a TOML file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseCaseFile(c.text, "dir/die.toml");
            ADD_FAILURE() << "accepted";
        } catch (const CaseError& error) {
            EXPECT_EQ(error.File(), "dir/die.toml");
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_EQ(error.Key(), c.key);
            const std::string head =
                "dir/die.toml:" + std::to_string(c.line) + ": key \"" + c.key + "\": ";
            EXPECT_EQ(std::string(error.what()).substr(0, head.size()), head) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
        }
    }
}

TEST(CaseFileReading, AFileThatCannotBeReadIsLineZeroWithoutAKey) {
    testing::ScratchDir dir;
    ASSERT_TRUE(dir.Ok());
    for (const std::string& path : {dir.File("missing.toml"), dir.File(".")}) {
        SCOPED_TRACE(path);
        try {
            ReadCaseFile(path);
            ADD_FAILURE() << "read";
        } catch (const CaseError& error) {
            EXPECT_EQ(error.Line(), 0);
            EXPECT_EQ(error.Key(), "");
            EXPECT_EQ(std::string(error.what()).rfind(path + ":0: key \"\": ", 0), 0u);
        }
    }
    // Beyond a MiB it is no case file.
    testing::WriteBytes(dir.File("big.toml"), std::string((1u << 20) + 1, '#'));
    EXPECT_THROW(ReadCaseFile(dir.File("big.toml")), CaseError);
    testing::WriteBytes(dir.File("ok.toml"), "layers = 7\n");
    EXPECT_EQ(ReadCaseFile(dir.File("ok.toml")).field[3]->text, "7");
}

// The field text of a number reads back through the window's conversion as that very
// double, and is the shortest that does.
TEST(CaseFieldText, ReadsBackAsTheSameDouble) {
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {0.4, "0.4"},
        {10.0, "10"},
        {-24.86, "-24.86"},
        {1e-300, "1e-300"},
        {0.1 + 0.2, "0.30000000000000004"},
        {5e-324, "5e-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldTextOf(c.value), c.text);
        EXPECT_EQ(*TextToDouble(FieldTextOf(c.value)), c.value);
    }
    // The shortest correctly rounded text of this double, "77.1503300666106", rounds to the
    // extended format and then to the double above it (found by an exact rational
    // simulation of the two roundings): the field text needs more digits.
    const double twice = 77.1503300666106;
    EXPECT_NE(*TextToDouble("77.1503300666106"), twice);
    EXPECT_EQ(*TextToDouble(FieldTextOf(twice)), twice);
    EXPECT_EQ(FieldTextOf(2.5, ','), "2,5");
    EXPECT_THROW(FieldTextOf(1.0 / 0.0), VellmarError);
}

}  // namespace
}  // namespace vellmar
