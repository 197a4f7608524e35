#pragma once
// The physical ranges of the five material fields (the Sutterby law's eta0, A, B, AA, BB).
//
// The window fixes these fields, so its own checks never look at them; every other way
// into a run (command-line options, a scripting language's keywords, files) can give any
// value, and a meaningless one (a negative viscosity) would otherwise march to numbers
// that describe no fluid.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "solver/RunParameters.h"

namespace vellmar {

//! The names a front end gives the five fields, in the order eta0, A, B, AA, BB.
using MaterialFieldNames = std::array<std::string_view, 5>;

//! The first of the five converted fields of `params` outside its physical range (see
//! SutterbyLimits), as "NAME VALUE is out of its physical range RANGE", for example
//! "--eta0 -1 is out of its physical range 0 < eta0"; nothing when all five are within.
std::optional<std::string> CheckMaterialFields(const RunParameters& params,
                                               const MaterialFieldNames& names);

}  // namespace vellmar
