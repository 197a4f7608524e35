// The largest or smallest input within limits on the outputs, against the Newtonian
// tube's closed forms, and the messages of limits that no input meets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "InverseCases.h"
#include "inverse/Optimum.h"

namespace vellmar {
namespace {

using test::kDiameter;
using test::kEta0;
using test::kFlowRate;
using test::kLength;
using test::kPi;

constexpr double kR = kDiameter / 2.0;  // [cm]

// Hagen–Poiseuille (InverseCases.h): for a flow rate, ΔP ≤ X holds up to
// Q = π X R⁴ / (8 η0 L) and τw ≤ Y up to Q = π R³ Y / (4 η0); for a diameter, ΔP ≤ X holds
// from D = 2 (8 η0 L Q / (π X))^(1/4) and γw ≤ Z from D = 2 (4 Q / (π Z))^(1/3) on.
double FlowForPressure(double dp) {
    return kPi * dp * std::pow(kR, 4) / (8.0 * kEta0 * kLength);
}
double FlowForStress(double tau) {
    return kPi * std::pow(kR, 3) * tau / (4.0 * kEta0);
}

TEST(Optimize, TheNewtonianTubeGivesTheClosedFormOptimumAndItsActiveLimit) {
    const struct {
        const char* name;
        InverseInput input;
        Extreme extreme;
        std::vector<OutputLimit> limits;
        double expected;
        std::size_t active;
    } rows[] = {
        // 4.27435 against 8.54869 cm³/s: the pressure drop binds.
        {"flow rate, pressure binds",
         InverseInput::FlowRate,
         Extreme::Largest,
         {{InverseOutput::PressureDrop, true, 1e5},
          {InverseOutput::OutletWallShearStress, true, 2000.0}},
         FlowForPressure(1e5),
         0},
        // 4.27435 against 2.13717 cm³/s: the stress binds.
        {"flow rate, stress binds",
         InverseInput::FlowRate,
         Extreme::Largest,
         {{InverseOutput::PressureDrop, true, 1e5},
          {InverseOutput::OutletWallShearStress, true, 500.0}},
         FlowForStress(500.0),
         1},
        // Both limits stop holding between the same two scan points (2.5 and 4.45 cm³/s):
        // 4.27435 against 4.4 cm³/s, then 4.27435 against 4.18886 cm³/s.
        {"flow rate, both close, pressure binds",
         InverseInput::FlowRate,
         Extreme::Largest,
         {{InverseOutput::PressureDrop, true, 1e5},
          {InverseOutput::OutletWallShearStress, true,
           4.0 * kEta0 * 4.4 / (kPi * std::pow(kR, 3))}},
         FlowForPressure(1e5),
         0},
        {"flow rate, both close, stress binds",
         InverseInput::FlowRate,
         Extreme::Largest,
         {{InverseOutput::PressureDrop, true, 1e5},
          {InverseOutput::OutletWallShearStress, true, 980.0}},
         FlowForStress(980.0),
         1},
        // 0.35236 against 0.29420 cm: the pressure drop binds the smallest diameter.
        {"smallest diameter",
         InverseInput::TubeDiameter,
         Extreme::Smallest,
         {{InverseOutput::PressureDrop, true, 1e5},
          {InverseOutput::OutletWallShearRate, true, 1000.0}},
         2.0 * std::pow(8.0 * kEta0 * kLength * kFlowRate / (kPi * 1e5), 0.25),
         0},
        // L = π X R⁴ / (8 η0 Q) = 17.0974 cm
        {"longest tube",
         InverseInput::TubeLength,
         Extreme::Largest,
         {{InverseOutput::PressureDrop, true, 1e5}},
         kPi * 1e5 * std::pow(kR, 4) / (8.0 * kEta0 * kFlowRate),
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const OptimumAnswer answer =
            Optimize(test::NewtonianCase(), row.input, row.extreme, row.limits);
        ASSERT_TRUE(answer.optimum.has_value()) << answer.message;
        ASSERT_TRUE(answer.active.has_value());
        EXPECT_EQ(*answer.active, row.active);
        EXPECT_NEAR(answer.optimum->input, row.expected, answer.optimum->inputUncertainty);
        EXPECT_LT(answer.optimum->inputUncertainty, 1e-4 * row.expected);
        ASSERT_EQ(answer.outputs.size(), row.limits.size());
    }
}

TEST(Optimize, LimitsThatNoInputMeetsSaySo) {
    SolveOptions options;
    options.range = InputRange{1.0, 10.0};
    const Case newtonian = test::NewtonianCase();
    {
        // ΔP ≥ 23396 gf/cm² over the whole range.
        const OutputLimit limits[] = {{InverseOutput::PressureDrop, true, 1000.0}};
        const OptimumAnswer answer =
            Optimize(newtonian, InverseInput::FlowRate, Extreme::Largest, limits, options);
        EXPECT_FALSE(answer.optimum.has_value());
        EXPECT_EQ(answer.message.rfind("No flow rate from 1 cm³/s to 10 cm³/s meets every limit: "
                                       "pressure drop ≤ 1000 gf/cm² holds nowhere: the pressure "
                                       "drop reaches ",
                                       0),
                  0u)
            << answer.message;
    }
    {
        // Each alone can be met, not both: ΔP ≤ 5e4 needs Q ≤ 2.137, τw ≥ 1000 needs
        // Q ≥ 4.274 cm³/s.
        const OutputLimit limits[] = {{InverseOutput::PressureDrop, true, 5e4},
                                      {InverseOutput::OutletWallShearStress, false, 1000.0}};
        const OptimumAnswer answer =
            Optimize(newtonian, InverseInput::FlowRate, Extreme::Largest, limits, options);
        EXPECT_FALSE(answer.optimum.has_value());
        const std::string message = answer.message;
        EXPECT_NE(message.find("pressure drop ≤ 50000 gf/cm² holds for flow rate 1 cm³/s to "),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("wall shear stress at the outlet ≥ 1000 gf/cm² holds for flow "
                               "rate "),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("to 10 cm³/s of the scan"), std::string::npos) << message;
    }
}

TEST(Optimize, ARangeWhoseEndMeetsEveryLimitEndsThere) {
    SolveOptions options;
    options.range = InputRange{1.0, 3.0};  // ΔP ≤ 1e5 holds up to 4.27 cm³/s
    const OutputLimit limits[] = {{InverseOutput::PressureDrop, true, 1e5}};
    const OptimumAnswer answer =
        Optimize(test::NewtonianCase(), InverseInput::FlowRate, Extreme::Largest, limits, options);
    ASSERT_TRUE(answer.optimum.has_value()) << answer.message;
    EXPECT_EQ(answer.optimum->input, 3.0);
    EXPECT_FALSE(answer.active.has_value());
}

}  // namespace
}  // namespace vellmar
