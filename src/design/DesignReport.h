#pragma once
// The design quantities of a run as a short human-readable text.

#include <string>

#include "design/DesignQuantities.h"
#include "units/Quantity.h"

namespace vellmar {

//! A dozen aligned lines, each a quantity with its unit, ending in a line feed: wall shear
//! stress and rate, the largest temperature and where, the outlet bulk temperature, the heat
//! through the wall, the dissipation with its check, the energy balance, the residence times
//! and the dimensionless numbers. Numbers have six significant digits and a full stop as the
//! decimal separator, whatever the locale; an absent number reads "absent". Each quantity is
//! printed in the unit `units` gives it (the result file's by default).
std::string DesignReport(const DesignQuantities& design, UnitSystem units = UnitSystem::Cgs);

}  // namespace vellmar
