/*
 * Builds the text of a printed run report as a list of titled sections in a fixed order, without
 * any page layout. The case's quantities are formatted with the report's decimal separator at
 * once; texts from helpers that take no separator pass through LocalizedDecimals afterwards.
 * Whether the case has flow-path sections decides which inputs are listed and whether a section of
 * path rows can follow the answer. The functions keep no state between calls, and the result and
 * headline are only read.
 */
#include "app/RunReportText.h"

#include <cctype>

#include "app/CaseEntry.h"
#include "app/MaterialSummary.h"
#include "app/PathReport.h"
#include "report/UnitsDisplay.h"
#include "units/QuantityFormat.h"

namespace vellmar {

namespace {

bool IsDigit(char c) {
    // The cast matters: std::isdigit is undefined for negative values other than EOF, which a
    // signed char can give for the bytes of characters such as ±.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string Label(EntryField field) {
    return std::string(InfoOf(field).label);
}

}  // namespace

std::string LocalizedDecimals(std::string_view text, char separator) {
    std::string out(text);
    // The bounds skip the first and last character, which lack a neighbour on one side; i + 1 <
    // size also copes with an empty text, where size - 1 would wrap round. With ',' as separator,
    // "4.25 mm." becomes "4,25 mm.", but "1.2.0" would become "1,2,0", so version numbers must not
    // pass through here.
    for (std::size_t i = 1; i + 1 < out.size(); ++i) {
        if (out[i] == '.' && IsDigit(out[i - 1]) && IsDigit(out[i + 1])) {
            out[i] = separator;
        }
    }
    return out;
}

std::vector<ReportSection> RunReportSections(const CaseResult& result, const CaseHeadline& headline,
                                             UnitSystem units, char separator,
                                             std::string_view program) {
    const Case& c = result.inputs;
    const auto quantity = [&](double value, Quantity kind) {
        return FormatQuantity(value, kind, units, 6, separator);
    };
    std::vector<ReportSection> sections;

    // A flow path's sections give its bores, lengths and walls: the tube's fields are not
    // its inputs, and its own section below lists them.
    const bool path = !c.sections.empty();
    ReportSection inputs{"Inputs", {}, {}};
    if (!path) {
        inputs.rows.push_back(
            {Label(EntryField::TubeDiameter), quantity(c.tube.diameter, Quantity::Length)});
        inputs.rows.push_back(
            {Label(EntryField::TubeLength), quantity(c.tube.length, Quantity::Length)});
    }
    // A mass flow rate, when the case has one, is shown in place of the volumetric rate. Both
    // stand under the same label, so only the unit tells them apart.
    inputs.rows.push_back({Label(EntryField::FlowRate),
                           c.flow.massFlowRate
                               ? quantity(*c.flow.massFlowRate, Quantity::MassFlowRate)
                               : quantity(c.flow.volumetricFlowRate, Quantity::VolumeFlowRate)});
    inputs.rows.push_back(
        {Label(EntryField::Density), quantity(c.thermal.density, Quantity::Density)});
    inputs.rows.push_back({Label(EntryField::SpecificHeat),
                           quantity(c.thermal.specificHeat, Quantity::SpecificHeat)});
    inputs.rows.push_back({Label(EntryField::ThermalConductivity),
                           quantity(c.thermal.thermalConductivity, Quantity::ThermalConductivity)});
    if (!path) {
        inputs.rows.push_back({Label(EntryField::WallTemperature),
                               quantity(c.temperatures.wall, Quantity::Temperature)});
    }
    inputs.rows.push_back({Label(EntryField::InletTemperature),
                           quantity(c.temperatures.inlet, Quantity::Temperature)});
    inputs.rows.push_back({Label(EntryField::Layers), std::to_string(c.output.layers)});
    inputs.rows.push_back(
        {Label(EntryField::LengthDivisions), std::to_string(c.output.lengthDivisions)});
    sections.push_back(std::move(inputs));

    ReportSection material{"Material", {}, {}};
    if (c.material.material) {
        // The file name goes in unchanged, since LocalizedDecimals would alter a name with a full
        // stop between two digits.
        material.lines.push_back(c.material.file ? "File: " + *c.material.file
                                                 : std::string("Given in the case file"));
        for (const std::string& line : MaterialSummaryLines(*c.material.material)) {
            material.lines.push_back(LocalizedDecimals(line, separator));
        }
    } else {
        const SutterbyFields& f = c.material.fields;
        material.rows.push_back({Label(EntryField::Eta0), quantity(f.eta0, Quantity::Viscosity)});
        material.rows.push_back(
            {Label(EntryField::SutterbyA), quantity(f.a, Quantity::Dimensionless)});
        material.rows.push_back({Label(EntryField::SutterbyB), quantity(f.b, Quantity::Time)});
        material.rows.push_back(
            {Label(EntryField::ShiftAA), quantity(f.aa, Quantity::TemperatureDifference)});
        material.rows.push_back(
            {Label(EntryField::ShiftBB), quantity(f.bb, Quantity::Dimensionless)});
        material.lines.push_back("Law: sutterby, its five parameters typed in the case");
        material.lines.push_back("Source: not stated; valid ranges not stated");
    }
    sections.push_back(std::move(material));

    ReportSection solution{"Solution", {}, {}};
    solution.lines.push_back(
        result.accurate ? "Accurate solution, tolerance " +
                              FormatNumber(result.accurate->tolerance, 6, separator) +
                              "; every ± is an error bar never smaller than the distance "
                              "from the model's exact solution"
                        : std::string("Standard solution (the window's march), without error "
                                      "estimates"));
    sections.push_back(std::move(solution));

    ReportSection answer{"Answer", {}, {}};
    // Pointers to the two lists let one loop write both without copying them, the items before the
    // figures.
    for (const auto* items : {&headline.items, &headline.figures}) {
        for (const HeadlineItem& item : *items) {
            answer.rows.push_back(
                {item.label,
                 LocalizedDecimals(HeadlineValueText(item, units, UnitsDisplay), separator)});
        }
    }
    sections.push_back(std::move(answer));

    // The test of result.accurate must come before its sections are read. Equal counts are
    // required too: a case of three sections with results for two gets no "Flow path" section.
    if (path && result.accurate && result.accurate->sections.size() == c.sections.size()) {
        ReportSection sectionRows{"Flow path", {}, {}};
        for (auto& [label, value] : PathReportRows(result, units)) {
            sectionRows.rows.push_back({std::move(label), LocalizedDecimals(value, separator)});
        }
        sections.push_back(std::move(sectionRows));
    }

    // The lines are a copy of the headline's warnings, so rewriting their decimal marks below
    // leaves the headline as it was.
    ReportSection warnings{"Warnings", {}, headline.warnings};
    if (warnings.lines.empty()) {
        warnings.lines.emplace_back("none");
    }
    for (std::string& line : warnings.lines) {
        line = LocalizedDecimals(line, separator);
    }
    sections.push_back(std::move(warnings));

    // Added without LocalizedDecimals, which would turn the points of a version number into
    // separators.
    sections.push_back({"Program", {}, {std::string(program)}});
    return sections;
}

}  // namespace vellmar
