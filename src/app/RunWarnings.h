#pragma once
// What a completed run's numbers say about the model itself and about the answer's
// accuracy: warnings that a front end prints beside the answer and the JSON summary lists
// under "warnings", never in the result file and never fatal.
//
// Each warning names the quantity, its value and the limit it crosses:
// - the accurate solution's own (refinements that ran out before the tolerance was met);
// - a Reynolds number above MaximumReynolds: the model neglects the melt's inertia;
// - a Peclet number below MinimumPeclet: the model neglects conduction along the tube;
// - temperatures, or wall shear rates, outside the ranges a material file states for its
//   law (the wall's shear rate is the largest of a cross-section; every tube flow has
//   rates down to 0 on its axis, so a low end is crossed only when the wall's rate is
//   below it);
// - temperatures more than MeaningfulTemperatureExcursion beyond the wall and inlet
//   temperatures (TemperatureWarnings): the melt has left any processing window;
// - the standard solution's energy balance closing worse than MaximumEnergyBalanceError.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "case/Case.h"
#include "design/DesignQuantities.h"
#include "design/DimensionlessNumbers.h"
#include "laws/ViscosityLaw.h"
#include "material/Material.h"
#include "solver/FlowSolution.h"
#include "solver/RunParameters.h"
#include "solver/StationRecords.h"

namespace vellmar {

//! Above it, inertia is no longer small against the viscous forces [-].
inline constexpr double MaximumReynolds = 1.0;
//! Below it, conduction along the tube carries a noticeable share of the heat [-].
inline constexpr double MinimumPeclet = 100.0;
//! The largest |model energy balance error| of a standard run taken without a word [-].
inline constexpr double MaximumEnergyBalanceError = 0.05;

//! The ranges in which a material file states its law valid, with the file's name.
struct MaterialRanges {
    std::string file;
    std::optional<ValueRange> temperature;  //!< [℃]
    std::optional<ValueRange> shearRate;    //!< [1/s]
};

//! The stated ranges of `material`.
MaterialRanges RangesOf(const Material& material);

//! The Reynolds and Peclet numbers' warnings.
std::vector<std::string> FlowNumberWarnings(const DimensionlessNumbers& numbers);

//! Temperatures anywhere in `solution` and its wall shear rates beyond `ranges`: one
//! warning per end crossed, naming the extreme value and where it is.
std::vector<std::string> MaterialRangeWarnings(const FlowSolution& solution,
                                               const MaterialRanges& ranges);

//! A warning when a temperature of the recorded march lies more than
//! MeaningfulTemperatureExcursion beyond the range of the wall and inlet temperatures, or
//! below absolute zero: the melt would have degraded or frozen long before, and the numbers
//! describe no melt. The standard march has no limit of its own and finishes such runs;
//! the accurate solution refuses them. Empty when every temperature is within the range.
std::vector<std::string> TemperatureWarnings(const StationRecords& records,
                                             const RunParameters& params);

//! A warning when the model energy balance of a standard run on the grid of `params`
//! closes worse than MaximumEnergyBalanceError, suggesting the accurate solution.
std::optional<std::string> EnergyBalanceWarning(const DesignQuantities& design,
                                                const RunParameters& params);

//! Every warning of a completed run, in the order of the list above: `solverWarnings`
//! first. `records` are the run's output stations, `full` its full solution (the records'
//! own for the standard march), `law` its fluid. A number that cannot be computed (an
//! arithmetic fault in the design quantities) gives no warning rather than an error.
std::vector<std::string> CollectRunWarnings(const RunParameters& params,
                                            const StationRecords& records, const FlowSolution& full,
                                            const ViscosityLaw& law, SolutionKind kind,
                                            const MaterialRanges& ranges,
                                            std::span<const std::string> solverWarnings);

}  // namespace vellmar
