// Grid and inlet state of a march.

#include <gtest/gtest.h>

#include <cmath>

#include "SolverFixtures.h"

namespace vellmar {
namespace {

using testing::DefaultParameters;
using testing::Flow;

struct GridCase {
    int layers;
    int quarter1, quarter2, quarter3;
};

class GridSetUp : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridSetUp, ProbeLayersAndNodes) {
    const GridCase g = GetParam();
    RunParameters p = DefaultParameters();
    p.NumLayers = g.layers;
    Flow flow(p);

    EXPECT_EQ(flow->NodeCount, g.layers + 1);
    EXPECT_EQ(flow->QuarterLayer1, g.quarter1);
    EXPECT_EQ(flow->QuarterLayer2, g.quarter2);
    EXPECT_EQ(flow->QuarterLayer3, g.quarter3);

    EXPECT_EQ(flow->NodeRadius[1], 0.0);
    EXPECT_EQ(flow->NodeRadius[flow->NodeCount], flow->Radius);
    for (int i = 1; i <= g.layers; ++i) {
        EXPECT_LT(flow->NodeRadius[i], flow->NodeRadius[i + 1]) << "node " << i;
        EXPECT_NEAR(flow->NodeRadius[i + 1] - flow->NodeRadius[i], flow->DeltaR, 1e-15);
        EXPECT_DOUBLE_EQ(flow->MidRadius[i], (flow->NodeRadius[i] + flow->NodeRadius[i + 1]) / 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, GridSetUp,
                         ::testing::Values(GridCase{2, 1, 2, 2}, GridCase{3, 1, 2, 3},
                                           GridCase{20, 6, 11, 16}, GridCase{100, 26, 51, 76}));

// The wall node is put on the radius itself: NumLayers × DeltaR may round either side of
// it. Some of these grids do, and the wall node must not follow.
TEST(GridSetUp, WallNodeIsTheRadiusWhateverTheRounding) {
    int roundedAway = 0;
    for (double diameter : {0.3, 0.7, 1.1, 2.9, 0.123}) {
        for (int layers : {3, 7, 11, 49, 97, 100}) {
            RunParameters p = DefaultParameters();
            p.TubeDiameter = diameter;
            p.NumLayers = layers;
            Flow flow(p);
            const int n = flow->NodeCount;
            EXPECT_EQ(flow->NodeRadius[n], diameter / 2.0) << diameter << " " << layers;
            const double product =
                static_cast<double>((static_cast<long double>(n) - 1.0L) * flow->DeltaR);
            roundedAway += product != flow->Radius ? 1 : 0;
        }
    }
    EXPECT_GT(roundedAway, 0) << "no grid exercised the rounding of the wall radius";
}

// With the default inputs, in 40-digit decimal arithmetic (data/flow_setup_check.py) with
// the solver's π = 3.1415926: the Newtonian wall shear rate 4Q/(πR³), the law at 280 ℃ and
// that rate, the Hagen-Poiseuille gradient 8ηQ/(πR⁴) and its centre velocity
// R²G/(4η) = 2Q/(πR²).
TEST(FlowSetUp, DefaultInputs) {
    Flow flow(DefaultParameters());
    const RunParameters& p = flow.params();
    FlowState& s = *flow;

    EXPECT_DOUBLE_EQ(s.Radius, 0.2);
    EXPECT_DOUBLE_EQ(s.DeltaR, 0.01);
    EXPECT_DOUBLE_EQ(s.DeltaZ, 0.2);
    EXPECT_EQ(s.StationCount, 51);
    EXPECT_EQ(s.AxialPosition, 0.0);
    EXPECT_EQ(s.PressureDrop, 0.0);
    EXPECT_EQ(s.PressureDropNext, 0.0);

    // Each value is a few roundings from the exact one; 1e-14 is far below any slip in a
    // constant or a formula.
    const auto expectClose = [](double actual, double expected, const char* what) {
        EXPECT_NEAR(actual, expected, 1e-14 * std::fabs(expected)) << what;
    };
    expectClose(s.NominalShearRate, 397.88736451696505779, "nominal shear rate [1/s]");
    expectClose(s.InitialViscosity, 1.1708310426560307788, "initial viscosity [gf·s/cm²]");
    expectClose(s.PressureGradient, 4658.5887785705838292, "first gradient [gf/cm³]");
    expectClose(s.GradientStep, 232.92943892852919146, "gradient step [gf/cm³]");
    expectClose(s.CentreVelocity, 39.788736451696505779, "centre velocity [cm/s]");
    EXPECT_DOUBLE_EQ(s.NodeShear[s.NodeCount], -s.NominalShearRate);
    EXPECT_EQ(s.NodeShear[1], 0.0);

    for (int i = 1; i <= s.NodeCount; ++i) {
        EXPECT_EQ(s.NodeTemp[i], p.InitialTemperature);
    }
    for (int i = 1; i <= s.NumLayers; ++i) {
        EXPECT_EQ(s.MidTemp[i], p.InitialTemperature);
        // The Newtonian gradient at the mid radius (i - 1/2)·Δr.
        EXPECT_NEAR(s.MidShear[i], -2.0 * 39.788736451696505779 * (i - 0.5) * 0.01 / 0.04, 1e-12)
            << "layer " << i;
    }
    // The law at 280 ℃ and those gradients, in the first, middle and last layer.
    expectClose(s.MidViscosity[1], 1.4486414091921161578, "layer 1 viscosity");
    expectClose(s.MidViscosity[11], 1.2755256795948778548, "layer 11 viscosity");
    expectClose(s.MidViscosity[20], 1.1751448193539442849, "layer 20 viscosity");
    // All at one temperature, yet shear-thinning: the viscosity falls towards the wall.
    for (int i = 1; i < s.NumLayers; ++i) {
        EXPECT_GT(s.MidViscosity[i], s.MidViscosity[i + 1]) << "layer " << i;
    }
}

TEST(FlowSetUp, ClearsTheUsedBlockOfTheEnergyMatrix) {
    RunParameters p = DefaultParameters();
    auto state = std::make_unique<FlowState>();
    for (int row = 1; row <= MaxEquations; ++row) {
        for (int column = 1; column <= MatrixColumns; ++column) {
            state->EnergyMatrix(row, column) = 7.0;
        }
    }
    SetUpFlow(*state, p, {});
    for (int row = 1; row <= p.NumLayers; ++row) {
        for (int column = 1; column <= p.NumLayers; ++column) {
            ASSERT_EQ(state->EnergyMatrix(row, column), 0.0) << row << ", " << column;
        }
    }
}

}  // namespace
}  // namespace vellmar
