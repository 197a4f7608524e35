// Design quantities of whole runs against textbook answers, for every solution method:
// Hagen-Poiseuille flow, the Graetz problem, viscous heating and the energy balance.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "DesignFixtures.h"
#include "design/DesignQuantities.h"

namespace vellmar {
namespace {

using testing::LawOf;
using testing::SolutionSource;
using testing::SourceName;

constexpr double Pi = std::numbers::pi;

class DesignPhysics : public ::testing::TestWithParam<SolutionSource> {
  protected:
    DesignQuantities Compute(const RunParameters& p) {
        solution_ = GetParam().solve(p);
        return ComputeDesignQuantities(solution_, p, LawOf(p));
    }
    testing::SolutionAccuracy Accuracy(const RunParameters& p) { return GetParam().accuracy(p); }
    FlowSolution solution_;
};

// ---------------------------------------------------------------------------------------
// Newtonian and isothermal: A = 0 and AA = BB = 0 make the viscosity η0 everywhere, the wall
// at the inlet temperature and a tiny η0 leave no heat to speak of. The flow is
// Hagen-Poiseuille at every station: u = 2ū (1 − r²/R²), τw = 4 η0 Q / (πR³). On r constant
// t(r) = L / u(r), shortest on the axis, t_min = L / (2ū); the outlet flow that has stayed at
// most t is the part within the radius where u = L/t, F(t) = 1 − (t_min/t)²; and the mean
// is the volume over the flow, πR²L/Q.

TEST_P(DesignPhysics, NewtonianIsothermalFlowMatchesHagenPoiseuille) {
    RunParameters p = testing::NewtonianDefaults();
    p.Eta0 = 1e-8;
    p.WallTemperature = p.InitialTemperature;
    const DesignQuantities d = Compute(p);
    const double tol = Accuracy(p).flow;
    const double shape = Accuracy(p).shape;

    const double r = p.TubeDiameter / 2.0;
    const double q = p.FlowRate;
    const double ubar = q / (Pi * r * r);
    const double stress = 4.0 * p.Eta0 * q / (Pi * r * r * r);
    for (const StationQuantities& st : d.stations) {
        EXPECT_NEAR(st.wallShearStress / stress, 1.0, tol) << "z = " << st.z;
        EXPECT_NEAR(st.wallShearRate / (4.0 * q / (Pi * r * r * r)), 1.0, tol) << "z = " << st.z;
        EXPECT_NEAR(st.flowRate / q, 1.0, tol) << "z = " << st.z;
        EXPECT_NEAR(st.bulkTemperature, p.InitialTemperature, 1e-6) << "z = " << st.z;
    }
    EXPECT_NEAR(d.minResidenceTime / (p.TubeLength / (2.0 * ubar)), 1.0, tol);
    EXPECT_NEAR(d.meanResidenceTime / (Pi * r * r * p.TubeLength / q), 1.0, tol);
    ASSERT_GE(d.residenceTimeDistribution.size(), 20u);
    EXPECT_DOUBLE_EQ(d.residenceTimeDistribution.front().t, d.minResidenceTime);
    for (const ResidenceTimePoint& point : d.residenceTimeDistribution) {
        // The shape of F is that of the parabola, whatever its scale.
        const double ratio = d.minResidenceTime / point.t;
        EXPECT_NEAR(point.F, 1.0 - ratio * ratio, 1e-9 + shape) << "t = " << point.t;
    }
    EXPECT_NEAR(d.maxTemperature, p.InitialTemperature, 1e-6);
}

// ---------------------------------------------------------------------------------------
// The Graetz problem: Newtonian parabolic flow (R = 1 cm, ū = 1 cm/s) entering at 20 ℃ a tube
// whose wall is at 120 ℃, α = k/(ρc) = 0.01 cm²/s, viscous heating negligible (η0 = 1e-3
// heats by about 2e-5 ℃). The series solution gives the heat through the wall since the
// inlet, ρcQ (Tw − T0)(1 − θ_b(z)); the values come from tests/data/design_reference.py.

RunParameters GraetzParameters(int layers) {
    RunParameters p = testing::NewtonianDefaults();
    p.TubeDiameter = 2.0;
    p.TubeLength = 50.0;
    p.FlowRate = Pi;
    p.NumLayers = layers;
    p.NumLengthDivisions = 1000;
    p.Eta0 = 1e-3;
    p.Density = 1.0;
    p.SpecificHeat = 1.0;
    p.ThermalConductivity = 0.01;
    p.InitialTemperature = 20.0;
    p.WallTemperature = 120.0;
    return p;
}

struct GraetzHeat {
    double z;     // [cm]
    double heat;  // [cal/s]
};
constexpr std::array<GraetzHeat, 4> GraetzSeries{{{5.0, 89.1841927119411},
                                                  {10.0, 132.327841319993},
                                                  {20.0, 189.972490611097},
                                                  {40.0, 254.560094928975}}};

TEST_P(DesignPhysics, GraetzWallHeatMatchesTheSeriesAndTheBulkTemperatureRise) {
    for (const int layers : {20, 40}) {
        const RunParameters p = GraetzParameters(layers);
        const DesignQuantities d = Compute(p);
        const testing::SolutionAccuracy accuracy = Accuracy(p);
        const auto heatAt = [&d](double z) { return SampleStations(d, std::array{z})[0].wallHeat; };
        const GraetzHeat& first = GraetzSeries[0];
        for (const GraetzHeat& expected : GraetzSeries) {
            EXPECT_NEAR(heatAt(expected.z) / expected.heat, 1.0, accuracy.graetzHeat)
                << layers << " layers, z = " << expected.z;
            if (expected.z > first.z) {
                // Downstream of the inlet, where the wall flux is smooth.
                EXPECT_NEAR((heatAt(expected.z) - heatAt(first.z)) / (expected.heat - first.heat),
                            1.0, accuracy.graetzHeat)
                    << layers << " layers, from z = " << first.z << " to " << expected.z;
            }
        }
        // The same heat, seen as the bulk temperature's rise: the flow profile does not change
        // along the tube, so the mixing-cup balance is the model's own.
        for (const StationQuantities& st : d.stations) {
            if (st.z < 5.0) {
                continue;  // near the inlet both are small and the relative bound says little
            }
            const double rise = p.Density * p.SpecificHeat * p.FlowRate *
                                (st.bulkTemperature - p.InitialTemperature);
            EXPECT_NEAR((st.wallHeat + st.dissipation) / rise, 1.0, accuracy.energy)
                << layers << " layers, z = " << st.z;
        }
        EXPECT_NEAR(d.profileReshapingHeat, 0.0, 1e-9 * d.wallHeat);
    }
}

// ---------------------------------------------------------------------------------------
// The energy balance of the default run (shear-thinning, temperature-dependent, wall 20 ℃
// above the inlet) and of the Brinkman case (wall at the inlet temperature: only friction
// heats, and the wall takes part of it away).

TEST_P(DesignPhysics, EnergyBalanceClosesWithinTheSolutionsError) {
    RunParameters heated = testing::DefaultParameters();
    RunParameters brinkman = testing::DefaultParameters();
    brinkman.WallTemperature = brinkman.InitialTemperature;
    for (const RunParameters& p : {heated, brinkman}) {
        const DesignQuantities d = Compute(p);
        ASSERT_TRUE(d.modelEnergyBalanceError.has_value());
        EXPECT_LE(std::fabs(*d.modelEnergyBalanceError), Accuracy(p).energy)
            << "wall at " << p.WallTemperature;
        // The enthalpy that the reshaping velocity profile carries is a correction of a few
        // per cent at most.
        EXPECT_LT(std::fabs(d.profileReshapingHeat),
                  0.03 * (std::fabs(d.wallHeat) + d.dissipation));
        // Heat flows in through the hotter wall, out through the wall at the inlet
        // temperature once friction has warmed the melt.
        EXPECT_EQ(d.wallHeat > 0.0, p.WallTemperature > p.InitialTemperature);
    }
}

TEST_P(DesignPhysics, DissipationMatchesFlowTimesPressureDrop) {
    RunParameters p = testing::DefaultParameters();
    p.WallTemperature = p.InitialTemperature;
    const DesignQuantities d = Compute(p);
    const double tol = Accuracy(p).dissipation;
    EXPECT_EQ(d.stations.front().dissipation, 0.0);
    for (std::size_t j = 1; j < d.stations.size(); ++j) {
        const StationQuantities& st = d.stations[j];
        // Q·P/42723 from the inputs' Q and the solution's own pressure drop.
        EXPECT_NEAR(st.dissipation / (p.FlowRate * st.pressureDrop / 42723.0), 1.0, tol)
            << "z = " << st.z;
    }
    ASSERT_TRUE(d.dissipationDiscrepancy.has_value());
    EXPECT_LE(std::fabs(*d.dissipationDiscrepancy), tol);
    // Friction warms the melt above the wall temperature, hottest inside the tube.
    EXPECT_GT(d.maxTemperature, p.WallTemperature);
    EXPECT_GT(d.maxTemperatureR, 0.0);
    EXPECT_LT(d.maxTemperatureR, p.TubeDiameter / 2.0);
}

INSTANTIATE_TEST_SUITE_P(Standard, DesignPhysics, ::testing::Values(testing::StandardSource()),
                         SourceName);
INSTANTIATE_TEST_SUITE_P(Accurate, DesignPhysics, ::testing::Values(testing::AccurateSource()),
                         SourceName);

// ---------------------------------------------------------------------------------------
// The standard march alone: how its energy balance closes, and why.
//
// At the default inputs the march's mixing-cup balance is off by about a quarter: the march
// keeps no discrete energy balance (each node's convection weight and curvature term are
// those of the layer on its wall side, an error first order in Δr), and with Pe ≈ 8800 the
// thermal layer at the wall spans only a few of the 20 layers, over which the one-sided
// difference for the wall flux reaches (its quartic through five nodes spans most of the
// layer and finds less heat than the march puts into the melt). Both errors shrink with Δr at first
// order: doubling the layers about halves the closure error. Near the inlet the march's wall flux
// also swings from station to station (Crank-Nicolson after the step in wall temperature), which
// adds a part that shrinks with Δz. The march's own bulk temperature, a ring-flow sum over
// mid-layer temperatures, differs from the quadrature over the nodes by about 0.5 % of the
// temperature rise, a small part of the closure error.

TEST(StandardEnergyBalance, ClosureErrorIsFirstOrderInTheLayerWidth) {
    std::array<double, 3> closure{};
    const std::array<int, 3> layers{20, 40, 80};
    for (int g = 0; g < 3; ++g) {
        RunParameters p = testing::DefaultParameters();
        p.NumLayers = layers[g];
        p.NumLengthDivisions = 200;
        const FlowSolution s = testing::StandardSolution(p);
        const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
        closure[g] = *d.modelEnergyBalanceError;
        EXPECT_GT(closure[g], 0.0) << layers[g];  // the march gains heat
        EXPECT_LE(closure[g], 7.0 / layers[g]) << layers[g];
    }
    // First order: each halving of Δr about halves the error (second order would quarter it).
    for (int g = 0; g < 2; ++g) {
        EXPECT_GT(closure[g] / closure[g + 1], 1.6) << layers[g];
        EXPECT_LT(closure[g] / closure[g + 1], 2.8) << layers[g];
    }
}

TEST(StandardEnergyBalance, DefaultRunClosesToAboutAQuarter) {
    const RunParameters p = testing::DefaultParameters();
    const FlowSolution s = testing::StandardSolution(p);
    const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
    EXPECT_GT(*d.energyBalanceError, 0.2);
    EXPECT_LT(*d.energyBalanceError, 0.32);
}

}  // namespace
}  // namespace vellmar
