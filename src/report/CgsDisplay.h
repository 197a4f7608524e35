#pragma once
// The result file's own units (cm, s, g, gram-force, calorie, ℃) as a unit display: values
// stay as they are and are named with their unit.

#include "report/Headline.h"

namespace vellmar {

//! `value` unchanged, with the result file's unit of `kind`. Throws VellmarError for a unit
//! system other than UnitSystem::Cgs.
DisplayValue CgsDisplay(double value, Quantity kind, UnitSystem units);

}  // namespace vellmar
