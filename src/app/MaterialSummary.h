#pragma once
// A material described for a reader beside the case it is used in: its law, what it is,
// where its parameters come from, the parameters with their units and the ranges in which
// they are stated valid.

#include <string>
#include <vector>

#include "material/Material.h"

namespace vellmar {

//! One line each, in this order: "Law: cross-wlf", "Name: ..." (when given),
//! "Source: ..." ("not stated" when the material gives none), one "NAME = VALUE UNIT" line
//! per parameter in the law's order and units (a pure number without its "-"),
//! "Valid temperatures: LOW to HIGH ℃" and "Valid shear rates: LOW to HIGH 1/s" (each
//! "not stated" when the material gives no range). Numbers have six significant digits.
std::vector<std::string> MaterialSummaryLines(const Material& material);

}  // namespace vellmar
