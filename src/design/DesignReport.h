#pragma once
// The design quantities of a run as a short human-readable text.

#include <string>

#include "design/DesignQuantities.h"

namespace vellmar {

//! A dozen aligned lines, each a quantity with its unit, ending in a line feed: wall shear
//! stress and rate, the largest temperature and where, the outlet bulk temperature, the heat
//! through the wall, the dissipation with its check, the energy balance, the residence times
//! and the dimensionless numbers. Numbers have six significant digits and a full stop as the
//! decimal separator, whatever the locale; an absent number reads "absent".
std::string DesignReport(const DesignQuantities& design);

}  // namespace vellmar
