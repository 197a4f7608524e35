/*
 * Turns the numbers of a completed run into warning texts. CollectRunWarnings joins the solver's
 * own warnings with those of the separate checks, in a fixed order, and computes the flow numbers
 * and design quantities that some checks need. Each check only reads its input and returns an
 * empty result when nothing is crossed, so the checks share no state and can be called on their
 * own. The full solution is scanned with indices from 0, the station records with indices from 1.
 */
#include "app/RunWarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "accurate/AccurateSolution.h"
#include "kernels/Error.h"

namespace vellmar {

namespace {

// Every warning is one line of a few hundred characters, more with a long file name.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    // The first pass, with no buffer, only returns the length needed, so a long file name is never
    // cut. A negative return means a formatting error and leads to an empty text. The arguments go
    // through C varargs, so strings must be handed over as c_str().
    const int size = std::snprintf(nullptr, 0, format, args...);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0u, '\0');
    // The extra character is the terminating null, which lands on the string's own terminator and
    // so stays within its storage.
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

//! What one axial step of one radial node of the accurate solution takes, about, on the
//! machines its budget was set on [s].
constexpr double kAccurateNodeStepSeconds = 1e-6;

}  // namespace

MaterialRanges RangesOf(const Material& material) {
    return {material.file, material.temperatureRange, material.shearRateRange};
}

std::vector<std::string> FlowNumberWarnings(const DimensionlessNumbers& numbers) {
    std::vector<std::string> warnings;
    // Both limits are strict: a Reynolds number of exactly 1 or a Peclet number of exactly 100
    // gives no warning. The two tests are independent, so a run can get both texts.
    if (numbers.reynolds > MaximumReynolds) {
        warnings.push_back(Format(
            "the Reynolds number is %.3g, above %g: the model neglects the melt's inertia, "
            "which is no longer small against its viscous forces (Re = rho u D / eta, at the "
            "inlet temperature and the nominal wall shear rate)",
            numbers.reynolds, MaximumReynolds));
    }
    if (numbers.peclet < MinimumPeclet) {
        warnings.push_back(Format(
            "the Peclet number is %.3g, below %g: the model neglects heat conduction along the "
            "tube, which here carries a noticeable share of the heat (Pe = u D rho c / k)",
            numbers.peclet, MinimumPeclet));
    }
    return warnings;
}

std::vector<std::string> MaterialRangeWarnings(const FlowSolution& solution,
                                               const MaterialRanges& ranges) {
    std::vector<std::string> warnings;
    const std::size_t nodes = solution.NodeCount();
    const std::size_t stations = solution.StationCount();
    // Without nodes the divisions by nodes below would be divisions by zero, and without stations
    // there is no position to name.
    if (nodes == 0 || stations == 0) {
        return warnings;
    }
    const std::string file =
        ranges.file.empty() ? std::string("the material") : "the material file " + ranges.file;
    if (const std::optional<ValueRange>& range = ranges.temperature) {
        std::size_t coldest = 0;  // index into Temp
        std::size_t hottest = 0;
        // Temp holds the nodes of one station after another, so k / nodes is the station and k %
        // nodes the node. With 5 nodes, k = 12 is station 2, node 2, both counted from 0. The
        // strict comparisons keep the first of equal extremes.
        for (std::size_t k = 0; k < solution.Temp.size(); ++k) {
            coldest = solution.Temp[k] < solution.Temp[coldest] ? k : coldest;
            hottest = solution.Temp[k] > solution.Temp[hottest] ? k : hottest;
        }
        const auto warn = [&](std::size_t at, const char* side, const char* end, double limit) {
            // The extent: the stretch of the tube with melt beyond the end, and how much of
            // the grid lies there.
            const bool above = *side == 'r';
            std::size_t beyond = 0;
            // Both start values are placeholders. `warn` is called only when the extreme itself
            // lies beyond the limit, so at least one pass of the loop sets them and Z[first] is a
            // valid index.
            std::size_t first = stations;
            std::size_t last = 0;
            for (std::size_t k = 0; k < solution.Temp.size(); ++k) {
                if (above ? solution.Temp[k] > limit : solution.Temp[k] < limit) {
                    ++beyond;
                    // Only the outermost stations are kept: with 5 nodes, hits at k = 7 and k = 23
                    // give stations 1 to 4, even if the stations between them are within the
                    // range. The count of grid points shows how much is really affected.
                    first = std::min(first, k / nodes);
                    last = std::max(last, k / nodes);
                }
            }
            warnings.push_back(Format(
                "the melt temperature %s %.6g degC at z = %.6g cm, r = %.6g cm, %s %.6g degC, "
                "the %s of the range %.6g to %.6g degC in which %s states its law valid: the "
                "viscosity there is extrapolated; the melt lies %s it from z = %.6g to %.6g cm, "
                "at %zu of the %zu grid points",
                side, solution.Temp[at], solution.Z[at / nodes], solution.Radius[at % nodes],
                above ? "above" : "below", limit, end, range->low, range->high, file.c_str(),
                above ? "above" : "below", solution.Z[first], solution.Z[last], beyond,
                solution.Temp.size()));
        };
        // Both ends are tested, so a solution too cold in one place and too hot in another gets
        // two warnings, the cold one first. A temperature equal to a limit counts as inside.
        if (solution.Temp[coldest] < range->low) {
            warn(coldest, "falls to", "bottom", range->low);
        }
        if (solution.Temp[hottest] > range->high) {
            warn(hottest, "reaches", "top", range->high);
        }
    }
    if (const std::optional<ValueRange>& range = ranges.shearRate) {
        std::size_t lowest = 0;
        std::size_t highest = 0;
        // There is one wall rate per station, so j indexes Z directly, without the division that
        // Temp needs.
        for (std::size_t j = 0; j < solution.WallShearRate.size(); ++j) {
            const double rate = solution.WallShearRate[j];
            lowest = rate < solution.WallShearRate[lowest] ? j : lowest;
            highest = rate > solution.WallShearRate[highest] ? j : highest;
        }
        // The consequence is passed in because the ends differ: a wall rate below the range puts
        // the whole cross-section below it, while one above it need only concern the melt near the
        // wall.
        const auto warn = [&](std::size_t at, const char* side, const char* end, double limit,
                              const char* consequence) {
            const bool above = *side == 'r';
            std::size_t beyond = 0;
            std::size_t first = solution.WallShearRate.size();
            std::size_t last = 0;
            for (std::size_t j = 0; j < solution.WallShearRate.size(); ++j) {
                const double rate = solution.WallShearRate[j];
                if (above ? rate > limit : rate < limit) {
                    ++beyond;
                    first = std::min(first, j);
                    last = std::max(last, j);
                }
            }
            warnings.push_back(Format(
                "the wall shear rate %s %.6g 1/s at z = %.6g cm, %s %.6g 1/s, the %s of the "
                "range %.6g to %.6g 1/s in which %s states its law valid: %s; the wall's rate "
                "lies %s it from z = %.6g to %.6g cm, at %zu of the %zu stations",
                side, solution.WallShearRate[at], solution.Z[at], above ? "above" : "below", limit,
                end, range->low, range->high, file.c_str(), consequence, above ? "above" : "below",
                solution.Z[first], solution.Z[last], beyond, solution.WallShearRate.size()));
        };
        // The test for an empty list must come first, since `lowest` is 0 even when there is no
        // element to read.
        if (!solution.WallShearRate.empty() && solution.WallShearRate[lowest] < range->low) {
            warn(lowest, "falls to", "bottom", range->low,
                 "every shear rate of that cross-section lies below it, and the viscosity there "
                 "is extrapolated");
        }
        if (!solution.WallShearRate.empty() && solution.WallShearRate[highest] > range->high) {
            warn(highest, "reaches", "top", range->high,
                 "the viscosity next to the wall is extrapolated");
        }
    }
    return warnings;
}

std::optional<std::string> EnergyBalanceWarning(const DesignQuantities& design,
                                                const RunParameters& params) {
    // Written as "not greater" so that a NaN error also returns without a warning. An error of
    // -0.08 passes the limit of 0.05 by its size and is reported as 8 %, with the signed value
    // beside it.
    if (!design.modelEnergyBalanceError ||
        !(std::fabs(*design.modelEnergyBalanceError) > MaximumEnergyBalanceError)) {
        return std::nullopt;
    }
    // The text quotes the default budget, as the parameters of a standard run are all that is
    // known here. The time is its node steps times the cost of one: 3e8 steps would read as about
    // 300 s.
    const AccurateBudget budget;
    return Format(
        "the standard solution's energy balance closes only to %.3g %% of the heat "
        "(model_energy_balance_error %.3g, limit %g %%): its grid of %d layers and %d steps is "
        "too coarse for this case's heat, so its temperatures are rough. The accurate solution "
        "(vellmar-run --accurate, accurate=True in Python) solves the same model to a "
        "tolerance with an error estimate for every number; it costs more work than the "
        "march, for most cases a fraction of a second, and never more than its budget of "
        "%.3g axial steps times radial nodes, about %.0f s",
        100.0 * std::fabs(*design.modelEnergyBalanceError), *design.modelEnergyBalanceError,
        100.0 * MaximumEnergyBalanceError, params.NumLayers, params.NumLengthDivisions,
        budget.nodeSteps, budget.nodeSteps * kAccurateNodeStepSeconds);
}

std::vector<std::string> CollectRunWarnings(const RunParameters& params,
                                            const StationRecords& records, const FlowSolution& full,
                                            const ViscosityLaw& law, SolutionKind kind,
                                            const MaterialRanges& ranges,
                                            std::span<const std::string> solverWarnings) {
    std::vector<std::string> warnings(solverWarnings.begin(), solverWarnings.end());
    const auto append = [&warnings](const std::vector<std::string>& more) {
        warnings.insert(warnings.end(), more.begin(), more.end());
    };
    // A number that cannot be computed says nothing about the model; the run's answer
    // stands, and the summary or report that needs it reports the fault itself.
    try {
        // When the numbers cannot be computed, neither the Reynolds nor the Peclet warning is
        // added. Only ComputationError is absorbed; any other exception leaves the function.
        append(FlowNumberWarnings(ComputeDimensionlessNumbers(params, law)));
    } catch (const ComputationError&) {
    }
    append(MaterialRangeWarnings(full, ranges));
    append(TemperatureWarnings(records, params));
    // The design quantities are computed here just for the energy balance, so a run of another
    // kind skips that work as well as the warning.
    if (kind == SolutionKind::Standard) {
        try {
            if (std::optional<std::string> w =
                    EnergyBalanceWarning(ComputeDesignQuantities(full, params, law), params)) {
                warnings.push_back(std::move(*w));
            }
        } catch (const ComputationError&) {
        }
    }
    return warnings;
}

std::vector<std::string> TemperatureWarnings(const StationRecords& records,
                                             const RunParameters& params) {
    // The lower limit never goes below absolute zero. With a wall at 200, an inlet at 230 and an
    // excursion of 1000, the range is -273.15 to 1230, as 200 - 1000 would lie below it.
    const double lowest =
        std::max(-273.15, std::min(params.WallTemperature, params.InitialTemperature) -
                              MeaningfulTemperatureExcursion);  // [℃]
    const double highest = std::max(params.WallTemperature, params.InitialTemperature) +
                           MeaningfulTemperatureExcursion;  // [℃]
    // The first station and node where the profile leaves the range, and the temperature
    // furthest out of it.
    int firstStation = 0;
    // Station 0 means that nothing has been found, which works because the records count from 1.
    // The station and node stay those of the first hit, while `extreme` may come from a later one.
    int firstNode = 0;
    double extreme = 0.0;  // [℃]
    for (int j = 1; j <= records.StationCount; ++j) {
        for (int i = 1; i <= records.NodeCount; ++i) {
            const double t = records.StationTemp[j][i];
            // Asking whether the value is inside makes a NaN, which fails both comparisons, count
            // as outside.
            if (t >= lowest && t <= highest) {
                continue;
            }
            if (firstStation == 0) {
                firstStation = j;
                firstNode = i;
                // Distance from the middle of the range ranks hits on either side by how far they
                // overshoot. For -273.15 to 1230 the middle is 478.425, so 1500 (1021.575 away)
                // outranks -300 (778.425 away).
                extreme = t;
            } else if (std::fabs(t - 0.5 * (lowest + highest)) >
                       std::fabs(extreme - 0.5 * (lowest + highest))) {
                extreme = t;
            }
        }
    }
    if (firstStation == 0) {
        return {};
    }
    // A fixed buffer serves here because the text holds only numbers and no file name; snprintf
    // would cut whatever went beyond 479 characters.
    char text[480];
    std::snprintf(text, sizeof text,
                  "the temperature leaves %.6g to %.6g degC at z = %.6g cm, node %d, and reaches "
                  "%.6g degC: a melt heated or cooled by a thousand degrees beyond its wall and "
                  "inlet temperatures is outside the model (it would have degraded or frozen), "
                  "so these numbers describe no melt. Check the viscosity law's parameters and "
                  "the flow rate, whose viscous heating this is",
                  lowest, highest, records.StationZ[firstStation], firstNode, extreme);
    return {text};
}

}  // namespace vellmar
