#include "laws/SutterbyLaw.h"

#include <cmath>

namespace vellmar {

namespace {

// asinh(x)/x for x ≥ 0: the series 1 - x²/6 + 3x⁴/40 - 5x⁶/112 below 1e-3, where it is
// exact to round-off and the quotient would lose digits to cancellation.
double AsinhOverX(double x) {
    if (x < 1e-3) {
        const double x2 = x * x;
        return 1.0 - x2 * (1.0 / 6.0 - x2 * (3.0 / 40.0 - x2 * (5.0 / 112.0)));
    }
    return std::asinh(x) / x;
}

}  // namespace

std::vector<LawParameter> SutterbyLaw::Parameters() const {
    return {{"eta0", eta0_, "gf.s/cm2"},
            {"A", a_, "-"},
            {"B", b_, "s"},
            {"AA", aa_, "K"},
            {"BB", bb_, "-"}};
}

std::unique_ptr<ViscosityLaw> SutterbyLaw::Clone() const {
    return std::make_unique<SutterbyLaw>(*this);
}

double SutterbyLaw::ShiftFactor(double temperature) const {
    return std::exp(aa_ / (temperature + 273.0) + bb_);
}

double SutterbyLaw::ReferenceViscosity(double g) const {
    return eta0_ * std::pow(AsinhOverX(b_ * g), a_);
}

double SutterbyLaw::ReferenceViscositySlope(double g) const {
    // d ln(asinh x / x) / d ln x = x / (sqrt(1 + x²) asinh x) - 1, which is -x²/3 + O(x⁴)
    // near 0 (series below 1e-3 for the same reason as above).
    const double x = b_ * g;
    if (x < 1e-3) {
        const double x2 = x * x;
        return a_ * (-x2 / 3.0 + x2 * x2 * (11.0 / 45.0));
    }
    return a_ * (x / (std::sqrt(1.0 + x * x) * std::asinh(x)) - 1.0);
}

}  // namespace vellmar
