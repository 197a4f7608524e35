#pragma once
// The headline's values in any of the unit systems (cgs, SI, plant), by the table of units.

#include <optional>
#include <string_view>

#include "report/Headline.h"

namespace vellmar {

//! `value` (in the internal unit of `kind`) in the unit `units` prints `kind` in, named with
//! its symbol; a pure number has no unit. The result file's units read as CgsDisplay gives
//! them.
DisplayValue UnitsDisplay(double value, Quantity kind, UnitSystem units);

//! The unit system named "cgs", "si" or "plant"; nothing for any other name.
std::optional<UnitSystem> UnitSystemNamed(std::string_view name);

}  // namespace vellmar
