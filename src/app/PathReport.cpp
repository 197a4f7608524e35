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
    // "value ± error unit"; a temperature's error is a difference of temperatures.
    std::string WithError(double value, double error, Quantity kind) const {
        const Quantity errorKind =
            kind == Quantity::Temperature ? Quantity::TemperatureDifference : kind;
        std::string unit(UnitText(kind, units_));
        std::string text = FormatNumber(InUnitSystem(value, kind, units_), 9);
        text += " \u00b1 ";
        text += FormatNumber(InUnitSystem(error, errorKind, units_), 2);
        if (unit != "-") {
            text += ' ';
            text += unit;
        }
        return text;
    }

  private:
    UnitSystem units_;
};

std::string WallText(const PathSection& s, const Printer& p) {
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
    return "";
}

}  // namespace

std::string PathReportText(const CaseResult& result, UnitSystem units) {
    const FlowPath& path = result.inputs.sections;
    if (!result.accurate || result.accurate->sections.size() != path.size() || path.empty()) {
        throw VellmarError("Report of a flow path without its sections' estimates");
    }
    const Printer p(units);
    const std::vector<AccurateSectionResult>& sections = result.accurate->sections;
    std::string out;
    double length = 0.0, drop = 0.0, dropError = 0.0, heat = 0.0, heatError = 0.0;
    double losses = 0.0;  // the entry losses given [gf/cm²]
    double hottest = sections.front().maxTemp, hottestError = sections.front().maxTempError;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const PathSection& s = path[k];
        const AccurateSectionResult& r = sections[k];
        std::string bore = p.Value(s.diameterIn, Quantity::Length);
        if (s.Tapered()) {
            bore += " to " + p.Value(s.diameterOut, Quantity::Length);
        }
        Line(out, "Section " + std::to_string(k + 1),
             p.Value(r.start, Quantity::Length) + " to " +
                 p.Value(r.start + s.length, Quantity::Length) + ", bore " + bore + ", " +
                 WallText(s, p));
        if (s.entryLoss != 0.0) {
            Line(out, "  Entry loss (given)", p.WithError(s.entryLoss, 0.0, Quantity::Pressure));
        }
        Line(out, "  Pressure drop",
             p.WithError(r.pressureDrop, r.pressureDropError, Quantity::Pressure));
        Line(out, "  Bulk temperature in",
             p.WithError(r.bulkIn, r.bulkInError, Quantity::Temperature));
        Line(out, "  Bulk temperature out",
             p.WithError(r.bulkOut, r.bulkOutError, Quantity::Temperature));
        Line(out, "  Heat through the wall",
             p.WithError(r.wallHeat, r.wallHeatError, Quantity::HeatFlow));
        Line(out, "  Largest melt temperature",
             p.WithError(r.maxTemp, r.maxTempError, Quantity::Temperature));
        length += s.length;
        drop += r.pressureDrop;
        losses += s.entryLoss;
        dropError += r.pressureDropError;
        heat += r.wallHeat;
        heatError += r.wallHeatError;
        if (r.maxTemp > hottest) {
            hottest = r.maxTemp;
            hottestError = r.maxTempError;
        }
    }
    Line(out, "Whole path",
         std::to_string(path.size()) + " sections, " + p.Value(length, Quantity::Length));
    if (losses != 0.0) {
        Line(out, "  Entry losses (given)", p.WithError(losses, 0.0, Quantity::Pressure));
    }
    Line(out, "  Pressure drop", p.WithError(drop + losses, dropError, Quantity::Pressure));
    Line(out, "  Bulk temperature out",
         p.WithError(sections.back().bulkOut, sections.back().bulkOutError, Quantity::Temperature));
    Line(out, "  Heat through the wall", p.WithError(heat, heatError, Quantity::HeatFlow));
    Line(out, "  Largest melt temperature",
         p.WithError(hottest, hottestError, Quantity::Temperature));
    return out;
}

}  // namespace vellmar
