#pragma once
// The table of units: every unit the boundary accepts, as a dimension and an exact factor
// to the coherent cgs units (g, cm, s, K), and the prefixes that may stand before some.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vellmar::units {

//! Exponents of mass, length, time and temperature.
struct Dimension {
    std::array<int, 4> exponent{};  // M, L, T, Θ

    friend bool operator==(const Dimension&, const Dimension&) = default;
};

Dimension operator+(const Dimension& a, const Dimension& b);
Dimension operator-(const Dimension& a, const Dimension& b);
Dimension operator*(const Dimension& a, int power);

//! The dimension's formula, such as "M L^-1 T^-2", or "1" for a pure number.
std::string Formula(const Dimension& dimension);

//! A factor to cgs units as a ratio of two exactly held integers (while they stay below
//! 2^64, the mantissa of long double) times a power of ten, so that a unit's factor is the
//! ratio its definition gives, rounded at most once when it is applied.
struct Factor {
    long double numerator = 1.0L;
    long double denominator = 1.0L;
    int exponent10 = 0;
};

Factor operator*(const Factor& a, const Factor& b);
Factor operator/(const Factor& a, const Factor& b);
Factor Power(const Factor& f, int power);
//! True for a factor of exactly one.
bool IsOne(const Factor& f);
//! value × f in extended precision.
long double Apply(long double value, const Factor& f);

//! The zero of a temperature scale: a temperature t in the unit is (t − zero) × factor
//! degrees Celsius.
struct TemperatureScale {
    Factor zero{0.0L, 1.0L, 0};  //!< the unit's reading at 0 ℃
};

//! One unit symbol.
struct Atom {
    std::string_view symbol;
    Dimension dimension;
    Factor factor;                          //!< value in cgs units of one of this unit
    bool prefixable;                        //!< takes a decimal prefix (mm, kPa, kcal)
    std::optional<TemperatureScale> scale;  //!< set for K, ℃, °F: readable as a temperature
};

//! The unit named `symbol` exactly, or one decimal prefix and a prefixable unit; nullptr
//! if none. On a prefix, `prefix` receives its factor.
const Atom* FindAtom(std::string_view symbol, Factor& prefix);

}  // namespace vellmar::units
