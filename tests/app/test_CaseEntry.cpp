// A case as a form holds it: the check of each field, the case it gives, a value rewritten
// in another unit, a case file read into it, and a material described. Expected values come
// from the units' definitions worked by hand (1 mm = 0.1 cm, 0 ℃ = 273.15 K, the model's
// calorie 42723 gf·cm = 4.1896950795 J, 1 kg/h = 1000/3600 g/s).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/CaseEntry.h"
#include "app/MaterialSummary.h"
#include "case/CaseFile.h"
#include "case/CaseSaving.h"
#include "material/MaterialFile.h"

namespace vellmar {
namespace {

// Checks the path from the texts and units of a form to a case for the solver, and back from a
// case file to the form. An entry is made by DefaultCaseEntry or CaseEntryOf and then changed
// field by field; CheckEntryField, CheckSectionField and CheckEntryPath give a message or nothing,
// and CaseOfEntry gives a case only when the values in use are right. TextInUnit and
// SectionTextInUnit rewrite a single text in another unit. The tests read the example files under
// this directory, so a change to those examples can break the expected numbers here.
const std::string kExamples = std::string(VELLMAR_TEST_DATA_DIR) + "/../../examples";

// Starts from the default entry and replaces one field, so a message found later can be traced to
// that field. The rest keeps its defaults, including the density that a mass flow such as 20 kg/h
// is converted with.
CaseEntry With(EntryField field, std::string text, std::string unit) {
    CaseEntry entry = DefaultCaseEntry();
    entry[field] = {std::move(text), std::move(unit)};
    return entry;
}

// One row of the field check. The message is matched as a substring, so a row fixes the telling
// part of the wording and leaves the rest free.
struct CheckCase {
    const char* name;
    EntryField field;
    const char* text;
    const char* unit;
    const char* message;  //!< a part of the message; nullptr: the field is right
};

TEST(CaseEntry, EachFieldIsCheckedWithItsOwnMessage) {
    const CheckCase cases[] = {
        {"diameter in mm", EntryField::TubeDiameter, "4", "mm", nullptr},
        {"diameter zero", EntryField::TubeDiameter, "0", "mm", "must be greater than 0"},
        {"diameter no number", EntryField::TubeDiameter, "abc", "cm", "not a number"},
        {"diameter blank", EntryField::TubeDiameter, "  ", "cm", "no value"},
        {"length with a pressure", EntryField::TubeLength, "4 bar", "cm", "unit of pressure"},
        {"length with its own unit", EntryField::TubeLength, "40 mm", "cm", nullptr},
        {"layers one", EntryField::Layers, "1", "", "whole number from 2 to 100"},
        {"layers a fraction", EntryField::Layers, "2.5", "", "whole number from 2 to 100"},
        {"layers at the top", EntryField::Layers, "100", "", nullptr},
        {"divisions above the top", EntryField::LengthDivisions, "1001", "",
         "whole number from 2 to 1000"},
        {"exponent A at 1", EntryField::SutterbyA, "1", "", "physical range 0 <= A < 1"},
        {"eta0 negative", EntryField::Eta0, "-1", "Pa·s", "physical range 0 < eta0"},
        {"wall at 0 degC in K", EntryField::WallTemperature, "273.15", "K", "above 0 ℃"},
        {"wall at 1 degC in K", EntryField::WallTemperature, "274.15", "K", nullptr},
        {"inlet below 0", EntryField::InletTemperature, "-5", "℃", "above 0 ℃"},
        {"tolerance too fine", EntryField::Tolerance, "1e-10", "", "from 1e-09 to 0.01"},
        {"tolerance at the coarse end", EntryField::Tolerance, "0.01", "", nullptr},
        {"mass flow", EntryField::FlowRate, "20", "kg/h", nullptr},
        {"flow negative", EntryField::FlowRate, "-2", "cm³/s", "must be greater than 0"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The check takes the whole entry and not just the text, because the answer can depend on
        // other fields: the flow rate on the density, the tolerance on the solution kind.
        const std::optional<std::string> message =
            CheckEntryField(With(c.field, c.text, c.unit), c.field);
        if (c.message == nullptr) {
            // The streamed part is evaluated only when the expectation fails, that is when there
            // is a message, so an empty optional is not dereferenced here.
            EXPECT_FALSE(message) << *message;
        } else {
            // ASSERT rather than EXPECT: the next line dereferences the message, so the test has
            // to stop here if there is none. The remaining rows are then not run.
            ASSERT_TRUE(message);
            EXPECT_NE(message->find(c.message), std::string::npos) << *message;
        }
    }
}

// Both bad texts stay in the entry to the end, and it must still give a case: a field that the
// chosen solution or material source does not read must not block the user.
TEST(CaseEntry, UnusedFieldsAreNotChecked) {
    CaseEntry entry = With(EntryField::Tolerance, "5", "");
    // A tolerance of 5 is far above the limit of 0.01, but the standard solution does not read it.
    entry.solution = SolutionKind::Standard;
    EXPECT_FALSE(CheckEntryField(entry, EntryField::Tolerance));
    entry[EntryField::Eta0].text = "-1";
    entry.materialSource = MaterialSource::File;
    // The source alone is not enough to set up a material from a file: the loaded material is put
    // into the entry as well, here without its file path.
    entry.material = std::make_shared<const Material>(
        ReadMaterialFile(kExamples + "/materials/hdpe-cross-wlf.toml"));
    EXPECT_FALSE(CheckEntryField(entry, EntryField::Eta0));
    EXPECT_TRUE(CaseOfEntry(entry));
}

// A flow of 20 kg/h becomes a volume rate only by dividing by the density. With an unreadable
// density the flow field itself reports the problem, and its message names the density so that the
// user looks in the right place.
TEST(CaseEntry, MassFlowNeedsARightDensity) {
    CaseEntry entry = With(EntryField::FlowRate, "20", "kg/h");
    entry[EntryField::Density].text = "abc";
    const std::optional<std::string> message = CheckEntryField(entry, EntryField::FlowRate);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("density"), std::string::npos) << *message;
    EXPECT_FALSE(CaseOfEntry(entry));
}

// The fields are filled in units other than the model's to show that each is converted on the way
// into the case. Fields left alone must arrive with their default values, as the inlet temperature
// and eta0 do.
TEST(CaseEntry, CaseHoldsTheValuesInTheModelsUnits) {
    CaseEntry entry = DefaultCaseEntry();
    entry[EntryField::TubeDiameter] = {"4", "mm"};
    entry[EntryField::TubeLength] = {"0.04", "m"};
    entry[EntryField::FlowRate] = {"20", "kg/h"};
    entry[EntryField::Density] = {"750", "kg/m³"};
    entry[EntryField::WallTemperature] = {"563.15", "K"};
    entry[EntryField::ThermalConductivity] = {"0.217864144134", "W/(m·K)"};
    entry[EntryField::Tolerance].text = "1e-06";
    const std::optional<Case> c = CaseOfEntry(entry);
    ASSERT_TRUE(c);
    // Compared exactly: 4 mm must give the same double as 0.4 written in cm. The quantities that
    // go through a division or an offset are compared with a small allowance for rounding.
    EXPECT_EQ(c->tube.diameter, 0.4);
    EXPECT_EQ(c->tube.length, 4.0);
    EXPECT_DOUBLE_EQ(c->thermal.density, 0.75);
    ASSERT_TRUE(c->flow.massFlowRate);
    EXPECT_DOUBLE_EQ(*c->flow.massFlowRate, 20.0 * 1000.0 / 3600.0);
    // 20 kg/h is 5.5556 g/s, and divided by 0.75 g/cm³ it gives 7.4074 cm³/s. The case holds both
    // rates when the flow is entered as mass.
    EXPECT_DOUBLE_EQ(c->flow.volumetricFlowRate, 20.0 * 1000.0 / 3600.0 / 0.75);
    EXPECT_NEAR(c->temperatures.wall, 290.0, 1e-12);
    // 0.217864144134 W/(m·K) is 0.00217864144134 W/(cm·K), and divided by 4.1896950795 J per model
    // calorie it is 0.00052.
    EXPECT_DOUBLE_EQ(c->thermal.thermalConductivity, 0.00052);
    EXPECT_EQ(c->temperatures.inlet, 280.0);
    EXPECT_EQ(c->material.fields.eta0, 1.47);
    EXPECT_EQ(c->solution.kind, SolutionKind::Accurate);
    EXPECT_EQ(c->solution.tolerance, 1e-6);

    entry.solution = SolutionKind::Standard;
    entry[EntryField::FlowRate] = {"2.5", "cm³/s"};
    const std::optional<Case> standard = CaseOfEntry(entry);
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->solution.kind, SolutionKind::Standard);
    EXPECT_EQ(standard->flow.volumetricFlowRate, 2.5);
    // A flow entered as a volume rate leaves the mass rate empty, so the case still shows which of
    // the two the user gave.
    EXPECT_FALSE(standard->flow.massFlowRate);

    // One layer is below the smallest allowed count of 2. A single wrong field in use is enough to
    // refuse the whole case.
    entry[EntryField::Layers].text = "1";
    EXPECT_FALSE(CaseOfEntry(entry));
}

// With a file as the source, the case takes its law from the loaded material and keeps the path it
// was read from.
TEST(CaseEntry, MaterialFileGivesTheLaw) {
    CaseEntry entry = DefaultCaseEntry();
    entry.materialSource = MaterialSource::File;
    entry.materialFile = kExamples + "/materials/window-sutterby.toml";
    entry.material = std::make_shared<const Material>(ReadMaterialFile(entry.materialFile));
    // A readable number, unlike the bad texts used elsewhere, so using it by mistake would raise
    // no message and would show only in the value of eta0 below.
    entry[EntryField::Eta0].text = "99";
    const std::optional<Case> c = CaseOfEntry(entry);
    ASSERT_TRUE(c);
    // Compares the pointers, so the case must share the entry's material object; an equal copy
    // would fail.
    EXPECT_EQ(c->material.material, entry.material);
    EXPECT_EQ(c->material.file, entry.materialFile);
    // The file's Sutterby parameters, not the field's text.
    EXPECT_EQ(c->material.fields.eta0, 1.47);
}

// One row of a rewrite from one unit to another. The expected text is compared whole, so stray
// digits such as 0.30000000000000004 would count as an error.
struct UnitCase {
    const char* name;
    EntryField field;
    const char* text;
    const char* from;
    const char* to;
    const char* expected;  //!< nullptr: not rewritten
};

// The rows go both ways for lengths, temperatures and flows, so a conversion that works in one
// direction only is caught. Temperatures carry an offset: 300 + 273.15 = 573.15.
TEST(CaseEntry, TextInAnotherUnitKeepsTheQuantity) {
    const UnitCase cases[] = {
        {"cm to mm", EntryField::TubeDiameter, "0.4", "cm", "mm", "4"},
        {"mm to cm", EntryField::TubeDiameter, "4", "mm", "cm", "0.4"},
        {"cm to m", EntryField::TubeLength, "10", "cm", "m", "0.1"},
        {"degC to K", EntryField::WallTemperature, "300", "℃", "K", "573.15"},
        {"K to degC", EntryField::WallTemperature, "563.15", "K", "℃", "290"},
        {"volume to mass", EntryField::FlowRate, "2.5", "cm³/s", "kg/h", "10.8"},
        {"mass to volume", EntryField::FlowRate, "10.8", "kg/h", "cm³/s", "2.5"},
        {"model calorie to W", EntryField::ThermalConductivity, "0.00052", "cal/(cm·s·℃)",
         "W/(m·K)", "0.217864144134"},
        {"gf/cm2 s to Pa s", EntryField::Eta0, "1", "gf·s/cm²", "Pa·s", "98.0665"},
        {"no number", EntryField::TubeDiameter, "abc", "cm", "mm", nullptr},
        {"no unit", EntryField::Layers, "20", "", "mm", nullptr},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the density in g/cm³, needed where volume and mass are exchanged:
        // 2.5 cm³/s · 1.2 = 3 g/s, and 3 · 3.6 = 10.8 kg/h.
        const std::optional<std::string> text = TextInUnit(c.field, c.text, c.from, c.to, 1.2);
        if (c.expected == nullptr) {
            EXPECT_FALSE(text) << *text;
        } else {
            ASSERT_TRUE(text);
            EXPECT_EQ(*text, c.expected);
        }
    }
    // Without a density, volume and mass cannot be exchanged, and the answer is no text instead of
    // a wrong number.
    EXPECT_FALSE(TextInUnit(EntryField::FlowRate, "2.5", "cm³/s", "kg/h", std::nullopt));
}

TEST(CaseEntry, EachFieldOffersItsUnits) {
    const auto has = [](EntryField field, const char* unit) {
        const std::vector<std::string> units = EntryUnits(field);
        return std::find(units.begin(), units.end(), unit) != units.end();
    };
    // The order of the offered units matters here: the first is the model's own unit, cm for
    // lengths and cm³/s for the flow.
    EXPECT_EQ(EntryUnits(EntryField::TubeDiameter).front(), "cm");
    EXPECT_TRUE(has(EntryField::TubeDiameter, "mm"));
    EXPECT_TRUE(has(EntryField::TubeDiameter, "m"));
    EXPECT_EQ(EntryUnits(EntryField::FlowRate).front(), "cm³/s");
    EXPECT_TRUE(has(EntryField::FlowRate, "kg/h"));
    EXPECT_TRUE(has(EntryField::WallTemperature, "K"));
    EXPECT_TRUE(has(EntryField::Eta0, "Pa·s"));
    // A count or a pure number has no units to offer, so its list is empty.
    EXPECT_TRUE(EntryUnits(EntryField::Layers).empty());
    EXPECT_TRUE(EntryUnits(EntryField::SutterbyA).empty());
    // The plant system shows the flow as a mass rate although the model works with a volume rate,
    // so changing to this system needs the density as well.
    EXPECT_EQ(EntryUnitOf(EntryField::FlowRate, UnitSystem::Plant), "kg/h");
    EXPECT_EQ(EntryUnitOf(EntryField::TubeLength, UnitSystem::Plant), "mm");
    // AA multiplies 1/(T + 273): kelvin in every system, never shown as a Celsius reading.
    EXPECT_EQ(EntryUnits(EntryField::ShiftAA), std::vector<std::string>{"K"});
    EXPECT_EQ(EntryUnitOf(EntryField::ShiftAA, UnitSystem::Cgs), "K");
}

// Reads a full example file into the form. Numbers must come back as short, readable texts, and
// the material must be loaded along with the entry.
TEST(CaseEntry, CaseFileGivesTheEntry) {
    const CaseEntry entry = CaseEntryOf(ReadCaseFile(kExamples + "/cases/die.toml"));
    EXPECT_EQ(entry[EntryField::TubeDiameter].text, "0.4");
    EXPECT_EQ(entry[EntryField::TubeDiameter].unit, "cm");
    // The file's "20 kg/h" is 5.5555555555555555 g/s: shown in the unit that writes it
    // shortest and reads back to the same double.
    EXPECT_EQ(entry[EntryField::FlowRate].unit, "kg/h");
    EXPECT_EQ(entry[EntryField::FlowRate].text, "20");
    // Both units are mass rates, so no density is needed and nullopt still gives a text: 20000 /
    // 3600 written to 15 digits.
    const std::optional<std::string> gs = TextInUnit(
        EntryField::FlowRate, entry[EntryField::FlowRate].text, "kg/h", "g/s", std::nullopt);
    ASSERT_TRUE(gs);
    EXPECT_EQ(*gs, "5.55555555555556");
    EXPECT_EQ(entry.materialSource, MaterialSource::File);
    ASSERT_TRUE(entry.material);
    EXPECT_EQ(entry.material->law->Name(), "sutterby");
    EXPECT_EQ(entry.solution, SolutionKind::Accurate);
    EXPECT_EQ(entry[EntryField::Tolerance].text, "1e-06");
    EXPECT_EQ(entry[EntryField::Layers].text, "20");
}

// A flow path read from a case file: each section's value as the double the file gives, in
// its internal unit (60 mm = 6 cm, 25 degC = 25 ℃), a straight bore without an exit
// diameter; the tube's fields stand aside; the case holds the file's path to the bit.
TEST(CaseEntry, CaseFileOfAFlowPathGivesItsSections) {
    const CaseFile file = ReadCaseFile(kExamples + "/cases/melt-line.toml");
    const CaseEntry entry = CaseEntryOf(file);
    ASSERT_EQ(entry.sections.size(), 4u);
    const SectionEntry& first = entry.sections[0];
    EXPECT_EQ(first[SectionField::Length].text, "6");
    EXPECT_EQ(first[SectionField::Length].unit, "cm");
    EXPECT_EQ(first[SectionField::DiameterIn].text, "0.8");
    EXPECT_EQ(first[SectionField::DiameterOut].text, "");
    EXPECT_EQ(first.wall, WallKind::Temperature);
    EXPECT_EQ(first[SectionField::WallTemperature].text, "240");
    const SectionEntry& adapter = entry.sections[2];
    EXPECT_EQ(adapter.wall, WallKind::HeatTransfer);
    EXPECT_EQ(adapter[SectionField::AmbientTemperature].text, "25");
    // A wall with heat transfer has no prescribed temperature, so this text stays blank and does
    // not show a made-up 0.
    EXPECT_EQ(adapter[SectionField::WallTemperature].text, "");
    const SectionEntry& die = entry.sections[3];
    EXPECT_EQ(die[SectionField::DiameterIn].text, "0.8");
    EXPECT_EQ(die[SectionField::DiameterOut].text, "0.4");
    // The index counts from 0 and the key from 1. The same field has two keys: "diameter" for a
    // straight bore and "diameter_in" when an exit diameter is given, as for the last section.
    EXPECT_EQ(SectionFieldKey(first, 0, SectionField::DiameterIn), "section[1].diameter");
    EXPECT_EQ(SectionFieldKey(die, 3, SectionField::DiameterIn), "section[4].diameter_in");
    for (const EntryField tube :
         {EntryField::TubeDiameter, EntryField::TubeLength, EntryField::WallTemperature}) {
        EXPECT_FALSE(EntryFieldUsed(entry, tube));
    }

    const std::optional<Case> c = CaseOfEntry(entry);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->sections.size(), file.sections.size());
    // Compares the path read directly from the file with the one that went through the form's
    // texts. The comparisons are exact, so a text that drops digits of a double would fail here.
    for (std::size_t k = 0; k < file.sections.size(); ++k) {
        SCOPED_TRACE(k);
        const PathSection& a = c->sections[k];
        const PathSection& b = file.sections[k];
        EXPECT_EQ(a.length, b.length);
        EXPECT_EQ(a.diameterIn, b.diameterIn);
        EXPECT_EQ(a.diameterOut, b.diameterOut);
        EXPECT_EQ(a.wall.kind, b.wall.kind);
        EXPECT_EQ(a.wall.temperature, b.wall.temperature);
        EXPECT_EQ(a.wall.transferCoefficient, b.wall.transferCoefficient);
        EXPECT_EQ(a.wall.ambientTemperature, b.wall.ambientTemperature);
    }
    // 10 W/(m²·K) is 10 / 4.1896950795 cal/s per 1e4 cm² and K.
    EXPECT_NEAR(c->sections[2].wall.transferCoefficient, 2.386808e-4, 1e-9);
    EXPECT_EQ(c->sections[3].diameterOut, 0.4);
}

// One row of the section check. It carries the wall kind too, because the wall decides whether a
// value is read at all.
struct SectionCheckCase {
    const char* name;
    WallKind wall;
    SectionField field;
    const char* text;
    const char* unit;
    const char* message;  //!< a part of the message; nullptr: the value is right
};

// Each section value is checked on its own, with the wall deciding which are read.
TEST(CaseEntry, EachSectionValueIsCheckedWithItsOwnMessage) {
    // Blank has two meanings: a length, or a wall or ambient temperature in use, must be given,
    // while a blank exit diameter means a straight bore and a blank loss means none. Signs differ
    // too: a heat flux may be negative, but a transfer coefficient or a loss may not. The overflow
    // row is finite as typed, but 1 bar is about 1020 gf/cm², so 1e308 bar passes the largest
    // double, about 1.8e308, only after conversion.
    const SectionCheckCase cases[] = {
        {"length in mm", WallKind::Temperature, SectionField::Length, "60", "mm", nullptr},
        {"length zero", WallKind::Temperature, SectionField::Length, "0", "mm",
         "must be greater than 0"},
        {"length blank", WallKind::Adiabatic, SectionField::Length, " ", "cm", "no value"},
        {"length a pressure", WallKind::Adiabatic, SectionField::Length, "4 bar", "cm", "pressure"},
        {"diameter no number", WallKind::Adiabatic, SectionField::DiameterIn, "abc", "cm", "abc"},
        {"exit blank is straight", WallKind::Adiabatic, SectionField::DiameterOut, "", "cm",
         nullptr},
        {"exit negative", WallKind::Adiabatic, SectionField::DiameterOut, "-4", "mm",
         "must be greater than 0"},
        {"wall below absolute zero", WallKind::Temperature, SectionField::WallTemperature, "-1",
         "K", "absolute zero"},
        {"wall in K", WallKind::Temperature, SectionField::WallTemperature, "513.15", "K", nullptr},
        {"wall blank", WallKind::Temperature, SectionField::WallTemperature, "", "℃", "no value"},
        {"wall unused by adiabatic", WallKind::Adiabatic, SectionField::WallTemperature, "", "℃",
         nullptr},
        {"flux negative cools", WallKind::HeatFlux, SectionField::HeatFlux, "-0.01", "", nullptr},
        {"flux unused by h", WallKind::HeatTransfer, SectionField::HeatFlux, "abc", "", nullptr},
        {"h negative", WallKind::HeatTransfer, SectionField::HeatTransferCoefficient, "-1", "",
         "0 or more"},
        {"h zero", WallKind::HeatTransfer, SectionField::HeatTransferCoefficient, "0", "", nullptr},
        {"ambient blank", WallKind::HeatTransfer, SectionField::AmbientTemperature, "", "",
         "no value"},
        {"loss blank is none", WallKind::Temperature, SectionField::EntryLoss, " ", "bar", nullptr},
        {"loss zero", WallKind::Adiabatic, SectionField::EntryLoss, "0", "bar", nullptr},
        {"loss in bar", WallKind::HeatFlux, SectionField::EntryLoss, "0.5", "bar", nullptr},
        {"loss with its own unit", WallKind::Temperature, SectionField::EntryLoss, "3 psi",
         "gf/cm²", nullptr},
        {"loss negative, adiabatic", WallKind::Adiabatic, SectionField::EntryLoss, "-0.1", "bar",
         "must be 0 or more"},
        {"loss negative, h", WallKind::HeatTransfer, SectionField::EntryLoss, "-1", "gf/cm²",
         "must be 0 or more"},
        {"loss a length", WallKind::HeatFlux, SectionField::EntryLoss, "4 mm", "bar", "length"},
        {"loss no number", WallKind::Temperature, SectionField::EntryLoss, "abc", "bar", "abc"},
        {"loss overflows", WallKind::Temperature, SectionField::EntryLoss, "1e308", "bar",
         "beyond the range"},
        {"loss infinite", WallKind::Temperature, SectionField::EntryLoss, "inf", "gf/cm²",
         "no number"},
    };
    for (const SectionCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new section for each row, with nothing but the wall and the tested field filled in.
        // The check must therefore judge a value without complaining about the blank ones beside
        // it.
        SectionEntry section;
        section.wall = c.wall;
        section[c.field] = {c.text, c.unit};
        const std::optional<std::string> message = CheckSectionField(section, c.field);
        if (c.message == nullptr) {
            EXPECT_FALSE(message) << *message;
        } else {
            ASSERT_TRUE(message);
            EXPECT_NE(message->find(c.message), std::string::npos) << *message;
        }
    }
}

// A path runs with the accurate solution only: with the standard one the entry says so and
// gives no case; a wrong section value gives none either.
TEST(CaseEntry, AFlowPathNeedsTheAccurateSolutionAndRightSections) {
    CaseEntry entry = CaseEntryOf(ReadCaseFile(kExamples + "/cases/melt-line.toml"));
    // Shows first that the unchanged entry gives a case, so the refusals below can only come from
    // the one thing changed before each.
    ASSERT_TRUE(CaseOfEntry(entry));
    EXPECT_FALSE(CheckEntryPath(entry));
    entry.solution = SolutionKind::Standard;
    const std::optional<std::string> message = CheckEntryPath(entry);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("accurate"), std::string::npos) << *message;
    EXPECT_FALSE(CaseOfEntry(entry));
    // The accurate solution is put back before the section is spoiled; otherwise the entry would
    // still be refused for its solution and the length would not be tested.
    entry.solution = SolutionKind::Accurate;
    entry.sections[1][SectionField::Length].text = "0";
    EXPECT_FALSE(CaseOfEntry(entry));
}

// The losses a case file gives at the sections' entries: the entry shows each as the double
// the file gives in gf/cm² (0.5 bar = 50000 Pa / 98.0665 Pa per gf/cm²), a section without
// one blank; the case holds them to the bit, and the case file saved from it gives them back
// to the bit, with no loss written for the section that has none.
TEST(CaseEntry, EntryLossesOfACaseFileSurviveTheEntryAndItsSaving) {
    // The case is parsed from the text below, and this path says where it is taken to lie, so that
    // "../materials" leads to the examples' materials.
    const std::string where = kExamples + "/cases/lossy.toml";
    // The raw string needs its own delimiter: the text contains )" after "m2.K", which would end a
    // plain R"( string in the middle of the case.
    const std::string text = R"toml(material = "../materials/window-sutterby.toml"
solution = "accurate"
flow_rate = 2.5
initial_temperature = 230

[[section]]
length = 6
diameter = 0.8
wall = "temperature"
wall_temperature = 240

[[section]]
length = 3
diameter = 0.8
wall = "heat_transfer"
heat_transfer_coefficient = "10 W/(m2.K)"
ambient_temperature = 25
entry_loss = "0.5 bar"

[[section]]
length = 2.286
diameter_in = 0.8
diameter_out = 0.4
wall = "adiabatic"
entry_loss = 100
)toml";
    const CaseFile file = ParseCaseFile(text, where);
    ASSERT_EQ(file.sections.size(), 3u);
    const double halfBar = 50000.0 / 98.0665;  // [gf/cm²]
    struct Loss {
        const char* name;
        double expected;  //!< [gf/cm²]
    };
    // The rows follow the order of the sections, since one index k runs over both. An expected 0
    // stands for a section that gives no loss.
    const Loss losses[] = {{"none at the first", 0.0},
                           {"0.5 bar at the adapter", halfBar},
                           {"100 gf/cm2 at the adiabatic die", 100.0}};

    const CaseEntry entry = CaseEntryOf(file);
    ASSERT_EQ(entry.sections.size(), 3u);
    const std::optional<Case> c = CaseOfEntry(entry);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->sections.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(losses[k].name);
        const EntryText& shown = entry.sections[k][SectionField::EntryLoss];
        EXPECT_EQ(shown.unit, "gf/cm²");
        EXPECT_NEAR(file.sections[k].entryLoss, losses[k].expected, 1e-12);
        if (losses[k].expected == 0.0) {
            EXPECT_EQ(shown.text, "");
        } else {
            // This allows for rounding in the worked-out number only. The stricter test is the
            // exact comparison below, which needs a text with enough digits to read back as the
            // same double.
            EXPECT_NEAR(std::stod(shown.text), losses[k].expected, 1e-12) << shown.text;
        }
        // The three sections have three different kinds of wall, and the loss is in use with each
        // of them, unlike the wall values.
        EXPECT_TRUE(SectionFieldUsed(entry.sections[k], SectionField::EntryLoss));
        EXPECT_FALSE(CheckSectionField(entry.sections[k], SectionField::EntryLoss));
        EXPECT_EQ(c->sections[k].entryLoss, file.sections[k].entryLoss);
    }

    const std::string saved = CaseFileTextOf(*c, where);
    std::size_t written = 0;
    // Counts the key in the saved text, starting each search one character after the last hit
    // until none is found. Two of the three sections have a loss, so a third hit would mean that a
    // zero loss had been written.
    for (std::size_t at = saved.find("entry_loss"); at != std::string::npos;
         at = saved.find("entry_loss", at + 1)) {
        ++written;
    }
    EXPECT_EQ(written, 2u) << saved;
    // Saving and reading back use the same path, so a relative material path has the same base in
    // both.
    const CaseFile back = ParseCaseFile(saved, where);
    ASSERT_EQ(back.sections.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(losses[k].name);
        EXPECT_EQ(back.sections[k].entryLoss, file.sections[k].entryLoss);
    }

    // Rewritten in bar, as the form shows it in another unit, the loss is still 0.5 bar.
    CaseEntry inBar = entry;
    // A reference into the copied entry: the assignments to loss below change inBar itself, while
    // the entry read from the file stays as it was.
    EntryText& loss = inBar.sections[1][SectionField::EntryLoss];
    const std::optional<std::string> bar =
        SectionTextInUnit(SectionField::EntryLoss, loss.text, loss.unit, "bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(*bar, "0.5");
    // Text and unit are replaced together. The new text with the old unit would mean 0.5 gf/cm²
    // instead of about 509.858.
    loss = {*bar, "bar"};
    const std::optional<Case> barCase = CaseOfEntry(inBar);
    ASSERT_TRUE(barCase);
    // Not compared to the bit as before: the loss has been converted to bar, written as text and
    // converted back, so the last digits may differ.
    EXPECT_DOUBLE_EQ(barCase->sections[1].entryLoss, halfBar);
    // A wrong loss gives no case.
    loss.text = "-0.5";
    EXPECT_FALSE(CaseOfEntry(inBar));
    EXPECT_EQ(SectionFieldKey(inBar.sections[1], 1, SectionField::EntryLoss),
              "section[2].entry_loss");
}

// Unlike the rows for the tube's fields, each of these must give a text; the case without one is
// checked separately after the loop.
struct SectionUnitCase {
    SectionField field;
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

// No density is passed, as none of these section values exchanges volume for mass. The pressure
// rows go both ways between Pa and gf/cm², and the temperature rows both ways between ℃ and K.
TEST(CaseEntry, SectionTextInAnotherUnitKeepsTheQuantity) {
    const SectionUnitCase cases[] = {
        {SectionField::Length, "60", "mm", "cm", "6"},
        {SectionField::DiameterOut, "0.4", "cm", "mm", "4"},
        {SectionField::AmbientTemperature, "25", "℃", "K", "298.15"},
        {SectionField::WallTemperature, "513.15", "K", "℃", "240"},
        // 1 gf/cm² = 98.0665 Pa; 0.5 bar = 50000 Pa = 509.858106488964 gf/cm² to 15 digits.
        {SectionField::EntryLoss, "98.0665", "Pa", "gf/cm²", "1"},
        {SectionField::EntryLoss, "0.5", "bar", "gf/cm²", "509.858106488964"},
        {SectionField::EntryLoss, "1", "gf/cm²", "Pa", "98.0665"},
    };
    for (const SectionUnitCase& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::optional<std::string> text = SectionTextInUnit(c.field, c.text, c.from, c.to);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, c.expected);
    }
    EXPECT_FALSE(SectionTextInUnit(SectionField::Length, "abc", "mm", "cm"));
}

// The summary is a list of finished lines for display, with the law first. The tests look for
// whole lines, so a change in wording, rounding or unit shows up here.
TEST(MaterialSummary, NamesLawSourceParametersAndRanges) {
    const Material material = ReadMaterialFile(kExamples + "/materials/hdpe-cross-wlf.toml");
    const std::vector<std::string> lines = MaterialSummaryLines(material);
    // Finds a line only if it is equal in full; a part of a line does not count.
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_EQ(lines.front(), "Law: cross-wlf");
    EXPECT_TRUE(has("Name: HDPE (Cross-WLF example)"));
    EXPECT_TRUE(has("Source: published Cross-WLF example set for a high-density polyethylene"));
    EXPECT_TRUE(has("n = 0.3935"));
    EXPECT_TRUE(has("tau_star = 658.421 gf/cm2"));  // 64569 Pa / 98.0665 Pa per gf/cm²
    EXPECT_TRUE(has("Valid temperatures: 200 to 280 ℃"));
    EXPECT_TRUE(has("Valid shear rates: 1 to 10000 1/s"));

    // A copy with the source and the temperature range taken away. The summary must still have a
    // line for each, saying "not stated", so that the reader notices what is lacking.
    Material bare = material;
    bare.source.clear();
    bare.temperatureRange.reset();
    const std::vector<std::string> plain = MaterialSummaryLines(bare);
    EXPECT_NE(std::find(plain.begin(), plain.end(), "Source: not stated"), plain.end());
    EXPECT_NE(std::find(plain.begin(), plain.end(), "Valid temperatures: not stated"), plain.end());
}

}  // namespace
}  // namespace vellmar
