/*
 * Builds the lines that describe a material, writing a placeholder for a law, source or range that
 * is absent and leaving out an empty name.
 */
#include "app/MaterialSummary.h"

#include "units/QuantityFormat.h"

namespace vellmar {

namespace {

std::string RangeLine(const std::string& what, const std::optional<ValueRange>& range,
                      const std::string& unit) {
    // One missing range still gives a line, so both range lines are present for every material.
    if (!range) {
        return what + ": not stated";
    }
    return what + ": " + FormatNumber(range->low, 6) + " to " + FormatNumber(range->high, 6) + ' ' +
           unit;
}

}  // namespace

std::vector<std::string> MaterialSummaryLines(const Material& material) {
    std::vector<std::string> lines;
    // A material may have no law: the line then reads "none" and the parameter loop below is
    // skipped, as there is nothing to ask for parameters.
    lines.push_back("Law: " + (material.law ? material.law->Name() : std::string("none")));
    if (!material.name.empty()) {
        lines.push_back("Name: " + material.name);
    }
    lines.push_back("Source: " +
                    (material.source.empty() ? std::string("not stated") : material.source));
    if (material.law) {
        for (const LawParameter& parameter : material.law->Parameters()) {
            std::string line = parameter.name + " = " + FormatNumber(parameter.value, 6);
            // The unit "-" marks a pure number, which is printed without a unit.
            if (parameter.unit != "-") {
                line += ' ' + parameter.unit;
            }
            lines.push_back(std::move(line));
        }
    }
    lines.push_back(RangeLine("Valid temperatures", material.temperatureRange, "℃"));
    lines.push_back(RangeLine("Valid shear rates", material.shearRateRange, "1/s"));
    return lines;
}

}  // namespace vellmar
