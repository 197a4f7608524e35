#pragma once
// The grammar of a unit's text.
//
// A unit is a product and quotient of unit symbols with powers:
//     unit    = product { "/" product }
//     product = factor { ("." | "*" | "·" | "⋅" | blanks) factor }
//     factor  = symbol [power] | "(" unit ")" [power] | "1"
//     power   = "^" [sign] digits | [-] digits | [⁻] superscript digits      (1 to 9)
//     symbol  = a unit of the table, optionally after one decimal prefix
// or "-" alone for a pure number. A product binds more tightly than a quotient, so
// "W/m.K" and "W/m/K" both read W/(m·K), as a datasheet means them; "cm3", "cm^3" and
// "cm³" are the same. A small grammar of this kind accepts every ordinary spelling of a
// compound unit from one table of symbols, where a list of spellings would miss some and
// could not say which part of a text is wrong.
//
// The text is bounded (length, brackets, powers, the exponents of the result), so that
// any input is read in a bounded time and every factor stays finite.

#include <string>
#include <string_view>

#include "units/UnitTable.h"

namespace vellmar::units {

inline constexpr std::size_t kMaxUnitLength = 100;  //!< bytes of a unit's text

struct ParsedUnit {
    Dimension dimension;
    Factor factor;  //!< the unit in cgs units (g, cm, s, K)
    //! The temperature scale when the unit is one temperature symbol alone (K, ℃, °F),
    //! which alone may be read as a temperature rather than a difference.
    const TemperatureScale* scale = nullptr;
};

//! `text` in double quotes for a message: cut after 40 bytes (at a character's start,
//! with "…"), control characters shown as "?", so that no input garbles a terminal.
std::string Quoted(std::string_view text);

//! The unit written in `text` (not empty). Throws UnitError (Syntax, UnknownUnit or Range)
//! whose message describes the fault within the unit's text alone.
ParsedUnit ParseUnit(std::string_view text);

}  // namespace vellmar::units
