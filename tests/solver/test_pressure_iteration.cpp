// The pressure-gradient iteration: velocity profile, ring flows, fixed steps and false
// position.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SolverFixtures.h"
#include "kernels/Error.h"

namespace vellmar {
namespace {

using testing::Flow;
using testing::NewtonianParameters;

constexpr double SolverPi = 3.1415926;

Flow NewtonianFlow(int layers) {
    RunParameters p = NewtonianParameters();
    p.NumLayers = layers;
    return Flow(p);
}

// Flow the gradient drives through a Newtonian tube of viscosity eta (Hagen-Poiseuille),
// with the solver's π.
double PoiseuilleFlow(const FlowState& s, double gradient, double eta) {
    const double r = s.Radius;
    return SolverPi * r * r * r * r * gradient / (8.0 * eta);
}

class ProfileCase : public ::testing::TestWithParam<int> {};

// With one viscosity everywhere the layer-by-layer integration is the parabola, and the
// linear interpolation between nodes loses exactly 1/(3 NR²) of the flow.
TEST_P(ProfileCase, EqualViscositiesGiveTheParabola) {
    const int layers = GetParam();
    Flow flow = NewtonianFlow(layers);
    FlowState& s = *flow;
    const double eta = flow.params().Eta0;
    s.PressureGradient = 1234.5;
    ComputeFlow(s);

    const double r = s.Radius;
    const double centre = s.PressureGradient * r * r / (4.0 * eta);
    EXPECT_EQ(s.NodeVelocity[s.NodeCount], 0.0);
    for (int i = 1; i <= s.NodeCount; ++i) {
        const double ri = s.NodeRadius[i];
        EXPECT_NEAR(s.NodeVelocity[i], centre * (1.0 - ri * ri / (r * r)), 1e-13 * centre);
        EXPECT_LE(s.NodeVelocity[i], s.NodeVelocity[1]);
    }
    for (int i = 1; i <= layers; ++i) {
        EXPECT_DOUBLE_EQ(s.MidVelocity[i], (s.NodeVelocity[i] + s.NodeVelocity[i + 1]) / 2.0);
    }
    const double shortfall = 1.0 - 1.0 / (3.0 * layers * layers);
    EXPECT_NEAR(s.ComputedFlowRate / PoiseuilleFlow(s, s.PressureGradient, eta), shortfall, 1e-13);
    double sum = 0.0;
    for (int i = 1; i <= layers; ++i) {
        EXPECT_GT(s.RingFlow[i], 0.0);
        sum += s.RingFlow[i];
    }
    EXPECT_NEAR(sum, s.ComputedFlowRate, 1e-14 * sum);
}

INSTANTIATE_TEST_SUITE_P(Layers, ProfileCase, ::testing::Values(2, 3, 10, 20, 100));

TEST(PressureIteration, TolerancePointThreePercentOfTheGivenFlow) {
    Flow flow = NewtonianFlow(20);
    FlowState& s = *flow;
    ComputeFlow(s);
    const double computed = s.ComputedFlowRate;
    const double gradient = s.PressureGradient;

    // Relative to FlowRate, not to the computed flow: (computed - Q)/Q against 0.003.
    struct Case {
        double relative;
        bool accepted;
    };
    for (const Case c :
         {Case{0.003 * (1 - 1e-9), true}, Case{0.003 * (1 + 1e-9), false},
          Case{-0.003 * (1 - 1e-9), true}, Case{-0.003 * (1 + 1e-9), false}, Case{0.0, true}}) {
        flow.params().FlowRate = computed / (1.0 + c.relative);
        s.PressureGradient = gradient;
        StartPass(s);
        EXPECT_EQ(PressureIteration(s), c.accepted) << c.relative;
        if (c.accepted) {
            // Accepted: gradient and brackets are left as they are.
            EXPECT_EQ(s.PressureGradient, gradient);
            EXPECT_EQ(s.HighError, -1.0);
            EXPECT_EQ(s.LowError, 1.0);
        }
    }
}

// Runs iterations of one pass and returns the gradients tried, the accepted one last.
std::vector<double> RunPass(FlowState& s, int maxIterations = 50) {
    std::vector<double> tried;
    StartPass(s);
    for (int k = 0; k < maxIterations; ++k) {
        tried.push_back(s.PressureGradient);
        if (PressureIteration(s)) {
            return tried;
        }
    }
    ADD_FAILURE() << "pass did not end";
    return tried;
}

TEST(PressureIteration, StepsUpUntilTheFlowIsTooLargeThenFalsePosition) {
    Flow flow = NewtonianFlow(20);
    FlowState& s = *flow;
    const double first = s.PressureGradient;
    const double step = s.GradientStep;
    ASSERT_DOUBLE_EQ(step, 0.05 * first);

    // With the viscosities fixed the flow is proportional to the gradient, so the gradient
    // that carries exactly FlowRate is G·Q/Q(G) for any G.
    const double q = flow.params().FlowRate;
    ComputeFlow(s);
    const double matching = first * q / s.ComputedFlowRate;

    // 17 % too little flow: four fixed steps up (-12 %, -7 %, -2 %, +3 %), then one false
    // position step, which lands on the matching gradient since the flow is linear in it.
    s.PressureGradient = 0.83 * first;
    const std::vector<double> tried = RunPass(s);
    ASSERT_EQ(tried.size(), 6u);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_DOUBLE_EQ(tried[k] - tried[k - 1], step) << "step " << k;
    }
    EXPECT_LT(s.LowError, 0.0);
    EXPECT_GT(s.HighError, 0.0);
    EXPECT_EQ(s.HighGradient, tried[4]);
    EXPECT_EQ(s.LowGradient, tried[3]);
    EXPECT_NEAR(tried[5], matching, 1e-12 * matching);
    EXPECT_NEAR(s.ComputedFlowRate, q, 1e-12 * q);
}

TEST(PressureIteration, StepsDownByTheFirstGradientsStep) {
    Flow flow = NewtonianFlow(20);
    FlowState& s = *flow;
    const double step = s.GradientStep;
    // Twice the needed gradient: the steps stay 5 % of the run's first gradient, not of the
    // current one.
    s.PressureGradient = 2.0 * s.PressureGradient;
    const std::vector<double> tried = RunPass(s, 100);
    ASSERT_GE(tried.size(), 20u);
    for (std::size_t k = 1; k + 1 < tried.size(); ++k) {
        EXPECT_DOUBLE_EQ(tried[k - 1] - tried[k], step) << "step " << k;
    }
}

TEST(PressureIteration, BracketsOfAnEarlierPassAreNeverUsed) {
    Flow flow = NewtonianFlow(20);
    FlowState& s = *flow;
    const double first = s.PressureGradient;
    s.PressureGradient = 0.96 * first;
    RunPass(s);  // one step up, then false position: records of both signs
    ASSERT_LT(s.HighError * s.LowError, 0.0);

    // Too much flow in a new pass: a fixed step down, not a false position step with the
    // earlier pass's low record.
    s.PressureGradient = 1.2 * first;
    StartPass(s);
    ASSERT_FALSE(PressureIteration(s));
    EXPECT_DOUBLE_EQ(1.2 * first - s.PressureGradient, s.GradientStep);
}

// A worked false-position step. The pass holds a low record of error -e/2 at G - 3h; the
// iterate at G has too much flow, error +e. The line through (G - 3h, -e/2) and (G, e)
// rises 1.5e over 3h and so crosses zero h above its low end: the next gradient is G - 2h.
// The new iterate replaces the high record only.
TEST(PressureIteration, FalsePositionTakesTheZeroOfTheLineThroughBothRecords) {
    Flow flow = NewtonianFlow(20);
    FlowState& s = *flow;
    const double g = s.PressureGradient;
    ComputeFlow(s);
    flow.params().FlowRate = s.ComputedFlowRate / 1.1;  // 10 % too much flow at G
    const double e = s.ComputedFlowRate - flow.params().FlowRate;
    const double h = 0.01 * g;

    StartPass(s);
    s.LowError = -e / 2.0;
    s.LowGradient = g - 3.0 * h;
    s.PressureGradient = g;
    ASSERT_FALSE(PressureIteration(s));
    EXPECT_NEAR(s.HighError, e, 1e-12 * e);
    EXPECT_EQ(s.HighGradient, g);
    EXPECT_EQ(s.LowError, -e / 2.0);
    EXPECT_EQ(s.LowGradient, g - 3.0 * h);
    EXPECT_NEAR(s.PressureGradient, g - 2.0 * h, 1e-12 * g);
}

// At a flow rate of 1e-170 cm³/s the two errors are about 1e-172; their product underflows
// to zero in doubles, which would keep the iteration stepping back and forth for ever.
TEST(PressureIteration, BracketsTinyFlowRates) {
    RunParameters p = NewtonianParameters();
    p.FlowRate = 1e-170;
    Flow flow(p);
    FlowState& s = *flow;
    s.PressureGradient = 0.83 * s.PressureGradient;
    const std::vector<double> tried = RunPass(s);
    EXPECT_EQ(tried.size(), 6u);
    EXPECT_NEAR(s.ComputedFlowRate / p.FlowRate, 1.0, 1e-12);
}

TEST(PressureIteration, IterationLimitNamesTheStation) {
    RunParameters p = NewtonianParameters();
    SolverOptions options;
    options.maxIterationsPerPass = 3;
    Flow flow(p, options);
    FlowState& s = *flow;
    EnterStation(s, 17);
    s.PressureGradient = 0.5 * s.PressureGradient;  // ten steps to go
    StartPass(s);
    try {
        SolvePressureGradient(s);
        FAIL() << "no error";
    } catch (const ComputationError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Pressure-gradient iteration did not converge at station 17");
    }
    EXPECT_EQ(s.Counts.pressureIterations, 3);
}

}  // namespace
}  // namespace vellmar
