#pragma once
// Extended-precision evaluation of the solver's formulas.
//
// Each formula is written with long double operands (x87, 64-bit mantissa), evaluated left
// to right and rounded to double once, where its result is stored: Ext() lifts a stored
// double into a formula, Dbl() stores the result. Literal constants carry the L suffix so
// that no intermediate is ever rounded to double on the way.

namespace vellmar {

using Extended = long double;

//! A stored double as an extended-precision operand (exact).
constexpr Extended Ext(double value) {
    return value;
}

//! The one rounding of a formula's result to the stored double.
constexpr double Dbl(Extended value) {
    return static_cast<double>(value);
}

}  // namespace vellmar
