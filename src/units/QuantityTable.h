#pragma once
// Each kind of quantity: its name, its internal unit, the units it is printed in by each
// unit system, and the units a message offers when a text is refused.

#include <array>
#include <span>
#include <string_view>

#include "units/Quantity.h"

namespace vellmar::units {

struct QuantityInfo {
    Quantity quantity;
    std::string_view name;                    //!< "length"
    std::string_view internalUnit;            //!< the unit every value of this kind is held in
    std::string_view accepted;                //!< the common units, for a message
    std::array<std::string_view, 3> unicode;  //!< printed unit by UnitSystem (Cgs, Si, Plant)
    std::array<std::string_view, 3> ascii;    //!< the same in ASCII
};

const QuantityInfo& InfoOf(Quantity quantity);
std::span<const QuantityInfo> AllQuantities();

}  // namespace vellmar::units
