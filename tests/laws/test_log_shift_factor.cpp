// ln aT straight from each law: the shift's exponent (hand-computed values), the logarithm of
// ShiftFactor wherever aT itself is representable, finite where aT would overflow, and the
// same refusal of a temperature where the shift is undefined.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "kernels/Error.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/CrossWlfLaw.h"
#include "laws/PowerLaw.h"
#include "laws/SutterbyLaw.h"
#include "laws/TemperatureShift.h"

namespace vellmar {
namespace {

// Checks LogShiftFactor against exponents worked out by hand, and against the logarithm of
// ShiftFactor where that factor is finite and positive. Each row holds a factory instead of a law,
// so the law is built inside the loop that tests it, under the row's SCOPED_TRACE name. A second
// table lists temperatures at which both functions must throw ComputationError.
struct LogShiftCase {
    const char* name;
    std::function<std::unique_ptr<ViscosityLaw>()> law;
    double temperature;  // [℃]
    double expected;     // ln aT [-], by hand from the shift's definition
};

std::unique_ptr<ViscosityLaw> PowerWith(TemperatureShift shift) {
    return std::make_unique<PowerLaw>(20.0, 0.22, 20.0, shift);
}

// Rows give ℃ while the reference temperatures are in K. The Sutterby rows add 273 (280 becomes
// 553), the rows with a reference temperature add 273.15 (150 becomes 423.15); swapping the
// offsets would miss the expected values.
const LogShiftCase kCases[] = {
    // 13740/553 - 24.86
    {"Sutterby", [] { return std::make_unique<SutterbyLaw>(1.47, 0.24, 0.0156, 13740.0, -24.86); },
     280.0, -0.01370705244123016},
    // 4000 (1/423.15 - 1/373.15)
    {"Arrhenius", [] { return PowerWith(TemperatureShift::Arrhenius(4000.0, 373.15)); }, 150.0,
     -1.2666371001901557},
    {"Arrhenius at its reference",
     [] { return PowerWith(TemperatureShift::Arrhenius(4000.0, 373.15)); }, 100.0, 0.0},
    // -17.44 (473.15 - 373.15) / (51.6 + 100)
    {"WLF",
     [] {
         return std::make_unique<CarreauYasudaLaw>(1.0, 0.0, 1.0, 2.0, 0.3,
                                                   TemperatureShift::Wlf(17.44, 51.6, 373.15));
     },
     200.0, -11.503957783641162},
    // -0.02 (423.15 - 473.15)
    {"exponential", [] { return PowerWith(TemperatureShift::Exponential(0.02, 473.15)); }, 150.0,
     1.0},
    // -25 (503.15 - 373.15) / (51.6 + 130)
    {"Cross-WLF",
     [] { return std::make_unique<CrossWlfLaw>(0.3, 3.0, 1e10, 373.15, 0.0, 25.0, 51.6); }, 230.0,
     -17.89647577092511},
    {"no shift", [] { return PowerWith(TemperatureShift{}); }, 123.0, 0.0},
    // 5.53e5 / 553 - 200: aT = e^800 is beyond double precision, its logarithm is not.
    {"Sutterby beyond overflow",
     [] { return std::make_unique<SutterbyLaw>(1.47, 0.24, 0.0156, 5.53e5, -200.0); }, 280.0,
     800.0},
};

TEST(LogShiftFactor, IsTheShiftsExponentForEveryLaw) {
    for (const LogShiftCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ViscosityLaw> law = c.law();
        const double log = law->LogShiftFactor(c.temperature);
        // The tolerance is relative above 1 and absolute below it: 8e-12 for the expected 800, but
        // still 1e-14 for the rows that expect 0, where a purely relative bound would be zero.
        EXPECT_NEAR(log, c.expected, 1e-14 * std::max(1.0, std::fabs(c.expected)));
        const double factor = law->ShiftFactor(c.temperature);
        // The row with exponent 800 gives an infinite factor, so only its logarithm is checked. A
        // factor that underflowed to 0 would be skipped too, as its logarithm is minus infinity.
        if (std::isfinite(factor) && factor > 0.0) {
            EXPECT_NEAR(log, std::log(factor), 1e-14 * std::max(1.0, std::fabs(log)));
        }
    }
}

TEST(LogShiftFactor, RefusesTheTemperaturesShiftFactorRefuses) {
    // Both WLF rows have their pole at 373.15 - 51.6 = 321.55 K, or 48.4 ℃, so 40 ℃ lies below it.
    // The Sutterby form divides by the temperature plus 273, which is exactly 0 at -273 ℃.
    const struct {
        const char* name;
        std::function<std::unique_ptr<ViscosityLaw>()> law;
        double temperature;  // [℃]
    } cases[] = {
        {"Arrhenius below absolute zero",
         [] { return PowerWith(TemperatureShift::Arrhenius(4000.0, 373.15)); }, -300.0},
        {"WLF below its pole", [] { return PowerWith(TemperatureShift::Wlf(17.44, 51.6, 373.15)); },
         40.0},
        {"Cross-WLF below D2 - A2",
         [] { return std::make_unique<CrossWlfLaw>(0.3, 3.0, 1e10, 373.15, 0.0, 25.0, 51.6); },
         40.0},
        {"Sutterby form at -273 degC",
         [] { return PowerWith(TemperatureShift::Sutterby(13740.0, -24.86)); }, -273.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<ViscosityLaw> law = c.law();
        EXPECT_THROW(law->ShiftFactor(c.temperature), ComputationError);
        EXPECT_THROW(law->LogShiftFactor(c.temperature), ComputationError);
    }
}

}  // namespace
}  // namespace vellmar
