// A refinement round whose grid is twice as fine takes the last round's fine march as its
// coarse march: the answers must be exactly those of a run on that grid from the start
// (the same three marches, the coarse one merely not repeated), and the work of the reused
// march is counted once. A round that keeps its grid and only tightens the integrator
// tenfold takes the last round's coarse march as its loose one, likewise.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "accurate/AccurateFixtures.h"
#include "accurate/AccurateSolution.h"
#include "common/DefaultParameters.h"

namespace vellmar {
namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct RefinedCase {
    const char* name;
    double diameter;   // [cm]
    double length;     // [cm]
    double wall;       // [℃]
    double tolerance;  // [-]
};

// Cases whose first grid misses the tolerance by a few times: the round after it is exactly
// twice as fine.
const RefinedCase kCases[] = {
    {"very short tube", 0.4, 0.1, 300.0, 1e-5},
    {"viscous heating, wall at the inlet temperature", 0.2, 10.0, 280.0, 1e-5},
};

TEST(AccurateRefinement, ADoubledGridGivesTheAnswersOfThatGridFromTheStart) {
    for (const RefinedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RunParameters p = testing::DefaultParameters();
        p.TubeDiameter = c.diameter;
        p.TubeLength = c.length;
        p.WallTemperature = c.wall;
        const auto law = testing::LawOf(p);
        AccurateOptions options;
        options.tolerance = c.tolerance;
        const auto refined = std::make_unique<AccurateResult>();
        SolveAccurate(p, law, options, *refined);
        ASSERT_EQ(refined->counts.rounds, 2);
        const int intervals = refined->counts.radialNodes - 1;

        // The first round alone, and the final grid from the start.
        AccurateOptions first = options;
        first.radialIntervals = intervals / 2;
        const auto firstRound = std::make_unique<AccurateResult>();
        SolveAccurate(p, law, first, *firstRound);
        AccurateOptions fixed = options;
        fixed.radialIntervals = intervals;
        const auto direct = std::make_unique<AccurateResult>();
        SolveAccurate(p, law, fixed, *direct);

        const StationRecords& a = refined->records;
        const StationRecords& b = direct->records;
        int differing = 0;
        for (int j = 1; j <= a.StationCount; ++j) {
            differing += !SameBits(a.StationPressureDrop[j], b.StationPressureDrop[j]);
            differing += !SameBits(a.StationBulkTemp[j], b.StationBulkTemp[j]);
            for (int i = 1; i <= a.NodeCount; ++i) {
                differing += !SameBits(a.StationTemp[j][i], b.StationTemp[j][i]);
                differing += !SameBits(a.StationVelocity[j][i], b.StationVelocity[j][i]);
            }
        }
        for (std::size_t j = 0; j < refined->bulkTempError.size(); ++j) {
            differing += !SameBits(refined->bulkTempError[j], direct->bulkTempError[j]);
            differing += !SameBits(refined->pressureDropError[j], direct->pressureDropError[j]);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(refined->counts.worstShare, direct->counts.worstShare);

        // Both rounds' marches, less the one not repeated: fewer steps than the two runs
        // together, more than the final grid's alone.
        EXPECT_LT(refined->counts.steps, firstRound->counts.steps + direct->counts.steps);
        EXPECT_GT(refined->counts.steps, direct->counts.steps);
        EXPECT_GT(refined->counts.steps, firstRound->counts.steps);
    }
}

// The wall 70 K below the melt at 1e-5: the second round's grid (twice the first) meets the
// tolerance on space, but the integrator's share does not, so the third round keeps that
// grid with a ten times tighter integrator. A run at the tenth of the tolerance on that
// grid from the start marches the same fine and coarse grids at that integrator tolerance
// and its loose one at the second round's (both up to a unit in the last place of the
// tolerance, which moves the answers by far less than 1e-9 of the estimates).
TEST(AccurateRefinement, ARoundThatOnlyTightensTheIntegratorGivesTheAnswersOfThatRunFromTheStart) {
    RunParameters p = testing::DefaultParameters();
    p.TubeDiameter = 1.2;
    p.TubeLength = 40.0;
    p.FlowRate = 10.0;
    p.InitialTemperature = 280.0;
    p.WallTemperature = 210.0;
    const auto law = testing::LawOf(p);
    AccurateOptions options;
    options.tolerance = 1e-5;
    const auto refined = std::make_unique<AccurateResult>();
    SolveAccurate(p, law, options, *refined);
    ASSERT_EQ(refined->counts.rounds, 3);

    // The first two rounds alone: the same grid as the third.
    AccurateOptions two = options;
    two.budget.refinements = 1;
    const auto twoRounds = std::make_unique<AccurateResult>();
    SolveAccurate(p, law, two, *twoRounds);
    ASSERT_EQ(twoRounds->counts.rounds, 2);
    ASSERT_GT(twoRounds->counts.worstShare, 1.0) << "the case must need its third round";
    EXPECT_EQ(refined->counts.radialNodes, twoRounds->counts.radialNodes);
    EXPECT_NEAR(refined->counts.integratorTolerance, twoRounds->counts.integratorTolerance / 10.0,
                1e-12 * twoRounds->counts.integratorTolerance);

    AccurateOptions fixed = options;
    fixed.tolerance = options.tolerance / 10.0;
    fixed.radialIntervals = refined->counts.radialNodes - 1;
    const auto direct = std::make_unique<AccurateResult>();
    SolveAccurate(p, law, fixed, *direct);
    EXPECT_NEAR(refined->counts.integratorTolerance, direct->counts.integratorTolerance,
                1e-12 * direct->counts.integratorTolerance);

    const StationRecords& a = refined->records;
    const StationRecords& b = direct->records;
    const int exit = a.StationCount;
    for (int j = 2; j <= exit; ++j) {
        const std::size_t k = static_cast<std::size_t>(j) - 1;
        EXPECT_NEAR(a.StationPressureDrop[j], b.StationPressureDrop[j],
                    1e-9 * direct->pressureDropError[k])
            << "station " << j;
        EXPECT_NEAR(a.StationBulkTemp[j], b.StationBulkTemp[j], 1e-9 * direct->bulkTempError[k])
            << "station " << j;
        EXPECT_NEAR(refined->pressureDropError[k], direct->pressureDropError[k],
                    1e-9 * direct->pressureDropError[k])
            << "station " << j;
        EXPECT_NEAR(refined->bulkTempError[k], direct->bulkTempError[k],
                    1e-9 * direct->bulkTempError[k])
            << "station " << j;
    }
    for (int i = 1; i <= a.NodeCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) - 1;
        EXPECT_NEAR(a.StationTemp[exit][i], b.StationTemp[exit][i], 1e-9 * direct->exitTempError[k])
            << "node " << i;
        EXPECT_NEAR(refined->exitTempError[k], direct->exitTempError[k],
                    1e-9 * direct->exitTempError[k])
            << "node " << i;
        EXPECT_NEAR(refined->exitVelocityError[k], direct->exitVelocityError[k],
                    1e-9 * direct->exitVelocityError[k])
            << "node " << i;
    }

    // The loose march is the second round's coarse one, counted there: fewer steps than the
    // first two rounds and the direct run together.
    EXPECT_LT(refined->counts.steps, twoRounds->counts.steps + direct->counts.steps);
    EXPECT_GT(refined->counts.steps, direct->counts.steps);
}

}  // namespace
}  // namespace vellmar
