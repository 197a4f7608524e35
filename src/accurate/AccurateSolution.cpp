#include "accurate/AccurateSolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "accurate/EnergyEquation.h"
#include "accurate/FlowCurve.h"
#include "accurate/GridMarch.h"
#include "accurate/RadialGrid.h"
#include "accurate/Sampling.h"
#include "kernels/Error.h"
#include "kernels/FloatFault.h"

namespace vellmar {

using namespace accurate;

namespace {

void CheckTolerance(double tolerance) {
    char text[200];
    if (!(tolerance >= MinimumAccurateTolerance)) {
        std::snprintf(text, sizeof text,
                      "The tolerance %.3g is below %.0e, the smallest relative tolerance the "
                      "accurate solution can deliver in double precision",
                      tolerance, MinimumAccurateTolerance);
        throw VellmarError(text);
    }
    if (!(tolerance <= MaximumAccurateTolerance)) {
        std::snprintf(text, sizeof text,
                      "The tolerance %.3g is above %.0e; use the standard solution for rough "
                      "answers",
                      tolerance, MaximumAccurateTolerance);
        throw VellmarError(text);
    }
}

// One radial resolution's values at the user's output grid.
struct Sampled {
    std::vector<double> pressureDrop, bulkTemp, gradient, wallShearRate;  // per station
    std::vector<double> temp, velocity;  // station-major, output nodes
};

Sampled Sample(const GridMarch& run, const RadialGrid& grid, std::span<const double> radii) {
    Sampled s;
    s.pressureDrop = run.pressureDrop;
    s.bulkTemp = run.bulkTemp;
    s.gradient = run.gradient;
    s.wallShearRate = run.wallShearRate;
    const std::size_t nodes = grid.r.size();
    const std::size_t stations = run.pressureDrop.size();
    for (std::size_t j = 0; j < stations; ++j) {
        const std::span<const double> t(run.temp.data() + j * nodes, nodes);
        const std::span<const double> u(run.velocity.data() + j * nodes, nodes);
        for (double r : radii) {
            s.temp.push_back(InterpolateProfile(grid.r, t, r));
            s.velocity.push_back(InterpolateProfile(grid.r, u, r));
        }
    }
    return s;
}

// Richardson extrapolation of a second-order quantity from intervals N (fine) and N/2
// (coarse), and the bound on its error: the fine value's estimated error |f - c|/3 with a
// safety factor, plus the integrator's share from the coarse grid at two tolerances.
struct Estimate {
    double value;
    double error;
};

constexpr double kRefinementDenominator = 3.0;  // 2^p - 1 with p = 2 and ratio 2
constexpr double kSafety = 1.25;
constexpr double kLooseFactor = 10.0;  // the looser integrator tolerance's ratio

Estimate Combine(double fine, double coarse, double coarseLoose) {
    const double value = fine + (fine - coarse) / kRefinementDenominator;
    // err(coarse at rtol) ≈ |loose - coarse| / (10 - 1); three times that for safety; the
    // extrapolated value carries (4 e_f - e_c)/3 of the integrators' errors, ≤ 5/3 of one.
    const double integrator = (5.0 / 3.0) * std::fabs(coarseLoose - coarse) / 3.0;
    const double spatial = kSafety * std::fabs(fine - coarse) / kRefinementDenominator;
    const double roundOff = 1e-14 * std::fabs(value);
    return {value, spatial + integrator + roundOff};
}

// Intervals of the fine grid at the tolerance 1e-5, the integrator's share of the tolerance,
// and how often the grid may be refined when the estimates come out above the tolerance.
constexpr double kIntervalsAt1e5 = 64.0;
constexpr double kIntegratorShare = 0.1;
constexpr int kMaxRefinements = 2;

int EvenIntervals(double n) {
    return 2 * std::max(8, static_cast<int>(std::ceil(n / 2.0)));
}

}  // namespace

void SolveAccurate(const RunParameters& params, const ViscosityLaw& law,
                   const AccurateOptions& options, AccurateResult& result) {
    CheckTolerance(options.tolerance);
    FloatFaultScope faultScope;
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
    // below the wall stress of a Newtonian estimate to far above it.
    const double nominalRate =
        4.0 * params.FlowRate / (3.141592653589793 * radius * radius * radius);
    const double wallStress = law.Viscosity(params.InitialTemperature, nominalRate) * nominalRate;
    CheckFloatFaults("in the first estimate of the wall stress");
    const FlowCurveInverse curve(law, wallStress * 1e-6, wallStress * 1e3);
    CheckFloatFaults("in the table of the inverse flow curve");

    const double tempSpan =
        std::max(std::fabs(params.WallTemperature - params.InitialTemperature), 1.0);
    const double pressureScale = wallStress * 2.0 / radius * params.TubeLength;

    // Radial resolution and integrator tolerance for the requested tolerance: second order
    // in the radial spacing, so the intervals grow as tol^(-1/2).
    int fineIntervals = EvenIntervals(kIntervalsAt1e5 * std::sqrt(1e-5 / tol));
    double integratorTol = kIntegratorShare * tol;

    result.counts = {};
    for (int round = 0;; ++round) {
        const int coarseIntervals = fineIntervals / 2;
        const auto fineModel = MakeEnergyModel(
            WallClusteredGrid(radius, fineIntervals, DefaultStretching), curve, params.FlowRate,
            params.Density, params.SpecificHeat, params.ThermalConductivity, params.WallTemperature,
            params.InitialTemperature);
        const auto coarseModel = MakeEnergyModel(
            WallClusteredGrid(radius, coarseIntervals, DefaultStretching), curve, params.FlowRate,
            params.Density, params.SpecificHeat, params.ThermalConductivity, params.WallTemperature,
            params.InitialTemperature);
        MarchSettings settings;
        settings.relativeTolerance = integratorTol;
        settings.temperatureScale = tempSpan;
        settings.pressureScale = pressureScale;
        settings.keepEveryStep = true;
        GridMarch fine = MarchGrid(fineModel, stations, settings);
        settings.keepEveryStep = false;
        const GridMarch coarse = MarchGrid(coarseModel, stations, settings);
        settings.relativeTolerance = integratorTol * kLooseFactor;
        const GridMarch loose = MarchGrid(coarseModel, stations, settings);
        for (const GridMarch* run : {static_cast<const GridMarch*>(&fine), &coarse, &loose}) {
            result.counts.steps += run->statistics.steps;
            result.counts.rhsEvaluations += run->statistics.rhsEvaluations;
            result.counts.flowSolutions += run->flowSolutions;
        }
        result.counts.radialNodes = fineIntervals + 1;

        const Sampled f = Sample(fine, fineModel.grid, radii);
        const Sampled c = Sample(coarse, coarseModel.grid, radii);
        const Sampled l = Sample(loose, coarseModel.grid, radii);

        StationRecords& rec = result.records;
        rec.NodeCount = layers + 1;
        rec.StationCount = divisions + 1;
        result.pressureDropError.assign(stations.size(), 0.0);
        result.bulkTempError.assign(stations.size(), 0.0);
        result.exitTempError.assign(radii.size(), 0.0);
        result.exitVelocityError.assign(radii.size(), 0.0);
        const std::size_t nodes = radii.size();
        double worst = 0.0;  // largest error estimate at the outlet relative to its scale
        const std::size_t exit = stations.size() - 1;
        double exitTempScale = std::max(
            {std::fabs(params.WallTemperature), std::fabs(params.InitialTemperature), tempSpan});
        double exitVelocityScale = 0.0;
        for (std::size_t i = 0; i < nodes; ++i) {
            exitTempScale = std::max(exitTempScale, std::fabs(f.temp[exit * nodes + i]));
            exitVelocityScale =
                std::max(exitVelocityScale, std::fabs(f.velocity[exit * nodes + i]));
        }
        for (std::size_t j = 0; j < stations.size(); ++j) {
            const int row = static_cast<int>(j) + 1;
            rec.StationZ[row] = stations[j];
            const Estimate p = Combine(f.pressureDrop[j], c.pressureDrop[j], l.pressureDrop[j]);
            const Estimate tb = Combine(f.bulkTemp[j], c.bulkTemp[j], l.bulkTemp[j]);
            rec.StationPressureDrop[row] = p.value;
            rec.StationBulkTemp[row] = tb.value;
            rec.StationPressureGradient[row] =
                Combine(f.gradient[j], c.gradient[j], l.gradient[j]).value;
            rec.StationWallShearRate[row] =
                Combine(f.wallShearRate[j], c.wallShearRate[j], l.wallShearRate[j]).value;
            result.pressureDropError[j] = p.error;
            result.bulkTempError[j] = tb.error;
            for (std::size_t i = 0; i < nodes; ++i) {
                const std::size_t k = j * nodes + i;
                const Estimate t = Combine(f.temp[k], c.temp[k], l.temp[k]);
                const Estimate u = Combine(f.velocity[k], c.velocity[k], l.velocity[k]);
                rec.StationTemp[row][static_cast<int>(i) + 1] = t.value;
                rec.StationVelocity[row][static_cast<int>(i) + 1] = u.value;
                if (j == exit) {
                    result.exitTempError[i] = t.error;
                    result.exitVelocityError[i] = u.error;
                    worst = std::max(worst, t.error / (tol * exitTempScale));
                    worst = std::max(worst, u.error / (tol * exitVelocityScale));
                }
            }
            if (j == exit) {
                worst = std::max(worst, p.error / (tol * std::fabs(p.value)));
                worst = std::max(worst, tb.error / (tol * exitTempScale));
            }
        }
        // The inlet row is exact: uniform inlet temperature, no pressure drop yet.
        for (std::size_t i = 0; i < nodes; ++i) {
            rec.StationTemp[1][static_cast<int>(i) + 1] = params.InitialTemperature;
        }
        result.pressureDropError[0] = 0.0;
        result.bulkTempError[0] = 0.0;
        result.full = std::move(fine.full);
        if (worst <= 1.0 || round == kMaxRefinements)
            break;
        fineIntervals = EvenIntervals(fineIntervals * std::max(1.3, 1.1 * std::sqrt(worst)));
        integratorTol *= 0.5;
    }
    CheckFloatFaults("at the end of the accurate solution");
}

}  // namespace vellmar
