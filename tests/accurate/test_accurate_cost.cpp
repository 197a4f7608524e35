// The work the accurate solution of the default inputs does, held to a fixed budget of
// counts (see DefaultRunCost.h), so that a change that makes the default run much dearer
// is noticed without timing anything.

#include <gtest/gtest.h>

#include <memory>

#include "accurate/AccurateFixtures.h"
#include "accurate/AccurateSolution.h"
#include "accurate/DefaultRunCost.h"
#include "common/DefaultParameters.h"

namespace vellmar {
namespace {

using testing::Budget;
using testing::kDefaultRunRecord;

TEST(AccurateCost, DefaultRunStaysWithinItsWorkBudget) {
    const RunParameters p = testing::DefaultParameters();
    const auto result = std::make_unique<AccurateResult>();
    SolveAccurate(p, testing::LawOf(p), AccurateOptions{}, *result);
    const AccurateCounts& n = result->counts;
    EXPECT_EQ(n.radialNodes, kDefaultRunRecord.radialNodes);
    EXPECT_LE(n.steps, Budget(kDefaultRunRecord.steps));
    EXPECT_LE(n.rhsEvaluations, Budget(kDefaultRunRecord.rhsEvaluations));
    EXPECT_LE(n.flowSolutions, Budget(kDefaultRunRecord.flowSolutions));
    EXPECT_LE(n.lawEvaluations, Budget(kDefaultRunRecord.lawEvaluations));
    // Far below the record, the work went uncounted or the runs were cut short.
    EXPECT_GE(n.steps, kDefaultRunRecord.steps / 2);
    EXPECT_GE(n.rhsEvaluations, n.steps);
    EXPECT_LE(n.worstShare, 1.0);
}

}  // namespace
}  // namespace vellmar
