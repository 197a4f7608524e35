/*
 * Turns a case into viscosity curves ready to plot. ShearRateSpanOf picks the shear rates from a
 * solved result, FlowCurveCaseOf takes the law, temperatures and stated ranges from the user's
 * entry, and FlowCurvesOf samples the law over the span. Calculation and range checks stay in
 * internal units; values are converted only as they are stored for display. Input errors come back
 * as sentences, not exceptions.
 */
#include "app/FlowCurves.h"

#include <algorithm>
#include <cmath>

#include "laws/SutterbyLaw.h"
#include "report/UnitsDisplay.h"
#include "units/QuantityFormat.h"

namespace vellmar {

namespace {

//! `value` [internal unit of `kind`] as `units` shows it, with its unit: "230 ℃".
std::string Shown(double value, Quantity kind, UnitSystem units) {
    const DisplayValue shown = UnitsDisplay(value, kind, units);
    return FormatNumber(shown.value, 6) + (shown.unit.empty() ? "" : " " + shown.unit);
}

double Converted(double value, Quantity kind, UnitSystem units) {
    return UnitsDisplay(value, kind, units).value;
}

// A missing range sets no limit, and both ends count as inside. A NaN fails both comparisons, so
// it is outside any stated range.
bool Within(double value, const std::optional<ValueRange>& range) {
    return !range || (value >= range->low && value <= range->high);
}

}  // namespace

// Wall shear rates from 5 to 200 1/s give a span of 0.05 to 2000 1/s.
ShearRateSpan ShearRateSpanOf(const CaseResult& result) {
    if (!result.design) {
        return DefaultShearRateSpan;
    }
    double least = HUGE_VAL;
    double most = 0.0;
    for (const StationQuantities& station : result.design->stations) {
        const double rate = station.wallShearRate;
        // Zero would put the low end at 0, which has no logarithm, and an infinite rate would
        // leave the span without a finite top.
        if (std::isfinite(rate) && rate > 0.0) {
            least = std::min(least, rate);
            most = std::max(most, rate);
        }
    }
    // `most` is still 0 when no station qualified; `least` is then still HUGE_VAL and must not be
    // used.
    if (!(most > 0.0)) {
        return DefaultShearRateSpan;
    }
    return {least / 100.0, most * 10.0};
}

// Returns at the first wrong field, so the order of the checks decides which sentence the user
// sees.
std::variant<FlowCurveCase, std::string> FlowCurveCaseOf(const CaseEntry& entry, char separator) {
    FlowCurveCase c;
    const std::optional<double> inlet = EntryValue(entry, EntryField::InletTemperature, separator);
    const std::optional<double> wall = EntryValue(entry, EntryField::WallTemperature, separator);
    if (!inlet) {
        return std::string("the inlet temperature is wrong");
    }
    if (!wall) {
        return std::string("the wall temperature is wrong");
    }
    c.inletTemperature = *inlet;
    c.wallTemperature = *wall;
    if (entry.materialSource == MaterialSource::File) {
        if (!entry.material || !entry.material->law) {
            return std::string("no material file is read");
        }
        // A clone owned by the case, so the curves do not depend on how long the entry keeps its
        // material.
        c.law = std::shared_ptr<const ViscosityLaw>(entry.material->law->Clone());
        c.validTemperatures = entry.material->temperatureRange;
        c.validShearRates = entry.material->shearRateRange;
        return c;
    }
    double value[5] = {};
    for (int i = 0; i < 5; ++i) {
        // Relies on the five material fields being consecutive enumerators from Eta0, in the order
        // of SutterbyLaw's constructor arguments.
        const auto field = static_cast<EntryField>(static_cast<int>(EntryField::Eta0) + i);
        const std::optional<double> v = EntryValue(entry, field, separator);
        if (!v) {
            std::string label(InfoOf(field).label);
            return "the material field " + label + " is wrong";
        }
        value[i] = *v;
    }
    // Typed parameters carry no stated ranges, so both stay unset and no validity notes follow.
    c.law = std::make_shared<const SutterbyLaw>(value[0], value[1], value[2], value[3], value[4]);
    return c;
}

FlowCurves FlowCurvesOf(const FlowCurveCase& c, ShearRateSpan span, UnitSystem units) {
    FlowCurves out;
    out.shearRateUnit = UnitsDisplay(1.0, Quantity::ShearRate, units).unit;
    out.viscosityUnit = UnitsDisplay(1.0, Quantity::Viscosity, units).unit;
    out.span = {Converted(span.low, Quantity::ShearRate, units),
                Converted(span.high, Quantity::ShearRate, units)};
    if (c.validShearRates) {
        out.validShearRates =
            ValueRange{Converted(c.validShearRates->low, Quantity::ShearRate, units),
                       Converted(c.validShearRates->high, Quantity::ShearRate, units)};
    }

    const double decades = std::log10(span.high / span.low);
    // Rounded up, so the spacing is never coarser than asked: 1e-2 to 1e4 is 6 decades, 96 steps
    // and 97 points. At least one step keeps both ends and avoids dividing by zero below.
    const int steps = std::max(1, static_cast<int>(std::ceil(decades * FlowCurvePointsPerDecade)));
    const auto curve = [&](const std::string& where, double temperature) {
        FlowCurve f;
        f.name = where + ", " + Shown(temperature, Quantity::Temperature, units);
        f.temperature = temperature;
        f.outsideValidTemperatures = !Within(temperature, c.validTemperatures);
        for (int k = 0; k <= steps; ++k) {
            // The ends exactly, the points between equally spaced in log γ̇.
            const double rate = k == 0       ? span.low
                                : k == steps ? span.high
                                             : span.low * std::pow(span.high / span.low,
                                                                   static_cast<double>(k) / steps);
            const double eta = c.law->Viscosity(temperature, rate);
            // A log axis shows positive finite values only; a shift factor that overflows
            // leaves its points out rather than drawing a wall.
            if (!(std::isfinite(eta) && eta > 0.0)) {
                // Skips the rate as well, so the two vectors stay paired; a curve can have fewer
                // points than steps + 1, or none.
                continue;
            }
            f.shearRate.push_back(Converted(rate, Quantity::ShearRate, units));
            f.viscosity.push_back(Converted(eta, Quantity::Viscosity, units));
        }
        out.curves.push_back(std::move(f));
    };
    // An exact comparison: temperatures that differ even slightly give two curves.
    if (c.inletTemperature == c.wallTemperature) {
        curve("inlet and wall", c.inletTemperature);
    } else {
        curve("inlet", c.inletTemperature);
        curve("wall", c.wallTemperature);
    }

    if (c.validTemperatures) {
        const std::string range =
            FormatNumber(Converted(c.validTemperatures->low, Quantity::Temperature, units), 6) +
            " to " + Shown(c.validTemperatures->high, Quantity::Temperature, units);
        for (const FlowCurve& f : out.curves) {
            if (f.outsideValidTemperatures) {
                // The name up to its first comma is the place, so "inlet and wall, 200 ℃" gives
                // "inlet and wall". Changing how `curve` builds names changes this sentence too.
                out.notes.push_back("The " + f.name.substr(0, f.name.find(',')) + " temperature " +
                                    Shown(f.temperature, Quantity::Temperature, units) +
                                    " lies outside the material's valid temperatures " + range +
                                    ".");
            }
        }
    }
    // Compares in 1/s on both sides, not with the converted `out.span`. `out.validShearRates` is
    // set only when the case has a range, so reading `c.validShearRates` here is valid.
    if (out.validShearRates &&
        (span.low < c.validShearRates->low || span.high > c.validShearRates->high)) {
        out.notes.push_back(
            "Outside the shaded band of shear rates the material is not stated "
            "valid.");
    }
    return out;
}

}  // namespace vellmar
