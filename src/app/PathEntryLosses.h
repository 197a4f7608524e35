#pragma once
// The losses a user gives at the entries of a flow path's sections, added to the pressure
// drop the solution computes. The solution knows nothing of them: a loss is a constant step
// of pressure at a joint (an entrance or a contraction the model does not resolve), with no
// heating of the melt and no error of its own, so it is added after the solve.

#include "solver/FlowPath.h"
#include "solver/FlowSolution.h"
#include "solver/StationRecords.h"

namespace vellmar {

//! Adds to every station of `records`, laid out along the whole of `path` as the accurate
//! solution lays them out (a station on a joint is the melt entering the next section), the
//! entry losses of its own section and of every section before it; likewise to every point
//! of `full`, the solution's own grid, on which a point on a joint is the exit of the section
//! before it. Leaves both as they are when no section has a loss.
void AddEntryLosses(const FlowPath& path, StationRecords& records, FlowSolution& full);

}  // namespace vellmar
