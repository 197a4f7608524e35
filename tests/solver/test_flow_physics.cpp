// The march against textbook solutions: Hagen-Poiseuille flow, the Graetz problem, and
// viscous heating.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "SolverFixtures.h"

namespace vellmar {
namespace {

using testing::DefaultParameters;
using testing::March;
using testing::NewtonianParameters;

constexpr double Pi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------
// Hagen-Poiseuille: with A = 0, AA = 0 and BB = 0 the viscosity is Eta0 everywhere, so the
// first station is laminar Newtonian tube flow: G = 8ηQ/(πR⁴), u_centre = 2Q/(πR²).
//
// The solver integrates the parabola exactly at the nodes but interpolates the velocity
// linearly between them, which loses 1/(3 NR²) of the flow; it then accepts any gradient
// whose flow is within 0.3 % of Q. So G·(1 - 1/(3 NR²)) and u_centre·(1 - 1/(3 NR²)) lie
// within 0.3 % of the textbook values, plus 2e-8 for the solver's seven-decimal π.

class HagenPoiseuille : public ::testing::TestWithParam<int> {};

TEST_P(HagenPoiseuille, FirstStation) {
    const int layers = GetParam();
    RunParameters p = NewtonianParameters();
    p.NumLayers = layers;
    p.NumLengthDivisions = 2;
    const auto records = March(p);

    const double r = p.TubeDiameter / 2.0;
    const double q = p.FlowRate;
    const double dz = p.TubeLength / 2.0;
    const double gradient = records->StationPressureDrop[2] / dz;  // station 1's gradient
    const double centre = records->StationVelocity[1][1];
    const double keep = 1.0 - 1.0 / (3.0 * layers * layers);
    const double tolerance = 0.003 + 1e-7;

    EXPECT_NEAR(gradient * keep / (8.0 * p.Eta0 * q / (Pi * r * r * r * r)), 1.0, tolerance);
    EXPECT_NEAR(centre * keep / (2.0 * q / (Pi * r * r)), 1.0, tolerance);
    // The nodes lie on the parabola of that centre velocity.
    for (int i = 1; i <= layers + 1; ++i) {
        const double ri = (i - 1) * r / layers;
        EXPECT_NEAR(records->StationVelocity[1][i], centre * (1.0 - ri * ri / (r * r)),
                    1e-12 * centre)
            << "node " << i;
    }
}

// 10 and fewer layers lose more than 0.3 % to the interpolation: the iteration must move.
INSTANTIATE_TEST_SUITE_P(Layers, HagenPoiseuille, ::testing::Values(2, 3, 10, 20, 100));

// ---------------------------------------------------------------------------------------
// Graetz problem: parabolic flow entering at T0 a tube whose wall is held at Tw, axial
// conduction and viscous heating negligible. With θ = (Tw - T)/(Tw - T0), η = r/R and
// mean velocity U, the solution is θ = Σ C_n φ_n(η) exp(-λ_n² α z / (2 U R²)), where
// (η φ')' + λ² η (1 - η²) φ = 0, φ(0) = 1, φ'(0) = 0, φ(1) = 0, and the bulk temperature
// is θ_b = Σ B_n exp(-λ_n² α z / (2 U R²)), B_n = 4 (∫w φ_n)² / ∫w φ_n², w = η (1 - η²).

struct GraetzMode {
    double lambda;
    double bulkCoefficient;
};

// φ(1) for a trial λ by fourth-order Runge-Kutta in (φ, ψ = η φ'), started off the axis
// from the series φ = 1 - λ²η²/4; also ∫ w φ² on the way.
struct Shot {
    long double phi, psi, weightedSquare;
};

Shot Shoot(long double lambda, int steps) {
    const long double start = 1e-3L;
    const long double l2 = lambda * lambda;
    long double phi = 1.0L - l2 * start * start / 4.0L;
    long double psi = -l2 * start * start / 2.0L;
    long double square = 0.0L;
    const long double h = (1.0L - start) / steps;
    auto rates = [l2](long double x, long double f, long double g, long double d[3]) {
        d[0] = g / x;
        d[1] = -l2 * x * (1.0L - x * x) * f;
        d[2] = x * (1.0L - x * x) * f * f;
    };
    for (int k = 0; k < steps; ++k) {
        const long double x = start + k * h;
        long double k1[3], k2[3], k3[3], k4[3];
        rates(x, phi, psi, k1);
        rates(x + h / 2, phi + h / 2 * k1[0], psi + h / 2 * k1[1], k2);
        rates(x + h / 2, phi + h / 2 * k2[0], psi + h / 2 * k2[1], k3);
        rates(x + h, phi + h * k3[0], psi + h * k3[1], k4);
        phi += h / 6 * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]);
        psi += h / 6 * (k1[1] + 2 * k2[1] + 2 * k3[1] + k4[1]);
        square += h / 6 * (k1[2] + 2 * k2[2] + 2 * k3[2] + k4[2]);
    }
    return {phi, psi, square};
}

// The first ten modes; each eigenvalue by bisection in a bracket around λ ≈ 4n + 2.7.
std::vector<GraetzMode> GraetzModes() {
    std::vector<GraetzMode> modes;
    for (int n = 0; n < 10; ++n) {
        long double lo = 4.0L * n + 2.2L;
        long double hi = 4.0L * n + 3.2L;
        const bool loPositive = Shoot(lo, 1000).phi > 0;
        for (int k = 0; k < 50; ++k) {
            const long double mid = (lo + hi) / 2;
            ((Shoot(mid, 1000).phi > 0) == loPositive ? lo : hi) = mid;
        }
        const long double lambda = (lo + hi) / 2;
        const Shot shot = Shoot(lambda, 10000);
        // Integrating the equation over [0, 1]: ∫ w φ = -φ'(1)/λ².
        const long double weighted = -shot.psi / (lambda * lambda);
        modes.push_back({static_cast<double>(lambda),
                         static_cast<double>(4.0L * weighted * weighted / shot.weightedSquare)});
    }
    return modes;
}

const std::vector<GraetzMode>& Modes() {
    static const std::vector<GraetzMode> modes = GraetzModes();
    return modes;
}

double GraetzBulk(double z, double alpha, double u, double r) {
    double theta = 0.0;
    for (const GraetzMode& m : Modes()) {
        theta += m.bulkCoefficient * std::exp(-m.lambda * m.lambda * alpha * z / (2.0 * u * r * r));
    }
    return theta;
}

TEST(Graetz, SeriesMatchesTheKnownEigenvalues) {
    // λ_n and G_n = B_n λ_n² / 8 as tabulated for the Graetz problem.
    const std::array<double, 5> lambda{2.7044, 6.6790, 10.6734, 14.6711, 18.6699};
    const std::array<double, 5> g{0.74877, 0.54383, 0.46286, 0.41542, 0.38292};
    const std::vector<GraetzMode>& modes = Modes();
    for (int n = 0; n < 5; ++n) {
        EXPECT_NEAR(modes[n].lambda, lambda[n], 1e-4) << n;
        EXPECT_NEAR(modes[n].bulkCoefficient * modes[n].lambda * modes[n].lambda / 8.0, g[n], 1e-4)
            << n;
    }
    EXPECT_NEAR(GraetzBulk(0.5, 0.01, 1.0, 1.0), 0.9, 0.05);  // sane near the inlet
}

// Bulk temperature error of the march against the series at z = 5, 10, 20 and 40 cm.
//
// Discretisation error, from the scheme's truncation terms:
// - Axial: in the first step the wall row weighs the inlet temperature and the wall
//   temperature half and half, so the wall heating effectively begins at z = Δz/2. The
//   march follows θ_b(z - Δz/2); compared there, the remaining Crank-Nicolson error is
//   O(Δz²) and negligible: cutting Δz from 0.25 cm to 0.05 cm moves the error by < 1e-4.
// - Radial: node i takes its convection weight from the mean velocity of the layer on its
//   wall side and its curvature term (1/r)∂T/∂r as a forward difference over the layer's
//   mid radius; both are the node's values shifted by Δr/2, a first-order error in Δr/R.
//   The error therefore halves with every halving of Δr. Its constant is about 0.6 here
//   (relative error 2.8 %, 1.4 %, 0.7 % for 20, 40, 80 layers); the test allows Δr/R.
// - Viscous heating: η0 = 1e-3 with shear rates of a few 1/s heats the fluid by about
//   2e-5 ℃ over the tube, 2e-7 of the 100 ℃ difference.
// - Flow: with 20 layers the accepted flow is 1/1200 short (below the tolerance), which
//   changes the decay rate by as much; it is part of the first-order error.
struct GraetzRun {
    std::array<double, 4> error;  // θ_march - θ_series at z = 5, 10, 20, 40
    std::array<double, 4> theta;  // θ_series there
};

GraetzRun RunGraetz(int layers) {
    RunParameters p = NewtonianParameters();
    p.TubeDiameter = 2.0;  // R = 1 cm
    p.TubeLength = 50.0;
    p.FlowRate = Pi;  // U = 1 cm/s
    p.NumLayers = layers;
    p.NumLengthDivisions = 200;  // Δz = 0.25 cm
    p.Eta0 = 1e-3;
    p.Density = 1.0;
    p.SpecificHeat = 1.0;
    p.ThermalConductivity = 0.01;  // α = 0.01 cm²/s: λ0² α z/(2UR²) = 1.8 at the outlet
    p.InitialTemperature = 20.0;
    p.WallTemperature = 120.0;
    const auto records = March(p);
    const double dz = p.TubeLength / p.NumLengthDivisions;

    GraetzRun run{};
    const std::array<double, 4> positions{5.0, 10.0, 20.0, 40.0};
    for (int k = 0; k < 4; ++k) {
        const int j = static_cast<int>(std::lround(positions[k] / dz)) + 1;
        const double theta = (p.WallTemperature - records->StationBulkTemp[j]) /
                             (p.WallTemperature - p.InitialTemperature);
        run.theta[k] = GraetzBulk(records->StationZ[j] - dz / 2.0, 0.01, 1.0, 1.0);
        run.error[k] = theta - run.theta[k];
    }
    return run;
}

TEST(Graetz, BulkTemperatureConvergesAtFirstOrderInDeltaR) {
    const std::array<int, 3> layers{20, 40, 80};
    std::array<GraetzRun, 3> runs;
    for (int g = 0; g < 3; ++g) {
        runs[g] = RunGraetz(layers[g]);
        const double bound = 1.0 / layers[g];  // Δr/R
        for (int k = 0; k < 4; ++k) {
            EXPECT_LE(std::fabs(runs[g].error[k]), bound * runs[g].theta[k])
                << layers[g] << " layers, position " << k;
        }
    }
    // First order: each halving of Δr halves the error.
    for (int g = 0; g < 2; ++g) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(runs[g].error[k] / runs[g + 1].error[k], 2.0, 0.3)
                << layers[g] << " layers, position " << k;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Viscous heating: with the inlet at the wall temperature nothing but friction can change
// the temperature.

TEST(ViscousHeating, RaisesTheTemperatureFromTheWallTemperature) {
    RunParameters p = DefaultParameters();
    p.WallTemperature = p.InitialTemperature;
    const auto records = March(p);
    const int n = records->NodeCount;
    for (int j = 2; j <= records->StationCount; ++j) {
        EXPECT_GT(records->StationBulkTemp[j], records->StationBulkTemp[j - 1]) << j;
        for (int i = 1; i < n; ++i) {
            ASSERT_GT(records->StationTemp[j][i], p.InitialTemperature) << j << ", " << i;
        }
    }
    // The pressure work Q·Δp is what friction turns into heat; part of it leaves through
    // the wall. The bulk rise at the outlet is of that order.
    const int last = records->StationCount;
    const double adiabatic =
        records->StationPressureDrop[last] / (p.Density * p.SpecificHeat * 42723.0);
    const double rise = records->StationBulkTemp[last] - p.InitialTemperature;
    EXPECT_GT(rise, 0.25 * adiabatic);
    EXPECT_LT(rise, 2.0 * adiabatic);

    // Without friction worth the name the fluid stays at the wall temperature.
    p.Eta0 = 1e-9;
    const auto still = March(p);
    for (int j = 1; j <= still->StationCount; ++j) {
        for (int i = 1; i <= n; ++i) {
            ASSERT_NEAR(still->StationTemp[j][i], p.InitialTemperature, 1e-6) << j << ", " << i;
        }
    }
}

}  // namespace
}  // namespace vellmar
