// The accurate solution at its limits: arguments no table can look up, faults flagged
// between steps, a budget spent, temperatures no melt reaches, and a caller who stops it.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "accurate/AccurateFixtures.h"
#include "accurate/AccurateSolution.h"
#include "accurate/FlowCurve.h"
#include "accurate/GridMarch.h"
#include "common/DefaultParameters.h"
#include "kernels/Error.h"
#include "kernels/FloatFault.h"
#include "laws/PowerLaw.h"
#include "laws/SutterbyLaw.h"
#include "solver/SimulateFlow.h"

namespace vellmar {
namespace {

using testing::LawOf;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(FlowCurveLookUp, RefusesStressesThatAreNotFiniteNumbers) {
    const RunParameters p = testing::DefaultParameters();
    const SutterbyLaw law = LawOf(p);
    const accurate::FlowCurveInverse curve(law, 1e-3, 1e6);
    // ln τ of a NaN stress, of an infinite one and of a zero one.
    for (const double x : {kNaN, -kNaN, kInf, -kInf}) {
        double y = 0.0, q = 0.0;
        EXPECT_THROW(curve.Guess(x, y, q), ComputationError) << x;
    }
    // The table's own range: a stress of 1 gf/cm2 lies inside it and is looked up.
    double y = 0.0, q = 0.0;
    curve.Guess(0.0, y, q);
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_GT(q, 0.0);
}

TEST(FlowCurveLookUp, RefusesATableOverNoRangeOfPositiveFiniteStresses) {
    const RunParameters p = testing::DefaultParameters();
    const SutterbyLaw law = LawOf(p);
    const struct {
        double low, high;  // [gf/cm²]
    } ranges[] = {{kNaN, 1e3}, {1e-3, kNaN}, {0.0, 1e3}, {1e-3, kInf},
                  {-1.0, 1e3}, {1e3, 1e-3},  {1e3, 1e3}};
    for (const auto& range : ranges) {
        try {
            const accurate::FlowCurveInverse curve(law, range.low, range.high);
            ADD_FAILURE() << "tabulated " << range.low << " to " << range.high;
        } catch (const ComputationError& e) {
            EXPECT_TRUE(Contains(e.what(), "shear stresses")) << e.what();
        }
    }
}

// A power law without a shift gives an isothermal flow whatever the heating: the wall
// stress of a power-law fluid in a tube is K ((3n + 1)/(4n) · 4Q/(πR³))^n, so the pressure
// drop is 2Lτw/R exactly. The cut-off, far below every shear rate in the tube, must not
// matter, however far below.
TEST(AccurateSolution, PowerLawWithATinyCutoffGivesTheClosedFormPressureDrop) {
    RunParameters p = testing::DefaultParameters();
    p.NumLayers = 4;
    p.NumLengthDivisions = 5;
    const double k = 125.89088016804922;  // [gf·sⁿ/cm²]: 12345.678 Pa·sⁿ
    const double n = 0.41;
    const double expected = 166193.8480574469;  // [gf/cm²], by hand from the closed form
    for (const double cutoff : {1e-170, 1e-300, 5e-324}) {
        const PowerLaw law(k, n, cutoff);
        const auto result = std::make_unique<AccurateResult>();
        AccurateOptions options;
        options.tolerance = 1e-4;
        SolveAccurate(p, law, options, *result);
        const StationRecords& r = result->records;
        EXPECT_NEAR(r.StationPressureDrop[r.StationCount], expected, 1e-4 * expected) << cutoff;
    }
}

// Records the steps it is told of and flags an overflow at the `faultAt`-th, as arithmetic
// outside the right-hand side could.
class FaultingWatch final : public accurate::MarchWatch {
  public:
    explicit FaultingWatch(int faultAt) : faultAt_(faultAt) {}
    void Step(double z, double) override {
        if (++steps_ == faultAt_) {
            faultZ_ = z;
            std::feraiseexcept(FE_OVERFLOW);
        }
    }
    double FaultZ() const { return faultZ_; }
    int Steps() const { return steps_; }

  private:
    int faultAt_;
    int steps_ = 0;
    double faultZ_ = -1.0;
};

TEST(GridMarchFaults, AFaultFlaggedBetweenStepsEndsTheMarchNamingItsPosition) {
    const testing::MarchCase march(testing::UnitTube(1.0, 1.0, 0.05));
    FaultingWatch watch(5);
    const auto model = accurate::MakeEnergyModel(
        march.Grid(16), march.curve, march.params.FlowRate, march.params.Density,
        march.params.SpecificHeat, march.params.ThermalConductivity, march.params.WallTemperature,
        march.params.InitialTemperature);
    const std::vector<double> stations = {0.0, 0.025, 0.05};
    accurate::MarchSettings settings;
    settings.watch = &watch;
    FloatFaultScope scope;
    try {
        accurate::MarchGrid(model, stations, settings);
        FAIL() << "no error";
    } catch (const ComputationError& e) {
        char z[64];
        std::snprintf(z, sizeof z, "at z = %.6g cm", watch.FaultZ());
        EXPECT_TRUE(Contains(e.what(), "overflow")) << e.what();
        EXPECT_TRUE(Contains(e.what(), z)) << e.what() << " / " << z;
    }
    EXPECT_EQ(watch.Steps(), 5);  // ended at the step that flagged it
    EXPECT_FALSE(FloatFaultRaised());
}

// Each limit of the budget, set far below what the default inputs need at 1e-3, ends the
// run with a message naming that limit and what would help.
TEST(AccurateBudget, EachLimitEndsTheRunNamingItself) {
    const RunParameters p = testing::DefaultParameters();
    const struct {
        const char* name;
        void (*set)(AccurateBudget&);
        const char* named;
    } limits[] = {
        {"steps", [](AccurateBudget& b) { b.steps = 50; }, "exceeded its budget of 50 axial steps"},
        {"node-steps", [](AccurateBudget& b) { b.nodeSteps = 2000.0; },
         "exceeded its budget of 2e+03 axial steps times radial nodes"},
        // 36 (1e-5/1e-3)^(1/4) intervals, at least 16.
        {"radial nodes", [](AccurateBudget& b) { b.radialNodes = 10; },
         "would need 17 radial nodes for the tolerance 0.001, more than its budget of 10"},
        // 51 stations on 17 and twice 9 nodes take about 43 kB.
        {"memory", [](AccurateBudget& b) { b.memoryBytes = 30000.0; },
         "would need 0.0411 MB of memory"},
        // Enough for the stations, but the kept steps outgrow it while the fine grid marches.
        {"memory during the march", [](AccurateBudget& b) { b.memoryBytes = 60000.0; },
         "exceeded its budget of 0.0572 MB of memory"},
    };
    for (const auto& limit : limits) {
        AccurateOptions options;
        options.tolerance = 1e-3;
        limit.set(options.budget);
        const auto result = std::make_unique<AccurateResult>();
        try {
            SolveAccurate(p, LawOf(p), options, *result);
            ADD_FAILURE() << limit.name << ": completed";
        } catch (const ComputationLimit& e) {
            EXPECT_TRUE(Contains(e.what(), limit.named)) << limit.name << ": " << e.what();
            EXPECT_TRUE(Contains(e.what(), "looser tolerance")) << limit.name << ": " << e.what();
        }
    }
}

// With the refinements spent before the estimates meet the tolerance, the run completes and
// says so; with the default budget the same inputs meet it.
TEST(AccurateBudget, RefinementsRunningOutLeaveAWarningWithTheExcess) {
    RunParameters p = testing::DefaultParameters();
    p.WallTemperature = 400.0;
    AccurateOptions options;
    options.tolerance = 1e-3;
    const auto result = std::make_unique<AccurateResult>();
    SolveAccurate(p, LawOf(p), options, *result);
    ASSERT_GT(result->counts.rounds, 1) << "a case that needs no refinement tests nothing";
    EXPECT_LE(result->counts.worstShare, 1.0);
    EXPECT_TRUE(result->warnings.empty());

    options.budget.refinements = 0;
    SolveAccurate(p, LawOf(p), options, *result);
    EXPECT_EQ(result->counts.rounds, 1);
    ASSERT_GT(result->counts.worstShare, 1.0);
    ASSERT_EQ(result->warnings.size(), 1u);
    EXPECT_TRUE(Contains(result->warnings[0], "times the tolerance")) << result->warnings[0];
}

// A zero-shear viscosity 1e18 times the default heats the melt by thousands of degrees
// within microns of the inlet: no melt, and no answer worth its steps.
TEST(AccurateSolution, TemperaturesFarBeyondTheMeltsRangeEndTheRun) {
    const struct {
        double eta0;      // [gf·s/cm²]
        double wall;      // [℃]
        const char* top;  // the inlet or the wall temperature + 1000 ℃
    } cases[] = {{1.47e18, 300.0, "to 1300 degC"}, {1.47e18, 200.0, "to 1280 degC"}};
    for (const auto& c : cases) {
        RunParameters p = testing::DefaultParameters();
        p.Eta0 = c.eta0;
        p.WallTemperature = c.wall;
        const auto result = std::make_unique<AccurateResult>();
        try {
            SolveAccurate(p, LawOf(p), AccurateOptions{}, *result);
            ADD_FAILURE() << c.eta0 << ": completed";
        } catch (const ComputationLimit& e) {
            EXPECT_TRUE(Contains(e.what(), "outside the model")) << e.what();
            EXPECT_TRUE(Contains(e.what(), "at z = ")) << e.what();
            EXPECT_TRUE(Contains(e.what(), c.top)) << e.what();
        }
    }
}

// As A approaches 1 the Sutterby stress grows ever more slowly with the shear rate, so the
// upper end of the inverse flow curve's table needs shear rates beyond double precision:
// the refusal says so, while the standard march, which never inverts the curve, runs.
TEST(AccurateSolution, ASutterbyExponentNearOneIsRefusedWithTheReason) {
    for (const double a : {0.995, 0.999, 1.0}) {
        RunParameters p = testing::DefaultParameters();
        p.SutterbyA = a;
        const auto result = std::make_unique<AccurateResult>();
        try {
            SolveAccurate(p, LawOf(p), AccurateOptions{}, *result);
            ADD_FAILURE() << a << ": completed";
        } catch (const ComputationLimit& e) {
            EXPECT_TRUE(Contains(e.what(), "cannot invert the viscosity law's flow curve"))
                << e.what();
            EXPECT_TRUE(Contains(e.what(), "grows with the shear rate only")) << e.what();
            EXPECT_TRUE(Contains(e.what(), "The standard solution")) << e.what();
        }
        const auto standard = std::make_unique<StationRecords>();
        SimulateFlow(p, *standard);
        EXPECT_GT(standard->StationPressureDrop[standard->StationCount], 0.0) << a;
    }
}

TEST(AccurateProgress, ReportsEachRoundsShareAndStopsWhenToldTo) {
    const RunParameters p = testing::DefaultParameters();
    std::vector<AccurateProgress> seen;
    AccurateOptions options;
    options.tolerance = 1e-3;
    options.progress = [&seen](const AccurateProgress& now) {
        seen.push_back(now);
        return true;
    };
    const auto result = std::make_unique<AccurateResult>();
    SolveAccurate(p, LawOf(p), options, *result);
    ASSERT_EQ(static_cast<long long>(seen.size()), result->counts.steps);
    for (std::size_t k = 1; k < seen.size(); ++k) {
        if (seen[k].round == seen[k - 1].round) {
            EXPECT_GE(seen[k].fraction, seen[k - 1].fraction) << k;
        }
    }
    EXPECT_GT(seen.front().fraction, 0.0);
    EXPECT_EQ(seen.back().fraction, 1.0);  // the last step of the loose march ends the tube

    // Stopped at the tenth step: no eleventh, and no computation failure either.
    const std::size_t all = seen.size();
    seen.clear();
    options.progress = [&seen](const AccurateProgress& now) {
        seen.push_back(now);
        return seen.size() < 10;
    };
    try {
        SolveAccurate(p, LawOf(p), options, *result);
        FAIL() << "completed";
    } catch (const ComputationError& e) {
        FAIL() << "a stop is no computation failure: " << e.what();
    } catch (const RunCancelled& e) {
        EXPECT_TRUE(Contains(e.what(), "stopped at")) << e.what();
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_LT(seen.size(), all);
}

}  // namespace
}  // namespace vellmar
