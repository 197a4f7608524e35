/*
 * Turns the covariance a run's material carries into an answer in two forms: text for the reader
 * and a JSON summary. AnswerMaterialUncertainty ties the steps together: it takes the covariance
 * from the material, hands it with the finished run to PropagateUncertainty, and formats the one
 * result twice. The text goes through the display units, while the summary keeps the numbers as
 * propagated. No state is held between calls, and a run without a covariance is refused before any
 * solve.
 */
#include "inverse/UncertaintyCommand.h"

#include <cmath>
#include <string>

#include "report/Headline.h"
#include "report/UnitsDisplay.h"

namespace vellmar {

namespace {

//! The summary's key of an output, as its "exit" and "design" keys spell them.
const char* SummaryKey(InverseOutput output) {
    // The default stands for LargestMeltTemperature, the third of UncertaintyOutputs(). An output
    // added there needs its own case here and in Label, or it would share this key.
    switch (output) {
        case InverseOutput::PressureDrop:
            return "pressure_drop";
        case InverseOutput::ExitBulkTemperature:
            return "exit_bulk_temperature";
        default:
            return "largest_melt_temperature";
    }
}

const char* Label(InverseOutput output) {
    switch (output) {
        case InverseOutput::PressureDrop:
            return "Pressure drop";
        case InverseOutput::ExitBulkTemperature:
            return "Exit bulk temperature";
        default:
            return "Largest melt temperature";
    }
}

//! `value` in the unit `units` prints `kind` in, to the decimal place of `spread` (its
//! two leading digits), with the unit's symbol.
std::string EndText(double value, double spread, Quantity kind, UnitSystem units) {
    const DisplayValue shown = UnitsDisplay(value, kind, units);
    // A temperature's spread converts as a difference, so that a unit with its own zero does not
    // shift it: 2 K is 2 °C wide, not −271.15 °C.
    const DisplayValue width = UnitsDisplay(
        spread, kind == Quantity::Temperature ? Quantity::TemperatureDifference : kind, units);
    // A spread of 0 has no leading digits to round to, so the value then gets six significant
    // digits.
    const std::string text = width.value > 0.0 ? ValueWithErrorText(shown.value, width.value)
                                               : SignificantText(shown.value, 6);
    // Keeps only what stands before the ± sign. Text without one is kept whole, because find then
    // gives npos.
    return text.substr(0, text.find(" \u00b1 "));
}

}  // namespace

std::optional<ParameterCovariance> MaterialCovariance(const Material& material) {
    if (!material.uncertainty) {
        return std::nullopt;
    }
    // The material holds its covariance in the law's own (cgs) units.
    ParameterCovariance c;
    c.parameters = material.uncertainty->parameters;
    c.logarithmic = material.uncertainty->logarithmic;
    c.covariance = material.uncertainty->covariance;
    if (material.uncertainty->dof) {
        c.dof = static_cast<double>(*material.uncertainty->dof);
    }
    // With `si` false, FileToLawFactor returns 1 and the steps reach the law unscaled.
    c.si = false;
    return c;
}

std::string MaterialIntervalText(const UncertainOutput& o, UnitSystem units) {
    const Quantity kind = OutputQuantity(o.output);
    // Both ends are rounded by this one half-width, k·std, so they share a decimal place: 65.68
    // with 0.45 gives 65.23 and 66.13.
    const double half = o.high - o.value;
    const std::string unit = UnitsDisplay(o.value, kind, units).unit;
    std::string text = "[";
    text.append(EndText(o.low, half, kind, units)).append(", ");
    text.append(EndText(o.high, half, kind, units)).append("]");
    if (!unit.empty()) {
        text.append(" ").append(unit);
    }
    return text;
}

std::string UncertaintyText(const PropagatedUncertainty& u, UnitSystem units) {
    std::string text = "From the material's uncertainty (";
    for (std::size_t i = 0; i < u.parameters.size(); ++i) {
        // A parameter beyond the end of `logarithmic` counts as not logarithmic.
        const bool log = i < u.logarithmic.size() && u.logarithmic[i];
        text.append(i == 0 ? "" : ", ").append(log ? "ln " : "").append(u.parameters[i]);
    }
    if (u.dof) {
        // A whole number of degrees of freedom prints without decimals, 12.0 as "12"; a fractional
        // one gets three significant digits.
        const double whole = std::round(*u.dof);
        text.append("; Student's t with ")
            .append(whole == *u.dof ? std::to_string(static_cast<long long>(whole))
                                    : SignificantText(*u.dof, 3));
        text.append(" degrees of freedom, k = ").append(SignificantText(u.coverageFactor, 4));
    } else {
        // Fixed text for kNormalQuantile, which CoverageFactor returns without dof; the two must
        // change together.
        text.append("; normal, k = 1.960");
    }
    // The count includes the unvaried case: three parameters with a variance and no halved step
    // make 1 + 2·3 = 7.
    text.append("; ").append(std::to_string(u.solves)).append(" forward solves):\n");
    for (const std::string& note : u.notes) {
        text.append("  note: ").append(note).append("\n");
    }
    for (const UncertainOutput& o : u.outputs) {
        const Quantity kind = OutputQuantity(o.output);
        const HeadlineItem item{Label(o.output), o.value, kind, o.numericalError, std::nullopt};
        text.append(Label(o.output)).append(": ");
        text.append(HeadlineValueText(item, units, UnitsDisplay));
        text.append(" numerical; 95 % from the material: ");
        text.append(MaterialIntervalText(o, units));
        // A tie goes to the numerical error, since MaterialDominates() compares strictly.
        text.append(o.MaterialDominates() ? "; the material's uncertainty dominates\n"
                                          : "; the numerical error dominates\n");
    }
    return text;
}

JsonValue UncertaintySummary(const PropagatedUncertainty& u) {
    JsonValue summary = JsonValue::Object();
    // Each reference Set returns is used up before the next Set on `summary`, so none has to
    // outlast a later insertion.
    JsonValue& parameters = summary.Set("parameters", JsonValue::Array());
    for (const std::string& p : u.parameters) {
        parameters.Append(p);
    }
    // Holds names, not flags: n and D1 flagged false and true give ["D1"].
    JsonValue& logarithmic = summary.Set("logarithmic", JsonValue::Array());
    for (std::size_t i = 0; i < u.parameters.size() && i < u.logarithmic.size(); ++i) {
        if (u.logarithmic[i]) {
            logarithmic.Append(u.parameters[i]);
        }
    }
    summary.Set("dof", u.dof ? JsonValue(*u.dof) : JsonValue());
    summary.Set("coverage_factor", u.coverageFactor);
    JsonValue& outputs = summary.Set("outputs", JsonValue::Object());
    for (const UncertainOutput& o : u.outputs) {
        JsonValue item = JsonValue::Object();
        item.Set("value", o.value);
        item.Set("std", o.std);
        JsonValue interval = JsonValue::Array();
        interval.Append(o.low);
        interval.Append(o.high);
        item.Set("interval95", std::move(interval));
        item.Set("numerical_error", o.numericalError);
        item.Set("dominant", o.MaterialDominates() ? "material" : "numerical");
        // Follows the order of "parameters", with a 0 kept for a parameter that was not varied, so
        // positions match.
        JsonValue sensitivity = JsonValue::Array();
        for (double s : o.sensitivity) {
            sensitivity.Append(s);
        }
        item.Set("sensitivity", std::move(sensitivity));
        outputs.Set(SummaryKey(o.output), std::move(item));
    }
    summary.Set("solves", u.solves);
    return summary;
}

UncertaintyAnswer AnswerMaterialUncertainty(const CaseResult& result, UnitSystem units) {
    const Material* material = result.inputs.material.material.get();
    const std::optional<ParameterCovariance> covariance =
        material != nullptr ? MaterialCovariance(*material) : std::nullopt;
    // A run with no material and a material with no covariance end in the same refusal; the file's
    // name leads the message only when it is known.
    if (!covariance) {
        throw CaseRejected(
            (material != nullptr && !material->file.empty() ? material->file + ": " : "") +
            std::string("the material gives no [uncertainty]: fit it with vellmar-fit to get "
                        "one"));
    }
    // All forward solves happen here, once, so text and summary cannot disagree. No progress
    // callbacks are passed.
    const PropagatedUncertainty u = PropagateUncertainty(result, *covariance);
    return {UncertaintyText(u, units), UncertaintySummary(u)};
}

}  // namespace vellmar
