/*
 * Splits viscosity into a temperature shift and a reference curve in the shifted shear rate g,
 * which takes no temperature. The shift factor and the zero-shear viscosity both go through the
 * logarithm of the shift, so its range check covers them too.
 */
#include "laws/CrossWlfLaw.h"

#include <cmath>
#include <sstream>

#include "kernels/Error.h"
#include "laws/Units.h"

namespace vellmar {

std::vector<LawParameter> CrossWlfLaw::Parameters() const {
    return {{"n", n_, "-"},   {"tau_star", tau_star_, "gf/cm2"}, {"D1", d1_, "gf.s/cm2"},
            {"D2", d2_, "K"}, {"D3", d3_, "K.cm2/gf"},           {"A1", a1_, "-"},
            {"A2", a2_, "K"}};
}

std::unique_ptr<ViscosityLaw> CrossWlfLaw::Clone() const {
    return std::make_unique<CrossWlfLaw>(*this);
}

double CrossWlfLaw::ShiftFactor(double temperature) const {
    return std::exp(LogShiftFactor(temperature));
}

double CrossWlfLaw::LogShiftFactor(double temperature) const {
    const double above = temperature + units::kZeroCelsius - d2_;  // T − T* [K]
    const double denominator = a2_ + above;                        // [K]
    // The negated comparison also rejects a NaN temperature. With a2_ = 50, above = -50 gives a
    // denominator of 0 and throws before the division.
    if (!(denominator > 0.0)) {
        std::ostringstream message;
        message << "Cross-WLF law undefined at " << temperature
                << " degC: at or below D2 - A2 = " << d2_ - a2_ - units::kZeroCelsius << " degC";
        throw ComputationError(message.str());
    }
    return -a1_ * above / denominator;
}

double CrossWlfLaw::ReferenceViscosity(double g) const {
    return d1_ / (1.0 + std::pow(d1_ * g / tau_star_, 1.0 - n_));
}

double CrossWlfLaw::ReferenceViscositySlope(double g) const {
    // ln ηref = ln D1 − ln(1 + w) with w = (D1 g / τ*)^(1−n), d ln w / d ln g = 1 − n.
    const double w = std::pow(d1_ * g / tau_star_, 1.0 - n_);
    // For n below 1 the slope falls from 0 at small w towards n - 1; n = 0.5 and w = 1 give -0.25.
    return -(1.0 - n_) * w / (1.0 + w);
}

double CrossWlfLaw::ZeroShearViscosity(double temperature) const {
    return d1_ * ShiftFactor(temperature);
}

}  // namespace vellmar
