/*
 * Turns an accurate run of a flow path into label and value rows, and those rows into aligned
 * text. The rows go through the sections in path order and end with totals, which are summed from
 * the same section results. Both the rows and the totals first check that there is exactly one
 * result per section, because they read the two lists by a common index. Values are converted to
 * the chosen units only when they are formatted, so the sums are made in the solver's own units.
 */
#include "app/PathReport.h"

#include <algorithm>
#include <cmath>

#include "kernels/Error.h"
#include "units/QuantityFormat.h"

namespace vellmar {

namespace {

// The label padded to one column, so that the values line up.
void Line(std::string& out, const std::string& label, const std::string& value) {
    constexpr std::size_t Column = 38;
    out += label;
    // A label of 38 bytes or more still gets one space, so it never runs into its value. "
    // Largest melt temperature" has 26 bytes and gets 12 spaces.
    out.append(label.size() < Column ? Column - label.size() : 1, ' ');
    out += value;
    out += '\n';
}

class Printer {
  public:
    explicit Printer(UnitSystem units) : units_(units) {}

    std::string Value(double value, Quantity kind) const {
        return FormatQuantity(value, kind, units_);
    }
    std::string WithError(double value, double error, Quantity kind) const {
        return ValueWithErrorText(value, error, kind, units_);
    }

  private:
    UnitSystem units_;
};

// Guards the indexing by k and the front() and back() calls of the callers, which need a non-empty
// path and as many results as sections.
void CheckSections(const CaseResult& result) {
    const FlowPath& path = result.inputs.sections;
    if (!result.accurate || result.accurate->sections.size() != path.size() || path.empty()) {
        throw VellmarError("Report of a flow path without its sections' estimates");
    }
}

}  // namespace

std::string ValueWithErrorText(double value, double error, Quantity kind, UnitSystem units) {
    // An error is a difference, so it must be scaled without the shift of a scale's zero.
    // Converted as a temperature from ℃ to kelvin, for instance, an error of 1 would become
    // 274.15.
    const Quantity errorKind =
        kind == Quantity::Temperature ? Quantity::TemperatureDifference : kind;
    std::string unit(UnitText(kind, units));
    std::string text = FormatNumber(InUnitSystem(value, kind, units), 9);
    text += " \u00b1 ";
    text += FormatNumber(InUnitSystem(error, errorKind, units), 2);
    if (unit != "-") {
        text += ' ';
        text += unit;
    }
    return text;
}

std::string PathWallText(const PathSection& s, UnitSystem units) {
    const Printer p(units);
    switch (s.wall.kind) {
        case WallKind::Temperature:
            return "wall held at " + p.Value(s.wall.temperature, Quantity::Temperature);
        case WallKind::Adiabatic:
            return "adiabatic wall";
        case WallKind::HeatFlux:
            return "wall flux " + p.Value(s.wall.heatFlux, Quantity::HeatFlux) + " into the melt";
        case WallKind::HeatTransfer:
            return "wall h = " +
                   p.Value(s.wall.transferCoefficient, Quantity::HeatTransferCoefficient) + " to " +
                   p.Value(s.wall.ambientTemperature, Quantity::Temperature);
    }
    // The switch has no default, so a kind outside its four cases gives an empty text.
    return "";
}

// Adds the errors linearly, which bounds the error of a sum whatever the signs of its parts. With
// drops of 10 ± 0.1 and 20 ± 0.2 and one entry loss of 5, the total drop is 35 ± 0.3, as a given
// loss brings no error.
PathTotals PathTotalsOf(const CaseResult& result) {
    CheckSections(result);
    const FlowPath& path = result.inputs.sections;
    const std::vector<AccurateSectionResult>& sections = result.accurate->sections;
    PathTotals t;
    // Bulk temperatures do not add up along the path: the inlet value is the first section's and
    // the outlet value the last section's.
    t.bulkIn = sections.front().bulkIn;
    t.bulkInError = sections.front().bulkInError;
    t.bulkOut = sections.back().bulkOut;
    t.bulkOutError = sections.back().bulkOutError;
    t.maxTemp = sections.front().maxTemp;
    t.maxTempError = sections.front().maxTempError;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const AccurateSectionResult& r = sections[k];
        t.length += path[k].length;
        t.pressureDrop += r.pressureDrop + path[k].entryLoss;
        t.entryLosses += path[k].entryLoss;
        t.pressureDropError += r.pressureDropError;
        t.wallHeat += r.wallHeat;
        t.wallHeatError += r.wallHeatError;
        // The value and its error move together, so the bound shown belongs to the section that
        // gave the maximum. On a tie the earlier section's bound stays.
        if (r.maxTemp > t.maxTemp) {
            t.maxTemp = r.maxTemp;
            t.maxTempError = r.maxTempError;
        }
    }
    return t;
}

std::vector<std::pair<std::string, std::string>> PathReportRows(const CaseResult& result,
                                                                UnitSystem units) {
    CheckSections(result);
    const FlowPath& path = result.inputs.sections;
    const Printer p(units);
    const std::vector<AccurateSectionResult>& sections = result.accurate->sections;
    std::vector<std::pair<std::string, std::string>> out;
    const auto add = [&out](std::string label, std::string value) {
        out.emplace_back(std::move(label), std::move(value));
    };
    for (std::size_t k = 0; k < path.size(); ++k) {
        const PathSection& s = path[k];
        const AccurateSectionResult& r = sections[k];
        std::string bore = p.Value(s.diameterIn, Quantity::Length);
        // A straight section shows one diameter, a tapered one its entry and exit diameters.
        if (s.Tapered()) {
            bore += " to " + p.Value(s.diameterOut, Quantity::Length);
        }
        add("Section " + std::to_string(k + 1), p.Value(r.start, Quantity::Length) + " to " +
                                                    p.Value(r.start + s.length, Quantity::Length) +
                                                    ", bore " + bore + ", " +
                                                    PathWallText(s, units));
        // The row appears only for a loss that is not zero. Its error is zero because the loss is
        // an input, not a computed value.
        if (s.entryLoss != 0.0) {
            add("  Entry loss (given)", p.WithError(s.entryLoss, 0.0, Quantity::Pressure));
        }
        // This is the flow's drop alone, without the entry loss in the row above. The sections'
        // drops therefore add up to less than the whole path's drop when positive losses are
        // given.
        add("  Pressure drop",
            p.WithError(r.pressureDrop, r.pressureDropError, Quantity::Pressure));
        add("  Bulk temperature in", p.WithError(r.bulkIn, r.bulkInError, Quantity::Temperature));
        add("  Bulk temperature out",
            p.WithError(r.bulkOut, r.bulkOutError, Quantity::Temperature));
        add("  Heat through the wall",
            p.WithError(r.wallHeat, r.wallHeatError, Quantity::HeatFlow));
        add("  Largest melt temperature",
            p.WithError(r.maxTemp, r.maxTempError, Quantity::Temperature));
    }
    const PathTotals t = PathTotalsOf(result);
    add("Whole path",
        std::to_string(path.size()) + " sections, " + p.Value(t.length, Quantity::Length));
    if (t.entryLosses != 0.0) {
        add("  Entry losses (given)", p.WithError(t.entryLosses, 0.0, Quantity::Pressure));
    }
    // Already holds the entry losses through PathTotalsOf, so the row above it must not be added
    // again.
    add("  Pressure drop", p.WithError(t.pressureDrop, t.pressureDropError, Quantity::Pressure));
    add("  Bulk temperature out", p.WithError(t.bulkOut, t.bulkOutError, Quantity::Temperature));
    add("  Heat through the wall", p.WithError(t.wallHeat, t.wallHeatError, Quantity::HeatFlow));
    add("  Largest melt temperature",
        p.WithError(t.maxTemp, t.maxTempError, Quantity::Temperature));
    return out;
}

std::string PathReportText(const CaseResult& result, UnitSystem units) {
    std::string out;
    for (const auto& [label, value] : PathReportRows(result, units)) {
        Line(out, label, value);
    }
    return out;
}

}  // namespace vellmar
