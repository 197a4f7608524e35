// The words and numbers of a printed run report: every input in the chosen units (worked
// by hand: 0.4 cm = 0.004 m = 4 mm, 0.48 cal/(g·℃) = 0.48 × 4189.6950795 J/(kg·K), 20 kg/h =
// 20/3600 kg/s), the
// material with its source, the answer with error bars only where the solution gives
// them, the warnings, the program, and the decimal separator of the reader's locale.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/CaseHeadline.h"
#include "app/RunReportText.h"
#include "material/MaterialFile.h"

namespace vellmar {
namespace {

// Runs small cases through RunCase, condenses each result with HeadlineOf, and passes both to
// RunReportSections together with a unit system, a decimal separator and a program name. The
// sections that come back are searched by title, and their rows by label, so the tests mostly
// don't depend on the order of the report. Only the formatting arguments differ between the rows
// of a table, so one solved case serves them all. The last test feeds LocalizedDecimals directly
// with plain strings.
const std::string kExamples = std::string(VELLMAR_TEST_DATA_DIR) + "/../../examples";

// The result refers into the vector passed in, so a caller either keeps that vector in a variable,
// copies the section, or finishes with it within the same expression. A missing title fails the
// test but doesn't stop it.
const ReportSection& Section(const std::vector<ReportSection>& sections, const std::string& title) {
    const auto it = std::find_if(sections.begin(), sections.end(),
                                 [&](const ReportSection& s) { return s.title == title; });
    if (it == sections.end()) {
        ADD_FAILURE() << "no section " << title;
        // Static, because the function returns a reference that has to outlive the call when
        // nothing was found.
        static const ReportSection none;
        return none;
    }
    return *it;
}

// Takes the first row whose label matches exactly, leading spaces included. A missing label
// records a failure and yields an empty string, so the caller's comparison usually fails as well.
std::string Value(const ReportSection& section, const std::string& label) {
    for (const ReportRow& row : section.rows) {
        if (row.label == label) {
            return row.value;
        }
    }
    ADD_FAILURE() << "no row " << label << " in " << section.title;
    return {};
}

bool HasLine(const ReportSection& section, const std::string& line) {
    return std::find(section.lines.begin(), section.lines.end(), line) != section.lines.end();
}

// Every number here is in the internal units, with lengths in cm and temperatures in ℃. The kind
// is set after CaseOf, so it replaces whatever kind the conversion chose; the tolerance is left as
// CaseOf gives it.
Case DefaultCase(SolutionKind kind) {
    RunParameters p;
    p.TubeDiameter = 0.4;
    p.TubeLength = 10.0;
    p.FlowRate = 2.5;
    p.NumLayers = 20;
    p.NumLengthDivisions = 50;
    p.Eta0 = 1.47;
    p.SutterbyA = 0.24;
    p.SutterbyB = 0.0156;
    p.ShiftAA = 13740.0;
    p.ShiftBB = -24.86;
    p.Density = 1.2;
    p.SpecificHeat = 0.48;
    p.ThermalConductivity = 0.00052;
    p.WallTemperature = 300.0;
    p.InitialTemperature = 280.0;
    p.SaveFileName = "result.txt";
    Case c = CaseOf(p);
    c.solution.kind = kind;
    return c;
}

TEST(RunReportText, InputsAreInTheChosenUnitsWithTheLocalesSeparator) {
    Case c = DefaultCase(SolutionKind::Standard);
    c.flow.massFlowRate = 20.0 * 1000.0 / 3600.0;  // 20 kg/h [g/s]
    // Keeps the two flow rates of the case consistent: 5.5556 g/s over 1.2 g/cm³ is about 4.63
    // cm³/s. The report is expected to print the mass flow, not this volume flow.
    c.flow.volumetricFlowRate = *c.flow.massFlowRate / c.thermal.density;
    // Solved once, outside the loop, since units and separator affect only the text.
    const CaseResult result = RunCase(c);
    const CaseHeadline headline = HeadlineOf(result);
    struct Row {
        UnitSystem units;
        char separator;
        const char* diameter;
        const char* specificHeat;
        const char* flow;
    };
    for (const Row& row :
         {Row{UnitSystem::Si, '.', "0.004 m", "2011.05 J/(kg·K)", "0.00555556 kg/s"},
          Row{UnitSystem::Si, ',', "0,004 m", "2011,05 J/(kg·K)", "0,00555556 kg/s"},
          Row{UnitSystem::Plant, '.', "4 mm", "2.01105 kJ/(kg·K)", "20 kg/h"}}) {
        SCOPED_TRACE(row.diameter);
        // Held in a variable because the references taken from Section below point into it.
        const std::vector<ReportSection> sections =
            RunReportSections(result, headline, row.units, row.separator, "Vellmar 9.8.7");
        const ReportSection& inputs = Section(sections, "Inputs");
        EXPECT_EQ(Value(inputs, "Tube diameter"), row.diameter);
        EXPECT_EQ(Value(inputs, "Specific heat"), row.specificHeat);
        EXPECT_EQ(Value(inputs, "Flow rate"), row.flow);
        // Counts have no unit, so they read the same in each row of the table.
        EXPECT_EQ(Value(inputs, "Layers"), "20");
        EXPECT_EQ(Value(inputs, "Length divisions"), "50");
        EXPECT_TRUE(HasLine(Section(sections, "Program"), "Vellmar 9.8.7"));
        // Every number of the answer, error bars and places too, takes the separator.
        const ReportSection& answer = Section(sections, "Answer");
        // One row for each headline item and one for each figure. A mismatch ends the test here,
        // before the rows are examined.
        ASSERT_EQ(answer.rows.size(), headline.items.size() + headline.figures.size());
        EXPECT_EQ(answer.rows.front().label, "Pressure drop");
        for (const ReportRow& r : answer.rows) {
            // Nothing left to localize: no full stop stands between two digits.
            if (row.separator == ',') {
                // Uses the function as a detector: with '#' it would turn a leftover "0.35" into
                // "0#35", so an unchanged string proves that no decimal point was missed.
                EXPECT_EQ(LocalizedDecimals(r.value, '#'), r.value) << r.label << ": " << r.value;
            }
        }
        // Compares two truth values, so it checks both directions: a comma must appear when it is
        // the separator and must not appear when the separator is a full stop.
        EXPECT_EQ(answer.rows.front().value.find(',') != std::string::npos, row.separator == ',')
            << answer.rows.front().value;
    }
}

TEST(RunReportText, AnswerHasErrorBarsOnlyFromTheAccurateSolution) {
    for (const SolutionKind kind : {SolutionKind::Standard, SolutionKind::Accurate}) {
        const CaseResult result = RunCase(DefaultCase(kind));
        const std::vector<ReportSection> sections =
            RunReportSections(result, HeadlineOf(result), UnitSystem::Cgs, '.', "Vellmar");
        const std::string drop = Value(Section(sections, "Answer"), "Pressure drop");
        // The sign must be present for the accurate kind and absent for the standard one; either
        // mistake fails.
        EXPECT_EQ(drop.find("±") != std::string::npos, kind == SolutionKind::Accurate) << drop;
        const std::string& method = Section(sections, "Solution").lines.at(0);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Text after the prefix is left open.
        EXPECT_EQ(method.rfind(kind == SolutionKind::Accurate ? "Accurate solution, tolerance 1e-05"
                                                              : "Standard solution",
                               0),
                  0u)
            << method;
    }
}

// A flow path's report lists its sections where they lie (5 cm each: 0 to 5 and 5 to 10 cm,
// 50 to 100 mm), their bores and walls and the whole path's 10 cm, and leaves the tube's own
// diameter, length and wall temperature out of the inputs; a tube's report has no path.
TEST(RunReportText, FlowPathListsItsSectionsInPlaceOfTheTube) {
    Case c = DefaultCase(SolutionKind::Accurate);
    // The first section keeps its bore, so one number is expected for it; the second narrows from
    // 0.4 to 0.3 cm and must show both ends. The two lengths add up to the 10 cm of the whole
    // path.
    c.sections = {{5.0, 0.4, 0.4, {WallKind::Temperature, 300.0, 0.0, 0.0, 0.0}},
                  {5.0, 0.4, 0.3, {WallKind::Adiabatic, 0.0, 0.0, 0.0, 0.0}}};
    const CaseResult result = RunCase(c);
    struct Row {
        UnitSystem units;
        char separator;
        const char* first;
        const char* second;
        const char* whole;
    };
    for (const Row& row :
         {Row{UnitSystem::Cgs, '.', "0 cm to 5 cm, bore 0.4 cm, wall held at 300 ℃",
              "5 cm to 10 cm, bore 0.4 cm to 0.3 cm, adiabatic wall", "2 sections, 10 cm"},
          Row{UnitSystem::Plant, ',', "0 mm to 50 mm, bore 4 mm, wall held at 300 ℃",
              "50 mm to 100 mm, bore 4 mm to 3 mm, adiabatic wall", "2 sections, 100 mm"}}) {
        SCOPED_TRACE(row.separator);
        const std::vector<ReportSection> sections =
            RunReportSections(result, HeadlineOf(result), row.units, row.separator, "Vellmar");
        const ReportSection& path = Section(sections, "Flow path");
        EXPECT_EQ(Value(path, "Section 1"), row.first);
        EXPECT_EQ(Value(path, "Section 2"), row.second);
        EXPECT_EQ(Value(path, "Whole path"), row.whole);
        // Read by position, not through Value, to pin this row directly beneath "Section 1". The
        // two leading spaces of its label are part of the expected text.
        const std::string drop = path.rows.at(1).value;
        EXPECT_EQ(path.rows.at(1).label, "  Pressure drop");
        EXPECT_NE(drop.find("±"), std::string::npos) << drop;
        // The drop has to contain a decimal separator in either row of the table, whichever
        // character that row uses.
        EXPECT_NE(drop.find(row.separator), std::string::npos) << drop;
        for (const ReportRow& input : Section(sections, "Inputs").rows) {
            EXPECT_NE(input.label, "Tube diameter");
            EXPECT_NE(input.label, "Tube length");
            EXPECT_NE(input.label, "Wall temperature");
        }
    }
    const CaseResult tube = RunCase(DefaultCase(SolutionKind::Accurate));
    // The loop keeps the temporary vector alive until it ends, so the section references stay
    // valid.
    for (const ReportSection& section :
         RunReportSections(tube, HeadlineOf(tube), UnitSystem::Cgs, '.', "Vellmar")) {
        EXPECT_NE(section.title, "Flow path");
    }
}

TEST(RunReportText, MaterialNamesItsFileAndSource) {
    const std::string path = kExamples + "/materials/hdpe-cross-wlf.toml";
    Case c = DefaultCase(SolutionKind::Accurate);
    // Replaces the 300 and 280 ℃ of the default case for this material.
    c.temperatures = {230.0, 220.0};
    c.material.material = std::make_shared<const Material>(ReadMaterialFile(path));
    // The path is stored separately from the material that was read from it, and the "File:" line
    // is checked against this value.
    c.material.file = path;
    const CaseResult result = RunCase(c);
    // A copy, not a reference: the vector it comes from is gone after this statement.
    const ReportSection material = Section(
        RunReportSections(result, HeadlineOf(result), UnitSystem::Cgs, '.', "Vellmar"), "Material");
    EXPECT_TRUE(HasLine(material, "File: " + path));
    EXPECT_TRUE(HasLine(material, "Law: cross-wlf"));
    EXPECT_TRUE(HasLine(material,
                        "Source: published Cross-WLF example set for a high-density polyethylene"));

    // The five fields typed in the case, with their units.
    const CaseResult fields = RunCase(DefaultCase(SolutionKind::Standard));
    const ReportSection typed = Section(
        RunReportSections(fields, HeadlineOf(fields), UnitSystem::Si, '.', "Vellmar"), "Material");
    EXPECT_EQ(Value(typed, "eta0"), "144.158 Pa·s");  // 1.47 gf·s/cm² × 98.0665 Pa per gf/cm²
    // AA and B are already in K and s, so their numbers pass into SI unchanged, unlike eta0 above.
    EXPECT_EQ(Value(typed, "AA"), "13740 K");
    EXPECT_EQ(Value(typed, "B"), "0.0156 s");
}

TEST(RunReportText, WarningsAreListedOrSaidToBeNone) {
    const CaseResult result = RunCase(DefaultCase(SolutionKind::Standard));
    CaseHeadline headline = HeadlineOf(result);
    // Set by hand so the expected text doesn't depend on what the run itself warns about. The
    // sentence holds both kinds of full stop: 12.5 must become 12,5 while the one that ends the
    // sentence stays.
    headline.warnings = {"the melt heats by 12.5 K through its own shearing."};
    EXPECT_EQ(
        Section(RunReportSections(result, headline, UnitSystem::Cgs, ',', ""), "Warnings").lines,
        std::vector<std::string>{"the melt heats by 12,5 K through its own shearing."});
    // An empty list must still give the section one line, so a reader can tell "no warnings" from
    // a section left out.
    headline.warnings.clear();
    EXPECT_EQ(
        Section(RunReportSections(result, headline, UnitSystem::Cgs, ',', ""), "Warnings").lines,
        std::vector<std::string>{"none"});
}

TEST(RunReportText, OnlyDecimalPointsTakeTheSeparator) {
    struct Row {
        const char* text;
        const char* localized;
    };
    // A full stop is replaced only with a digit on both sides. That leaves "kg.K", the end of a
    // sentence after "5", and ".5", which has no digit before it, as they are.
    for (const Row& row : {Row{"34415.27 ± 0.35 gf/cm²", "34415,27 ± 0,35 gf/cm²"},
                           Row{"301.2 ℃ at z = 37.5 cm", "301,2 ℃ at z = 37,5 cm"},
                           Row{"1.5e+05", "1,5e+05"}, Row{"2000 J/(kg.K).", "2000 J/(kg.K)."},
                           Row{"ends at 5. Then", "ends at 5. Then"}, Row{".5", ".5"}}) {
        EXPECT_EQ(LocalizedDecimals(row.text, ','), row.localized);
    }
}

}  // namespace
}  // namespace vellmar
