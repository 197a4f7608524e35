// The locally fully developed flow: the inverted flow curve, the pressure gradient of the
// flow-rate condition and the velocity profile, against closed forms and an independent
// quadrature, with their observed orders.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "accurate/AccurateFixtures.h"
#include "accurate/FlowCurve.h"
#include "accurate/FlowProfile.h"
#include "accurate/RadialGrid.h"
#include "kernels/Error.h"

namespace vellmar {
namespace {

using accurate::FlowCurveInverse;
using accurate::FlowProfile;
using accurate::RadialGrid;
using accurate::WallClusteredGrid;
using testing::ObservedOrder;

// ηref = K g^(n-1), no shift: a law without a Newtonian plateau.
class PowerLaw final : public ViscosityLaw {
  public:
    PowerLaw(double k, double n) : k_(k), n_(n) {}
    std::string Name() const override { return "power-law"; }
    std::vector<LawParameter> Parameters() const override { return {}; }
    std::unique_ptr<ViscosityLaw> Clone() const override {
        return std::make_unique<PowerLaw>(*this);
    }
    double ShiftFactor(double) const override { return 1.0; }
    double ReferenceViscosity(double g) const override { return k_ * std::pow(g, n_ - 1.0); }
    double ReferenceViscositySlope(double) const override { return n_ - 1.0; }

  private:
    double k_, n_;
};

// ηref = η0 / (1 + g²): the stress η0 g/(1 + g²) falls again above g = 1.
class FallingFlowCurve final : public ViscosityLaw {
  public:
    std::string Name() const override { return "falling"; }
    std::vector<LawParameter> Parameters() const override { return {}; }
    std::unique_ptr<ViscosityLaw> Clone() const override {
        return std::make_unique<FallingFlowCurve>(*this);
    }
    double ShiftFactor(double) const override { return 1.0; }
    double ReferenceViscosity(double g) const override { return 1.0 / (1.0 + g * g); }
    double ReferenceViscositySlope(double g) const override { return -2.0 * g * g / (1.0 + g * g); }
};

FlowProfile Solve(const RadialGrid& grid, const FlowCurveInverse& curve, double logShift,
                  double flowRate, double firstGuess) {
    const std::vector<double> shift(grid.r.size(), logShift);
    FlowProfile flow;
    flow.G = firstGuess;
    accurate::SolveFlowProfile(grid, curve, shift, flowRate, flow);
    return flow;
}

TEST(FlowCurve, InversionMatchesIndependentValuesToRoundOff) {
    // The default fluid's reference curve, inverted by bracketing at 30 digits.
    const SutterbyLaw law(1.47, 0.24, 0.0156, 13740.0, -24.86);
    const FlowCurveInverse curve(law, 1e-2, 1e4);
    const struct {
        double tau, g;
    } cases[] = {{1e-3, 0.0006802721088466019},  // below the table: Newton from its end
                 {1.0, 0.68027517323427882},
                 {100.0, 70.454048556640052},
                 {2000.0, 2259.8735013113095},
                 {1e5, 305090.65580946091}};  // above the table
    for (const auto& c : cases) {
        const double x = std::log(c.tau);
        double y = 0.0, q = 0.0;
        curve.Guess(x, y, q);
        const double g = std::exp(curve.Solve(x, y, q));
        EXPECT_NEAR(g / c.g, 1.0, 1e-14) << "tau " << c.tau;
    }
}

TEST(FlowCurve, FallingFlowCurveIsRefusedWithItsShearRate) {
    const FallingFlowCurve law;
    try {
        const FlowCurveInverse curve(law, 1e-3, 10.0);
        FAIL() << "no error";
    } catch (const ComputationError& e) {
        EXPECT_NE(std::string(e.what()).find("not monotonic"), std::string::npos) << e.what();
    }
}

// Hagen-Poiseuille: G = 8 η Q/(π R⁴), u = G (R² - r²)/(4 η).
TEST(FlowProfile, HagenPoiseuille) {
    const double eta = 2.5, radius = 0.3, q = 1.7;
    const SutterbyLaw law(eta, 0.0, 0.0156, 0.0, 0.0);
    const FlowCurveInverse curve(law, 1e-6, 1e6);
    const double exact = 8.0 * eta * q / (std::numbers::pi * std::pow(radius, 4));
    const int grids[] = {20, 40, 80};
    double gError[3], uError[3];
    for (int k = 0; k < 3; ++k) {
        const RadialGrid grid = WallClusteredGrid(radius, grids[k], accurate::DefaultStretching);
        const FlowProfile flow = Solve(grid, curve, 0.0, q, exact * 3.0);
        gError[k] = std::fabs(flow.G / exact - 1.0);
        uError[k] = 0.0;
        for (std::size_t i = 0; i < grid.r.size(); ++i) {
            const double u = exact * (radius * radius - grid.r[i] * grid.r[i]) / (4.0 * eta);
            uError[k] = std::max(uError[k], std::fabs(flow.velocity[i] - u) /
                                                (exact * radius * radius / (4.0 * eta)));
        }
    }
    std::printf(
        "Hagen-Poiseuille, grids 20/40/80: G %.2e %.2e %.2e (orders %.2f, %.2f); u %.2e "
        "%.2e %.2e (orders %.2f, %.2f)\n",
        gError[0], gError[1], gError[2], ObservedOrder(gError[0], gError[1]),
        ObservedOrder(gError[1], gError[2]), uError[0], uError[1], uError[2],
        ObservedOrder(uError[0], uError[1]), ObservedOrder(uError[1], uError[2]));
    // The flow quadrature is sixth order, the velocity's cumulative quadrature fourth.
    EXPECT_GT(ObservedOrder(gError[0], gError[1]), 4.5);
    EXPECT_GT(ObservedOrder(gError[1], gError[2]), 4.5);
    EXPECT_GT(ObservedOrder(uError[0], uError[1]), 3.5);
    EXPECT_GT(ObservedOrder(uError[1], uError[2]), 3.5);
    EXPECT_LT(gError[2], 1e-8);
}

// The default fluid at 280 ℃ in the default tube: G and the centre-line velocity from an
// adaptive 30-digit quadrature of the flow curve.
TEST(FlowProfile, IsothermalSutterbyAgainstQuadrature) {
    const SutterbyLaw law(1.47, 0.24, 0.0156, 13740.0, -24.86);
    const FlowCurveInverse curve(law, 1e-2, 1e6);
    const double logShift = 13740.0 / 553.0 - 24.86;
    const double exactG = 4814.5643986790798, exactU0 = 38.63048885634405;
    const int grids[] = {20, 40, 80};
    double gError[3], uError[3];
    for (int k = 0; k < 3; ++k) {
        const RadialGrid grid = WallClusteredGrid(0.2, grids[k], accurate::DefaultStretching);
        const FlowProfile flow = Solve(grid, curve, logShift, 2.5, 1000.0);
        gError[k] = std::fabs(flow.G / exactG - 1.0);
        uError[k] = std::fabs(flow.velocity[0] / exactU0 - 1.0);
    }
    std::printf(
        "Isothermal Sutterby, grids 20/40/80: G %.2e %.2e %.2e (orders %.2f, %.2f); "
        "u(0) %.2e %.2e %.2e (orders %.2f, %.2f)\n",
        gError[0], gError[1], gError[2], ObservedOrder(gError[0], gError[1]),
        ObservedOrder(gError[1], gError[2]), uError[0], uError[1], uError[2],
        ObservedOrder(uError[0], uError[1]), ObservedOrder(uError[1], uError[2]));
    EXPECT_GT(ObservedOrder(gError[0], gError[1]), 4.5);
    EXPECT_GT(ObservedOrder(gError[1], gError[2]), 4.5);
    EXPECT_GT(ObservedOrder(uError[0], uError[1]), 3.5);
    EXPECT_GT(ObservedOrder(uError[1], uError[2]), 3.5);
    EXPECT_LT(gError[2], 1e-8);
    EXPECT_LT(uError[2], 1e-7);
}

TEST(FlowProfile, FlowRateConditionHoldsToRoundOff) {
    // Whatever the grid's accuracy, its own quadrature of the flow must give Q to round-off:
    // the gradient is not left at an iteration tolerance.
    const SutterbyLaw law(1.47, 0.24, 0.0156, 13740.0, -24.86);
    const FlowCurveInverse curve(law, 1e-2, 1e6);
    const RadialGrid grid = WallClusteredGrid(0.2, 24, accurate::DefaultStretching);
    std::vector<double> shift(grid.r.size());
    for (std::size_t i = 0; i < shift.size(); ++i)
        shift[i] = 13740.0 / (553.0 + 20.0 * i / 24.0) - 24.86;
    FlowProfile flow;
    flow.G = 50.0;  // far from the answer, about 4000
    accurate::SolveFlowProfile(grid, curve, shift, 2.5, flow);
    double q = 0.0;
    for (std::size_t i = 0; i < grid.r.size(); ++i)
        q += grid.flowWeight[i] * flow.shearRate[i];
    EXPECT_NEAR(q, 2.5, 8e-16 * 2.5 * 4);
    // And every node's stress from the law is G r / 2 to round-off.
    for (std::size_t i = 1; i < grid.r.size(); ++i) {
        const double aT = std::exp(shift[i]);
        const double tau = aT * law.ReferenceViscosity(aT * flow.shearRate[i]) * flow.shearRate[i];
        EXPECT_NEAR(tau / (flow.G * grid.r[i] / 2.0), 1.0, 1e-14) << "node " << i;
    }
}

// A power-law fluid, whose flow curve has no plateau: G = (2K/R) ((3n+1) Q/(π n R³))^n.
TEST(FlowProfile, PowerLawFluid) {
    const double k = 0.8, n = 0.4, radius = 0.25, q = 3.0;
    const PowerLaw law(k, n);
    const FlowCurveInverse curve(law, 1e-3, 1e5);
    const double exact =
        2.0 * k / radius *
        std::pow((3.0 * n + 1.0) * q / (std::numbers::pi * n * std::pow(radius, 3)), n);
    const RadialGrid grid = WallClusteredGrid(radius, 40, accurate::DefaultStretching);
    const FlowProfile flow = Solve(grid, curve, 0.0, q, 1.0);
    EXPECT_NEAR(flow.G / exact, 1.0, 1e-6);
}

}  // namespace
}  // namespace vellmar
