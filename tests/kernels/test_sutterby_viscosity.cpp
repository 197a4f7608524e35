#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernels/Error.h"
#include "kernels/FloatFault.h"
#include "kernels/SutMod.h"

namespace vellmar {
namespace {

struct Material {
    double eta0;  // [gf·s/cm²]
    double a;     // [-]
    double b;     // [s]
    double aa;    // [K]
    double bb;    // [-]
};

// The constants the window shows.
constexpr Material kWindow{1.47, 0.24, 0.0156, 13740.0, -24.86};
// No temperature shift at all: aa = bb = 0 gives a shift factor of exactly 1.
constexpr Material kUnshifted{1.47, 0.24, 0.0156, 0.0, 0.0};

double Eta(double temperature, double shearRate, const Material& m = kWindow) {
    return SutterbyViscosity(temperature, shearRate, m.eta0, m.a, m.b, m.aa, m.bb);
}

bool SameBits(double x, double y) {
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

// An independent evaluation of the law: the library's asinhl and powl, and no rounding to
// double anywhere on the way.
struct Reference {
    long double eta;  // [gf·s/cm²]
    long double x;    // [-] b times the (floored) shifted rate
};

Reference ReferenceEta(long double temperature, long double shearRate, const Material& m) {
    const long double shift = std::exp(m.aa / (temperature + 273.0L) + m.bb);
    long double shifted = shift * shearRate;
    if (shifted <= 1e-4L) {
        shifted = 0.001L;
    }
    const long double x = m.b * shifted;
    return {m.eta0 * std::pow(std::asinh(x) / x, static_cast<long double>(m.a)) * shift, x};
}

// How far the implementation may lie from the exact law. It rounds the shift factor, the
// shifted rate, x, eta0 * p and the result to double: five roundings of at most 2^-53 (1.1e-16)
// each, those of the rate and x damped by the exponent a through f^a. The defining formula
// of asinh, ln(x + sqrt(x^2 + 1)), loses up to about 2^-63 absolutely in forming its argument
// near 1, a relative error of 1.1e-19 / x in asinh(x) and of a times that in f^a: 1.7e-15 at
// the floored x = 1.56e-5 with a = 0.24, and more at smaller x. The tolerance is twice the sum
// of these bounds; a wrong constant (273.15) or a wrong floor is off by 1e-3 or more.
double Tolerance(long double x, double a) {
    const double roundings = (3.0 + 2.0 * std::fabs(a)) * 1.12e-16;
    const double asinhFormula = std::fabs(a) * static_cast<double>(1.1e-19L / x);
    return 2.0 * (roundings + asinhFormula);
}

void ExpectRelativelyNear(double actual, long double expected, double tolerance) {
    const long double error = std::fabs((actual - expected) / expected);
    EXPECT_LE(error, tolerance) << "actual " << actual << " expected " << expected;
}

void ExpectNearReference(double temperature, double shearRate, const Material& m) {
    const Reference reference = ReferenceEta(temperature, shearRate, m);
    ExpectRelativelyNear(Eta(temperature, shearRate, m), reference.eta,
                         Tolerance(reference.x, m.a));
}

// Faults are tested through the flags; every test starts and ends with a clean environment.
class SutterbyTest : public ::testing::Test {
  protected:
    FloatFaultScope scope_;
};

TEST_F(SutterbyTest, MatchesHandComputedValuesAtWindowConstants) {
    // 60-digit decimal evaluation of the law for the exact double inputs.
    struct Case {
        double temperature, shearRate, eta;
    };
    const Case cases[] = {
        {150.0, 0.0, 3003.4950443396001},     {150.0, 0.01, 2991.7433860079782},
        {150.0, 1.0, 1841.8923125302695},     {150.0, 50.0, 844.61780507106505},
        {150.0, 1000.0, 443.94510457594993},  {150.0, 1e5, 159.81039491910013},
        {200.0, 0.0, 96.92022268795354},      {200.0, 0.01, 96.919812579269902},
        {200.0, 1.0, 93.899394838448416},     {200.0, 50.0, 54.393185122610149},
        {200.0, 1000.0, 29.872669475464615},  {200.0, 1e5, 11.07897191334968},
        {250.0, 0.0, 6.0301562169775611},     {250.0, 0.01, 6.0301561182582812},
        {250.0, 1.0, 6.0291699976122253},     {250.0, 50.0, 5.3074767978918977},
        {250.0, 1000.0, 3.2469584602786945},  {250.0, 1e5, 1.2619375606988459},
        {280.0, 0.0, 1.4499880983142828},     {280.0, 0.01, 1.44998809695509},
        {280.0, 1.0, 1.449974366509317},      {280.0, 50.0, 1.4216209034715961},
        {280.0, 1000.0, 1.0112205464867476},  {280.0, 1e5, 0.41077062354608374},
        {300.0, 0.0, 0.60915653535301728},    {300.0, 0.01, 0.60915653525712055},
        {300.0, 1.0, 0.60915551710940208},    {300.0, 50.0, 0.60670806325244109},
        {300.0, 1000.0, 0.48797508860604072}, {300.0, 1e5, 0.20675069136962904},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.temperature << " rate " << c.shearRate);
        const long double x = ReferenceEta(c.temperature, c.shearRate, kWindow).x;
        ExpectRelativelyNear(Eta(c.temperature, c.shearRate), c.eta, Tolerance(x, kWindow.a));
        ExpectNearReference(c.temperature, c.shearRate, kWindow);
    }
    // The shift factor: just below 1 at 280 ℃, well below at 300 ℃.
    ExpectRelativelyNear(ShiftFactor(280.0, kWindow.aa, kWindow.bb), 0.98638646144788955L, 3e-16);
    ExpectRelativelyNear(ShiftFactor(300.0, kWindow.aa, kWindow.bb), 0.41439220092445384L, 3e-16);
    EXPECT_FALSE(FloatFaultRaised());
}

TEST_F(SutterbyTest, AgreesWithIndependentEvaluationOverWideRanges) {
    const Material materials[] = {
        kWindow,
        {0.5, 0.7, 0.3, 9000.0, -15.0},
        {20.0, 1.5, 2.0e-3, 4000.0, -8.0},
        {1.0, 0.05, 10.0, -2000.0, 3.0},  // aa < 0: the shift factor grows with T
    };
    for (const Material& m : materials) {
        for (double temperature = 100.0; temperature <= 350.0; temperature += 12.5) {
            for (double rate = 1e-3; rate < 1e6; rate *= 3.7) {
                SCOPED_TRACE(testing::Message()
                             << "a " << m.a << " T " << temperature << " rate " << rate);
                // Skip the few rates whose shifted value sits within rounding of the floor.
                const long double shifted = std::exp(m.aa / (temperature + 273.0L) + m.bb) * rate;
                if (std::fabs(shifted / 1e-4L - 1.0L) < 1e-12L) {
                    continue;
                }
                ExpectNearReference(temperature, rate, m);
            }
        }
    }
    EXPECT_FALSE(FloatFaultRaised());
}

TEST_F(SutterbyTest, ShearRatesAtOrBelowTheFloorUseTheFloorValue) {
    for (double temperature : {150.0, 220.0, 280.0, 300.0}) {
        SCOPED_TRACE(testing::Message() << "T " << temperature);
        const double shift = ShiftFactor(temperature, kWindow.aa, kWindow.bb);
        const double atFloor = Eta(temperature, 0.0);
        // Shifted rates below 1e-4 all give the value at 0.001, whatever the rate.
        EXPECT_TRUE(SameBits(Eta(temperature, 1e-30), atFloor));
        EXPECT_TRUE(SameBits(Eta(temperature, 0.5e-4 / shift), atFloor));
        const long double x = kWindow.b * 0.001L;
        const long double expected =
            kWindow.eta0 * std::pow(std::asinh(x) / x, static_cast<long double>(kWindow.a)) * shift;
        ExpectRelativelyNear(atFloor, expected, Tolerance(x, kWindow.a));
    }
}

TEST_F(SutterbyTest, ThresholdKeepsTheDoubleNearestTo1em4) {
    // With no shift the shifted rate is the rate itself.
    const double at = Eta(200.0, 1e-4, kUnshifted);
    const double justBelow = Eta(200.0, std::nextafter(1e-4, 0.0), kUnshifted);
    EXPECT_TRUE(SameBits(justBelow, Eta(200.0, 0.001, kUnshifted)));
    EXPECT_FALSE(SameBits(at, justBelow));
    const long double x = kUnshifted.b * 1e-4L;
    ExpectRelativelyNear(
        at, kUnshifted.eta0 * std::pow(std::asinh(x) / x, static_cast<long double>(kUnshifted.a)),
        Tolerance(x, kUnshifted.a));
    // The floor also applies to a rate that the shift factor pushes below the threshold.
    const double shift = ShiftFactor(150.0, kWindow.aa, kWindow.bb);
    ASSERT_GT(shift, 1000.0);
    EXPECT_TRUE(SameBits(Eta(150.0, 0.9e-4 / shift), Eta(150.0, 0.0)));
    EXPECT_FALSE(SameBits(Eta(150.0, 1.1e-4 / shift), Eta(150.0, 0.0)));
}

TEST_F(SutterbyTest, ZeroExponentGivesTheNewtonianLaw) {
    Material newtonian = kWindow;
    newtonian.a = 0.0;
    for (double temperature : {120.0, 200.0, 280.0, 330.0}) {
        const double shift = ShiftFactor(temperature, kWindow.aa, kWindow.bb);
        const double expected =
            static_cast<double>(static_cast<long double>(newtonian.eta0) * shift);
        // Two roundings to double: the shift factor and the product.
        ExpectRelativelyNear(expected,
                             newtonian.eta0 * std::exp(static_cast<long double>(newtonian.aa) /
                                                           (temperature + 273.0L) +
                                                       newtonian.bb),
                             2.3e-16);
        for (double rate : {0.0, 1e-3, 1.0, 1e3, 1e7}) {
            EXPECT_TRUE(SameBits(Eta(temperature, rate, newtonian), expected))
                << "T " << temperature << " rate " << rate;
        }
    }
    EXPECT_FALSE(FloatFaultRaised());
}

TEST_F(SutterbyTest, IntegralExponentsUseRepeatedSquaring) {
    // Replays the stored intermediates at a shift factor of 1 (the rates stay above the
    // floor) and forms f^a either by right-to-left binary squaring or as exp(a ln f).
    const auto expected = [](double rate, double a, bool squaring) {
        const long double x = static_cast<double>(static_cast<long double>(kWindow.b) * rate);
        const long double f = std::log(x + std::sqrt(x * x + 1.0L)) / x;
        long double p = 1.0L;
        if (!squaring) {
            p = std::exp(a * std::log(f));
        } else {
            long double square = f;
            for (auto bits = static_cast<unsigned long>(std::fabs(a)); bits != 0;) {
                if (bits & 1U) {
                    p *= square;
                }
                bits >>= 1;
                if (bits != 0) {
                    square *= square;
                }
            }
            p = a < 0 ? 1.0L / p : p;
        }
        return static_cast<double>(static_cast<long double>(kWindow.eta0) * p);
    };
    struct Case {
        double a;
        std::vector<double> rates;  // [1/s]
    };
    // About 20 squarings amplify the rounding of the first ones: for a = ±1000001 the two
    // ways differ in the double result, so the bit comparison tells them apart. f is kept
    // close to 1 there (x about 1e-3) so that f^a stays in range.
    const Case cases[] = {
        {0.0, {0.064, 0.5, 10.0, 1e3, 1e5}},
        {2.0, {0.064, 0.5, 10.0, 1e3, 1e5}},
        {3.0, {0.064, 0.5, 10.0, 1e3, 1e5}},
        {-2.0, {0.064, 0.5, 10.0, 1e3, 1e5}},
        {1000001.0, {0.05, 0.057, 0.064, 0.071, 0.08}},
        {-1000001.0, {0.05, 0.057, 0.064, 0.071, 0.08}},
    };
    for (const Case& c : cases) {
        int differsFromRealPower = 0;
        for (double rate : c.rates) {
            SCOPED_TRACE(testing::Message() << "a " << c.a << " rate " << rate);
            const double eta = ShiftedSutterbyViscosity(1.0, rate, kWindow.eta0, c.a, kWindow.b);
            EXPECT_TRUE(SameBits(eta, expected(rate, c.a, true)));
            const double viaRealPower = expected(rate, c.a, false);
            ExpectRelativelyNear(eta, viaRealPower, 1e-12);
            differsFromRealPower += SameBits(eta, viaRealPower) ? 0 : 1;
        }
        if (std::fabs(c.a) > 1e6) {
            EXPECT_GT(differsFromRealPower, 0) << "a " << c.a;
        }
    }
    EXPECT_FALSE(FloatFaultRaised());
}

TEST_F(SutterbyTest, FallsAsShearRateOrTemperatureRises) {
    // Above the floor: a shifted rate just above 1e-4 gives a slightly higher viscosity than
    // the floored one at 0.001, so the law is monotonic only from 0.001 on.
    for (double temperature : {150.0, 220.0, 300.0}) {
        const double shift = ShiftFactor(temperature, kWindow.aa, kWindow.bb);
        double previous = Eta(temperature, 0.0);
        for (double rate = 0.001 / shift; rate < 1e7; rate *= 1.5) {
            const double eta = Eta(temperature, rate);
            EXPECT_LE(eta, previous) << "T " << temperature << " rate " << rate;
            previous = eta;
        }
        EXPECT_LT(Eta(temperature, 1e6), Eta(temperature, 1.0));
    }
    for (double rate : {0.0, 1.0, 1e3}) {
        double previous = Eta(100.0, rate);
        for (double temperature = 105.0; temperature <= 350.0; temperature += 5.0) {
            const double eta = Eta(temperature, rate);
            EXPECT_LT(eta, previous) << "T " << temperature << " rate " << rate;
            previous = eta;
        }
    }
}

TEST_F(SutterbyTest, FaultsRaiseTheFlags) {
    struct Case {
        const char* name;
        double temperature, shearRate;
        Material m;
        const char* message;
    };
    const Case cases[] = {
        {"b = 0",
         200.0,
         10.0,
         {1.47, 0.24, 0.0, 13740.0, -24.86},
         "Invalid floating-point operation"},
        // a = 0 does not need the quotient, but 0 / 0 is still evaluated.
        {"b = 0, a = 0",
         200.0,
         10.0,
         {1.47, 0.0, 0.0, 13740.0, -24.86},
         "Invalid floating-point operation"},
        {"T = -273", -273.0, 10.0, kWindow, "Floating-point division by zero"},
        {"overflowing shift factor",
         20.0,
         10.0,
         {1.47, 0.24, 0.0156, 300000.0, -24.86},
         "Floating-point overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFloatFaults();
        static_cast<void>(Eta(c.temperature, c.shearRate, c.m));
        EXPECT_TRUE(FloatFaultRaised());
        try {
            CheckFloatFaults();
            ADD_FAILURE() << "no ComputationError";
        } catch (const ComputationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Ordinary arguments raise nothing, a zero shear rate included.
    ClearFloatFaults();
    for (double rate : {0.0, 1e-9, 1.0, 1e8}) {
        static_cast<void>(Eta(-50.0, rate));
        static_cast<void>(Eta(400.0, rate));
    }
    EXPECT_FALSE(FloatFaultRaised());
}

}  // namespace
}  // namespace vellmar
