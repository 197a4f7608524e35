#pragma once
// What a completed run's numbers say about the model itself: warnings that a front end
// prints beside the answer, never in the result file.

#include <string>
#include <vector>

#include "solver/RunParameters.h"
#include "solver/StationRecords.h"

namespace vellmar {

//! A warning when a temperature of the recorded march lies more than
//! MeaningfulTemperatureExcursion beyond the range of the wall and inlet temperatures, or
//! below absolute zero: the melt would have degraded or frozen long before, and the numbers
//! describe no melt. The standard march has no limit of its own and finishes such runs;
//! the accurate solution refuses them. Empty when every temperature is within the range.
std::vector<std::string> TemperatureWarnings(const StationRecords& records,
                                             const RunParameters& params);

}  // namespace vellmar
