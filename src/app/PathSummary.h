#pragma once
// The JSON summary's numbers of a flow path: the stations along the whole path and one entry
// per section.
//
//     "stations": [{"z", "diameter", "pressure_drop", "pressure_drop_error",
//                   "bulk_temperature", "bulk_temperature_error", "wall_temperature",
//                   "wall_shear_rate"}, ...]
//     "sections": [{"start", "length", "diameter_in", "diameter_out", "wall",
//                   "wall_temperature" | "heat_flux" | "heat_transfer_coefficient" and
//                   "ambient_temperature" (as the wall has them),
//                   "pressure_drop", "bulk_temperature_in", "bulk_temperature_out",
//                   "wall_heat", "max_temperature", and "entry_loss" when the section
//                   has one, each number with its "_error"}, ...]
//
// A station on a joint shows the melt entering the next section. A section's
// "pressure_drop" is the flow's across it; its "entry_loss", the user's, is in the
// stations' pressure drops from its entry on (its error is 0: it is given). "wall_heat" is the heat
// into the melt through the section's wall, ∫ 2πR k ∂T/∂r dz at the wall.

#include "app/CaseRunner.h"
#include "report/JsonWriter.h"
#include "solver/StationRecords.h"

namespace vellmar {

//! The "sections" list of `path`, whose numbers per section are `results` (entry first, one
//! per section). Throws VellmarError when their counts differ.
JsonValue PathSectionsSummary(const FlowPath& path,
                              const std::vector<AccurateSectionResult>& results);

//! Adds "stations" and "sections" of `result`, an accurate run of a flow path with the
//! station records `records`, to `summary`, with the units of their keys in "units", and
//! sets the exit profile's radii to the exit's own. Throws VellmarError when the result has
//! no section estimates.
void AddPathSummary(JsonValue& summary, const CaseResult& result, const StationRecords& records);

}  // namespace vellmar
