// The locally fully developed flow: the inverted flow curve, the pressure gradient of the
// flow-rate condition and the velocity profile, against closed forms and an independent
// quadrature, with their observed orders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "accurate/AccurateFixtures.h"
#include "accurate/FlowCurve.h"
#include "accurate/FlowProfile.h"
#include "accurate/KinkQuadrature.h"
#include "accurate/RadialGrid.h"
#include "kernels/Error.h"
#include "laws/FlowCurve.h"
#include "laws/ShiftedLaw.h"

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

// A power law with a cut-off, isothermal: the closed forms of the flow with a Newtonian core
// inside the radius r_c = 2 τc / G where the stress falls below τc = K γc^n (ηp = K γc^(n-1)
// there), and the power law outside it:
//   Q = π [G r_c⁴ / (8 ηp) + A (R^(3+1/n) − r_c^(3+1/n)) / (3 + 1/n)],  A = (G / 2K)^(1/n),
//   u = A (R^p − r^p) / p for r ≥ r_c (p = 1 + 1/n), u(r_c) + G (r_c² − r²) / (4 ηp) inside,
struct CutoffFlow {
    double k, n, cutoff, radius, g;  // [gf·sⁿ/cm²], [-], [1/s], [cm], G [gf/cm³]
    double Plateau() const { return k * std::pow(cutoff, n - 1.0); }
    double Core() const { return std::min(radius, 2.0 * k * std::pow(cutoff, n) / g); }
    double A() const { return std::pow(g / (2.0 * k), 1.0 / n); }
    double FlowRate() const {
        const double rc = Core(), m = 3.0 + 1.0 / n;
        return std::numbers::pi * (g * std::pow(rc, 4) / (8.0 * Plateau()) +
                                   A() * (std::pow(radius, m) - std::pow(rc, m)) / m);
    }
    double Velocity(double r) const {
        const double rc = Core(), p = 1.0 + 1.0 / n;
        auto outer = [&](double x) { return A() * (std::pow(radius, p) - std::pow(x, p)) / p; };
        return r >= rc ? outer(r) : outer(rc) + g * (rc * rc - r * r) / (4.0 * Plateau());
    }
};

// Across the kink the flow rate and the velocity keep the grid's
// fourth order wherever the kink falls between two nodes, also in the last intervals at the
// wall: the largest error over kinks at seven radii falls at least 2^3.5 times per halving
// of the spacing (a sum that ignores the kink falls by about 4, second order).
TEST(FlowProfile, KinkOfACutoffKeepsTheFourthOrder) {
    const double k = 300.0, n = 0.22, radius = 0.25, g = 1000.0;
    // Cut-offs that put r_c at these fractions of the radius.
    const std::vector<double> fractions = {0.21, 0.37, 0.55, 0.73, 0.91, 0.985, 0.9985};
    std::vector<double> worstG, worstU;
    for (int intervals : {32, 64, 128}) {
        double eg = 0.0, eu = 0.0;
        const RadialGrid grid = WallClusteredGrid(radius, intervals, accurate::DefaultStretching);
        for (double fraction : fractions) {
            // τc = K γc^n = G r_c / 2.
            const double cutoff = std::pow(g * fraction * radius / (2.0 * k), 1.0 / n);
            const ShiftedLaw law(std::make_unique<PowerLawCurve>(k, n, cutoff), TemperatureShift{});
            const FlowCurveInverse curve(law, 1e-3, 1e5);
            const CutoffFlow exact{k, n, cutoff, radius, g};
            const FlowProfile flow = Solve(grid, curve, 0.0, exact.FlowRate(), 0.5 * g);
            eg = std::max(eg, std::fabs(flow.G / g - 1.0));
            for (int i = 0; i <= intervals; ++i) {
                eu = std::max(eu, std::fabs(flow.velocity[i] - exact.Velocity(grid.r[i])) /
                                      exact.Velocity(0.0));
            }
        }
        worstG.push_back(eg);
        worstU.push_back(eu);
    }
    for (std::size_t j = 1; j < worstG.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_GE(ObservedOrder(worstG[j - 1], worstG[j]), 3.5);
        EXPECT_GE(ObservedOrder(worstU[j - 1], worstU[j]), 3.5);
    }
    // And small on the finest.
    EXPECT_LT(worstG.back(), 1e-8);
    EXPECT_LT(worstU.back(), 1e-7);
}

// Sampled between the nodes beside the kink, the velocity keeps its accuracy: the largest
// error at radii within two spacings of r_c, over kinks at five radii, falls at least
// 2^3.5 times per halving of the spacing (a sampler whose nodes reach across the kink, where
// the velocity's curvature jumps, is second order there).
TEST(FlowProfile, VelocitySampledBesideAKinkKeepsItsOrder) {
    const double k = 300.0, n = 0.22, radius = 0.25, g = 1000.0;
    const std::vector<double> fractions = {0.3, 0.55, 0.8, 0.95, 0.995};
    std::vector<double> worst;
    for (int intervals : {32, 64, 128}) {
        const RadialGrid grid = WallClusteredGrid(radius, intervals, accurate::DefaultStretching);
        double e = 0.0;
        for (double fraction : fractions) {
            const double cutoff = std::pow(g * fraction * radius / (2.0 * k), 1.0 / n);
            const CutoffFlow exact{k, n, cutoff, radius, g};
            std::vector<double> u(grid.r.size());
            for (int i = 0; i <= intervals; ++i)
                u[i] = exact.Velocity(grid.r[i]);
            const double rc = exact.Core();
            // The spacing at the kink.
            const auto above = std::upper_bound(grid.r.begin(), grid.r.end(), rc);
            const double h = *above - *(above - 1);
            for (double offset = -2.0; offset <= 2.0; offset += 0.125) {
                const double at = rc + offset * h;
                if (at <= 0.0 || at >= radius)
                    continue;
                e = std::max(e, std::fabs(accurate::SampleBesideKink(grid.r, u, at, rc) -
                                          exact.Velocity(at)) /
                                    exact.Velocity(0.0));
            }
        }
        worst.push_back(e);
    }
    for (std::size_t j = 1; j < worst.size(); ++j)
        EXPECT_GE(ObservedOrder(worst[j - 1], worst[j]), 3.5) << j;
    EXPECT_LT(worst.back(), 1e-7);
}

// On a coarse grid the correction steps a little where the kink crosses a node, so the flow
// rate jumps over a narrow range of G; the pressure gradient is still found, within the
// grid's error of the closed form, for flow rates that put the kink on or next to every
// node of a 16- and a 24-interval grid, the wall's included.
TEST(FlowProfile, PressureGradientIsFoundWhereverAKinkSitsOnACoarseGrid) {
    const double k = 300.0, n = 0.22, radius = 0.25, cutoff = 20.0;
    const ShiftedLaw law(std::make_unique<PowerLawCurve>(k, n, cutoff), TemperatureShift{});
    const FlowCurveInverse curve(law, 1e-3, 1e5);
    const double tauc = k * std::pow(cutoff, n);
    for (int intervals : {16, 24}) {
        const RadialGrid grid = WallClusteredGrid(radius, intervals, accurate::DefaultStretching);
        for (int node = 2; node <= intervals; ++node) {
            for (double shift : {-1e-7, 0.0, 1e-7}) {
                // r_c = r_node (1 + shift): G = 2 τc / r_c.
                const double g = 2.0 * tauc / (grid.r[node] * (1.0 + shift));
                const CutoffFlow exact{k, n, cutoff, radius, g};
                const FlowProfile flow = Solve(grid, curve, 0.0, exact.FlowRate(), g * 1.3);
                EXPECT_NEAR(flow.G / g, 1.0, 2e-3) << intervals << " intervals, node " << node;
            }
        }
    }
}

// The correction of the flow-rate sum stays that of a nearby kink where the kink reaches a
// node: with the kink a hair's breadth before and after each node next to the wall (where
// the far side has fewer than four nodes, and a point on the kink would all but coincide
// with the node), the corrected sums of the exact profile stay within the grid's error of
// the closed form, 1e-5 on this coarse grid.
TEST(FlowProfile, KinkCorrectionIsContinuousWhereTheKinkReachesANode) {
    const double k = 300.0, n = 0.22, radius = 0.25, g = 1000.0;
    const int intervals = 32;
    const RadialGrid grid = WallClusteredGrid(radius, intervals, accurate::DefaultStretching);
    for (int node = intervals - 4; node < intervals; ++node) {
        for (double side : {-1e-12, 1e-12}) {
            const double at = node + side;  // node units
            // The radius of that place on the map r = R tanh(βξ)/tanh β.
            const double beta = accurate::DefaultStretching;
            const double rc = radius * std::tanh(beta * at / intervals) / std::tanh(beta);
            const double cutoff = std::pow(g * rc / (2.0 * k), 1.0 / n);
            const CutoffFlow exact{k, n, cutoff, radius, g};
            const double plateau = exact.Plateau();
            std::vector<double> phi(grid.r.size());
            double sum = 0.0;
            for (int i = 0; i <= intervals; ++i) {
                const double tau = 0.5 * g * grid.r[i];
                const double rate = grid.r[i] < rc ? tau / plateau : std::pow(tau / k, 1.0 / n);
                phi[i] = std::numbers::pi * grid.r[i] * grid.r[i] * grid.span[i] * rate;
                sum += accurate::GregoryWeight(i, intervals) * phi[i];
            }
            const double corrected = sum - accurate::KinkRuleError(phi, at);
            EXPECT_NEAR(corrected / exact.FlowRate(), 1.0, 1e-5) << node << " " << side;
        }
    }
}

}  // namespace
}  // namespace vellmar
