#pragma once
// The report of a flow path (vellmar-run --report): per section and for the whole path,
// the pressure drop, the bulk temperature in and out, the heat through the wall and the
// largest melt temperature, each with its error estimate; a loss given at a section's entry
// beside its own pressure drop, and in the whole path's.

#include <string>

#include "app/CaseRunner.h"
#include "units/Quantity.h"

namespace vellmar {

//! The report of `result`, an accurate run of a flow path, in `units`. Throws VellmarError
//! when the result has no section estimates.
std::string PathReportText(const CaseResult& result, UnitSystem units);

}  // namespace vellmar
