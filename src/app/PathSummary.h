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
//                   "wall_heat", "max_temperature", each number with its "_error"}, ...]
//
// A station on a joint shows the melt entering the next section. "wall_heat" is the heat
// into the melt through the section's wall, ∫ 2πR k ∂T/∂r dz at the wall.

#include "app/CaseRunner.h"
#include "report/JsonWriter.h"
#include "solver/StationRecords.h"

namespace vellmar {

//! Adds "stations" and "sections" of `result`, an accurate run of a flow path with the
//! station records `records`, to `summary`, with the units of their keys in "units", and
//! sets the exit profile's radii to the exit's own. Throws VellmarError when the result has
//! no section estimates.
void AddPathSummary(JsonValue& summary, const CaseResult& result, const StationRecords& records);

}  // namespace vellmar
