#pragma once
// Number texts of the result file: fixed-point decimal with a cap on significant digits.

#include <array>
#include <string>

namespace vellmar {

//! Fixed-point text of `value` with `decimals` decimals and at most `precision` (clamped
//! to 2..18) significant digits; the scientific form when the integer part has more digits
//! than the precision. `separator` is the decimal separator.
std::string FixedText(double value, int precision, int decimals, char separator = '.');

//! FixedText with the width as the precision, right-aligned with spaces to `width` when it
//! is 3..width characters long; shorter and longer texts are returned as they are.
std::string FormatFixed(int width, int decimals, double value, char separator = '.');

//! |value| written as 0.d1 d2 … d18 × 10^exponent with d1 ≠ 0: the exact decimal value of
//! the double rounded to 18 significant digits, ties to even. The digits are the characters
//! '0'..'9'. `value` must be finite and non-zero.
struct Decimal18 {
    std::array<char, 18> digits{};
    int exponent = 0;
};
Decimal18 ExpandDecimal18(double value);

}  // namespace vellmar
