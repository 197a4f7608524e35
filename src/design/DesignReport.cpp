/*
 * Formats finished design quantities as aligned text lines and computes almost nothing itself.
 * Each line is built from a label and a value string and appended to one growing text. The
 * exception is the share of slow outlet flow, which is looked up in the residence-time table and
 * turned into a percentage. Optional values that were not set print as a word instead of a number.
 */
#include "design/DesignReport.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "kernels/Error.h"

namespace vellmar {

namespace {

// Six significant digits, shortest of fixed and exponent notation, locale-independent.
std::string Num(double value) {
    // Six digits with sign, point and exponent, as in -1.23457e-308, take 13 characters, so the
    // conversion cannot run out of room and its error code is not examined.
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
    constexpr std::size_t Column = 38;
    out += label;
    // The subtraction is unsigned, so a label must not exceed 38 bytes; a longer one would ask for
    // an enormous padding. A label of 33 characters gets 5 spaces.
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
        // Nearness is measured by ratio, to suit the table's logarithmic steps. For t = 10, an
        // entry at 19 (ln 1.9 = 0.64) beats one at 5 (ln 2 = 0.69), although 5 is closer by
        // difference. Both times must be positive, and a tie keeps the earlier entry.
        if (std::fabs(std::log(p.t / t)) < std::fabs(std::log(best->t / t))) {
            best = &p;
        }
    }
    return best->F;
}

// The part of the flow beyond a fraction F, in per cent.
std::string PercentBeyond(const std::optional<double>& fraction) {
    // A fraction of 0.97 gives "3 %".
    return fraction ? Num(100.0 * (1.0 - *fraction)) + " %" : std::string("absent");
}

}  // namespace

std::string DesignReport(const DesignQuantities& d) {
    // front() and back() below need at least one station.
    if (d.stations.empty()) {
        throw VellmarError("No stations to report design quantities for");
    }
    const StationQuantities& in = d.stations.front();
    const StationQuantities& out = d.stations.back();
    std::string text;
    Line(text, "Wall shear stress, inlet / outlet",
         Num(in.wallShearStress) + " / " + Num(out.wallShearStress) + " gf/cm²");
    Line(text, "Wall shear rate, inlet / outlet",
         Num(in.wallShearRate) + " / " + Num(out.wallShearRate) + " 1/s");
    Line(text, "Largest temperature",
         Num(d.maxTemperature) + " ℃ at z = " + Num(d.maxTemperatureZ) +
             " cm, r = " + Num(d.maxTemperatureR) + " cm");
    Line(text, "Bulk temperature, outlet", Num(out.bulkTemperature) + " ℃");
    Line(text, "Wall heat flux, outlet", Num(out.wallHeatFlux) + " cal/(cm²·s)");
    Line(text, "Heat through the wall", Num(d.wallHeat) + " cal/s");
    Line(text, "Viscous dissipation / Q*P/42723",
         Num(d.dissipation) + " / " + Num(out.dissipationCheck) + " cal/s");
    Line(text, "Energy balance error, bulk / model",
         Num(d.energyBalanceError) + " / " + Num(d.modelEnergyBalanceError));
    Line(text, "Residence time, shortest / mean",
         Num(d.minResidenceTime) + " / " + Num(d.meanResidenceTime) + " s");
    // With the default table of 20 steps per decade, ten times the shortest time falls on an
    // entry, up to rounding; other settings with at least one full decade do too.
    Line(text, "Outlet flow staying over 10 t_min",
         PercentBeyond(FractionAt(d, 10.0 * d.minResidenceTime)));
    Line(text, "Reynolds / Peclet / Graetz",
         Num(d.numbers.reynolds) + " / " + Num(d.numbers.peclet) + " / " + Num(d.numbers.graetz));
    Line(text, "Brinkman / Nahme-Griffith", Num(d.numbers.brinkman) + " / " + Num(d.numbers.nahme));
    return text;
}

}  // namespace vellmar
