// The energy system: its rows, its band, the wall node, and the step it makes.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SolverFixtures.h"

namespace vellmar {
namespace {

using testing::DefaultParameters;
using testing::Flow;

// A state built by hand for the energy step: a tube of radius 0.2 cm, Δz = 0.25 cm,
// ρ = 1, cp = 0.5, k = 0.0005, no viscous heating (zero viscosity), and the quadratic
// profile T = 280 + 1000·r² [℃] at the nodes, the wall node at 320 ℃ while the wall is
// held at 320.5 ℃. The layers move at 2 cm/s, the axis layer at 1 cm/s, so that the
// convection weight ρ·cp·ū/Δz is 4 off the axis and 2 on it [cal/(cm³·s·℃)].
//
// For T = T0 + α·r² every row's Laplacian is exact and constant: off the axis the second
// difference gives 2α and the forward difference over the mid radius, (T_(i+1) - T_i)/(r̄·Δr)
// = α·(r_(i+1) + r_i)/r̄, another 2α; on the axis the mirror node gives 2(T_2 - T_1)/Δr² = 2α.
// So the profile raised by a constant β solves c_i·β = ½k(L'_i + L_i) = k·L_i when
// 4·β = 0.0005·4000 off the axis and 2·β = 0.0005·2000 on it: β = 0.5 ℃ in every row, the
// wall row included, whose new wall value is 320 + β.
Flow QuadraticProfile(int layers, const SolverOptions& options = {}) {
    RunParameters p = DefaultParameters();
    p.NumLayers = layers;
    p.TubeDiameter = 0.4;
    p.TubeLength = 10.0;
    p.NumLengthDivisions = 40;
    p.Density = 1.0;
    p.SpecificHeat = 0.5;
    p.ThermalConductivity = 0.0005;
    p.InitialTemperature = 280.0;
    p.WallTemperature = 320.5;
    Flow flow(p, options);
    FlowState& s = *flow;
    for (int i = 1; i <= layers + 1; ++i) {
        const double r = 0.2 * (i - 1) / layers;
        s.NodeTemp[i] = 280.0 + 1000.0 * r * r;
    }
    for (int i = 1; i <= layers; ++i) {
        s.MidTemp[i] = (s.NodeTemp[i] + s.NodeTemp[i + 1]) / 2.0;
        s.MidVelocity[i] = i == 1 ? 1.0 : 2.0;
        s.MidViscosity[i] = 0.0;
    }
    return flow;
}

TEST(EnergyStep, RaisesAQuadraticProfileByHalfADegree) {
    for (const int layers : {2, 3, 4, 10, 100}) {
        for (const bool fullSweep : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << layers << " layers, " << (fullSweep ? "full sweep" : "tridiagonal"));
            SolverOptions options;
            options.fullSweepSolver = fullSweep;
            Flow flow = QuadraticProfile(layers, options);
            FlowState& s = *flow;
            EnergyStep(s);
            for (int i = 1; i <= layers + 1; ++i) {
                const double r = 0.2 * (i - 1) / layers;
                // The system's rounding, amplified by its conditioning (k/Δr² against c).
                EXPECT_NEAR(s.NodeTemp[i], 280.5 + 1000.0 * r * r, 1e-9) << "node " << i;
            }
            EXPECT_EQ(s.NodeTemp[layers + 1], 320.5);
            EXPECT_EQ(s.EnergyMatrix(layers, layers + 1), 0.0);  // the wall is not an unknown
        }
    }
}

// The assembled rows of the hand-built state, worked out on paper. With Δr = R/NR:
// a = k/(2Δr²), b_i = (k/r̄_i)/(2Δr) with r̄_i = (i - ½)Δr, so b_i = a/(i - ½).
//   2 layers: Δr = 0.1,  a = 0.025, b_2 = 1/60.
//   4 layers: Δr = 0.05, a = 0.1,   b_2 = 1/15, b_3 = 0.04, b_4 = 1/35.
// Node temperatures: 280, 290, 320 (2 layers); 280, 282.5, 290, 302.5, 320 (4 layers).
TEST(EnergySystem, RowsOfAHandBuiltState) {
    struct Case {
        int layers;
        std::vector<std::vector<double>> matrix;  // rows 1..NR, columns 1..NR+1
        std::vector<double> rhs;
    };
    const Case cases[] = {
        {2,
         {{2.0 + 0.05, -0.05, 0.0}, {0.025, -4.0 - 0.05 - 1.0 / 60, 0.0}},
         {// axis: (T2 - T1)·2a + c1·T1
          10.0 * 0.05 + 2.0 * 280.0,
          // wall row: -a·T1 - (c - 2a - b)·T2 - (a + b)·(T_N + Tw), a + b = 1/24
          -0.025 * 280.0 - (4.0 - 0.05 - 1.0 / 60) * 290.0 - (320.0 + 320.5) / 24.0}},
        {4,
         {{2.0 + 0.2, -0.2, 0.0, 0.0, 0.0},
          {0.1, -4.2 - 1.0 / 15, 0.1 + 1.0 / 15, 0.0, 0.0},
          {0.0, 0.1, -4.24, 0.14, 0.0},
          {0.0, 0.0, 0.1, -4.2 - 1.0 / 35, 0.0}},
         {2.5 * 0.2 + 2.0 * 280.0,                                             // 560.5
          -0.1 * 280.0 - (3.8 - 1.0 / 15) * 282.5 - (0.1 + 1.0 / 15) * 290.0,  // -1131
          -0.1 * 282.5 - 3.76 * 290.0 - 0.14 * 302.5,                          // -1161
          -0.1 * 290.0 - (3.8 - 1.0 / 35) * 302.5 - (0.1 + 1.0 / 35) * (320.0 + 320.5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.layers << " layers");
        Flow flow = QuadraticProfile(c.layers);
        FlowState& s = *flow;
        // Entries left over from an earlier step must be overwritten, never added to.
        for (int r = 1; r <= c.layers; ++r) {
            s.EnergyRhs[r] = 1e6;
        }
        AssembleEnergySystem(s);
        for (int r = 1; r <= c.layers; ++r) {
            for (int column = 1; column <= c.layers + 1; ++column) {
                const double expected = c.matrix[r - 1][column - 1];
                EXPECT_NEAR(s.EnergyMatrix(r, column), expected, 1e-13 * std::fabs(expected))
                    << "row " << r << ", column " << column;
            }
            EXPECT_NEAR(s.EnergyRhs[r], c.rhs[r - 1], 1e-12 * std::fabs(c.rhs[r - 1]))
                << "row " << r;
        }
        EXPECT_EQ(s.EnergySolution[c.layers + 1], 320.5);
    }
}

// A state whose station 1 flow solution has been accepted: ready for the first step.
Flow FirstStation(const RunParameters& p) {
    Flow flow(p);
    EnterStation(*flow, 1);
    SolveStationFlow(*flow);
    return flow;
}

TEST(EnergyStep, NewProfileWallAndMidPoints) {
    const RunParameters p = DefaultParameters();
    Flow flow = FirstStation(p);
    FlowState& s = *flow;
    EnergyStep(s);
    const int n = s.NodeCount;
    EXPECT_EQ(s.NodeTemp[n], p.WallTemperature);
    for (int i = 1; i < n; ++i) {
        EXPECT_DOUBLE_EQ(s.MidTemp[i], (s.NodeTemp[i] + s.NodeTemp[i + 1]) / 2.0);
        EXPECT_EQ(s.NodeTemp[i], s.EnergySolution[i]);
        // Heated from the wall and by friction, never cooled.
        EXPECT_GT(s.NodeTemp[i], p.InitialTemperature) << "node " << i;
        EXPECT_LT(s.NodeTemp[i], p.WallTemperature) << "node " << i;
    }
}

// A profile uniform at the wall temperature changes only through the viscous heating.
TEST(EnergyStep, UniformWallTemperatureChangesOnlyByHeating) {
    for (bool heating : {false, true}) {
        const RunParameters p = DefaultParameters();
        Flow flow = FirstStation(p);
        FlowState& s = *flow;
        const double tw = p.WallTemperature;
        for (int i = 1; i <= s.NodeCount; ++i) {
            s.NodeTemp[i] = tw;
        }
        for (int i = 1; i <= s.NumLayers; ++i) {
            s.MidTemp[i] = tw;
            if (!heating) {
                s.MidViscosity[i] = 0.0;  // no friction: d_i = 0
            }
        }
        EnergyStep(s);
        for (int i = 1; i < s.NodeCount; ++i) {
            if (heating) {
                EXPECT_GT(s.NodeTemp[i], tw) << "node " << i;
            } else {
                EXPECT_NEAR(s.NodeTemp[i], tw, 1e-12 * tw) << "node " << i;
            }
        }
    }
}

// Every step writes the same three diagonals; the rest of the block stays as the set-up
// left it, and the solver leaves the matrix as assembled.
TEST(EnergyStep, OffBandEntriesStayZeroOverAMarch) {
    const RunParameters p = DefaultParameters();
    Flow flow(p);
    FlowState& s = *flow;
    auto records = std::make_unique<StationRecords>();
    for (int j = 1; j <= s.StationCount; ++j) {
        EnterStation(s, j);
        SolveStationFlow(s);
        CompleteStation(s, *records);
    }
    const int nr = s.NumLayers;
    for (int r = 1; r <= nr; ++r) {
        for (int column = 1; column <= nr; ++column) {
            if (std::abs(column - r) > 1) {
                ASSERT_EQ(s.EnergyMatrix(r, column), 0.0) << r << ", " << column;
            } else {
                ASSERT_NE(s.EnergyMatrix(r, column), 0.0) << r << ", " << column;
            }
        }
    }
}

}  // namespace
}  // namespace vellmar
