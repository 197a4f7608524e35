#include "kernels/SutMod.h"

#include <cmath>

// The law is evaluated on the x87 unit at extended precision (64-bit mantissa). Four
// quantities are rounded to double on the way because the model stores them: the shift
// factor, the shifted shear rate, x = b * shifted rate and eta0 * p. Every other
// intermediate (the inverse hyperbolic sine, the quotient, the power, the products) stays in
// long double until the next stored quantity. The std:: calls below all take long double
// arguments, so they are the long double functions (expl, logl, sqrtl).

namespace vellmar {

namespace {

// Shifted shear rates not above this extended-precision threshold [1/s] are replaced by
// kShearFloor. 1e-4L lies just below the double nearest to 1e-4, so a rate equal to that
// double is kept while every smaller double is replaced.
constexpr long double kShearThreshold = 1e-4L;
// The replacement [1/s]: ten times the threshold, which keeps b * rate away from zero so
// that asinh(x) / x stays defined for every b != 0.
constexpr double kShearFloor = 0.001;
// The absolute temperature is T + 273 [K], with 273 exactly.
constexpr long double kCelsiusToKelvin = 273.0L;
// Largest exponent magnitude taken by repeated squaring; larger integral exponents go
// through exp(a * ln f) like any real exponent.
constexpr double kMaxIntegralExponent = 2147483647.0;

// base^exponent for an integral exponent by right-to-left binary repeated squaring: the
// base is squared only while bits of the exponent remain, and a negative exponent takes
// the reciprocal of the product at the very end.
long double IntegralPower(long double base, long long exponent) {
    unsigned long long bits = static_cast<unsigned long long>(exponent < 0 ? -exponent : exponent);
    long double result = 1.0L;
    long double square = base;
    while (bits != 0) {
        if ((bits & 1U) != 0) {
            result *= square;
        }
        bits >>= 1;
        if (bits != 0) {
            square *= square;
        }
    }
    return exponent < 0 ? 1.0L / result : result;
}

// f^a with the cases of the runtime's real power: a = 0 gives exactly 1 (whatever f is),
// an integral a of moderate magnitude goes through repeated squaring, any other a through
// exp(a * ln f).
long double RealPower(long double f, double a) {
    if (a == 0.0) {
        return 1.0L;
    }
    // trunc(a) == a is false for a NaN, so the ordered comparison after it never sees one.
    if (std::trunc(a) == a && std::fabs(a) <= kMaxIntegralExponent) {
        return IntegralPower(f, static_cast<long long>(a));
    }
    return std::exp(static_cast<long double>(a) * std::log(f));
}

// Keeps a value the result does not need (asinh(x) / x when a = 0) in the program: b = 0
// must raise the fault flags of 0 / 0 whatever a is, and the optimiser would otherwise
// drop the dead division.
inline void KeepEvaluated(long double& value) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("" : "+t"(value));  // the value must exist on top of the x87 stack
#else
    volatile long double sink = value;
    value = sink;
#endif
}

}  // namespace

double ShiftFactor(double temperature, double aa, double bb) {
    const long double exponent =
        static_cast<long double>(aa) / (static_cast<long double>(temperature) + kCelsiusToKelvin) +
        static_cast<long double>(bb);
    // An exponent above about 709.78 gives a factor beyond the double range: the rounding
    // to double raises the overflow flag.
    return static_cast<double>(std::exp(exponent));
}

double ShiftedSutterbyViscosity(double shiftFactor, double shearRate, double eta0, double a,
                                double b) {
    // Time-temperature superposition moves the shear rate by the shift factor.
    double shifted = static_cast<double>(static_cast<long double>(shiftFactor) * shearRate);
    if (shifted <= kShearThreshold) {
        shifted = kShearFloor;
    }
    const double x = static_cast<double>(static_cast<long double>(b) * shifted);
    const long double xe = x;
    // asinh(x) by its defining formula, not by a library asinh.
    const long double s = std::log(xe + std::sqrt(xe * xe + 1.0L));
    long double f = s / xe;  // in (0, 1] for x > 0; 0 / 0 for b = 0
    KeepEvaluated(f);
    const long double p = RealPower(f, a);
    const double scaled = static_cast<double>(static_cast<long double>(eta0) * p);
    // The shift factor enters a second time on the result.
    return static_cast<double>(static_cast<long double>(scaled) * shiftFactor);
}

double SutterbyViscosity(double temperature, double shearRate, double eta0, double a, double b,
                         double aa, double bb) {
    return ShiftedSutterbyViscosity(ShiftFactor(temperature, aa, bb), shearRate, eta0, a, b);
}

}  // namespace vellmar
