// Shear rates from the velocity profile, the new viscosities and the settle test.

#include <gtest/gtest.h>

#include <cmath>

#include "SolverFixtures.h"
#include "kernels/SutMod.h"

namespace vellmar {
namespace {

using testing::DefaultParameters;
using testing::Flow;
using testing::NewtonianParameters;

class ParabolicProfile : public ::testing::TestWithParam<int> {};

// The one-sided second-order difference is exact for a parabola, and so is the mirror
// value at node 2; the axis gets zero.
TEST_P(ParabolicProfile, NodeGradientsAreExact) {
    RunParameters p = DefaultParameters();
    p.NumLayers = GetParam();
    Flow flow(p);
    FlowState& s = *flow;
    const double c = 950.0;  // u = C (R² - r²) [cm/s]
    const double r = s.Radius;
    for (int k = 1; k <= s.NodeCount; ++k) {
        s.NodeVelocity[k] = c * (r * r - s.NodeRadius[k] * s.NodeRadius[k]);
    }
    UpdateViscosities(s);

    const double scale = 2.0 * c * r;  // the wall gradient's magnitude
    EXPECT_EQ(s.NodeShear[1], 0.0);
    for (int k = 1; k <= s.NodeCount; ++k) {
        EXPECT_NEAR(s.NodeShear[k], -2.0 * c * s.NodeRadius[k], 1e-11 * scale) << "node " << k;
    }
    for (int i = 1; i <= s.NumLayers; ++i) {
        EXPECT_NEAR(s.MidShear[i], -2.0 * c * s.MidRadius[i], 1e-11 * scale) << "layer " << i;
        EXPECT_EQ(s.NewMidViscosity[i],
                  SutterbyViscosity(s.MidTemp[i], std::fabs(s.MidShear[i]), p.Eta0, p.SutterbyA,
                                    p.SutterbyB, p.ShiftAA, p.ShiftBB));
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, ParabolicProfile, ::testing::Values(2, 3, 20, 100));

TEST(ViscosityUpdate, TwoLayers) {
    RunParameters p = DefaultParameters();
    p.NumLayers = 2;
    Flow flow(p);
    FlowState& s = *flow;
    EXPECT_EQ(s.QuarterLayer1, 1);
    EXPECT_EQ(s.QuarterLayer2, 2);
    EXPECT_EQ(s.QuarterLayer3, 2);
    const double h = s.DeltaR;  // 0.1 cm
    s.NodeVelocity[1] = 50.0;
    s.NodeVelocity[2] = 30.0;
    s.NodeVelocity[3] = 0.0;
    UpdateViscosities(s);
    EXPECT_EQ(s.NodeShear[1], 0.0);
    EXPECT_DOUBLE_EQ(s.NodeShear[2], 2.0 * (30.0 - 50.0) / h);
    EXPECT_DOUBLE_EQ(s.NodeShear[3], (3.0 * 0.0 - 4.0 * 30.0 + 50.0) / (2.0 * h));
    EXPECT_DOUBLE_EQ(s.MidShear[1], (s.NodeShear[1] + s.NodeShear[2]) / 2.0);
    EXPECT_DOUBLE_EQ(s.MidShear[2], (s.NodeShear[2] + s.NodeShear[3]) / 2.0);
}

// A Newtonian fluid (A = 0, AA = BB = 0) gets exactly Eta0 from the law, so the new
// viscosities are known and the old ones can be set around them.
class SettleTest : public ::testing::Test {
  protected:
    Flow NewtonianWith(double eta0) {
        RunParameters p = NewtonianParameters();
        p.Eta0 = eta0;
        p.NumLayers = 20;  // probes 6, 11, 16
        Flow flow(p);
        flow->PressureGradient = 1000.0;
        ComputeFlow(*flow);
        return flow;
    }
    static void SetOld(FlowState& s, double value) {
        for (int i = 1; i <= s.NumLayers; ++i) {
            s.MidViscosity[i] = value;
        }
    }
};

TEST_F(SettleTest, AChangeOfExactlyOnePercentHasSettled) {
    // (101 - 100) / 100 and (99 - 100) / 100 are exactly the tolerance 0.01.
    for (double eta0 : {101.0, 99.0}) {
        Flow flow = NewtonianWith(eta0);
        SetOld(*flow, 100.0);
        EXPECT_TRUE(UpdateViscosities(*flow)) << eta0;
        for (int i = 1; i <= flow->NumLayers; ++i) {
            ASSERT_EQ(flow->NewMidViscosity[i], eta0);
        }
    }
    // One representable step further is not settled.
    Flow flow = NewtonianWith(101.0);
    SetOld(*flow, 100.0);
    flow->MidViscosity[11] = std::nextafter(100.0, 0.0);
    EXPECT_FALSE(UpdateViscosities(*flow));
}

TEST_F(SettleTest, OnlyTheProbesDecide) {
    for (int layer = 1; layer <= 20; ++layer) {
        Flow flow = NewtonianWith(1.0);
        SetOld(*flow, 1.0);
        flow->MidViscosity[layer] = 2.0;
        const bool probe = layer == 6 || layer == 11 || layer == 16;
        EXPECT_EQ(UpdateViscosities(*flow), !probe) << "layer " << layer;
        // Whatever the outcome, the new viscosities replace the old ones whole.
        for (int i = 1; i <= flow->NumLayers; ++i) {
            ASSERT_EQ(flow->MidViscosity[i], flow->NewMidViscosity[i]);
        }
    }
}

// The shift factor is cached per station; a new temperature profile must reach the next
// update.
TEST(ViscosityUpdate, NewTemperaturesReachTheNextUpdate) {
    Flow flow(DefaultParameters());
    FlowState& s = *flow;
    const RunParameters& p = flow.params();
    ComputeFlow(s);
    UpdateViscosities(s);
    EnergyStep(s);  // the wall at 300 ℃ warms the outer layers
    ComputeFlow(s);
    UpdateViscosities(s);
    for (int i = 1; i <= s.NumLayers; ++i) {
        ASSERT_EQ(s.NewMidViscosity[i],
                  SutterbyViscosity(s.MidTemp[i], std::fabs(s.MidShear[i]), p.Eta0, p.SutterbyA,
                                    p.SutterbyB, p.ShiftAA, p.ShiftBB))
            << "layer " << i;
    }
    EXPECT_GT(s.MidTemp[s.NumLayers], p.InitialTemperature);
}

}  // namespace
}  // namespace vellmar
