#include "accurate/AccurateSolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string>

#include "accurate/EnergyEquation.h"
#include "accurate/ErrorEstimate.h"
#include "accurate/FlowCurve.h"
#include "accurate/GridMarch.h"
#include "accurate/KinkQuadrature.h"
#include "accurate/RadialGrid.h"
#include "accurate/Sampling.h"
#include "accurate/StreamlineMap.h"
#include "accurate/WallClosureGrid.h"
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
constexpr double kQuarterMinimum = 24.0;  // intervals of the quarter grid, at least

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

// The span of radii [cm] the sampler's six nodes around `radius` cover (mirrored ones
// below the axis negative); empty (lo = hi) on a node, whose value is taken as it is.
std::pair<double, double> StencilSpan(std::span<const double> nodes, double radius) {
    const auto it = std::lower_bound(nodes.begin(), nodes.end(), radius);
    if (radius <= 0.0 || it == nodes.end() || *it == radius)
        return {0.0, 0.0};
    const int last = static_cast<int>(nodes.size()) - 1;
    const int k = static_cast<int>(it - nodes.begin()) - 1;
    const int first = std::min(k - 2, last - 5);
    return {first >= 0 ? nodes[first] : -nodes[-first], nodes[first + 5]};
}

// `kinkStresses` [gf/cm²]: the stresses of the law's kinks; at each station the profiles
// are sampled beside the kink's radius 2τc/G where the sampler's nodes would reach across it.
Sampled Sample(const GridMarch& run, const RadialGrid& grid, std::span<const double> radii,
               std::span<const double> kinkStresses) {
    Sampled s;
    const std::size_t nodes = grid.r.size();
    const std::size_t stations = run.pressureDrop.size();
    s.temp.reserve(stations * radii.size());
    s.velocity.reserve(stations * radii.size());
    std::vector<ProfileSampler> samplers;
    samplers.reserve(radii.size());
    for (double r : radii)
        samplers.emplace_back(grid.r, r);
    std::vector<std::pair<double, double>> spans;
    if (!kinkStresses.empty()) {
        for (double r : radii)
            spans.push_back(StencilSpan(grid.r, r));
    }
    for (std::size_t j = 0; j < stations; ++j) {
        const std::span<const double> t(run.temp.data() + j * nodes, nodes);
        const std::span<const double> u(run.velocity.data() + j * nodes, nodes);
        for (std::size_t i = 0; i < samplers.size(); ++i) {
            double kink = -1.0;  // [cm]
            for (double stress : kinkStresses) {
                const double rc = 2.0 * stress / run.gradient[j];
                if (rc > spans[i].first && rc < spans[i].second)
                    kink = rc;
            }
            if (kink > 0.0) {
                s.temp.push_back(SampleBesideKink(grid.r, t, radii[i], kink));
                s.velocity.push_back(SampleBesideKink(grid.r, u, radii[i], kink));
            } else {
                s.temp.push_back(samplers[i](t));
                s.velocity.push_back(samplers[i](u));
            }
        }
    }
    return s;
}

// An even number of intervals, at least 16, for `n` wanted; in double precision, so that a
// wish beyond any grid is compared with the budget before it becomes an int.
double EvenIntervals(double n) {
    return 2.0 * std::max(8.0, std::ceil(n / 2.0));
}

// A multiple of four, at least 96, for `n` wanted: the grids of N, N/2 and N/4 intervals
// that check the order of a law with kinks, the coarsest at least 24, fine enough to show
// the asymptotic order rather than its own coarseness.
double QuarteredIntervals(double n) {
    return 4.0 * std::max(kQuarterMinimum, std::ceil(n / 4.0));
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

    //! `quartered`: the round marches a fourth grid of N/4 intervals too, about a tenth of
    //! its work.
    void Begin(int round, int march, int intervals, double heldBytes, bool quartered = false) {
        round_ = round;
        nodes_ = intervals + 1;
        heldBytes_ = heldBytes;
        static constexpr double kBefore[] = {0.0, 0.5, 0.75};
        static constexpr double kWeight[] = {0.5, 0.25, 0.25};
        static constexpr double kQuarteredBefore[] = {0.0, 0.45, 0.675, 0.9};
        static constexpr double kQuarteredWeight[] = {0.45, 0.225, 0.225, 0.1};
        before_ = quartered ? kQuarteredBefore[march] : kBefore[march];
        weight_ = quartered ? kQuarteredWeight[march] : kWeight[march];
    }

    //! Where the section being marched starts along the path [cm].
    void SetOffset(double offset) { offset_ = offset; }

    void Step(double localZ, double bytes) override {
        const double z = localZ + offset_;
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
    double length_;        // [cm]
    double offset_ = 0.0;  // [cm]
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

// The wall stress of the flow rate `flowRate` [cm³/s] at the temperature `temp` [℃] in a
// tube of `radius` [cm] at its nominal shear rate 4Q/(πR³) [gf/cm²].
double NominalWallStress(const ViscosityLaw& law, double flowRate, double temp, double radius) {
    const double nominalRate = 4.0 * flowRate / (std::numbers::pi * radius * radius * radius);
    return law.Viscosity(temp, nominalRate) * nominalRate;
}

// Where the path's stations fall: section and index among the section's own stations.
struct PathStations {
    std::vector<std::vector<double>> local;  // per section, 0 first, its length last [cm]
    std::vector<double> start;               // per section, along the path [cm]
    std::vector<std::size_t> section;        // per path station
    std::vector<std::size_t> index;          // per path station, into local[section]
};

PathStations SplitStations(const FlowPath& path, std::span<const double> stations) {
    PathStations out;
    const std::size_t count = path.size();
    out.local.resize(count);
    out.start.resize(count);
    double start = 0.0;
    for (std::size_t s = 0; s < count; ++s) {
        out.start[s] = start;
        out.local[s].push_back(0.0);
        start += path[s].length;
    }
    std::size_t s = 0;
    for (std::size_t j = 0; j < stations.size(); ++j) {
        const bool last = j + 1 == stations.size();
        // A station on (or, by round-off, just past) a joint is the next section's entry.
        while (!last && s + 1 < count && stations[j] - out.start[s] >= path[s].length)
            ++s;
        if (last)
            s = count - 1;
        const double z = stations[j] - out.start[s];
        std::vector<double>& local = out.local[s];
        if (last) {
            local.push_back(path[s].length);
        } else if (z > local.back() && z < path[s].length) {
            local.push_back(z);
        }
        out.section.push_back(s);
        out.index.push_back(last ? local.size() - 1 : (z > 0.0 ? local.size() - 1 : 0));
    }
    for (std::size_t k = 0; k + 1 < count; ++k) {
        if (out.local[k].back() != path[k].length)
            out.local[k].push_back(path[k].length);
    }
    return out;
}

// One resolution marched along the whole path.
struct PathMarch {
    std::vector<GridMarch> sections;
    std::vector<double> offset;      // pressure drop before each section [gf/cm²]
    std::vector<double> jointError;  // mixing-cup change at the entry of each [℃]
};

// A march of every section on one radial resolution, each entering with the last one's
// exit carried along the streamlines.
PathMarch MarchPath(const std::vector<EnergyModel>& models, const PathStations& stations,
                    const MarchSettings& settings, SolutionWatch& watch) {
    PathMarch out;
    std::vector<double> inlet;
    double pressure = 0.0;
    for (std::size_t s = 0; s < models.size(); ++s) {
        double jointError = 0.0;
        if (s > 0) {
            const GridMarch& last = out.sections.back();
            const EnergyModel& before = models[s - 1];
            const std::size_t nodes = before.grid.r.size();
            RadialGrid exit;
            ScaleGrid(before.grid, before.radiusRatio, exit);
            const std::span<const double> t(last.temp.data() + last.temp.size() - nodes, nodes);
            const std::span<const double> u(last.velocity.data() + last.velocity.size() - nodes,
                                            nodes);
            JointMap map = MapAcrossJoint(exit, u, t, models[s]);
            inlet = std::move(map.temp);
            jointError = map.bulkChange;
        }
        watch.SetOffset(stations.start[s]);
        EnergyModel model = models[s];
        if (!inlet.empty())
            model.inletWallTemp = inlet.back();
        out.sections.push_back(MarchGrid(model, stations.local[s], settings, inlet));
        out.offset.push_back(pressure);
        out.jointError.push_back(jointError);
        pressure += out.sections.back().pressureDrop.back();
    }
    watch.SetOffset(0.0);
    return out;
}

// The fine grid of the next refinement round for the spatial share `spatialShare` (the
// grid's part of the outlet estimates over the tolerance) on `intervals` intervals, and
// whether it is exactly twice as fine: then the present fine march, on the same map with
// the same integrator tolerance, is the next round's coarse march, and that round marches
// only its fine grid and the loose run. A fresh grid costs about 1.83 times its intervals
// (fine, coarse and the cheaper loose run), a doubled one 2.65 times the present ones, so
// the doubling is taken from a needed growth of 1.45 on, as long as a fourth-order error
// sixteen times smaller is expected to meet the tolerance.
struct NextGrid {
    double intervals = 0.0;
    bool reuseFine = false;
};

NextGrid RefinedGrid(int intervals, double spatialShare, bool sameIntegratorTolerance) {
    const double growth = std::max(1.25, 1.1 * std::pow(2.0 * spatialShare, 0.25));
    if (sameIntegratorTolerance && growth >= 1.45 && spatialShare / 16.0 <= 0.75)
        return {2.0 * intervals, true};
    return {EvenIntervals(intervals * growth), false};
}

double HeldRecords(const PathMarch& march, int intervals) {
    double values = 0.0;
    for (const GridMarch& g : march.sections)
        values += static_cast<double>(g.temp.size() + g.full.Temp.size());
    return values / (intervals + 1.0);
}

// The fine march's full solution along the whole path: each section's, its z and pressure
// drop moved to the path's, the joint's entry left out (it repeats the exit's position).
FlowSolution JoinFull(PathMarch& march, const PathStations& stations) {
    if (march.sections.size() == 1)
        return std::move(march.sections.front().full);
    FlowSolution out;
    out.Radius = march.sections.front().full.Radius;
    for (std::size_t s = 0; s < march.sections.size(); ++s) {
        const FlowSolution& f = march.sections[s].full;
        const std::size_t nodes = f.Radius.size();
        for (std::size_t j = s == 0 ? 0 : 1; j < f.Z.size(); ++j) {
            out.Z.push_back(f.Z[j] + stations.start[s]);
            out.PressureGradient.push_back(f.PressureGradient[j]);
            out.PressureDrop.push_back(f.PressureDrop[j] + march.offset[s]);
            out.BulkTemp.push_back(f.BulkTemp[j]);
            out.WallShearRate.push_back(f.WallShearRate[j]);
            out.Temp.insert(out.Temp.end(), f.Temp.begin() + j * nodes,
                            f.Temp.begin() + (j + 1) * nodes);
            out.Velocity.insert(out.Velocity.end(), f.Velocity.begin() + j * nodes,
                                f.Velocity.begin() + (j + 1) * nodes);
        }
    }
    return out;
}

// Where the finer march found the section's largest melt temperature.
void SetHottestPlace(const GridMarch& fine, double start, AccurateSectionResult& out) {
    out.maxTempZ = start + fine.maxTempZ;
    out.maxTempR = fine.maxTempR;
    out.maxTempAtWall = fine.maxTempAtWall;
}

}  // namespace

FlowPath SingleTubePath(const RunParameters& params) {
    PathSection section;
    section.length = params.TubeLength;
    section.diameterIn = params.TubeDiameter;
    section.diameterOut = params.TubeDiameter;
    section.wall.kind = WallKind::Temperature;
    section.wall.temperature = params.WallTemperature;
    return {section};
}

void SolveAccurate(const RunParameters& params, const ViscosityLaw& law,
                   const AccurateOptions& options, AccurateResult& result) {
    SolveAccuratePath(params, SingleTubePath(params), law, options, result);
}

void SolveAccuratePath(const RunParameters& params, const FlowPath& path, const ViscosityLaw& law,
                       const AccurateOptions& options, AccurateResult& result) {
    FloatFaultScope faultScope;
    CheckTolerance(options.tolerance);
    if (path.empty())
        throw VellmarError("A flow path needs at least one section");
    const double tol = options.tolerance;
    const double radius = path.front().diameterIn / 2.0;
    const int layers = params.NumLayers;
    const int divisions = params.NumLengthDivisions;

    std::vector<double> stations(static_cast<std::size_t>(divisions) + 1);
    for (int j = 0; j <= divisions; ++j)
        stations[j] = params.TubeLength * j / divisions;
    stations.back() = params.TubeLength;
    // The output radii as fractions of the local radius: the entry grid's radius times
    // i/layers samples every section's grid (in ξ) at the same fractions.
    const PathStations split = SplitStations(path, stations);

    // The inverted flow curve, tabulated over the stresses this path can see: from far
    // below the wall stress of the inlet flow in its widest bore to far above it in its
    // narrowest (outside the table the inversion still converges, only more slowly).
    double widest = 0.0, narrowest = std::numeric_limits<double>::infinity();
    for (const PathSection& s : path) {
        widest = std::max({widest, s.diameterIn / 2.0, s.diameterOut / 2.0});
        narrowest = std::min({narrowest, s.diameterIn / 2.0, s.diameterOut / 2.0});
    }
    const double lowStress =
        NominalWallStress(law, params.FlowRate, params.InitialTemperature, widest);
    const double highStress =
        NominalWallStress(law, params.FlowRate, params.InitialTemperature, narrowest);
    CheckFloatFaults("in the wall stress of the inlet flow");
    const FlowCurveInverse curve = InvertFlowCurve(law, lowStress * 1e-6, highStress * 1e3);

    // The temperatures the walls impose or approach.
    double coldest = params.InitialTemperature, hottest = params.InitialTemperature;
    double largestStep = 0.0, largestMagnitude = std::fabs(params.InitialTemperature);
    double pressureScale = 0.0;
    for (const PathSection& s : path) {
        std::vector<double> wallTemps;
        if (s.wall.kind == WallKind::Temperature)
            wallTemps.push_back(s.wall.temperature);
        if (s.wall.kind == WallKind::HeatTransfer)
            wallTemps.push_back(s.wall.ambientTemperature);
        if (s.wall.kind == WallKind::HeatFlux) {
            // The bulk temperature's change by the flux alone.
            const double rise = s.wall.heatFlux * std::numbers::pi *
                                (s.diameterIn + s.diameterOut) / 2.0 * s.length /
                                (params.Density * params.SpecificHeat * params.FlowRate);
            wallTemps.push_back(params.InitialTemperature + rise);
        }
        for (double t : wallTemps) {
            coldest = std::min(coldest, t);
            hottest = std::max(hottest, t);
            largestStep = std::max(largestStep, std::fabs(t - params.InitialTemperature));
            largestMagnitude = std::max(largestMagnitude, std::fabs(t));
        }
        const double r = std::min(s.diameterIn, s.diameterOut) / 2.0;
        pressureScale += NominalWallStress(law, params.FlowRate, params.InitialTemperature, r) *
                         2.0 / r * s.length;
    }

    MarchSettings settings;
    settings.temperatureScale = std::max(largestStep, 1.0);
    settings.pressureScale = pressureScale;
    // A path integrates the heat through each section's wall with its march; a single tube
    // marches as it always has.
    const bool integrateWallHeat = IsMoreThanOneTube(path);
    settings.heatScale =
        params.Density * params.SpecificHeat * params.FlowRate * settings.temperatureScale;

    // A law whose flow curve has kinks has its integrals split at them, but what the
    // profiles' finite differences still make of the kink is not of the fourth order the
    // estimates assume: a third grid of N/4 intervals checks the order each estimate
    // observes (ErrorEstimate.h). A smooth law keeps its two grids.
    const bool checkOrder = !law.ReferenceKinks().empty();
    std::vector<double> kinkStresses;  // [gf/cm²]
    for (double g : law.ReferenceKinks())
        kinkStresses.push_back(g * law.ReferenceViscosity(g));
    const auto intervalsFor = [&](double n) {
        return checkOrder ? QuarteredIntervals(n) : EvenIntervals(n);
    };
    // A loose tolerance asks for fewer intervals than a wall closed by its gradient is
    // stable on; such a path starts from the coarsest grids that are.
    const double wantedIntervals = intervalsFor(kIntervalsAt1e5 * std::pow(1e-5 / tol, 0.25));
    const double stableIntervals = MinimumFineIntervals(path);
    const bool raisedGrid = options.radialIntervals <= 0 && stableIntervals > wantedIntervals;
    const double firstIntervals = options.radialIntervals > 0
                                      ? EvenIntervals(options.radialIntervals)
                                      : intervalsFor(std::max(wantedIntervals, stableIntervals));
    CheckGrid(firstIntervals, 0, options, 0.0, stations.size());
    int fineIntervals = static_cast<int>(firstIntervals);
    const int maxRefinements = std::max(0, options.budget.refinements);
    // The range of temperatures a melt can have on this path, with room for its heating.
    settings.lowestTemperature = std::max(-273.15, coldest - MeaningfulTemperatureExcursion);
    settings.highestTemperature = hottest + MeaningfulTemperatureExcursion;
    SolutionWatch watch(options, params.TubeLength);
    settings.watch = &watch;
    // On a grid raised above the tolerance's own, the integrator is held to the accuracy the
    // grid delivers (the tolerance that would have chosen it): at the looser tolerance its
    // error would dwarf the grid's, and the change under a ten times looser tolerance on the
    // coarse grid does not bound the fine grid's integration error reliably once it dominates.
    double integratorTol =
        kIntegratorShare *
        (raisedGrid ? 1e-5 * std::pow(kIntervalsAt1e5 / firstIntervals, 4.0) : tol);
    const auto models = [&](int intervals) {
        std::vector<EnergyModel> out;
        for (const PathSection& s : path) {
            const double wall = s.wall.kind == WallKind::Temperature ? s.wall.temperature
                                                                     : params.InitialTemperature;
            EnergyModel m =
                MakeEnergyModel(WallClusteredGrid(s.diameterIn / 2.0, intervals, DefaultStretching),
                                curve, params.FlowRate, params.Density, params.SpecificHeat,
                                params.ThermalConductivity, wall, params.InitialTemperature);
            SetSection(m, s.wall, s.diameterOut / 2.0, s.length);
            m.integrateWallHeat = integrateWallHeat;
            out.push_back(std::move(m));
        }
        return out;
    };

    result.counts = {};
    result.warnings.clear();
    const std::size_t nodes = static_cast<std::size_t>(layers) + 1;
    const std::size_t exit = stations.size() - 1;
    const std::size_t sectionCount = path.size();
    // The last round's fine march when this round's grid is twice as fine: its coarse march.
    std::optional<PathMarch> reused;
    for (int round = 0;; ++round) {
        const std::vector<EnergyModel> fineModels = models(fineIntervals);
        const std::vector<EnergyModel> coarseModels = models(fineIntervals / 2);
        const bool quartered =
            checkOrder && fineIntervals % 4 == 0 && fineIntervals / 4 >= kQuarterMinimum;
        const std::vector<EnergyModel> quarterModels =
            quartered ? models(fineIntervals / 4) : std::vector<EnergyModel>{};
        PathMarch fine, coarse, loose, quarter;
        const bool coarseReused = reused.has_value();
        result.counts.rounds = round + 1;
        try {
            settings.relativeTolerance = integratorTol;
            settings.keepEveryStep = true;
            watch.Begin(round, 0, fineIntervals, 0.0, quartered);
            fine = MarchPath(fineModels, split, settings, watch);
            settings.keepEveryStep = false;
            const double held = MarchBytes(fineIntervals, HeldRecords(fine, fineIntervals));
            if (coarseReused) {
                coarse = std::move(*reused);
                reused.reset();
            } else {
                watch.Begin(round, 1, fineIntervals / 2, held, quartered);
                coarse = MarchPath(coarseModels, split, settings, watch);
            }
            settings.relativeTolerance = integratorTol * LooseToleranceFactor;
            const double coarseHeld =
                MarchBytes(fineIntervals / 2, static_cast<double>(stations.size()));
            watch.Begin(round, 2, fineIntervals / 2, held + coarseHeld, quartered);
            loose = MarchPath(coarseModels, split, settings, watch);
            if (quartered) {
                settings.relativeTolerance = integratorTol;
                watch.Begin(round, 3, fineIntervals / 4, held + 2.0 * coarseHeld, true);
                quarter = MarchPath(quarterModels, split, settings, watch);
            }
        } catch (const TemperatureRangeLimit& limit) {
            // The wall-clustered grid of a loose tolerance can be too coarse for the thermal
            // layer of a fast flow, whose profile then swings out of the fluid's range next to
            // the wall: a twice finer grid decides, while rounds and the budget remain. A
            // melt that runs away on every grid ends with its own message.
            if (round >= maxRefinements || options.radialIntervals > 0)
                throw;
            const double finer = intervalsFor(2.0 * fineIntervals);
            try {
                CheckGrid(finer, round + 1, options, 0.0, stations.size());
            } catch (const ComputationLimit&) {
                throw limit;
            }
            reused.reset();
            fineIntervals = static_cast<int>(finer);
            continue;
        } catch (const ComputationLimit&) {
            throw;  // a finer grid would only spend more
        } catch (const ComputationError&) {
            // A grid too coarse for a thin layer can fail where a finer one succeeds (an
            // oscillating profile strays out of the fluid's range): refine while rounds
            // remain, then let the failure stand.
            if (round >= maxRefinements || options.radialIntervals > 0)
                throw;
            reused.reset();
            const double finer = intervalsFor(2.0 * fineIntervals);
            CheckGrid(finer, round + 1, options, 0.0, stations.size());
            fineIntervals = static_cast<int>(finer);
            continue;
        }
        for (const PathMarch* run : {&fine, &coarse, &loose, &quarter}) {
            if (run == &coarse && coarseReused)
                continue;  // counted in the round that marched it
            for (const GridMarch& g : run->sections) {
                result.counts.steps += g.statistics.steps;
                result.counts.rhsEvaluations += g.statistics.rhsEvaluations;
                result.counts.flowSolutions += g.flowSolutions;
                result.counts.lawEvaluations += g.lawEvaluations;
            }
        }
        result.counts.radialNodes = fineIntervals + 1;
        result.counts.integratorTolerance = integratorTol;

        // Each section's output profiles at the fractions i/layers of its radius.
        std::vector<double> radii(nodes);
        for (std::size_t i = 0; i < nodes; ++i)
            radii[i] = radius * static_cast<double>(i) / layers;
        radii.back() = radius;
        std::vector<Sampled> f, c, l, qs;
        for (std::size_t s = 0; s < sectionCount; ++s) {
            std::vector<double> own(nodes);
            const double ownRadius = fineModels[s].grid.radius;
            for (std::size_t i = 0; i < nodes; ++i)
                own[i] = s == 0 ? radii[i] : ownRadius * static_cast<double>(i) / layers;
            own.back() = ownRadius;
            f.push_back(Sample(fine.sections[s], fineModels[s].grid, own, kinkStresses));
            c.push_back(Sample(coarse.sections[s], coarseModels[s].grid, own, kinkStresses));
            l.push_back(Sample(loose.sections[s], coarseModels[s].grid, own, kinkStresses));
            if (quartered) {
                qs.push_back(Sample(quarter.sections[s], quarterModels[s].grid, own, kinkStresses));
            }
        }
        // The mixing-cup change at every joint so far, carried to everything downstream.
        std::vector<double> carried(sectionCount, 0.0);
        for (std::size_t s = 1; s < sectionCount; ++s) {
            carried[s] = carried[s - 1] + std::max(fine.jointError[s], coarse.jointError[s]);
        }

        StationRecords& rec = result.records;
        rec.NodeCount = layers + 1;
        rec.StationCount = divisions + 1;
        result.pressureDropError.assign(stations.size(), 0.0);
        result.bulkTempError.assign(stations.size(), 0.0);
        result.exitTempError.assign(nodes, 0.0);
        result.exitVelocityError.assign(nodes, 0.0);
        double spatialShare = 0.0, integratorShare = 0.0;  // at the outlet, over tolerance
        double spatialOrder = 4.0;  // the order of the bound that set spatialShare [-]
        double worst = 0.0;
        const double tempScale = std::max(largestMagnitude, settings.temperatureScale);
        // The scalar and profile estimates: checked against the quarter grid's order when it
        // ran. `coarserChange` is the largest |c - q| (unused without the quarter grid).
        auto estimate = [&](double fine, double coarse, double gridChange, double coarserChange,
                            double toleranceChange) {
            return quartered ? ExtrapolateChecked(fine, coarse, gridChange, coarserChange,
                                                  toleranceChange)
                             : Extrapolate(fine, coarse, gridChange, toleranceChange);
        };
        auto estimate3 = [&](double fine, double coarse, double quarterValue, double coarseLoose) {
            return quartered ? ExtrapolateChecked(fine, coarse, quarterValue, coarseLoose)
                             : Extrapolate(fine, coarse, coarseLoose);
        };
        auto weigh = [&](double gridChange, double coarserChange, double toleranceChange,
                         double scale) {
            const Estimate e = estimate(0.0, 0.0, gridChange, coarserChange, toleranceChange);
            worst = std::max(worst, e.error / (tol * scale));
            const GridBound b =
                quartered ? CheckedGridBound(gridChange, coarserChange, toleranceChange)
                          : GridBound{GridSafetyFactor * gridChange / RefinementDenominator, 4.0};
            if (b.error / (tol * scale) > spatialShare) {
                spatialShare = b.error / (tol * scale);
                spatialOrder = b.order;
            }
            integratorShare =
                std::max(integratorShare, (quartered ? PiecewiseIntegratorFactor : 1.0) *
                                              toleranceChange / (tol * scale));
        };
        for (std::size_t j = 0; j < stations.size(); ++j) {
            const int row = static_cast<int>(j) + 1;
            const std::size_t s = split.section[j], k = split.index[j];
            const GridMarch& fs = fine.sections[s];
            const GridMarch& cs = coarse.sections[s];
            const GridMarch& ls = loose.sections[s];
            const GridMarch* qm = quartered ? &quarter.sections[s] : nullptr;
            const double qPressure = quartered ? qm->pressureDrop[k] + quarter.offset[s] : 0.0;
            rec.StationZ[row] = stations[j];
            const Estimate p = estimate3(fs.pressureDrop[k] + fine.offset[s],
                                         cs.pressureDrop[k] + coarse.offset[s], qPressure,
                                         ls.pressureDrop[k] + loose.offset[s]);
            const Estimate tb = estimate3(fs.bulkTemp[k], cs.bulkTemp[k],
                                          quartered ? qm->bulkTemp[k] : 0.0, ls.bulkTemp[k]);
            rec.StationPressureDrop[row] = p.value;
            rec.StationBulkTemp[row] = tb.value;
            rec.StationPressureGradient[row] =
                Extrapolate(fs.gradient[k], cs.gradient[k], ls.gradient[k]).value;
            rec.StationWallShearRate[row] =
                Extrapolate(fs.wallShearRate[k], cs.wallShearRate[k], ls.wallShearRate[k]).value;
            result.pressureDropError[j] = p.error;
            result.bulkTempError[j] = tb.error + carried[s];

            const std::span<const double> ft(f[s].temp.data() + k * nodes, nodes);
            const std::span<const double> ct(c[s].temp.data() + k * nodes, nodes);
            const std::span<const double> lt(l[s].temp.data() + k * nodes, nodes);
            const std::span<const double> fu(f[s].velocity.data() + k * nodes, nodes);
            const std::span<const double> cu(c[s].velocity.data() + k * nodes, nodes);
            const std::span<const double> lu(l[s].velocity.data() + k * nodes, nodes);
            const double tempGrid = LargestChange(ft, ct), tempTol = LargestChange(lt, ct);
            const double velGrid = LargestChange(fu, cu), velTol = LargestChange(lu, cu);
            double tempCoarser = 0.0, velCoarser = 0.0;
            if (quartered) {
                tempCoarser = LargestChange(
                    ct, std::span<const double>(qs[s].temp.data() + k * nodes, nodes));
                velCoarser = LargestChange(
                    cu, std::span<const double>(qs[s].velocity.data() + k * nodes, nodes));
            }
            double velocityScale = 0.0;
            for (std::size_t i = 0; i < nodes; ++i) {
                const Estimate t = estimate(ft[i], ct[i], tempGrid, tempCoarser, tempTol);
                const Estimate u = estimate(fu[i], cu[i], velGrid, velCoarser, velTol);
                rec.StationTemp[row][static_cast<int>(i) + 1] = t.value;
                rec.StationVelocity[row][static_cast<int>(i) + 1] = u.value;
                velocityScale = std::max(velocityScale, std::fabs(u.value));
                if (j == exit) {
                    result.exitTempError[i] = t.error + carried[s];
                    result.exitVelocityError[i] = u.error;
                }
            }
            if (j == exit) {
                weigh(std::fabs(fs.pressureDrop[k] + fine.offset[s] -
                                (cs.pressureDrop[k] + coarse.offset[s])),
                      std::fabs(cs.pressureDrop[k] + coarse.offset[s] - qPressure),
                      std::fabs(ls.pressureDrop[k] + loose.offset[s] -
                                (cs.pressureDrop[k] + coarse.offset[s])),
                      std::fabs(p.value));
                weigh(std::fabs(fs.bulkTemp[k] - cs.bulkTemp[k]) +
                          RefinementDenominator / GridSafetyFactor * carried[s],
                      quartered ? std::fabs(cs.bulkTemp[k] - qm->bulkTemp[k]) : 0.0,
                      std::fabs(ls.bulkTemp[k] - cs.bulkTemp[k]), tempScale);
                weigh(tempGrid, tempCoarser, tempTol, tempScale);
                weigh(velGrid, velCoarser, velTol, velocityScale);
            }
        }
        // The inlet row is exact: uniform inlet temperature, no pressure drop yet; a fixed
        // wall's node holds its temperature from there on.
        for (std::size_t i = 0; i < nodes; ++i) {
            rec.StationTemp[1][static_cast<int>(i) + 1] = params.InitialTemperature;
        }
        for (std::size_t j = 1; j < stations.size(); ++j) {
            const PathSection& s = path[split.section[j]];
            if (s.wall.kind == WallKind::Temperature && split.index[j] > 0) {
                rec.StationTemp[static_cast<int>(j) + 1][static_cast<int>(nodes)] =
                    s.wall.temperature;
            }
        }
        result.pressureDropError[0] = 0.0;
        {
            // The pressure drop integrates the gradient's error along z, and where the grids'
            // errors of it cross zero at a station (each pair at its own place) the station's
            // own changes say nothing: the estimate there is held to the largest upstream.
            for (std::size_t j = 1; j < stations.size(); ++j) {
                result.pressureDropError[j] =
                    std::max(result.pressureDropError[j], result.pressureDropError[j - 1]);
            }
            // The bulk temperature's error changes smoothly along z, but the differences that
            // estimate it can cross zero at a station where the error does not: each station
            // takes the larger of its neighbours' estimates too (the inlet's is exact).
            const std::vector<double> own = result.bulkTempError;
            for (std::size_t j = 1; j < stations.size(); ++j) {
                const double after = j + 1 < stations.size() ? own[j + 1] : 0.0;
                result.bulkTempError[j] = std::max({own[j - 1], own[j], after});
            }
            // The outlet's held estimates are the ones the tolerance must bound, and the
            // grid's to refine if they do not.
            const double heldBulk = result.bulkTempError[exit] / (tol * tempScale);
            worst = std::max(worst, heldBulk);
            if (heldBulk > spatialShare) {
                spatialShare = heldBulk;
                if (quartered)
                    spatialOrder = std::min(spatialOrder, 3.0);
            }
            const double held =
                result.pressureDropError[exit] /
                (tol * std::fabs(rec.StationPressureDrop[static_cast<int>(exit) + 1]));
            worst = std::max(worst, held);
            if (held > spatialShare) {
                spatialShare = held;
                if (quartered)
                    spatialOrder = std::min(spatialOrder, 3.0);
            }
        }
        result.bulkTempError[0] = 0.0;

        // Each section's own numbers.
        result.sections.clear();
        const double heatCapacityFlow = params.Density * params.SpecificHeat * params.FlowRate;
        for (std::size_t s = 0; s < sectionCount; ++s) {
            const GridMarch& fs = fine.sections[s];
            const GridMarch& cs = coarse.sections[s];
            const GridMarch& ls = loose.sections[s];
            const GridMarch& qm = quartered ? quarter.sections[s] : cs;
            AccurateSectionResult out;
            out.start = split.start[s];
            const Estimate p = estimate3(fs.pressureDrop.back(), cs.pressureDrop.back(),
                                         qm.pressureDrop.back(), ls.pressureDrop.back());
            const Estimate in = estimate3(fs.bulkTemp.front(), cs.bulkTemp.front(),
                                          qm.bulkTemp.front(), ls.bulkTemp.front());
            const Estimate outlet = estimate3(fs.bulkTemp.back(), cs.bulkTemp.back(),
                                              qm.bulkTemp.back(), ls.bulkTemp.back());
            const Estimate hottest = estimate3(fs.maxTemp, cs.maxTemp, qm.maxTemp, ls.maxTemp);
            out.pressureDrop = p.value;
            out.pressureDropError = p.error;
            out.bulkIn = s == 0 ? params.InitialTemperature : in.value;
            out.bulkInError = s == 0 ? 0.0 : in.error + carried[s];
            out.bulkOut = outlet.value;
            out.bulkOutError = outlet.error + carried[s];
            out.maxTemp = hottest.value;
            out.maxTempError = hottest.error + carried[s];
            SetHottestPlace(fs, split.start[s], out);
            if (integrateWallHeat) {
                Estimate heat = estimate3(fs.wallHeat.back(), cs.wallHeat.back(),
                                          qm.wallHeat.back(), ls.wallHeat.back());
                // A held wall meets the melt at a step of temperature where the section
                // starts: the heat through it converges irregularly behind that singular flux.
                if (path[s].wall.kind == WallKind::Temperature) {
                    heat.error = std::max(
                        heat.error, ExtrapolateBehindWallStep(
                                        fs.wallHeat.back(), cs.wallHeat.back(), ls.wallHeat.back())
                                        .error);
                }
                out.wallHeat = heat.value;
                out.wallHeatError = heat.error;
            } else {
                // A single tube's: its enthalpy balance.
                out.wallHeat = heatCapacityFlow * (out.bulkOut - out.bulkIn) -
                               params.FlowRate * out.pressureDrop / MechanicalEquivalent;
                out.wallHeatError = heatCapacityFlow * (out.bulkInError + out.bulkOutError) +
                                    params.FlowRate * out.pressureDropError / MechanicalEquivalent;
            }
            result.sections.push_back(out);
        }

        // A path keeps each section's own solution too, for what is derived along it.
        result.sectionFull.clear();
        if (integrateWallHeat && sectionCount == 1)
            result.sectionFull.push_back(fine.sections.front().full);
        result.full = JoinFull(fine, split);
        if (sectionCount > 1) {
            for (GridMarch& g : fine.sections)
                result.sectionFull.push_back(std::move(g.full));
        }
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
        // Refine what dominates: the grid by the root of its excess that its order gives (the
        // fourth unless the quarter grid observed a lower one), the integrator tolerance by
        // its excess. A smooth law's grid that doubles reuses this round's fine march as the
        // next coarse one.
        const bool tighten = integratorShare > 0.25;
        if (spatialShare > 0.5) {
            if (checkOrder) {
                const double finer = intervalsFor(
                    fineIntervals *
                    std::max(1.25, 1.1 * std::pow(2.0 * spatialShare, 1.0 / spatialOrder)));
                CheckGrid(finer, round + 1, options, worst, stations.size());
                fineIntervals = static_cast<int>(finer);
            } else {
                const NextGrid next = RefinedGrid(fineIntervals, spatialShare, !tighten);
                CheckGrid(next.intervals, round + 1, options, worst, stations.size());
                fineIntervals = static_cast<int>(next.intervals);
                if (next.reuseFine)
                    reused = std::move(fine);
            }
        }
        if (tighten)
            integratorTol /= std::max(2.0, 8.0 * integratorShare);
    }
    CheckFloatFaults("at the end of the accurate solution");
}

}  // namespace vellmar
