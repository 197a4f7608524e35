// The output sampling on the wall-clustered grid: the quintic through six nodes reproduces
// every polynomial of degree five or less to round-off, anywhere between the axis and the
// wall, and leaves on a sixth- or seventh-degree one exactly Lagrange's remainder.
//
// For f(r) = r^6 the remainder of interpolation through x_0..x_5 is ω(r) = ∏(r - x_m) (the
// sixth divided difference of r^6 is 1); for r^7 it is ω(r)·(r + Σ x_m) (its divided
// difference over r, x_0..x_5 is the sum of the seven points). The six points are the
// nodes k-2 .. k+3 around nodes[k] < r < nodes[k+1], moved inside at the wall, and below the
// axis the nodes mirrored through it, -r_j for j < 0: there only a profile even in r is
// sampled right, so odd powers are tested away from the axis alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "accurate/AccurateFixtures.h"
#include "accurate/RadialGrid.h"
#include "accurate/Sampling.h"

namespace vellmar::accurate {
namespace {

constexpr double kRadius = 0.2;  // the default tube's radius [cm]

struct Probe {
    int interval;     // k: nodes[k] < r < nodes[k+1]
    double fraction;  // where in it [-]
};

// Every interval at three places, with the axis's and the wall's in the table.
std::vector<Probe> Probes(int intervals) {
    std::vector<Probe> probes;
    for (int k = 0; k < intervals; ++k) {
        for (double s : {0.1, 0.5, 0.83})
            probes.push_back({k, s});
    }
    return probes;
}

double At(const RadialGrid& grid, const Probe& p) {
    return grid.r[p.interval] + p.fraction * (grid.r[p.interval + 1] - grid.r[p.interval]);
}

// The six points of the interpolation at `probe`, as the sampler's stencil is described.
std::array<double, 6> StencilPoints(const RadialGrid& grid, const Probe& probe) {
    const int last = grid.Intervals();
    const int first = std::min(probe.interval - 2, last - 5);
    std::array<double, 6> x{};
    for (int m = 0; m < 6; ++m) {
        const int j = first + m;
        x[m] = j >= 0 ? grid.r[j] : -grid.r[-j];
    }
    return x;
}

bool ReachesBelowTheAxis(const Probe& p) {
    return p.interval < 2;
}

std::vector<double> Tabulate(const RadialGrid& grid, double (*f)(double)) {
    std::vector<double> v;
    for (double r : grid.r)
        v.push_back(f(r));
    return v;
}

// Profiles in the scaled radius ρ = r/R, so that every value is of order one.
struct Profile {
    const char* name;
    double (*f)(double);  // of r [cm]
    bool even;
};

double Rho(double r) {
    return r / kRadius;
}

const Profile kExact[] = {
    {"1", [](double) { return 1.0; }, true},
    {"rho", [](double r) { return Rho(r); }, false},
    {"rho^2", [](double r) { return std::pow(Rho(r), 2); }, true},
    {"rho^3", [](double r) { return std::pow(Rho(r), 3); }, false},
    {"rho^4", [](double r) { return std::pow(Rho(r), 4); }, true},
    {"rho^5", [](double r) { return std::pow(Rho(r), 5); }, false},
    // A velocity-like profile and a mixed quintic.
    {"2(1 - rho^2) + 0.3 rho^4",
     [](double r) { return 2.0 * (1.0 - Rho(r) * Rho(r)) + 0.3 * std::pow(Rho(r), 4); }, true},
    {"mixed quintic",
     [](double r) {
         const double x = Rho(r);
         return 0.7 - 1.3 * x + 2.1 * x * x - 0.4 * x * x * x + 1.9 * x * x * x * x -
                0.8 * x * x * x * x * x;
     },
     false},
};

TEST(ProfileSampling, ReproducesPolynomialsUpToTheFifthDegree) {
    for (int intervals : {18, 36, 64}) {
        const RadialGrid grid = WallClusteredGrid(kRadius, intervals, DefaultStretching);
        for (const Profile& profile : kExact) {
            SCOPED_TRACE(::testing::Message() << profile.name << " on " << intervals);
            const std::vector<double> values = Tabulate(grid, profile.f);
            for (const Probe& p : Probes(intervals)) {
                if (!profile.even && ReachesBelowTheAxis(p))
                    continue;
                const double r = At(grid, p);
                EXPECT_NEAR(ProfileSampler(grid.r, r)(values), profile.f(r), 2e-14)
                    << "interval " << p.interval << " at " << p.fraction;
            }
        }
    }
}

TEST(ProfileSampling, LeavesLagrangesRemainderOnTheSixthAndSeventhDegree) {
    const auto sixth = [](double r) { return std::pow(Rho(r), 6); };
    const auto seventh = [](double r) { return std::pow(Rho(r), 7); };
    for (int intervals : {18, 36}) {
        const RadialGrid grid = WallClusteredGrid(kRadius, intervals, DefaultStretching);
        const std::vector<double> v6 = Tabulate(grid, sixth);
        const std::vector<double> v7 = Tabulate(grid, seventh);
        for (const Probe& p : Probes(intervals)) {
            SCOPED_TRACE(::testing::Message() << intervals << " intervals, interval " << p.interval
                                              << " at " << p.fraction);
            const double r = At(grid, p);
            const std::array<double, 6> x = StencilPoints(grid, p);
            double omega = 1.0, sum = r;
            for (double xm : x) {
                omega *= (r - xm) / kRadius;
                sum += xm;
            }
            const ProfileSampler sample(grid.r, r);
            const double error6 = sixth(r) - sample(v6);
            EXPECT_NEAR(error6, omega, 1e-6 * std::fabs(omega) + 1e-15);
            EXPECT_NE(error6, 0.0);
            if (!ReachesBelowTheAxis(p)) {
                const double expected7 = omega * sum / kRadius;
                EXPECT_NEAR(seventh(r) - sample(v7), expected7,
                            1e-6 * std::fabs(expected7) + 1e-15);
            }
        }
    }
}

// Halving the spacing divides the largest error on r^6 by about 2^6.
TEST(ProfileSampling, IsSixthOrderInTheSpacing) {
    const auto sixth = [](double r) { return std::pow(Rho(r), 6); };
    double previous = 0.0;
    for (int intervals : {16, 32, 64}) {
        const RadialGrid grid = WallClusteredGrid(kRadius, intervals, DefaultStretching);
        const std::vector<double> v = Tabulate(grid, sixth);
        double largest = 0.0;
        for (const Probe& p : Probes(intervals)) {
            const double r = At(grid, p);
            largest = std::max(largest, std::fabs(sixth(r) - ProfileSampler(grid.r, r)(v)));
        }
        if (previous > 0.0) {
            const double order = testing::ObservedOrder(previous, largest);
            EXPECT_GT(order, 5.7) << intervals;
            EXPECT_LT(order, 6.3) << intervals;
        }
        previous = largest;
    }
}

// On a node, the axis and the wall included, the sample is the node's value itself.
TEST(ProfileSampling, TakesTheNodesValueOnANode) {
    const RadialGrid grid = WallClusteredGrid(kRadius, 36, DefaultStretching);
    std::vector<double> values;
    for (std::size_t i = 0; i < grid.r.size(); ++i)
        values.push_back(std::cos(1.0 + static_cast<double>(i)));  // no smooth profile
    for (std::size_t i = 0; i < grid.r.size(); ++i)
        EXPECT_EQ(ProfileSampler(grid.r, grid.r[i])(values), values[i]) << "node " << i;
    EXPECT_EQ(ProfileSampler(grid.r, 0.0)(values), values.front());
    EXPECT_EQ(ProfileSampler(grid.r, kRadius)(values), values.back());
}

}  // namespace
}  // namespace vellmar::accurate
