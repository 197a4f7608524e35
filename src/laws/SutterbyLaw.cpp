#include "laws/SutterbyLaw.h"

#include <cmath>

namespace vellmar {

namespace {

// asinh(x)/x - 1 for x ≥ 0: the series -x²/6 + 3x⁴/40 - 5x⁶/112 below 1e-3, where it is
// exact to round-off and the quotient would lose digits to cancellation.
double AsinhOverXMinusOne(double x) {
    if (x < 1e-3) {
        const double x2 = x * x;
        return -x2 * (1.0 / 6.0 - x2 * (3.0 / 40.0 - x2 * (5.0 / 112.0)));
    }
    return std::asinh(x) / x - 1.0;
}

double AsinhOverX(double x) {
    return x < 1e-3 ? 1.0 + AsinhOverXMinusOne(x) : std::asinh(x) / x;
}

}  // namespace

double SutterbyLogShape(double x) {
    return std::log1p(AsinhOverXMinusOne(x));
}

double SutterbyShapeSlope(double x) {
    // d ln(asinh x / x) / d ln x = x / (sqrt(1 + x²) asinh x) - 1. The closed form loses
    // about eps / x² to cancellation, so below x = 0.05 the series in x² takes over; its six
    // terms are exact there to 1e-16 relative.
    if (x < 0.05) {
        const double y = x * x;
        return y * (-1.0 / 3.0 + y * (11.0 / 45.0 + y * (-191.0 / 945.0 +
                                                         y * (2497.0 / 14175.0 +
                                                              y * (-0.15816364705253594142 +
                                                                   y * 0.14475378746278217178)))));
    }
    return x / (std::sqrt(1.0 + x * x) * std::asinh(x)) - 1.0;
}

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
    return std::exp(LogShiftFactor(temperature));
}

double SutterbyLaw::LogShiftFactor(double temperature) const {
    return aa_ / (temperature + 273.0) + bb_;
}

double SutterbyLaw::ReferenceViscosity(double g) const {
    return eta0_ * std::pow(AsinhOverX(b_ * g), a_);
}

double SutterbyLaw::ReferenceViscositySlope(double g) const {
    return a_ * SutterbyShapeSlope(b_ * g);
}

}  // namespace vellmar
