// Reading the [[section]] tables of a case file: each key as a number in the model's unit
// and as a text with its unit, each kind of wall, and the refusals that name the file, the
// line and the key.

#include <gtest/gtest.h>

#include <string>

#include "case/CaseFile.h"

namespace vellmar {
namespace {

// A section's values in the model's units, worked out by hand from the units' definitions
// (1 cal = 42723 gf.cm = 4.1896950795 J, so 1 W/(m2.K) = 1e-4 / 4.1896950795
// cal/(cm2.s.K)).
TEST(CaseSections, EachKeyFromANumberOrAQuantityWithItsUnit) {
    // Four sections, one for each kind of wall. The first names no wall and gives one diameter,
    // the second gives a diameter for each end, and numbers are mixed with quantities.
    const CaseFile file = ParseCaseFile(
        "[[section]]\n"
        "length = \"60 mm\"\n"
        "diameter = 0.8\n"
        "wall_temperature = \"513.15 K\"\n"
        "[[section]]\n"
        "length = 3\n"
        "diameter_in = \"8 mm\"\n"
        "diameter_out = \"0.004 m\"\n"
        "wall = \"heat_transfer\"\n"
        "heat_transfer_coefficient = \"10 W/(m2.K)\"\n"
        "ambient_temperature = 25\n"
        "[[section]]\n"
        "length = 1\n"
        "diameter = 0.4\n"
        "wall = \"heat_flux\"\n"
        "heat_flux = \"1 kW/m2\"\n"
        "[[section]]\n"
        "length = 1\n"
        "diameter = 0.4\n"
        "wall = \"adiabatic\"\n",
        "path.toml");
    // Fatal on purpose: the checks below index the sections and would read out of range if one
    // were missing.
    ASSERT_EQ(file.sections.size(), 4u);
    const FlowPath& p = file.sections;
    EXPECT_DOUBLE_EQ(p[0].length, 6.0);
    EXPECT_EQ(p[0].diameterIn, 0.8);
    // A single diameter sets both ends of the section, which makes it a straight tube.
    EXPECT_EQ(p[0].diameterOut, 0.8);
    EXPECT_EQ(p[0].wall.kind, WallKind::Temperature);  // the default wall
    // 513.15 - 273.15 = 240. The subtraction can leave a rounding error, hence a tolerance where
    // plain numbers are compared exactly.
    EXPECT_NEAR(p[0].wall.temperature, 240.0, 1e-12);
    EXPECT_DOUBLE_EQ(p[1].diameterIn, 0.8);
    EXPECT_DOUBLE_EQ(p[1].diameterOut, 0.4);
    EXPECT_EQ(p[1].wall.kind, WallKind::HeatTransfer);
    // 10 W/(m2.K) is 1e-3 W/(cm2.K), which gives about 2.387e-4 cal/(cm2.s.K).
    EXPECT_NEAR(p[1].wall.transferCoefficient, 10e-4 / 4.1896950795, 1e-15);
    EXPECT_EQ(p[1].wall.ambientTemperature, 25.0);
    EXPECT_EQ(p[2].wall.kind, WallKind::HeatFlux);
    // 1 kW/m2 is 0.1 W/cm2, which gives about 0.02387 cal/(cm2.s).
    EXPECT_NEAR(p[2].wall.heatFlux, 1e3 * 1e-4 / 4.1896950795, 1e-14);
    EXPECT_EQ(p[3].wall.kind, WallKind::Adiabatic);
    // The line of the first [[section]] header, counted from 1, not that of the last one.
    EXPECT_EQ(file.sectionLine, 1);
    // A case without sections has none.
    EXPECT_TRUE(ParseCaseFile("tube_length = 4\n", "tube.toml").sections.empty());
}

TEST(CaseSections, RefusalsNameTheFileTheLineAndTheKey) {
    const std::string ok = "length = 1\ndiameter = 0.4\nwall_temperature = 200\n";
    const struct {
        std::string text;
        int line;
        // Sections are numbered from 1 in the key, as in section[2].length. The key is empty when
        // the text already fails as TOML, since no single key can then be named.
        std::string key;
        std::string what;  // a part of the message
    } cases[] = {
        {"tube_length = 4\n[[section]]\n" + ok, 1, "tube_length", "cannot be given with"},
        {"[[section]]\n" + ok + "\nwall_temperature = 3\n", 6, "",
         "not a TOML file"},  // the same key twice in one table
        {"section = 3\n", 1, "section", "array of tables"},
        {"[[section]]\nlenght = 1\n", 2, "section[1].lenght", "is not a key of a section"},
        {"[[section]]\n" + ok + "[[section]]\ndiameter = 0.4\nwall = \"adiabatic\"\n", 5,
         "section[2].length", "is missing"},
        {"[[section]]\nlength = -1\ndiameter = 0.4\nwall_temperature = 200\n", 2,
         "section[1].length", "greater than 0"},
        {"[[section]]\nlength = \"1 bar\"\ndiameter = 0.4\nwall_temperature = 200\n", 2,
         "section[1].length", "length"},
        {"[[section]]\nlength = 1\nwall_temperature = 200\n", 1, "section[1].diameter",
         "is missing"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\ndiameter_in = 0.4\nwall_temperature = 1\n", 4,
         "section[1].diameter_in", "cannot be given with diameter"},
        {"[[section]]\nlength = 1\ndiameter_in = 0.4\nwall_temperature = 200\n", 1,
         "section[1].diameter_out", "is missing"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall = \"warm\"\n", 4, "section[1].wall",
         "is not a wall"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall = 1\n", 4, "section[1].wall",
         "\"adiabatic\""},
        {"[[section]]\nlength = 1\ndiameter = 0.4\n", 1, "section[1].wall_temperature",
         "is missing"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall = \"adiabatic\"\nheat_flux = 1\n", 5,
         "section[1].heat_flux", "is not used by wall = \"adiabatic\""},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall = \"heat_transfer\"\n"
         "heat_transfer_coefficient = 1\n",
         4, "section[1].ambient_temperature", "is missing"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall = \"heat_transfer\"\n"
         "heat_transfer_coefficient = -1\nambient_temperature = 20\n",
         5, "section[1].heat_transfer_coefficient", "0 or more"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall = \"heat_transfer\"\n"
         "heat_transfer_coefficient = \"10 W/m2\"\nambient_temperature = 20\n",
         5, "section[1].heat_transfer_coefficient", "heat-transfer coefficient"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall = \"heat_flux\"\nheat_flux = \"1 W\"\n", 5,
         "section[1].heat_flux", "heat flux"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall_temperature = 1\nentry_loss = -1\n", 5,
         "section[1].entry_loss", "must be 0 or more"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall_temperature = 1\nentry_loss = \"1 mm\"\n",
         5, "section[1].entry_loss", "not of pressure"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall_temperature = 1\nentry_loss = true\n", 5,
         "section[1].entry_loss", "must be a number in"},
        {"[[section]]\nlength = 1\ndiameter = 0.4\nwall_temperature = 1\nentry_loss = nan\n", 5,
         "section[1].entry_loss", "must be a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The result is dropped, since only the exception matters. A CaseError is caught
            // below, while an exception of an unrelated type would leave the loop and fail the
            // whole test.
            ParseCaseFile(c.text, "dir/path.toml");
            // Reached only when the text was accepted. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const CaseError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_EQ(error.Key(), c.key) << error.what();
            // Only a part of the message is compared, so its wording may change around that part;
            // line and key must match exactly.
            EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
        }
    }
}

// A loss at a section's entry, by hand: 1 bar = 1e5 Pa and 1 gf/cm2 = 98.0665 Pa, so
// 0.5 bar = 5e4 / 98.0665 = 509.858106... gf/cm2; 2 psi = 2 * 6894.757293168 Pa. A number
// is in gf/cm2 itself; a section without the key has no loss.
TEST(CaseSections, AnEntryLossFromANumberOrAPressureWithItsUnit) {
    const struct {
        // Pasted into the file as it stands: with the inner quotes it is a TOML string holding a
        // unit, without them a TOML number.
        const char* value;
        double expected;  // [gf/cm2]
    } cases[] = {
        {"\"0.5 bar\"", 509.8581064889641},
        {"\"2 psi\"", 140.61391592782448},
        {"120", 120.0},
        {"0", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The loss goes into the second section only, so one parse shows both the value given and
        // the default. That section is adiabatic, so a loss does not depend on a wall temperature
        // being set.
        const CaseFile file = ParseCaseFile(
            std::string("[[section]]\nlength = 1\ndiameter = 0.4\nwall_temperature = 250\n"
                        "[[section]]\nlength = 1\ndiameter = 0.3\nwall = \"adiabatic\"\n"
                        "entry_loss = ") +
                c.value + "\n",
            "loss.toml");
        ASSERT_EQ(file.sections.size(), 2u);
        EXPECT_EQ(file.sections[0].entryLoss, 0.0);
        // The tolerance grows with the value, about 5e-7 for 509.858, and the added 1.0 keeps it
        // at 1e-9 when the expected loss is 0.
        EXPECT_NEAR(file.sections[1].entryLoss, c.expected, 1e-9 * (1.0 + c.expected));
    }
}

}  // namespace
}  // namespace vellmar
