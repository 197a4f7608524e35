// The dimensionless numbers against hand values (tests/data/design_reference.py, with the
// Sutterby law written out there on its own) and where their definitions break down.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DesignFixtures.h"
#include "design/DimensionlessNumbers.h"
#include "kernels/Error.h"

namespace vellmar {
namespace {

using testing::DefaultParameters;
using testing::LawOf;

TEST(DimensionlessNumbers, DefaultInputsMatchHandValues) {
    const RunParameters p = DefaultParameters();
    const DimensionlessNumbers n = ComputeDimensionlessNumbers(p, LawOf(p));
    EXPECT_NEAR(n.meanVelocity / 19.894367886486917, 1.0, 1e-14);
    EXPECT_NEAR(n.nominalShearRate / 397.88735772973834, 1.0, 1e-14);
    EXPECT_NEAR(n.viscosity / 1.1708310455659405, 1.0, 1e-12);
    // β by a central difference of ln aT: 1e-9 relative (truncation (h/(T+273))², rounding).
    EXPECT_NEAR(n.shiftSensitivity / 0.044930005330124359, 1.0, 1e-9);
    EXPECT_NEAR(n.reynolds / 0.0083168041944739302, 1.0, 1e-12);
    EXPECT_NEAR(n.peclet / 8814.7353097049724, 1.0, 1e-12);
    EXPECT_NEAR(n.graetz / 352.5894123881989, 1.0, 1e-12);
    ASSERT_TRUE(n.brinkman.has_value());
    EXPECT_NEAR(*n.brinkman / 1.0429402740432811, 1.0, 1e-12);
    EXPECT_NEAR(n.nahme / 0.93718624143531959, 1.0, 1e-9);
}

TEST(DimensionlessNumbers, BrinkmanNeedsATemperatureDifference) {
    RunParameters p = DefaultParameters();
    p.WallTemperature = p.InitialTemperature;
    EXPECT_FALSE(ComputeDimensionlessNumbers(p, LawOf(p)).brinkman.has_value());
    // A wall 20 ℃ below the inlet gives the same number as one 20 ℃ above.
    p.WallTemperature = p.InitialTemperature - 20.0;
    const auto cooled = ComputeDimensionlessNumbers(p, LawOf(p)).brinkman;
    ASSERT_TRUE(cooled.has_value());
    EXPECT_NEAR(*cooled / 1.0429402740432811, 1.0, 1e-12);
}

TEST(DimensionlessNumbers, NahmeIsZeroWithoutATemperatureShift) {
    RunParameters p = DefaultParameters();
    p.ShiftAA = 0.0;
    EXPECT_EQ(ComputeDimensionlessNumbers(p, LawOf(p)).nahme, 0.0);
}

// Any law, not only Sutterby: a constant viscosity of 2 gf·s/cm² with aT = exp(−0.05 (T − 200))
// has β = 0.05 1/℃ exactly.
class ExponentialShiftLaw final : public ViscosityLaw {
  public:
    explicit ExponentialShiftLaw(double viscosity) : viscosity_(viscosity) {}
    std::string Name() const override { return "test"; }
    std::vector<LawParameter> Parameters() const override { return {}; }
    std::unique_ptr<ViscosityLaw> Clone() const override {
        return std::make_unique<ExponentialShiftLaw>(*this);
    }
    double ShiftFactor(double t) const override { return std::exp(-0.05 * (t - 200.0)); }
    double ReferenceViscosity(double) const override { return viscosity_; }
    double ReferenceViscositySlope(double) const override { return 0.0; }

  private:
    double viscosity_;
};

TEST(DimensionlessNumbers, AnyLawGivesItsOwnViscosityAndSensitivity) {
    RunParameters p = DefaultParameters();
    p.InitialTemperature = 200.0;  // aT = 1: η = 2
    const DimensionlessNumbers n = ComputeDimensionlessNumbers(p, ExponentialShiftLaw(2.0));
    EXPECT_NEAR(n.viscosity, 2.0, 1e-15);
    EXPECT_NEAR(n.shiftSensitivity, 0.05, 1e-10);
    // Hand values: ū = 2.5/(π 0.04) = 19.8943678865 cm/s,
    // Re = 1.2 · ū · 0.4 / (980.665 · 2) = 0.00486878628,
    // Na = 2 ū² · 0.05 / (42723 · 0.00052) = 1.78153846875.
    EXPECT_NEAR(n.reynolds / 0.0048687862754, 1.0, 1e-9);
    EXPECT_NEAR(n.nahme / 1.7815384687535, 1.0, 1e-9);
}

TEST(DimensionlessNumbers, AZeroViscosityIsAComputationError) {
    const RunParameters p = DefaultParameters();
    EXPECT_THROW(ComputeDimensionlessNumbers(p, ExponentialShiftLaw(0.0)), ComputationError);
}

}  // namespace
}  // namespace vellmar
