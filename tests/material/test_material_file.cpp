// Material files: the example files, unit conversion on reading, round trips through the
// writer, the window's five texts, and a message for every kind of bad file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/TestFiles.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/CrossWlfLaw.h"
#include "laws/PowerLaw.h"
#include "laws/SutterbyLaw.h"
#include "material/MaterialFile.h"

namespace vellmar {
namespace {

// Checks material files from text to law and back. ReadMaterialFile and ParseMaterial turn a file
// or a text into a Material whose law holds cgs values, whatever units the file uses;
// MaterialFileText and WriteMaterialFile turn it back into text, and SutterbyFieldTexts gives the
// five strings for the window. Values reduces a law to its bare numbers so that two materials can
// be compared exactly. The example files are read from the source tree by a path relative to the
// test data folder, so moving either folder breaks these tests.
const std::string kExamples = VELLMAR_TEST_DATA_DIR "/../../examples/materials/";

// The numbers keep the order of the law's own list, and names and units are dropped, so a
// comparison means something only between materials of the same law.
std::vector<double> Values(const Material& material) {
    std::vector<double> values;
    for (const LawParameter& p : material.law->Parameters()) {
        values.push_back(p.value);
    }
    return values;
}

// 1 Pa = 10 dyn/cm² and 1 gf = 980.665 dyn: 1 Pa.s is 1/98.0665 gf.s/cm².
TEST(MaterialFile, ReadsTheCrossWlfExampleInCgsUnits) {
    const Material m = ReadMaterialFile(kExamples + "hdpe-cross-wlf.toml");
    EXPECT_EQ(m.law->Name(), "cross-wlf");
    EXPECT_EQ(m.units, "SI");
    EXPECT_EQ(m.name, "HDPE (Cross-WLF example)");
    const auto& law = dynamic_cast<const CrossWlfLaw&>(*m.law);
    EXPECT_EQ(law.N(), 0.3935);
    EXPECT_DOUBLE_EQ(law.TauStar(), 64569.0 / 98.0665);
    EXPECT_DOUBLE_EQ(law.D1(), 3.76e15 / 98.0665);
    EXPECT_EQ(law.D2(), 153.15);
    EXPECT_EQ(law.D3(), 0.0);
    EXPECT_EQ(law.A1(), 33.21);
    EXPECT_EQ(law.A2(), 51.6);
    ASSERT_TRUE(m.temperatureRange && m.shearRateRange);
    EXPECT_NEAR(m.temperatureRange->low, 200.0, 1e-12);
    EXPECT_NEAR(m.temperatureRange->high, 280.0, 1e-12);
    EXPECT_EQ(m.shearRateRange->low, 1.0);
    EXPECT_EQ(m.shearRateRange->high, 1e4);
}

TEST(MaterialFile, ReadsTheWindowsSutterbyMaterialAndGivesItsFiveTexts) {
    const Material m = ReadMaterialFile(kExamples + "window-sutterby.toml");
    EXPECT_EQ(Values(m), (std::vector<double>{1.47, 0.24, 0.0156, 13740.0, -24.86}));
    EXPECT_EQ(SutterbyFieldTexts(m),
              (std::array<std::string, 5>{"1.47", "0.24", "0.0156", "13740", "-24.86"}));
    EXPECT_EQ(SutterbyFieldTexts(m, ',')[0], "1,47");
    EXPECT_EQ(SutterbyFieldTexts(m, ',')[4], "-24,86");
    EXPECT_FALSE(m.temperatureRange);

    const Material cross = ReadMaterialFile(kExamples + "hdpe-cross-wlf.toml");
    try {
        SutterbyFieldTexts(cross);
        ADD_FAILURE() << "a Cross-WLF material gave Sutterby texts";
    } catch (const VellmarError& error) {
        EXPECT_EQ(std::string(error.what()),
                  kExamples +
                      "hdpe-cross-wlf.toml: the material follows the cross-wlf law, not "
                      "the Sutterby law of the window's material fields");
    }
}

// Every shipped example reads, and gives a positive viscosity across its own range; the
// Carreau-Yasuda example is the set of tests/data/laws_reference.py, whose mpmath value at
// 220 degC and 10 1/s it must reproduce.
TEST(MaterialFile, ReadsEveryExampleFile) {
    int files = 0;
    // Every entry of the folder goes to the reader, so anything there that is not a material file
    // makes the test fail. The iteration order is unspecified and does not matter here.
    for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
        const Material m = ReadMaterialFile(entry.path().string());
        ++files;
        // A material without a temperature range is tried at 230 degC instead.
        const double t = m.temperatureRange ? m.temperatureRange->low : 230.0;
        for (const double g : {0.1, 10.0, 1e4}) {
            EXPECT_GT(m.law->Viscosity(t, g), 0.0) << entry.path();
        }
    }
    // Without this count an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(files, 3);
    const Material cy = ReadMaterialFile(kExamples + "melt-carreau-yasuda.toml");
    EXPECT_NEAR(cy.law->Viscosity(220.0, 10.0) / 1.3874943811213208e+1, 1.0, 1e-12);
}

// The same material written in SI and in hand-converted cgs values gives the same law, and
// every SI quantity scales by its own factor: Pa and Pa.s by 1/98.0665, K/Pa by 98.0665,
// K, s and plain numbers not at all.
TEST(MaterialFile, ConvertsEachSiQuantityOnce) {
    const Material si = ParseMaterial(R"(law = "cross-wlf"
units = "SI"
n = 0.25
tau_star = 98066.5
D1 = 980665.0
D2 = 263.15
D3 = 0.0
A1 = 20.0
A2 = 51.6
)",
                                      "si.toml");
    const auto& law = dynamic_cast<const CrossWlfLaw&>(*si.law);
    EXPECT_DOUBLE_EQ(law.TauStar(), 1000.0);
    EXPECT_DOUBLE_EQ(law.D1(), 10000.0);
    EXPECT_EQ(law.D3(), 0.0);  // a pressure term is refused: the model has no pressure
    EXPECT_EQ(law.D2(), 263.15);

    const Material cy = ParseMaterial(R"(law = "carreau-yasuda"
units = "SI"
eta0 = 9806.65
eta_inf = 98.0665
lambda = 0.5
a = 0.7
n = 0.35
[shift]
kind = "wlf"
C1 = 8.86
C2 = 101.6
T_ref = 473.15
)",
                                      "cy.toml");
    const Material cgs = ParseMaterial(R"(law = "carreau-yasuda"
units = "cgs"
eta0 = 100.0
eta_inf = 1.0
lambda = 0.5
a = 0.7
n = 0.35
[shift]
kind = "wlf"
C1 = 8.86
C2 = 101.6
T_ref = 473.15
)",
                                       "cgs.toml");
    for (const double t : {180.0, 230.0}) {
        for (const double g : {0.01, 3.0, 2000.0}) {
            EXPECT_NEAR(cy.law->Viscosity(t, g) / cgs.law->Viscosity(t, g), 1.0, 1e-15);
        }
    }

    // The window's Sutterby material by hand: 1.47 gf.s/cm2 = 1.47 * 980.665 P
    // = 1441.57755 P = 144.157755 Pa.s. Only eta0 carries a unit that SI changes; A [-],
    // B [s], AA [K] and BB [-] are read as written.
    const Material sutterby = ParseMaterial(R"(law = "sutterby"
units = "SI"
eta0 = 144.157755
A = 0.24
B = 0.0156
AA = 13740.0
BB = -24.86
)",
                                            "sutterby.toml");
    const auto& s = dynamic_cast<const SutterbyLaw&>(*sutterby.law);
    EXPECT_NEAR(s.Eta0(), 1.47, 1e-15);
    EXPECT_EQ(s.A(), 0.24);
    EXPECT_EQ(s.B(), 0.0156);
    EXPECT_EQ(s.AA(), 13740.0);
    EXPECT_EQ(s.BB(), -24.86);
}

// Reading what the writer wrote, as a text or through a file, gives back every double
// exactly, for every law and every shift it can carry, from files in either unit system.
TEST(MaterialFile, RoundTripsThroughTheWriterBitForBit) {
    const std::vector<std::string> files{
        kExamples + "hdpe-cross-wlf.toml",
        kExamples + "window-sutterby.toml",
    };
    std::vector<Material> materials;
    for (const std::string& file : files) {
        materials.push_back(ReadMaterialFile(file));
    }
    materials.push_back(ParseMaterial(R"(name = "A \"quoted\" name\\"
source = "line one"
law = "carreau-yasuda"
units = "SI"
eta0 = 3141.592653589793
eta_inf = 0
lambda = 0.1234567890123
a = 2
n = 0.3
[shift]
kind = "arrhenius"
E_over_R = 5432.1
T_ref = 493.15
[range]
shear_rate = [0.01, 3.0e5]
)",
                                      "cy.toml"));
    materials.push_back(ParseMaterial(R"(law = "power-law"
units = "SI"
K = 12345.678
n = 0.41
shear_rate_cutoff = 0.2
)",
                                      "pl.toml"));
    materials.push_back(ParseMaterial(R"(law = "power-law"
units = "cgs"
K = 3.3
n = 1
shear_rate_cutoff = 0.2
[shift]
kind = "wlf"
C1 = 17.44
C2 = 51.6
T_ref = 373.15
)",
                                      "plw.toml"));
    materials.push_back(ParseMaterial(R"(law = "carreau-yasuda"
units = "cgs"
eta0 = 50.0
eta_inf = 0.1
lambda = 0.5
a = 0.7
n = 0.35
[shift]
kind = "wlf"
C1 = 8.86
C2 = 101.6
T_ref = 473.15
[range]
temperature = [463.15, 523.15]
)",
                                      "cyw.toml"));
    materials.push_back(ParseMaterial(R"(law = "power-law"
units = "SI"
K = 9876.5
n = 0.33
shear_rate_cutoff = 0.05
[shift]
kind = "arrhenius"
E_over_R = 4321.0
T_ref = 503.15
[range]
temperature = [473.15, 553.15]
shear_rate = [0.1, 1.0e4]
)",
                                      "pla.toml"));
    // Every law, each with each kind of shift it can carry.
    std::set<std::string> kinds;
    for (const Material& m : materials) {
        std::string kind = m.law->Name();
        for (const LawParameter& p : m.law->Parameters()) {
            kind += p.name == "shift.C1" ? " wlf" : p.name == "shift.E_over_R" ? " arrhenius" : "";
        }
        kinds.insert(kind);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"sutterby", "cross-wlf", "carreau-yasuda arrhenius",
                                            "carreau-yasuda wlf", "power-law",
                                            "power-law arrhenius", "power-law wlf"}));
    testing::ScratchDir dir;
    for (const Material& original : materials) {
        const std::string text = MaterialFileText(original, "written by a test\nsecond line");
        WriteMaterialFile(dir.File("copy.toml"), original, "written by a test");
        for (const Material& copy :
             {ParseMaterial(text, "copy.toml"), ReadMaterialFile(dir.File("copy.toml"))}) {
            EXPECT_EQ(copy.law->Name(), original.law->Name()) << text;
            EXPECT_EQ(Values(copy), Values(original)) << text;
            std::vector<std::string> names;
            std::vector<std::string> originalNames;
            for (const LawParameter& p : copy.law->Parameters()) {
                names.push_back(p.name);
            }
            for (const LawParameter& p : original.law->Parameters()) {
                originalNames.push_back(p.name);
            }
            EXPECT_EQ(names, originalNames);
            EXPECT_EQ(copy.name, original.name);
            EXPECT_EQ(copy.source, original.source);
            EXPECT_EQ(copy.units, "cgs");
            ASSERT_EQ(copy.temperatureRange.has_value(), original.temperatureRange.has_value());
            if (copy.temperatureRange) {
                EXPECT_EQ(copy.temperatureRange->low, original.temperatureRange->low);
                EXPECT_EQ(copy.temperatureRange->high, original.temperatureRange->high);
            }
            ASSERT_EQ(copy.shearRateRange.has_value(), original.shearRateRange.has_value());
            if (copy.shearRateRange) {
                EXPECT_EQ(copy.shearRateRange->low, original.shearRateRange->low);
                EXPECT_EQ(copy.shearRateRange->high, original.shearRateRange->high);
            }
            EXPECT_EQ(copy.law->Viscosity(215.0, 17.0), original.law->Viscosity(215.0, 17.0));
        }
    }
    EXPECT_EQ(MaterialFileText(materials[1], "made by hand"),
              "# made by hand\n"
              "name = \"Window default (Sutterby)\"\n"
              "law = \"sutterby\"\n"
              "units = \"cgs\"\n"
              "eta0 = 1.47  # [gf.s/cm2]\n"
              "A = 0.24  # [-]\n"
              "B = 0.0156  # [s]\n"
              "AA = 13740.0  # [K]\n"
              "BB = -24.86  # [-]\n");
}

TEST(MaterialFile, WritesAndReadsAFile) {
    testing::ScratchDir dir;
    const Material m = ReadMaterialFile(kExamples + "hdpe-cross-wlf.toml");
    WriteMaterialFile(dir.File("copy.toml"), m);
    EXPECT_EQ(Values(ReadMaterialFile(dir.File("copy.toml"))), Values(m));
    EXPECT_THROW(WriteMaterialFile(dir.File("no/such/dir.toml"), m), FileError);
}

// The window's texts must convert back, through the run command's extended-precision
// parse rounded to double, to exactly the material's values.
TEST(MaterialFile, FieldTextsAreShortAndConvertBackExactly) {
    EXPECT_EQ(RoundTripText(0.1), "0.1");
    EXPECT_EQ(RoundTripText(13740.0), "13740");
    EXPECT_EQ(RoundTripText(-24.86), "-24.86");
    // One third needs 16 digits to come back exactly, whereas 0.1 needs only one: the text is as
    // long as the value requires.
    EXPECT_EQ(RoundTripText(1.0 / 3.0), "0.3333333333333333");
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> exponent(-30.0, 30.0);
    for (int i = 0; i < 2000; ++i) {
        // Drawing the exponent rather than the value spreads the magnitudes evenly from 1e-30 to
        // 1e30; the sign alternates with i.
        const double value = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1.0 : -1.0);
        const std::string text = RoundTripText(value);
        // Parsing to long double and then to double can round twice, so this is stricter than a
        // plain strtod where long double is wider.
        EXPECT_EQ(static_cast<double>(std::strtold(text.c_str(), nullptr)), value) << text;
        // 24 characters hold the longest 17-digit scientific form of a double: sign, 17 digits,
        // point, "e", exponent sign and three exponent digits.
        EXPECT_LE(text.size(), 24U);
    }
}

}  // namespace
}  // namespace vellmar
