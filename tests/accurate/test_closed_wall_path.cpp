// A melt line whose adapter's wall follows from the melt (a heat-transfer coefficient to
// the air, an adiabatic wall, a given heat flux), solved at the loose tolerances an inverse
// question scans with, against the same line solved far tighter.
//
// A wall that is not held at a temperature is closed by a one-sided difference of ∂T/∂r.
// The first case checks that this closure leaves no growing mode on the coarsest grids the
// solution marches such a wall on: a stable semi-discretisation of the heat equation has no
// eigenvalue with a positive real part (theory, not the solver: the eigenvalues come from
// GSL's own solver). The second runs the line across a range of flow rates, where the loose
// answers must exist and lie within their error bars of the tight answers.

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_matrix.h>
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "accurate/AccurateFixtures.h"
#include "accurate/AccurateSolution.h"
#include "accurate/EnergyEquation.h"
#include "accurate/FlowCurve.h"
#include "accurate/FlowProfile.h"
#include "accurate/RadialGrid.h"
#include "accurate/WallClosureGrid.h"
#include "laws/SutterbyLaw.h"

namespace vellmar {
namespace {

using namespace accurate;

// ---------------------------------------------------------------------------------------
// The closure's stability.

// The largest real part of the eigenvalues of the band Jacobian of the energy equation of a
// Newtonian fluid with constant properties (no coupling through the velocity: the
// Jacobian is the conduction operator with the wall closed, row-scaled by 1/(ρ c u)),
// on a unit tube of `intervals` and the wall `wall` [1/cm].
double LargestGrowthRate(int intervals, const WallCondition& wall) {
    const RunParameters p = testing::UnitTube(1000.0, 0.0, 1.0);
    const SutterbyLaw law = testing::LawOf(p);
    const FlowCurveInverse curve(law, 1e-12, 1e9);
    EnergyModel model = MakeEnergyModel(
        WallClusteredGrid(1.0, intervals, DefaultStretching), curve, p.FlowRate, p.Density,
        p.SpecificHeat, p.ThermalConductivity, p.WallTemperature, p.InitialTemperature);
    SetSection(model, wall, 1.0, 1.0);
    const int n = model.Unknowns();
    const std::vector<double> logShift(static_cast<std::size_t>(n) + 1, 0.0);
    FlowProfile flow;
    flow.G = 8.0;
    SolveFlowProfile(model.grid, curve, logShift, p.FlowRate, flow);
    const std::vector<double> slope(static_cast<std::size_t>(n) + 1, 0.0);
    const std::vector<double> dydz(static_cast<std::size_t>(n) + 1, 0.0);

    gsl_matrix* jacobian = gsl_matrix_calloc(n, n);
    EnergyBand(
        model, flow, slope, dydz,
        [](void* m, long i, long j, double v) {
            gsl_matrix_set(static_cast<gsl_matrix*>(m), static_cast<std::size_t>(i),
                           static_cast<std::size_t>(j), v);
        },
        jacobian);
    gsl_vector_complex* eigenvalues = gsl_vector_complex_alloc(n);
    gsl_eigen_nonsymm_workspace* work = gsl_eigen_nonsymm_alloc(n);
    const int status = gsl_eigen_nonsymm(jacobian, eigenvalues, work);
    double largest = -HUGE_VAL;
    for (int k = 0; k < n; ++k)
        largest = std::max(largest, GSL_REAL(gsl_vector_complex_get(eigenvalues, k)));
    gsl_eigen_nonsymm_free(work);
    gsl_vector_complex_free(eigenvalues);
    gsl_matrix_free(jacobian);
    EXPECT_EQ(status, 0);
    return largest;
}

TEST(ClosedWallPath, ClosureLeavesNoGrowingModeOnTheGridsItIsMarchedOn) {
    WallCondition adiabatic;
    adiabatic.kind = WallKind::Adiabatic;
    WallCondition transfer;
    transfer.kind = WallKind::HeatTransfer;
    transfer.transferCoefficient = 0.2;  // Biot number hR/k = 0.2
    WallCondition strong = transfer;
    strong.transferCoefficient = 5.0;
    // The slowest physical modes decay at rates of order 1 [1/cm] here; the spurious modes
    // of an unstable closure grow at thousands. An adiabatic wall keeps one neutral mode
    // (the mean temperature), whose rate is round-off.
    constexpr double kNeutral = 1e-6;
    const struct {
        const char* name;
        WallCondition wall;
    } walls[] = {{"adiabatic", adiabatic}, {"Biot 0.2", transfer}, {"Biot 5", strong}};
    for (const auto& w : walls) {
        for (int n = MinimumClosedWallIntervals; n <= 2 * MinimumClosedWallIntervals + 4; ++n) {
            SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(n) + " intervals");
            EXPECT_LE(LargestGrowthRate(n, w.wall), kNeutral);
        }
    }
    // And the minimum is where the closure turns stable: a grid below it does grow.
    EXPECT_GT(LargestGrowthRate(MinimumClosedWallIntervals - 1, adiabatic), 100.0);
}

TEST(ClosedWallPath, OnlyAPathWithAClosedWallNeedsTheStableGrids) {
    PathSection held;
    held.length = 1.0;
    held.diameterIn = held.diameterOut = 1.0;
    held.wall.kind = WallKind::Temperature;
    PathSection flux = held;
    flux.wall.kind = WallKind::HeatFlux;
    const struct {
        FlowPath path;
        int intervals;
    } cases[] = {
        {{held}, 0},
        {{held, held}, 0},
        {{held, flux}, 2 * MinimumClosedWallIntervals},
        {{flux}, 2 * MinimumClosedWallIntervals},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.size());
        EXPECT_EQ(MinimumFineIntervals(c.path), c.intervals);
    }
}

// ---------------------------------------------------------------------------------------
// The melt line at loose tolerances.

// Two heater zones, an adapter with the wall under test, a die tapering from 8 to 4 mm;
// a Sutterby melt with an Arrhenius-like shift, in the model's units.
RunParameters MeltLine(double flowRate) {
    RunParameters p;
    p.FlowRate = flowRate;
    p.Eta0 = 1.47;
    p.SutterbyA = 0.24;
    p.SutterbyB = 0.0156;
    p.ShiftAA = 13740.0;
    p.ShiftBB = -24.86;
    p.Density = 0.75;
    p.SpecificHeat = 0.48;
    p.ThermalConductivity = 4.3e-4;
    p.InitialTemperature = 230.0;
    p.NumLayers = 20;
    p.NumLengthDivisions = 60;
    return p;
}

// The same line with the properties of examples/cases/melt-line.toml as its converter
// gives them: 2000 J/(kg·K) and 0.18 W/(m·K).
RunParameters CaseMeltLine(double flowRate) {
    RunParameters p = MeltLine(flowRate);
    p.SpecificHeat = 0.477361708203042;
    p.ThermalConductivity = 0.00042962553738273786;
    return p;
}

FlowPath Line(const WallCondition& adapter) {
    auto section = [](double length, double in, double out, WallCondition wall) {
        PathSection s;
        s.length = length;
        s.diameterIn = in;
        s.diameterOut = out;
        s.wall = wall;
        return s;
    };
    auto held = [](double t) {
        WallCondition w;
        w.kind = WallKind::Temperature;
        w.temperature = t;
        return w;
    };
    return {section(6.0, 0.8, 0.8, held(240.0)), section(6.0, 0.8, 0.8, held(250.0)),
            section(3.0, 0.8, 0.8, adapter), section(2.286, 0.8, 0.4, held(250.0))};
}

std::unique_ptr<AccurateResult> SolveLine(double flowRate, const WallCondition& adapter,
                                          double tolerance,
                                          RunParameters (*melt)(double) = MeltLine) {
    const FlowPath path = Line(adapter);
    RunParameters p = melt(flowRate);
    SetPathTube(path, p);
    auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = tolerance;
    SolveAccuratePath(p, path, testing::LawOf(p), options, *result);
    return result;
}

TEST(ClosedWallPath, LooseToleranceAnswersLieWithinTheirBarsOfTightOnes) {
    WallCondition transfer;
    transfer.kind = WallKind::HeatTransfer;
    transfer.transferCoefficient = 2.4e-4;  // 10 W/(m²·K) [cal/(cm²·s·℃)]
    transfer.ambientTemperature = 25.0;
    WallCondition adiabatic;
    adiabatic.kind = WallKind::Adiabatic;
    WallCondition flux;
    flux.kind = WallKind::HeatFlux;
    flux.heatFlux = -0.012;  // cooling, about -500 W/m² [cal/(cm²·s)]
    const struct {
        const char* wall;
        WallCondition condition;
        std::vector<double> flowRates;  // [cm³/s]
    } rows[] = {
        // 40 cm³/s, nine times the line's own flow: its thermal layer swings out of the
        // fluid's range on the grids of a loose tolerance, which must refine past it.
        {"heat transfer", transfer, {0.37, 0.5, 2.8, 7.4, 40.0}},
        {"adiabatic", adiabatic, {0.5, 2.8}},
        {"heat flux", flux, {0.37, 1.0}},
    };
    for (const auto& row : rows) {
        for (double q : row.flowRates) {
            const auto tight = SolveLine(q, row.condition, 1e-7);
            for (double tol : {1e-3, 1e-4}) {
                SCOPED_TRACE(std::string(row.wall) + ", Q = " + std::to_string(q) +
                             " cm3/s, tolerance " + std::to_string(tol));
                std::unique_ptr<AccurateResult> loose;
                try {
                    loose = SolveLine(q, row.condition, tol);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                    continue;
                }
                EXPECT_TRUE(loose->warnings.empty());
                const StationRecords& a = loose->records;
                const StationRecords& b = tight->records;
                const int exit = a.StationCount;
                const std::size_t last = static_cast<std::size_t>(exit) - 1;
                EXPECT_NEAR(a.StationPressureDrop[exit], b.StationPressureDrop[exit],
                            loose->pressureDropError[last] + tight->pressureDropError[last]);
                EXPECT_NEAR(a.StationBulkTemp[exit], b.StationBulkTemp[exit],
                            loose->bulkTempError[last] + tight->bulkTempError[last]);
                for (int i = 1; i <= a.NodeCount; ++i) {
                    const std::size_t k = static_cast<std::size_t>(i) - 1;
                    EXPECT_NEAR(a.StationTemp[exit][i], b.StationTemp[exit][i],
                                loose->exitTempError[k] + tight->exitTempError[k])
                        << "node " << i;
                    EXPECT_NEAR(a.StationVelocity[exit][i], b.StationVelocity[exit][i],
                                loose->exitVelocityError[k] + tight->exitVelocityError[k])
                        << "node " << i;
                }
                for (std::size_t s = 0; s < loose->sections.size(); ++s) {
                    const AccurateSectionResult& x = loose->sections[s];
                    const AccurateSectionResult& y = tight->sections[s];
                    EXPECT_NEAR(x.bulkOut, y.bulkOut, x.bulkOutError + y.bulkOutError)
                        << "section " << s;
                    EXPECT_NEAR(x.pressureDrop, y.pressureDrop,
                                x.pressureDropError + y.pressureDropError)
                        << "section " << s;
                    EXPECT_NEAR(x.wallHeat, y.wallHeat, x.wallHeatError + y.wallHeatError)
                        << "section " << s;
                }
            }
        }
    }
}

// The heat through each held wall, whose flux is singular where the wall's temperature
// steps (at the inlet, 230 to 240 ℃, and at the first joint, 240 to 250 ℃): at these flow
// rates and tolerances the two-grid fourth-order estimate of the second zone's heat fell a
// few times short of its error against a far tighter run. "case" rows have the example
// case's properties, "rounded" rows the line's rounded ones.
TEST(ClosedWallPath, HeatThroughAHeldWallLiesWithinItsBarOfATightRun) {
    WallCondition transfer;
    transfer.kind = WallKind::HeatTransfer;
    transfer.transferCoefficient = 2.4e-4;  // 10 W/(m²·K) [cal/(cm²·s·℃)]
    transfer.ambientTemperature = 25.0;
    const struct {
        const char* melt;
        RunParameters (*properties)(double);
        double flowRate;   // [cm³/s]
        double tolerance;  // [-]
    } rows[] = {
        {"case", CaseMeltLine, 1.0, 1e-4}, {"case", CaseMeltLine, 4.0, 1e-4},
        {"case", CaseMeltLine, 4.0, 3e-5}, {"case", CaseMeltLine, 10.0, 1e-5},
        {"rounded", MeltLine, 4.0, 3e-5},  {"rounded", MeltLine, 40.0, 1e-5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.melt) + " properties, Q = " + std::to_string(row.flowRate) +
                     " cm3/s, tolerance " + std::to_string(row.tolerance));
        const auto tight = SolveLine(row.flowRate, transfer, 1e-8, row.properties);
        const auto loose = SolveLine(row.flowRate, transfer, row.tolerance, row.properties);
        EXPECT_TRUE(loose->warnings.empty());
        ASSERT_EQ(loose->sections.size(), tight->sections.size());
        for (std::size_t s = 0; s < loose->sections.size(); ++s) {
            const AccurateSectionResult& x = loose->sections[s];
            const AccurateSectionResult& y = tight->sections[s];
            EXPECT_NEAR(x.wallHeat, y.wallHeat, x.wallHeatError + y.wallHeatError)
                << "section " << s;
        }
    }
}

}  // namespace
}  // namespace vellmar
