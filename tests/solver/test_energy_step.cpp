// The energy system: its rows, its band, the wall node, and the step it makes.

#include <gtest/gtest.h>

#include <cmath>

#include "SolverFixtures.h"

namespace vellmar {
namespace {

using testing::DefaultParameters;
using testing::Flow;

// The coefficients of one row, computed plainly in doubles.
struct Coefficients {
    double a, twoA, b, c, d;
};

Coefficients RowCoefficients(const FlowState& s, const RunParameters& p, int i) {
    const double k = p.ThermalConductivity;
    const double dr = s.DeltaR;
    return {k / (2.0 * dr * dr), k / (dr * dr), (k / s.MidRadius[i]) / (2.0 * dr),
            p.Density * p.SpecificHeat * s.MidVelocity[i] / s.DeltaZ,
            s.MidViscosity[i] * s.MidShear[i] * s.MidShear[i] / 42723.0};
}

// A state whose station 1 flow solution has been accepted: ready for the first step.
Flow FirstStation(const RunParameters& p) {
    Flow flow(p);
    EnterStation(*flow, 1);
    SolveStationFlow(*flow);
    return flow;
}

// Expected right-hand side of the wall row for given known and new wall temperatures.
double WallRowRhs(const FlowState& s, const RunParameters& p, double wallKnown, double wallNew) {
    const int nr = s.NumLayers;
    const Coefficients q = RowCoefficients(s, p, nr);
    const auto& t = s.NodeTemp;
    return -q.d - q.a * t[nr - 1] - (q.c - q.twoA - q.b) * t[nr] - (q.a + q.b) * wallKnown -
           (q.a + q.b) * wallNew;
}

TEST(EnergySystem, RowsAndBand) {
    const RunParameters p = DefaultParameters();
    Flow flow = FirstStation(p);
    FlowState& s = *flow;
    AssembleEnergySystem(s);
    const int nr = s.NumLayers;
    const auto& m = s.EnergyMatrix;
    const auto& t = s.NodeTemp;

    for (int r = 1; r <= nr; ++r) {
        const Coefficients q = RowCoefficients(s, p, r);
        const double scale = q.c + q.twoA + q.b;
        const double tol = 1e-13 * scale;
        for (int column = 1; column <= nr; ++column) {
            if (std::abs(column - r) > 1) {
                ASSERT_EQ(m(r, column), 0.0) << r << ", " << column;
            }
        }
        if (r == 1) {
            // Axis: mirror node, no curvature term, positive diagonal.
            EXPECT_NEAR(m(1, 1), q.c + q.twoA, tol);
            EXPECT_NEAR(m(1, 2), -q.twoA, tol);
            EXPECT_NEAR(s.EnergyRhs[1], (t[2] - t[1]) * q.twoA + q.d + q.c * t[1], tol * t[1]);
            continue;
        }
        EXPECT_NEAR(m(r, r - 1), q.a, tol) << "row " << r;
        EXPECT_NEAR(m(r, r), -q.c - q.twoA - q.b, tol) << "row " << r;
        if (r < nr) {
            EXPECT_NEAR(m(r, r + 1), q.a + q.b, tol) << "row " << r;
            EXPECT_NEAR(
                s.EnergyRhs[r],
                -q.d - q.a * t[r - 1] - (q.c - q.twoA - q.b) * t[r] - (q.a + q.b) * t[r + 1],
                tol * t[r])
                << "row " << r;
        }
        // Strictly diagonally dominant, by the convection weight at least: no pivoting
        // trouble.
        const double off = std::fabs(m(r, r - 1)) + (r < nr ? std::fabs(m(r, r + 1)) : 0.0);
        EXPECT_GE(std::fabs(m(r, r)) - off, q.c * (1 - 1e-12)) << "row " << r;
    }
    EXPECT_EQ(m(nr, nr + 1), 0.0);  // the wall node is not an unknown
    EXPECT_EQ(s.EnergySolution[nr + 1], p.WallTemperature);
}

// Before the first step the wall node still holds the inlet temperature: the known half
// of the wall row uses it, the new half the wall temperature. Afterwards both use Tw.
TEST(EnergySystem, WallRowOfTheFirstAndSecondStep) {
    const RunParameters p = DefaultParameters();
    ASSERT_NE(p.InitialTemperature, p.WallTemperature);
    Flow flow = FirstStation(p);
    FlowState& s = *flow;
    const int nr = s.NumLayers;
    AssembleEnergySystem(s);
    const double tol = 1e-12 * std::fabs(s.EnergyRhs[nr]);
    EXPECT_NEAR(s.EnergyRhs[nr], WallRowRhs(s, p, p.InitialTemperature, p.WallTemperature), tol);
    // The two readings differ by (a + b)·(Tw - T0), far beyond the rounding.
    EXPECT_GT(std::fabs(s.EnergyRhs[nr] - WallRowRhs(s, p, p.WallTemperature, p.WallTemperature)),
              1e6 * tol);

    EnergyStep(s);
    EXPECT_EQ(s.NodeTemp[nr + 1], p.WallTemperature);
    EnterStation(s, 2);
    SolveStationFlow(s);
    AssembleEnergySystem(s);
    EXPECT_NEAR(s.EnergyRhs[nr], WallRowRhs(s, p, p.WallTemperature, p.WallTemperature),
                1e-12 * std::fabs(s.EnergyRhs[nr]));
}

TEST(EnergySystem, TwoLayersHaveNoInteriorRow) {
    RunParameters p = DefaultParameters();
    p.NumLayers = 2;
    Flow flow = FirstStation(p);
    FlowState& s = *flow;
    EnergyStep(s);
    const auto& m = s.EnergyMatrix;
    const Coefficients q1 = RowCoefficients(s, p, 1);
    const Coefficients q2 = RowCoefficients(s, p, 2);
    EXPECT_NEAR(m(1, 1), q1.c + q1.twoA, 1e-13 * m(1, 1));
    EXPECT_NEAR(m(1, 2), -q1.twoA, 1e-13 * q1.twoA);
    EXPECT_NEAR(m(2, 1), q2.a, 1e-13 * q2.a);
    EXPECT_NEAR(m(2, 2), -q2.c - q2.twoA - q2.b, 1e-13 * std::fabs(m(2, 2)));
    EXPECT_EQ(m(2, 3), 0.0);
    EXPECT_EQ(s.NodeTemp[3], p.WallTemperature);
    EXPECT_GT(s.NodeTemp[2], p.InitialTemperature);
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
