/*
 * Converts a value for printing, with cgs left to CgsDisplay and the other systems scaled here.
 */
#include "report/UnitsDisplay.h"

#include <string>

#include "report/CgsDisplay.h"
#include "units/QuantityFormat.h"

namespace vellmar {

DisplayValue UnitsDisplay(double value, Quantity kind, UnitSystem units) {
    if (units == UnitSystem::Cgs) {
        return CgsDisplay(value, kind, units);
    }
    // Reached only for systems other than cgs; the number passes through unscaled.
    if (kind == Quantity::Dimensionless) {
        return {value, ""};
    }
    return {InUnitSystem(value, kind, units), std::string(UnitText(kind, units))};
}

// The match is exact and case-sensitive: "si" gives Si, "SI" gives nothing.
std::optional<UnitSystem> UnitSystemNamed(std::string_view name) {
    if (name == "cgs") {
        return UnitSystem::Cgs;
    }
    if (name == "si") {
        return UnitSystem::Si;
    }
    if (name == "plant") {
        return UnitSystem::Plant;
    }
    return std::nullopt;
}

}  // namespace vellmar
