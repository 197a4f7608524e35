// Residence times along r = const and their distribution, on hand-built flows with exact
// answers.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "DesignFixtures.h"
#include "design/DesignQuantities.h"

namespace vellmar {
namespace {

using testing::Fixture;
using testing::FixtureParameters;
using testing::LawOf;

constexpr double Pi = std::numbers::pi;
constexpr double R = 0.2;    // [cm]
constexpr double L = 10.0;   // [cm]
constexpr double Uc = 40.0;  // centre velocity [cm/s]

// Few and uneven nodes, so that the last node off the wall (r = 0.17) is reached after only
// 3.6 t_min: the table beyond lies in the near-wall tail between that node and the wall.
const std::vector<double> Radii{0.0, 0.05, 0.1, 0.14, 0.17, 0.2};
const std::vector<double> Stations{0.0, 1.0, 2.5, 4.0, 7.0, 10.0};

double Parabola(double r) {
    return 1.0 - r * r / (R * R);
}

// u = f(z) Uc (1 − r²/R²) with f = 1/(1 + βz): 1/u is linear in z, so the trapezoid is exact
// and t(r) = (L + βL²/2) / (Uc (1 − r²/R²)). The outlet profile has the same shape, so
//   t_min = (L + βL²/2)/Uc,   F(t) = 1 − (t_min/t)²,   mean = ∫ t u_out dA / ∫ u_out dA = 2 t_min.
// With β = 0 this is Hagen-Poiseuille: t_min = L/(2ū) and mean = πR²L/Q.
// The wall shear rate 2 f Uc / R gives the wall limit of t·u_out that closes the tail.
FlowSolution SlowingFlow(double beta) {
    const auto f = [beta](double z) { return 1.0 / (1.0 + beta * z); };
    return Fixture(
        Radii, Stations, [](double, double) { return 280.0; },
        [&](double r, double z) { return f(z) * Uc * Parabola(r); }, [](double) { return 1000.0; },
        [](double z) { return 1000.0 * z; }, [&](double z) { return 2.0 * f(z) * Uc / R; });
}

TEST(ResidenceTime, PoiseuilleAndSlowingFlows) {
    for (const double beta : {0.0, 0.1}) {
        const FlowSolution s = SlowingFlow(beta);
        const RunParameters p = FixtureParameters(R, L, Pi * Uc * R * R / 2.0);
        const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
        const double lengthTerm = L + beta * L * L / 2.0;
        const double tmin = lengthTerm / Uc;

        ASSERT_EQ(d.residenceTime.size(), Radii.size() - 1) << "the wall node has no time";
        for (std::size_t i = 0; i < d.residenceTime.size(); ++i) {
            EXPECT_EQ(d.streamlineRadius[i], Radii[i]);
            EXPECT_NEAR(d.residenceTime[i], lengthTerm / (Uc * Parabola(Radii[i])), 1e-12)
                << "beta " << beta << ", r = " << Radii[i];
        }
        EXPECT_NEAR(d.minResidenceTime, tmin, 1e-14);
        EXPECT_NEAR(d.meanResidenceTime, 2.0 * tmin, 1e-12) << "beta " << beta;

        int inTail = 0;
        for (const ResidenceTimePoint& point : d.residenceTimeDistribution) {
            const double ratio = tmin / point.t;
            EXPECT_NEAR(point.F, 1.0 - ratio * ratio, 1e-12)
                << "beta " << beta << ", t = " << point.t;
            inTail += point.t > d.residenceTime.back();
        }
        EXPECT_GT(inTail, 20) << "the table reaches into the near-wall tail";
        EXPECT_LT(d.residenceTimeDistribution.back().F, 1.0);
    }
    // Hagen-Poiseuille by its usual names.
    const FlowSolution s = SlowingFlow(0.0);
    const double q = Pi * Uc * R * R / 2.0;
    const RunParameters p = FixtureParameters(R, L, q);
    const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
    EXPECT_NEAR(d.minResidenceTime, L / (2.0 * q / (Pi * R * R)), 1e-14);
    EXPECT_NEAR(d.meanResidenceTime, Pi * R * R * L / q, 1e-12);
}

// A profile no cubic reproduces, u = Uc (1 − (r/R)⁴), constant along the tube:
// t(r) = L/u, t_min = L/Uc; the flow within ρ* = (r/R) where u ≥ L/t is
// πR²Uc (ρ*² − ρ*⁶/3), the whole flow πR²Uc · 2/3, so
//   F(t) = (3ρ*² − ρ*⁶)/2 with ρ*⁴ = 1 − t_min/t,    mean = πR²L/Q = 1.5 t_min.
// On 41 wall-clustered nodes the interpolants reach this within 1e-5, except right at t_min:
// the profile is so flat at the axis that F grows like the square root of t − t_min there,
// and the interpolants' 1e-6 in u near the axis becomes 1e-3 in F.
TEST(ResidenceTime, FlatterProfileOnAFineGrid) {
    std::vector<double> radii;
    for (int k = 0; k <= 40; ++k) {
        radii.push_back(k == 40 ? R : R * std::sin(0.5 * Pi * k / 40.0));
    }
    const auto u = [](double r, double) { return Uc * (1.0 - std::pow(r / R, 4)); };
    const FlowSolution s = Fixture(
        radii, Stations, [](double, double) { return 280.0; }, u, [](double) { return 1000.0; },
        [](double z) { return 1000.0 * z; }, [](double) { return 4.0 * Uc / R; });
    const RunParameters p = FixtureParameters(R, L, Pi * R * R * Uc * 2.0 / 3.0);
    const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
    const double tmin = L / Uc;
    EXPECT_NEAR(d.minResidenceTime, tmin, 1e-14);
    EXPECT_NEAR(d.meanResidenceTime / (1.5 * tmin), 1.0, 1e-6);
    EXPECT_LT(d.residenceTimeDistribution.front().F, 2e-3);
    for (const ResidenceTimePoint& point : d.residenceTimeDistribution) {
        if (point.t < 1.1 * tmin) {
            continue;
        }
        const double rho2 = std::sqrt(1.0 - tmin / point.t);
        EXPECT_NEAR(point.F, (3.0 * rho2 - rho2 * rho2 * rho2) / 2.0, 1e-5) << "t = " << point.t;
    }
}

// The table: t_min · 10^(k/n) for k = 0 .. n·decades.
TEST(ResidenceTime, TableFollowsTheOptions) {
    const FlowSolution s = SlowingFlow(0.0);
    const RunParameters p = FixtureParameters(R, L, Pi * Uc * R * R / 2.0);
    DesignOptions options;
    options.residenceTimeStepsPerDecade = 4;
    options.residenceTimeDecades = 3;
    const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p), options);
    ASSERT_EQ(d.residenceTimeDistribution.size(), 13u);
    const double tmin = L / Uc;
    EXPECT_DOUBLE_EQ(d.residenceTimeDistribution[0].t, tmin);
    EXPECT_NEAR(d.residenceTimeDistribution[1].t, tmin * std::pow(10.0, 0.25), 1e-14);
    EXPECT_NEAR(d.residenceTimeDistribution[4].t, 10.0 * tmin, 1e-13);
    EXPECT_NEAR(d.residenceTimeDistribution[12].t, 1000.0 * tmin, 1e-11);
    EXPECT_NEAR(d.residenceTimeDistribution[0].F, 0.0, 1e-15);
    EXPECT_NEAR(d.residenceTimeDistribution[12].F, 1.0 - 1e-6, 1e-12);

    const DesignQuantities defaults = ComputeDesignQuantities(s, p, LawOf(p));
    ASSERT_EQ(defaults.residenceTimeDistribution.size(), 41u);  // 20 a decade over two
    EXPECT_NEAR(defaults.residenceTimeDistribution.back().t, 100.0 * tmin, 1e-12);
}

}  // namespace
}  // namespace vellmar
