// A refinement round whose grid is twice as fine takes the last round's fine march as its
// coarse march: the answers must be exactly those of a run on that grid from the start
// (the same three marches, the coarse one merely not repeated), and the work of the reused
// march is counted once.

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

}  // namespace
}  // namespace vellmar
