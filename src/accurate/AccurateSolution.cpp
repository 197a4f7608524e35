#include "accurate/AccurateSolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <string>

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
// tol^(-1/4)); the integrator's tolerance relative to the requested one. How often the grid
// may be refined when the estimates come out above the tolerance is the budget's.
constexpr double kIntervalsAt1e5 = 36.0;
constexpr double kIntegratorShare = 0.03;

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
    std::vector<double> temp;      // [℃]
    std::vector<double> velocity;  // [cm/s]
};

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
        const std::span<const double> t(run.temp.data() + j * nodes, nodes);
        const std::span<const double> u(run.velocity.data() + j * nodes, nodes);
        for (const ProfileSampler& sample : samplers) {
            s.temp.push_back(sample(t));
            s.velocity.push_back(sample(u));
        }
    }
    return s;
}

// An even number of intervals, at least 16, for `n` wanted; in double precision, so that a
// wish beyond any grid is compared with the budget before it becomes an int.
double EvenIntervals(double n) {
    return 2.0 * std::max(8.0, std::ceil(n / 2.0));
}

std::string Formatted(const char* format, auto... values) {
    char text[600];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The budget and the progress of one solution, across its rounds and marches. The work
// is weighed for the progress display as the marches cost: the fine grid about half of a
// round, the two coarse marches a quarter each.
class SolutionWatch final : public MarchWatch {
  public:
    SolutionWatch(const AccurateOptions& options, double length)
        : options_(options), budget_(options.budget), length_(length) {}

    void Begin(int round, int march, int intervals, double heldBytes) {
        round_ = round;
        nodes_ = intervals + 1;
        heldBytes_ = heldBytes;
        static constexpr double kBefore[] = {0.0, 0.5, 0.75};
        static constexpr double kWeight[] = {0.5, 0.25, 0.25};
        before_ = kBefore[march];
        weight_ = kWeight[march];
    }

    void Step(double z, double bytes) override {
        ++steps_;
        nodeSteps_ += nodes_;
        if (steps_ > budget_.steps) {
            Exceed(z, Formatted("%lld axial steps", budget_.steps),
                   "the integrator needs ever more steps at this tolerance; a looser tolerance "
                   "would help, or the standard solution");
        }
        if (nodeSteps_ > budget_.nodeSteps) {
            Exceed(z,
                   Formatted("%.3g axial steps times radial nodes (its time)", budget_.nodeSteps),
                   "a looser tolerance would help, or the standard solution; inputs far "
                   "outside a melt's (a viscosity or flow rate orders of magnitude too large) "
                   "need more work than any tolerance is worth");
        }
        if (heldBytes_ + bytes > budget_.memoryBytes) {
            Exceed(z, Formatted("%.3g MB of memory", budget_.memoryBytes / 1048576.0),
                   "a looser tolerance or fewer length divisions would help");
        }
        if (options_.progress) {
            const AccurateProgress now{round_,
                                       before_ + weight_ * std::clamp(z / length_, 0.0, 1.0)};
            if (!options_.progress(now)) {
                throw RunCancelled(Formatted(
                    "The accurate solution was stopped at %.0f %% of its refinement round %d",
                    100.0 * now.fraction, round_ + 1));
            }
        }
    }

  private:
    [[noreturn]] void Exceed(double z, const std::string& limit, const char* help) const {
        ClearFloatFaults();
        throw ComputationLimit(
            Formatted("The accurate solution exceeded its budget of %s in refinement round %d "
                      "(%d radial nodes, tolerance %.3g) at z = %.6g cm: %s",
                      limit.c_str(), round_ + 1, nodes_, options_.tolerance, z, help));
    }

    const AccurateOptions& options_;
    const AccurateBudget& budget_;
    double length_;  // [cm]
    long long steps_ = 0;
    double nodeSteps_ = 0.0;
    double heldBytes_ = 0.0;  // [bytes]
    int round_ = 0;
    int nodes_ = 0;
    double before_ = 0.0, weight_ = 0.0;  // [-]
};

// The inverse flow curve over the stresses from `low` to `high` [gf/cm²]. A Sutterby curve
// whose stress hardly grows with the shear rate (A close to 1, d ln η / d ln γ close to -1)
// needs shear rates beyond double precision for the upper stresses: that failure is
// explained, since the standard solution, which never inverts the curve, runs such a law.
FlowCurveInverse InvertFlowCurve(const ViscosityLaw& law, double low, double high) {
    try {
        FlowCurveInverse curve(law, low, high);
        CheckFloatFaults("in the table of the inverse flow curve");
        return curve;
    } catch (const ComputationError& e) {
        ClearFloatFaults();
        std::string why;
        if (law.Name() == "sutterby") {
            for (const LawParameter& p : law.Parameters()) {
                if (p.name != "A" || !(p.value > 0.9 && p.value <= 1.0))
                    continue;
                why = p.value < 1.0
                          ? Formatted(
                                " The Sutterby law's stress grows with the shear rate only "
                                "like gamma^(1 - A) = gamma^%.3g at high rates (A = %.6g), "
                                "so a stress a thousand times the inlet's wall stress "
                                "needs a shear rate about 1e%.0f times the inlet's.",
                                1.0 - p.value, p.value, 3.0 / (1.0 - p.value))
                          : Formatted(
                                " The Sutterby law's stress grows with the shear rate "
                                "only logarithmically at high rates (A = %.6g).",
                                p.value);
            }
        }
        if (why.empty())
            throw;  // a curve that turns back says so itself
        throw ComputationLimit(Formatted(
            "The accurate solution cannot invert the viscosity law's flow curve over the shear "
            "stresses from %.6g to %.6g gf/cm2 it tabulates for this tube: %s.%s The standard "
            "solution, which never inverts the flow curve, takes such a law",
            low, high, e.what(), why.c_str()));
    }
}

// Refuses a fine grid beyond the budget before anything is allocated for it.
void CheckGrid(double intervals, int round, const AccurateOptions& options, double worst,
               std::size_t stations) {
    const AccurateBudget& budget = options.budget;
    if (intervals + 1.0 > budget.radialNodes) {
        const std::string why =
            round == 0 ? Formatted("for the tolerance %.3g", options.tolerance)
                       : Formatted(
                             "in refinement round %d (the estimates were %.3g times the "
                             "tolerance %.3g)",
                             round + 1, worst, options.tolerance);
        throw ComputationLimit(Formatted(
            "The accurate solution would need %.6g radial nodes %s, more than its budget of %d: "
            "a looser tolerance would help, or the standard solution",
            intervals + 1.0, why.c_str(), budget.radialNodes));
    }
    const double records = static_cast<double>(stations);
    const auto n = static_cast<int>(intervals);
    const double bytes = MarchBytes(n, records) + 2.0 * MarchBytes(n / 2, records);
    if (bytes > budget.memoryBytes) {
        throw ComputationLimit(Formatted(
            "The accurate solution would need %.3g MB of memory for %.6g radial nodes and %zu "
            "stations, more than its budget of %.3g MB: a looser tolerance or fewer length "
            "divisions would help",
            bytes / 1048576.0, intervals + 1.0, stations, budget.memoryBytes / 1048576.0));
    }
}

}  // namespace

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
    const double wallStress = law.Viscosity(params.InitialTemperature, nominalRate) * nominalRate;
    CheckFloatFaults("in the wall stress of the inlet flow");
    const FlowCurveInverse curve = InvertFlowCurve(law, wallStress * 1e-6, wallStress * 1e3);

    MarchSettings settings;
    settings.temperatureScale =
        std::max(std::fabs(params.WallTemperature - params.InitialTemperature), 1.0);
    settings.pressureScale = wallStress * 2.0 / radius * params.TubeLength;

    const double firstIntervals = options.radialIntervals > 0
                                      ? EvenIntervals(options.radialIntervals)
                                      : EvenIntervals(kIntervalsAt1e5 * std::pow(1e-5 / tol, 0.25));
    CheckGrid(firstIntervals, 0, options, 0.0, stations.size());
    int fineIntervals = static_cast<int>(firstIntervals);
    const int maxRefinements = std::max(0, options.budget.refinements);
    // The range of temperatures a melt can have in this tube, with room for its heating.
    settings.lowestTemperature =
        std::max(-273.15, std::min(params.WallTemperature, params.InitialTemperature) -
                              MeaningfulTemperatureExcursion);
    settings.highestTemperature = std::max(params.WallTemperature, params.InitialTemperature) +
                                  MeaningfulTemperatureExcursion;
    SolutionWatch watch(options, params.TubeLength);
    settings.watch = &watch;
    double integratorTol = kIntegratorShare * tol;
    const auto model = [&](int intervals) {
        return MakeEnergyModel(WallClusteredGrid(radius, intervals, DefaultStretching), curve,
                               params.FlowRate, params.Density, params.SpecificHeat,
                               params.ThermalConductivity, params.WallTemperature,
                               params.InitialTemperature);
    };

    result.counts = {};
    result.warnings.clear();
    const std::size_t nodes = radii.size();
    const std::size_t exit = stations.size() - 1;
    for (int round = 0;; ++round) {
        const EnergyModel fineModel = model(fineIntervals);
        const EnergyModel coarseModel = model(fineIntervals / 2);
        GridMarch fine, coarse, loose;
        result.counts.rounds = round + 1;
        try {
            settings.relativeTolerance = integratorTol;
            settings.keepEveryStep = true;
            watch.Begin(round, 0, fineIntervals, 0.0);
            fine = MarchGrid(fineModel, stations, settings);
            settings.keepEveryStep = false;
            const double held = MarchBytes(
                fineIntervals, static_cast<double>(fine.temp.size() + fine.full.Temp.size()) /
                                   (fineIntervals + 1.0));
            watch.Begin(round, 1, fineIntervals / 2, held);
            coarse = MarchGrid(coarseModel, stations, settings);
            settings.relativeTolerance = integratorTol * LooseToleranceFactor;
            watch.Begin(round, 2, fineIntervals / 2,
                        held + MarchBytes(fineIntervals / 2, static_cast<double>(stations.size())));
            loose = MarchGrid(coarseModel, stations, settings);
        } catch (const ComputationLimit&) {
            throw;  // a finer grid would only spend more
        } catch (const ComputationError&) {
            // A grid too coarse for a thin layer can fail where a finer one succeeds (an
            // oscillating profile strays out of the fluid's range): refine while rounds
            // remain, then let the failure stand.
            if (round >= maxRefinements || options.radialIntervals > 0)
                throw;
            const double finer = EvenIntervals(2.0 * fineIntervals);
            CheckGrid(finer, round + 1, options, 0.0, stations.size());
            fineIntervals = static_cast<int>(finer);
            continue;
        }
        for (const GridMarch* run : {&fine, &coarse, &loose}) {
            result.counts.steps += run->statistics.steps;
            result.counts.rhsEvaluations += run->statistics.rhsEvaluations;
            result.counts.flowSolutions += run->flowSolutions;
            result.counts.lawEvaluations += run->lawEvaluations;
        }
        result.counts.radialNodes = fineIntervals + 1;
        result.counts.integratorTolerance = integratorTol;

        const Sampled f = Sample(fine, fineModel.grid, radii);
        const Sampled c = Sample(coarse, coarseModel.grid, radii);
        const Sampled l = Sample(loose, coarseModel.grid, radii);

        StationRecords& rec = result.records;
        rec.NodeCount = layers + 1;
        rec.StationCount = divisions + 1;
        result.pressureDropError.assign(stations.size(), 0.0);
        result.bulkTempError.assign(stations.size(), 0.0);
        result.exitTempError.assign(nodes, 0.0);
        result.exitVelocityError.assign(nodes, 0.0);
        double spatialShare = 0.0, integratorShare = 0.0;  // at the outlet, over tolerance
        double worst = 0.0;
        const double tempScale =
            std::max({std::fabs(params.WallTemperature), std::fabs(params.InitialTemperature),
                      settings.temperatureScale});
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
            const double tempGrid = LargestChange(ft, ct), tempTol = LargestChange(lt, ct);
            const double velGrid = LargestChange(fu, cu), velTol = LargestChange(lu, cu);
            double velocityScale = 0.0;
            for (std::size_t i = 0; i < nodes; ++i) {
                const Estimate t = Extrapolate(ft[i], ct[i], tempGrid, tempTol);
                const Estimate u = Extrapolate(fu[i], cu[i], velGrid, velTol);
                rec.StationTemp[row][static_cast<int>(i) + 1] = t.value;
                rec.StationVelocity[row][static_cast<int>(i) + 1] = u.value;
                velocityScale = std::max(velocityScale, std::fabs(u.value));
                if (j == exit) {
                    result.exitTempError[i] = t.error;
                    result.exitVelocityError[i] = u.error;
                }
            }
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
        for (std::size_t j = 1; j < stations.size(); ++j) {
            rec.StationTemp[static_cast<int>(j) + 1][static_cast<int>(nodes)] =
                params.WallTemperature;
        }
        result.pressureDropError[0] = 0.0;
        result.bulkTempError[0] = 0.0;
        result.full = std::move(fine.full);
        result.counts.worstShare = worst;
        if (worst <= 1.0 || options.radialIntervals > 0)
            break;
        if (round >= maxRefinements) {
            result.warnings.push_back(Formatted(
                "The error estimates are %.3g times the tolerance %.3g after %d refinements, "
                "all the budget allows: the numbers are less accurate than asked for, and "
                "their estimates say by how much",
                worst, tol, round));
            break;
        }
        // Refine what dominates: the grid by the fourth root of its excess, the integrator
        // tolerance by its excess.
        if (spatialShare > 0.5) {
            const double finer = EvenIntervals(
                fineIntervals * std::max(1.25, 1.1 * std::pow(2.0 * spatialShare, 0.25)));
            CheckGrid(finer, round + 1, options, worst, stations.size());
            fineIntervals = static_cast<int>(finer);
        }
        if (integratorShare > 0.25)
            integratorTol /= std::max(2.0, 8.0 * integratorShare);
    }
    CheckFloatFaults("at the end of the accurate solution");
}

}  // namespace vellmar
