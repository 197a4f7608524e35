// The accurate solution as a whole: records in the standard layout, error estimates, and
// the refusal of tolerances it cannot deliver.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "accurate/AccurateSolution.h"
#include "common/DefaultParameters.h"
#include "kernels/Error.h"
#include "laws/SutterbyLaw.h"

namespace vellmar {
namespace {

SutterbyLaw LawOf(const RunParameters& p) {
    return SutterbyLaw(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB);
}

TEST(AccurateSolution, FillsTheUsersStationsAndNodes) {
    RunParameters p = testing::DefaultParameters();
    p.NumLayers = 4;
    p.NumLengthDivisions = 5;
    const auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = 1e-4;
    SolveAccurate(p, LawOf(p), options, *result);
    const StationRecords& r = result->records;
    ASSERT_EQ(r.NodeCount, 5);
    ASSERT_EQ(r.StationCount, 6);
    EXPECT_EQ(r.StationZ[1], 0.0);
    EXPECT_EQ(r.StationZ[6], 10.0);
    EXPECT_EQ(r.StationPressureDrop[1], 0.0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(r.StationTemp[1][i], 280.0);
    for (int j = 2; j <= 6; ++j) {
        EXPECT_EQ(r.StationTemp[j][5], 300.0);
        EXPECT_EQ(r.StationVelocity[j][5], 0.0);
        EXPECT_GT(r.StationPressureDrop[j], r.StationPressureDrop[j - 1]);
    }
    ASSERT_EQ(result->pressureDropError.size(), 6u);
    ASSERT_EQ(result->exitTempError.size(), 5u);
    EXPECT_LT(result->pressureDropError[5], 1e-4 * r.StationPressureDrop[6]);
}

}  // namespace
}  // namespace vellmar
