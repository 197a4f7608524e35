#pragma once
// The two text conversions of the input fields.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellmar {

//! Text to double: blanks around, an optional sign, digits with an optional fraction after
//! `separator` (at least one digit), an optional exponent; parsed in extended precision and
//! rounded to double. Empty, malformed or too large for a double: std::nullopt.
std::optional<double> TextToDouble(std::string_view text, char separator = '.');

//! The same text, the same grammar and the same refusals as TextToDouble, but the value as
//! parsed in extended precision, before its rounding to double: TextToDouble is this value
//! rounded. A conversion of units works on it, so that "4 mm" gives the double nearest
//! 0.4 cm rather than 4 × 0.1 rounded twice.
std::optional<long double> TextToExtended(std::string_view text, char separator = '.');

//! Text to 32-bit integer: leading blanks, an optional sign, decimal digits or a
//! hexadecimal number ("$", "x", "X", "0x", "0X" and at most eight significant digits, read
//! as a 32-bit pattern), nothing after. Empty, malformed or out of range: std::nullopt.
std::optional<std::int32_t> TextToInteger(std::string_view text);

}  // namespace vellmar
