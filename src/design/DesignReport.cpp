/*
 * Formats computed design quantities as aligned lines of text. Each figure is converted to the
 * chosen unit system, rounded to six digits and appended behind its padded label. Nothing physical
 * is computed here except the share of slow outlet flow, which is looked up in the residence-time
 * table.
 */
#include "design/DesignReport.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "kernels/Error.h"
#include "units/QuantityFormat.h"

namespace vellmar {

namespace {

// Six significant digits, shortest of fixed and exponent notation, locale-independent.
std::string Num(double value) {
    // The longest result, with sign, point, six digits and exponent, fits easily. to_chars writes
    // no terminating null, so the end comes from result.ptr. For example, 1234567 becomes
    // 1.23457e+06.
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

std::string Num(const std::optional<double>& value) {
    return value ? Num(*value) : std::string("absent");
}

// The label (plain ASCII) padded to one column, so that the values line up.
void Line(std::string& out, const std::string& label, const std::string& value) {
    // A label may have at most 38 characters, as the unsigned subtraction below would wrap round
    // otherwise. "Largest temperature" has 19 and gets 19 spaces.
    constexpr std::size_t Column = 38;
    out += label;
    out.append(Column - label.size(), ' ');
    out += value;
    out += '\n';
}

// F(t) at the table's entry nearest to `t`; absent without a table.
std::optional<double> FractionAt(const DesignQuantities& d, double t) {
    if (d.residenceTimeDistribution.empty()) {
        return std::nullopt;
    }
    const ResidenceTimePoint* best = &d.residenceTimeDistribution.front();
    for (const ResidenceTimePoint& p : d.residenceTimeDistribution) {
        // Nearness is judged by ratio, to suit a table with logarithmic steps: for t = 10, an
        // entry at 16 beats one at 5. Times must be positive, and the earlier entry wins a tie.
        if (std::fabs(std::log(p.t / t)) < std::fabs(std::log(best->t / t))) {
            best = &p;
        }
    }
    return best->F;
}

// The part of the flow beyond a fraction F, in per cent.
std::string PercentBeyond(const std::optional<double>& fraction) {
    // F counts the flow that has stayed at most t, so the rest is 1 - F: 0.97 prints as "3 %".
    return fraction ? Num(100.0 * (1.0 - *fraction)) + " %" : std::string("absent");
}

// Values of one kind, in the unit `units` prints it in: "482.145 / 309.733 gf/cm²".
class Printer {
  public:
    explicit Printer(UnitSystem units) : units_(units) {}
    std::string Value(double value, Quantity kind) const {
        // Converts before rounding, so the six digits are those of the printed unit.
        return Num(InUnitSystem(value, kind, units_));
    }
    std::string Unit(Quantity kind) const {
        std::string text(1, ' ');
        text += UnitText(kind, units_);
        return text;
    }
    std::string Pair(double a, double b, Quantity kind) const {
        // Both numbers must be of the same kind, since the unit is printed once, after the second.
        return Value(a, kind) + " / " + Value(b, kind) + Unit(kind);
    }

  private:
    UnitSystem units_;
};

}  // namespace

std::string DesignReport(const DesignQuantities& d, UnitSystem units) {
    // front() and back() below need at least one station.
    if (d.stations.empty()) {
        throw VellmarError("No stations to report design quantities for");
    }
    const StationQuantities& in = d.stations.front();
    const StationQuantities& out = d.stations.back();
    const Printer p(units);
    std::string text;
    Line(text, "Wall shear stress, inlet / outlet",
         p.Pair(in.wallShearStress, out.wallShearStress, Quantity::Pressure));
    Line(text, "Wall shear rate, inlet / outlet",
         p.Pair(in.wallShearRate, out.wallShearRate, Quantity::ShearRate));
    // This maximum includes the wall node, so against a heated wall it may simply be the wall
    // temperature.
    Line(text, "Largest temperature",
         p.Value(d.maxTemperature, Quantity::Temperature) + p.Unit(Quantity::Temperature) +
             " at z = " + p.Value(d.maxTemperatureZ, Quantity::Length) + p.Unit(Quantity::Length) +
             ", r = " + p.Value(d.maxTemperatureR, Quantity::Length) + p.Unit(Quantity::Length));
    Line(text, "Bulk temperature, outlet",
         p.Value(out.bulkTemperature, Quantity::Temperature) + p.Unit(Quantity::Temperature));
    Line(text, "Wall heat flux, outlet",
         p.Value(out.wallHeatFlux, Quantity::HeatFlux) + p.Unit(Quantity::HeatFlux));
    Line(text, "Heat through the wall",
         p.Value(d.wallHeat, Quantity::HeatFlow) + p.Unit(Quantity::HeatFlow));
    // Left is the dissipation integrated from the fields, right the check at the outlet. Both are
    // converted, while the 42723 in the label stays as it is in any unit system.
    Line(text, "Viscous dissipation / Q*P/42723",
         p.Pair(d.dissipation, out.dissipationCheck, Quantity::HeatFlow));
    // Dimensionless fractions, hence no unit; either reads "absent" when the balance had no heat
    // to scale by.
    Line(text, "Energy balance error, bulk / model",
         Num(d.energyBalanceError) + " / " + Num(d.modelEnergyBalanceError));
    Line(text, "Residence time, shortest / mean",
         p.Pair(d.minResidenceTime, d.meanResidenceTime, Quantity::Time));
    // The table covers at least one decade from the shortest time, so ten times that time lies
    // within it or at its end.
    Line(text, "Outlet flow staying over 10 t_min",
         PercentBeyond(FractionAt(d, 10.0 * d.minResidenceTime)));
    Line(text, "Reynolds / Peclet / Graetz",
         Num(d.numbers.reynolds) + " / " + Num(d.numbers.peclet) + " / " + Num(d.numbers.graetz));
    Line(text, "Brinkman / Nahme-Griffith", Num(d.numbers.brinkman) + " / " + Num(d.numbers.nahme));
    return text;
}

}  // namespace vellmar
