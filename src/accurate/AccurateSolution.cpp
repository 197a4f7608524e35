/*
 * Solves the heated tube flow to a requested relative tolerance and estimates its own error. Each
 * round marches the energy equation down the tube three times: on a fine radial grid, on one with
 * half the intervals, and on that coarse grid again with a looser integrator tolerance. The runs
 * are sampled at the same output radii, and their differences give extrapolated values with
 * separate grid and integrator errors. The outlet errors, weighed against the tolerance, decide
 * whether the round stands or is repeated with a finer grid or a tighter integrator. One inverse
 * flow curve, built beforehand, serves all rounds.
 */
#include "accurate/AccurateSolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>

#include "accurate/EnergyEquation.h"
#include "accurate/ErrorEstimate.h"
#include "accurate/FlowCurve.h"
#include "accurate/GridMarch.h"
#include "accurate/RadialGrid.h"
#include "accurate/Sampling.h"
#include "kernels/Error.h"
#include "kernels/FloatFault.h"

namespace vellmar {

using namespace accurate;

namespace {

// Intervals of the fine grid at the tolerance 1e-5 (fourth order: they grow as
// tol^(-1/4)); the integrator's tolerance relative to the requested one; how often the grid
// may be refined when the estimates come out above the tolerance.
constexpr double kIntervalsAt1e5 = 36.0;
// At a requested tolerance of 1e-5 the integrator starts at 3e-7, which leaves most of the
// allowance to the radial grid.
constexpr double kIntegratorShare = 0.03;
// Rounds count from 0, so there are at most four: the first and three refinements.
constexpr int kMaxRefinements = 3;

// Accepts both limits themselves and throws VellmarError outside them. NaN needs its own test
// first, because both quiet comparisons are false for it and it would pass as valid.
void CheckTolerance(double tolerance) {
    char text[200];
    if (std::isnan(tolerance))
        throw VellmarError("The tolerance is not a number");
    // Quiet comparisons: no invalid flag for an infinity either.
    if (std::isless(tolerance, MinimumAccurateTolerance)) {
        std::snprintf(text, sizeof text,
                      "The tolerance %.3g is below %.0e, the smallest relative tolerance the "
                      "accurate solution can deliver in double precision",
                      tolerance, MinimumAccurateTolerance);
        throw VellmarError(text);
    }
    if (std::isgreater(tolerance, MaximumAccurateTolerance)) {
        std::snprintf(text, sizeof text,
                      "The tolerance %.3g is above %.0e, the largest the accurate solution "
                      "accepts; the standard solution serves rougher answers",
                      tolerance, MaximumAccurateTolerance);
        throw VellmarError(text);
    }
}

// One radial resolution's profiles at the user's output radii, station-major.
struct Sampled {
    // The value at station j and output radius i sits at index j * radii.size() + i, both counted
    // from 0; velocity uses the same layout.
    std::vector<double> temp;      // [℃]
    std::vector<double> velocity;  // [cm/s]
};

// Brings a run from its own grid to the output radii, so that runs on different grids can be
// compared node by node. One sampler is built per radius and reused at each station for both
// temperature and velocity, since the grid does not change along the tube.
Sampled Sample(const GridMarch& run, const RadialGrid& grid, std::span<const double> radii) {
    Sampled s;
    const std::size_t nodes = grid.r.size();
    const std::size_t stations = run.pressureDrop.size();
    s.temp.reserve(stations * radii.size());
    s.velocity.reserve(stations * radii.size());
    std::vector<ProfileSampler> samplers;
    samplers.reserve(radii.size());
    for (double r : radii)
        samplers.emplace_back(grid.r, r);
    for (std::size_t j = 0; j < stations; ++j) {
        // Views of one station's stretch of the run's arrays, without copying; they hold only
        // while run is alive.
        const std::span<const double> t(run.temp.data() + j * nodes, nodes);
        const std::span<const double> u(run.velocity.data() + j * nodes, nodes);
        for (const ProfileSampler& sample : samplers) {
            s.temp.push_back(sample(t));
            s.velocity.push_back(sample(u));
        }
    }
    return s;
}

// Rounds up to an even count of at least 16, so that halving it for the coarse grid is exact. For
// example, 64.02 gives 2 * 33 = 66, and 5 gives 16, hence a coarse grid of 8.
int EvenIntervals(double n) {
    return 2 * std::max(8, static_cast<int>(std::ceil(n / 2.0)));
}

}  // namespace

// Fills result in place. The layer and division counts are divisors here and must be positive. A
// caller that gets an exception must not use result, which may be partly overwritten or hold an
// earlier round.
void SolveAccurate(const RunParameters& params, const ViscosityLaw& law,
                   const AccurateOptions& options, AccurateResult& result) {
    FloatFaultScope faultScope;
    CheckTolerance(options.tolerance);
    const double tol = options.tolerance;
    const double radius = params.TubeDiameter / 2.0;
    const int layers = params.NumLayers;
    const int divisions = params.NumLengthDivisions;

    std::vector<double> stations(static_cast<std::size_t>(divisions) + 1);
    for (int j = 0; j <= divisions; ++j)
        stations[j] = params.TubeLength * j / divisions;
    // Multiplying and then dividing can miss the tube length by a rounding error, so the last
    // station is set to it exactly. The wall radius below gets the same treatment.
    stations.back() = params.TubeLength;
    std::vector<double> radii(static_cast<std::size_t>(layers) + 1);
    for (int i = 0; i <= layers; ++i)
        radii[i] = radius * i / layers;
    radii.back() = radius;

    // The inverted flow curve, tabulated over the stresses this tube can see: from far
    // below the wall stress of the inlet flow to far above it (outside the table the
    // inversion still converges, only more slowly).
    const double nominalRate =
        4.0 * params.FlowRate / (std::numbers::pi * radius * radius * radius);
    // The nominal rate is the wall shear rate of a Newtonian fluid at this flow, 4Q/(πR³). Times
    // the viscosity at the inlet temperature it gives a stress of the right size to centre the
    // table on, not the exact wall stress.
    const double wallStress = law.Viscosity(params.InitialTemperature, nominalRate) * nominalRate;
    CheckFloatFaults("in the wall stress of the inlet flow");
    const FlowCurveInverse curve(law, wallStress * 1e-6, wallStress * 1e3);
    CheckFloatFaults("in the table of the inverse flow curve");

    MarchSettings settings;
    // The floor of 1 degree keeps the scale from vanishing when the wall and inlet temperatures
    // are equal.
    settings.temperatureScale =
        std::max(std::fabs(params.WallTemperature - params.InitialTemperature), 1.0);
    // Force balance on the fluid in the tube: a wall stress τ over the length L needs a pressure
    // drop of 2τL/R.
    settings.pressureScale = wallStress * 2.0 / radius * params.TubeLength;

    // A positive radialIntervals fixes the grid, apart from the rounding to an even count.
    // Otherwise the tolerance sets it: 1e-5 gives 36 intervals, and 1e-7 gives 36 * 100^0.25 =
    // 113.8, rounded up to 114.
    int fineIntervals = options.radialIntervals > 0
                            ? EvenIntervals(options.radialIntervals)
                            : EvenIntervals(kIntervalsAt1e5 * std::pow(1e-5 / tol, 0.25));
    double integratorTol = kIntegratorShare * tol;
    const auto model = [&](int intervals) {
        return MakeEnergyModel(WallClusteredGrid(radius, intervals, DefaultStretching), curve,
                               params.FlowRate, params.Density, params.SpecificHeat,
                               params.ThermalConductivity, params.WallTemperature,
                               params.InitialTemperature);
    };

    // Cleared once, before the rounds, so the work counts add up over each completed round. A
    // round that ends in a ComputationError adds nothing.
    result.counts = {};
    const std::size_t nodes = radii.size();
    const std::size_t exit = stations.size() - 1;
    // There is no loop condition: the loop ends at the break below or by an exception.
    for (int round = 0;; ++round) {
        const EnergyModel fineModel = model(fineIntervals);
        const EnergyModel coarseModel = model(fineIntervals / 2);
        GridMarch fine, coarse, loose;
        try {
            // Between neighbouring runs just one thing changes: fine and coarse differ in the
            // grid, coarse and loose in the integrator tolerance. That lets the two error sources
            // be told apart. Only the fine run keeps its steps, as they are handed to the caller.
            settings.relativeTolerance = integratorTol;
            settings.keepEveryStep = true;
            fine = MarchGrid(fineModel, stations, settings);
            settings.keepEveryStep = false;
            coarse = MarchGrid(coarseModel, stations, settings);
            settings.relativeTolerance = integratorTol * LooseToleranceFactor;
            loose = MarchGrid(coarseModel, stations, settings);
        } catch (const ComputationError&) {
            // A grid too coarse for a thin layer can fail where a finer one succeeds (an
            // oscillating profile strays out of the fluid's range): refine while rounds
            // remain, then let the failure stand.
            if (round == kMaxRefinements || options.radialIntervals > 0)
                throw;
            // Doubles the grid, for example from 36 to 72 intervals. The failed attempt uses up
            // one of the allowed rounds.
            fineIntervals = EvenIntervals(2.0 * fineIntervals);
            continue;
        }
        for (const GridMarch* run : {&fine, &coarse, &loose}) {
            result.counts.steps += run->statistics.steps;
            result.counts.rhsEvaluations += run->statistics.rhsEvaluations;
            result.counts.flowSolutions += run->flowSolutions;
            result.counts.lawEvaluations += run->lawEvaluations;
        }
        // Unlike the sums above, these two describe the latest completed round alone.
        result.counts.radialNodes = fineIntervals + 1;
        result.counts.integratorTolerance = integratorTol;

        const Sampled f = Sample(fine, fineModel.grid, radii);
        const Sampled c = Sample(coarse, coarseModel.grid, radii);
        const Sampled l = Sample(loose, coarseModel.grid, radii);

        StationRecords& rec = result.records;
        rec.NodeCount = layers + 1;
        rec.StationCount = divisions + 1;
        // Rebuilt each round, so no estimate from an earlier round is left behind. These vectors
        // count from 0, while the station records count rows and nodes from 1.
        result.pressureDropError.assign(stations.size(), 0.0);
        result.bulkTempError.assign(stations.size(), 0.0);
        result.exitTempError.assign(nodes, 0.0);
        result.exitVelocityError.assign(nodes, 0.0);
        double spatialShare = 0.0, integratorShare = 0.0;  // at the outlet, over tolerance
        double worst = 0.0;
        // Temperature errors are taken relative to the largest of these magnitudes. With a wall at
        // 200 ℃ and an inlet at 300 ℃ the scale is 300, so a tolerance of 1e-5 allows 0.003 ℃.
        const double tempScale =
            std::max({std::fabs(params.WallTemperature), std::fabs(params.InitialTemperature),
                      settings.temperatureScale});
        // Only the error of the estimate matters here, so zeros stand in for the values. The
        // shares are errors divided by the allowed error: 1 just meets the tolerance, 2 is twice
        // too large. The separate shares tell the refinement below which source to attack.
        auto weigh = [&](double gridChange, double toleranceChange, double scale) {
            const Estimate e = Extrapolate(0.0, 0.0, gridChange, toleranceChange);
            worst = std::max(worst, e.error / (tol * scale));
            spatialShare = std::max(spatialShare, GridSafetyFactor * gridChange /
                                                      RefinementDenominator / (tol * scale));
            integratorShare = std::max(integratorShare, toleranceChange / (tol * scale));
        };
        for (std::size_t j = 0; j < stations.size(); ++j) {
            const int row = static_cast<int>(j) + 1;
            rec.StationZ[row] = stations[j];
            const Estimate p =
                Extrapolate(fine.pressureDrop[j], coarse.pressureDrop[j], loose.pressureDrop[j]);
            const Estimate tb =
                Extrapolate(fine.bulkTemp[j], coarse.bulkTemp[j], loose.bulkTemp[j]);
            rec.StationPressureDrop[row] = p.value;
            rec.StationBulkTemp[row] = tb.value;
            // For the gradient and the wall shear rate only the extrapolated value is kept; their
            // errors are neither reported nor part of the acceptance test.
            rec.StationPressureGradient[row] =
                Extrapolate(fine.gradient[j], coarse.gradient[j], loose.gradient[j]).value;
            rec.StationWallShearRate[row] =
                Extrapolate(fine.wallShearRate[j], coarse.wallShearRate[j], loose.wallShearRate[j])
                    .value;
            result.pressureDropError[j] = p.error;
            result.bulkTempError[j] = tb.error;

            const std::span<const double> ft(f.temp.data() + j * nodes, nodes);
            const std::span<const double> ct(c.temp.data() + j * nodes, nodes);
            const std::span<const double> lt(l.temp.data() + j * nodes, nodes);
            const std::span<const double> fu(f.velocity.data() + j * nodes, nodes);
            const std::span<const double> cu(c.velocity.data() + j * nodes, nodes);
            const std::span<const double> lu(l.velocity.data() + j * nodes, nodes);
            // The changes are taken over the whole profile and shared by its nodes, so a node
            // where two runs happen to agree does not get a deceptively small error.
            const double tempGrid = LargestChange(ft, ct), tempTol = LargestChange(lt, ct);
            const double velGrid = LargestChange(fu, cu), velTol = LargestChange(lu, cu);
            double velocityScale = 0.0;
            for (std::size_t i = 0; i < nodes; ++i) {
                const Estimate t = Extrapolate(ft[i], ct[i], tempGrid, tempTol);
                const Estimate u = Extrapolate(fu[i], cu[i], velGrid, velTol);
                rec.StationTemp[row][static_cast<int>(i) + 1] = t.value;
                rec.StationVelocity[row][static_cast<int>(i) + 1] = u.value;
                // The largest speed at this station serves as the scale for the whole profile,
                // because a node's own speed goes to zero at the wall.
                velocityScale = std::max(velocityScale, std::fabs(u.value));
                if (j == exit) {
                    result.exitTempError[i] = t.error;
                    result.exitVelocityError[i] = u.error;
                }
            }
            // Acceptance rests on the outlet alone, through four quantities: pressure drop, bulk
            // temperature, and the temperature and velocity profiles. Stations upstream get error
            // estimates but do not trigger a refinement.
            if (j == exit) {
                weigh(std::fabs(fine.pressureDrop[j] - coarse.pressureDrop[j]),
                      std::fabs(loose.pressureDrop[j] - coarse.pressureDrop[j]),
                      std::fabs(p.value));
                weigh(std::fabs(fine.bulkTemp[j] - coarse.bulkTemp[j]),
                      std::fabs(loose.bulkTemp[j] - coarse.bulkTemp[j]), tempScale);
                weigh(tempGrid, tempTol, tempScale);
                weigh(velGrid, velTol, velocityScale);
            }
        }
        // The inlet row is exact: uniform inlet temperature, no pressure drop yet; the wall
        // node holds the wall temperature from there on.
        for (std::size_t i = 0; i < nodes; ++i) {
            rec.StationTemp[1][static_cast<int>(i) + 1] = params.InitialTemperature;
        }
        // Starts at the second station, so the wall node of the inlet row keeps the inlet
        // temperature set just above.
        for (std::size_t j = 1; j < stations.size(); ++j) {
            rec.StationTemp[static_cast<int>(j) + 1][static_cast<int>(nodes)] =
                params.WallTemperature;
        }
        result.pressureDropError[0] = 0.0;
        result.bulkTempError[0] = 0.0;
        result.full = std::move(fine.full);
        result.counts.worstShare = worst;
        // The last two conditions accept the result even when the tolerance is missed, without an
        // exception; worstShare above 1 is then the caller's sign of it.
        if (worst <= 1.0 || round == kMaxRefinements || options.radialIntervals > 0)
            break;
        // Refine what dominates: the grid by the fourth root of its excess, the integrator
        // tolerance by its excess.
        if (spatialShare > 0.5) {
            // The error falls with the fourth power of the interval count, hence the root;
            // doubling the share aims at half the tolerance. A share of 8 gives 1.1 * 16^0.25 =
            // 2.2, so 36 intervals become 80. The factor is at least 1.25, so that a further round
            // brings a real change.
            fineIntervals = EvenIntervals(fineIntervals *
                                          std::max(1.25, 1.1 * std::pow(2.0 * spatialShare, 0.25)));
        }
        // A share of 1 divides the integrator tolerance by 8, for example from 3e-7 to 3.75e-8.
        // Both adjustments can happen in the same round.
        if (integratorShare > 0.25)
            integratorTol /= std::max(2.0, 8.0 * integratorShare);
    }
    // Comes after the last round, when result is already filled.
    CheckFloatFaults("at the end of the accurate solution");
}

}  // namespace vellmar
