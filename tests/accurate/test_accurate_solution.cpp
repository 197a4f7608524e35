// The accurate solution as a whole: records in the standard layout, error estimates within
// the tolerance, agreement with the standard march, and its refusals and faults.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "accurate/AccurateFixtures.h"
#include "accurate/AccurateSolution.h"
#include "common/DefaultParameters.h"
#include "kernels/Error.h"
#include "laws/SutterbyLaw.h"
#include "solver/SimulateFlow.h"

namespace vellmar {
namespace {

using testing::LawOf;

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
    EXPECT_EQ(r.StationZ[4], 6.0);
    EXPECT_EQ(r.StationZ[6], 10.0);
    EXPECT_EQ(r.StationPressureDrop[1], 0.0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(r.StationTemp[1][i], 280.0);
    for (int j = 2; j <= 6; ++j) {
        EXPECT_EQ(r.StationTemp[j][5], 300.0);
        EXPECT_EQ(r.StationVelocity[j][5], 0.0);
        EXPECT_GT(r.StationPressureDrop[j], r.StationPressureDrop[j - 1]);
        EXPECT_LT(r.StationPressureGradient[j], r.StationPressureGradient[j - 1]);  // heating
    }
    ASSERT_EQ(result->pressureDropError.size(), 6u);
    ASSERT_EQ(result->bulkTempError.size(), 6u);
    ASSERT_EQ(result->exitTempError.size(), 5u);
    ASSERT_EQ(result->exitVelocityError.size(), 5u);
    EXPECT_EQ(result->pressureDropError[0], 0.0);
    // The full solution: every node of the internal grid at a dense set of stations.
    const FlowSolution& full = result->full;
    ASSERT_EQ(static_cast<int>(full.Radius.size()), result->counts.radialNodes);
    EXPECT_EQ(full.Radius.front(), 0.0);
    EXPECT_EQ(full.Radius.back(), 0.2);
    EXPECT_EQ(full.Z.front(), 0.0);
    EXPECT_EQ(full.Z.back(), 10.0);
    EXPECT_GT(full.Z.size(), 50u);
    EXPECT_EQ(full.Temp.size(), full.Z.size() * full.Radius.size());
    EXPECT_EQ(full.Velocity.size(), full.Temp.size());
    for (const auto* v :
         {&full.PressureGradient, &full.PressureDrop, &full.BulkTemp, &full.WallShearRate}) {
        EXPECT_EQ(v->size(), full.Z.size());
    }
    for (std::size_t j = 1; j < full.Z.size(); ++j) {
        EXPECT_GT(full.Z[j], full.Z[j - 1]);
        EXPECT_EQ(full.T(j, full.NodeCount() - 1), 300.0);
        EXPECT_EQ(full.U(j, full.NodeCount() - 1), 0.0);
    }
}

TEST(AccurateSolution, DefaultInputsMeetTheDefaultTolerance) {
    const RunParameters p = testing::DefaultParameters();
    const auto result = std::make_unique<AccurateResult>();
    SolveAccurate(p, LawOf(p), AccurateOptions{}, *result);
    const StationRecords& r = result->records;
    const int exit = r.StationCount;
    EXPECT_LE(result->counts.worstShare, 1.0);
    EXPECT_LE(result->pressureDropError[exit - 1], 1e-5 * r.StationPressureDrop[exit]);
    EXPECT_LE(result->bulkTempError[exit - 1], 1e-5 * 300.0);
    for (int i = 1; i <= r.NodeCount; ++i) {
        EXPECT_LE(result->exitTempError[i - 1], 1e-5 * 300.0);
        EXPECT_LE(result->exitVelocityError[i - 1], 1e-5 * r.StationVelocity[exit][1]);
    }
    std::printf(
        "Default inputs at 1e-5: P = %.9g +- %.2g gf/cm2, Tb = %.9g +- %.2g C; %d "
        "nodes, %lld steps, %lld right-hand sides\n",
        r.StationPressureDrop[exit], result->pressureDropError[exit - 1], r.StationBulkTemp[exit],
        result->bulkTempError[exit - 1], result->counts.radialNodes, result->counts.steps,
        result->counts.rhsEvaluations);
}

// The standard march is first order in Δr and Δz: its error at 20 × 50 is about twice its
// change to 40 × 100, and its 0.3 % flow and 1 % viscosity tolerances add up to a few tenths
// of a percent on top. The accurate outlet values must lie within that distance.
TEST(AccurateSolution, AgreesWithTheStandardMarchWithinItsFirstOrderError) {
    const RunParameters p = testing::DefaultParameters();
    const auto accurate = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = 1e-4;
    SolveAccurate(p, LawOf(p), options, *accurate);
    const auto coarse = std::make_unique<StationRecords>();
    const auto fine = std::make_unique<StationRecords>();
    SimulateFlow(p, *coarse);
    RunParameters finer = p;
    finer.NumLayers = 40;
    finer.NumLengthDivisions = 100;
    SimulateFlow(finer, *fine);
    const int c = coarse->StationCount, f = fine->StationCount, a = accurate->records.StationCount;
    const double pc = coarse->StationPressureDrop[c], pf = fine->StationPressureDrop[f];
    const double pa = accurate->records.StationPressureDrop[a];
    const double tc = coarse->StationBulkTemp[c], tf = fine->StationBulkTemp[f];
    const double ta = accurate->records.StationBulkTemp[a];
    std::printf(
        "Outlet pressure drop: standard 20x50 %.6g, 40x100 %.6g, accurate %.8g; bulk "
        "temperature %.6g, %.6g, %.8g\n",
        pc, pf, pa, tc, tf, ta);
    const double tolerancePart = 0.005 * pa;
    EXPECT_LE(std::fabs(pc - pa), 2.0 * std::fabs(pc - pf) + tolerancePart);
    EXPECT_LE(std::fabs(tc - ta), 2.0 * std::fabs(tc - tf) + 0.05);
    for (int i = 1; i <= coarse->NodeCount; ++i) {
        // Node i of 21 is node 2i - 1 of 41.
        const double sc = coarse->StationTemp[c][i], sf = fine->StationTemp[f][2 * i - 1];
        EXPECT_LE(std::fabs(sc - accurate->records.StationTemp[a][i]),
                  2.0 * std::fabs(sc - sf) + 0.05)
            << "node " << i;
    }
}

// A wall 80 ℃ colder than the inlet: the fluid next to it stiffens 67-fold within the first
// micrometres, where the layer spans a node or two and the velocity of the node next to the
// wall must stay positive. The run completes, meets its tolerance, and the cold wall raises
// the pressure drop above the heated one's.
TEST(AccurateSolution, CooledWallIsMarchedToTheOutlet) {
    RunParameters p = testing::DefaultParameters();
    p.WallTemperature = 200.0;
    const auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = 1e-4;
    SolveAccurate(p, LawOf(p), options, *result);
    const StationRecords& r = result->records;
    EXPECT_LE(result->counts.worstShare, 1.0);
    EXPECT_GT(r.StationPressureDrop[r.StationCount], 1e5);  // about 111650 gf/cm²
    EXPECT_LT(r.StationBulkTemp[r.StationCount], 280.0);
    for (int i = 1; i < r.NodeCount; ++i)
        EXPECT_GT(r.StationVelocity[r.StationCount][i], 0.0);
}

TEST(AccurateSolution, RefusesTolerancesItCannotDeliver) {
    const RunParameters p = testing::DefaultParameters();
    const auto result = std::make_unique<AccurateResult>();
    for (double tolerance : {1e-10, 0.0, -1e-5, 0.5, std::numeric_limits<double>::quiet_NaN()}) {
        AccurateOptions options;
        options.tolerance = tolerance;
        try {
            SolveAccurate(p, LawOf(p), options, *result);
            ADD_FAILURE() << "accepted " << tolerance;
        } catch (const ComputationError&) {
            ADD_FAILURE() << "a tolerance is an input error, not a computation failure";
        } catch (const VellmarError& e) {
            EXPECT_NE(std::string(e.what()).find("tolerance"), std::string::npos) << e.what();
        }
    }
}

// The default fluid, except that its shift factor overflows between 285 and 295 ℃: the
// fluid starts at 280 ℃ and the wall is at 300 ℃, so the fault appears inside the tube.
class OverflowingShift final : public ViscosityLaw {
  public:
    explicit OverflowingShift(const SutterbyLaw& law) : law_(law) {}
    std::string Name() const override { return "faulty"; }
    std::vector<LawParameter> Parameters() const override { return {}; }
    std::unique_ptr<ViscosityLaw> Clone() const override {
        return std::make_unique<OverflowingShift>(*this);
    }
    double ShiftFactor(double t) const override {
        return t > 285.0 && t < 295.0 ? std::exp(1e6 / (t - 284.0)) : law_.ShiftFactor(t);
    }
    double ReferenceViscosity(double g) const override { return law_.ReferenceViscosity(g); }
    double ReferenceViscositySlope(double g) const override {
        return law_.ReferenceViscositySlope(g);
    }

  private:
    SutterbyLaw law_;
};

TEST(AccurateSolution, FloatingPointFaultNamesTheAxialPosition) {
    const RunParameters p = testing::DefaultParameters();
    const OverflowingShift law(LawOf(p));
    const auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = 1e-3;
    try {
        SolveAccurate(p, law, options, *result);
        FAIL() << "no error";
    } catch (const ComputationError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("overflow"), std::string::npos) << message;
        EXPECT_NE(message.find("at z = "), std::string::npos) << message;
        EXPECT_EQ(message.find("at z = 0 cm"), std::string::npos) << message;
        std::printf("%s\n", message.c_str());
    }
}

}  // namespace
}  // namespace vellmar
