// The calorie of the boundary is the model's own: its energy equation turns work into heat
// with 42723 gf·cm per cal, so an SI case is the same physics as the cgs case. With the
// International Table calorie (4.1868 J) an SI conductivity would be 0.07 % off the viscous
// heating that the equation computes.

#include <gtest/gtest.h>

#include <cmath>

#include "accurate/FlowProfile.h"
#include "laws/Units.h"
#include "units/QuantityParse.h"

namespace vellmar {
namespace {

// 1 cal = 42723 gf·cm = 42723 × 980.665 × 10^-7 J, written out.
constexpr double kModelCalorieJoules = 4.1896950795;
constexpr double kTableCalorieJoules = 4.1868;

TEST(Calorie, IsTheModelsMechanicalEquivalent) {
    EXPECT_DOUBLE_EQ(FromInternal(1.0, Quantity::HeatFlow, "W"), kModelCalorieJoules);
    // The same calorie as the solver's: its mechanical equivalent and gram-force.
    EXPECT_DOUBLE_EQ(kModelCalorieJoules,
                     accurate::MechanicalEquivalent * units::kDynPerGramForce * 1e-7);
}

TEST(Calorie, AnSiConductivityConvertsWithTheModelsCalorie) {
    // 0.18 W/(m·K) = 0.18 × 10^5 erg/(s·cm·K) = 0.18e5 / 41896950.795 cal/(cm·s·K).
    const double k = ParseQuantity("0.18 W/(m.K)", Quantity::ThermalConductivity);
    EXPECT_DOUBLE_EQ(k, 0.00042962553738273786);
    // The International Table value would be 0.18e5 / 41868000 = 4.299226139294927e-4:
    // larger by the ratio of the two calories.
    const double tableValue = 0.0004299226139294927;
    EXPECT_NEAR(k / tableValue, kTableCalorieJoules / kModelCalorieJoules, 1e-15);
    EXPECT_GT(std::abs(k / tableValue - 1.0), 6.9e-4);

    // Heat capacity and power likewise: 1.8 kJ/(kg·K) = 1.8e7 / 41896950.795 cal/(g·K).
    EXPECT_DOUBLE_EQ(ParseQuantity("1.8 kJ/(kg.K)", Quantity::SpecificHeat), 0.42962553738273784);
    EXPECT_DOUBLE_EQ(ParseQuantity("1 kcal/(kg.K)", Quantity::SpecificHeat), 1.0);
}

}  // namespace
}  // namespace vellmar
