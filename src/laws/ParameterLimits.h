#pragma once
// The physical range of a law parameter, and the ranges of the Sutterby law's five.
//
// One table for every reader of a law's parameters: a material file checks its values
// against them, and so does a run whose five material fields were typed on the command
// line or given as keywords.

#include <array>
#include <limits>
#include <string>

namespace vellmar {

//! The physical range of a parameter: low < x (≤ when lowIncluded) and x < high (≤ when
//! highIncluded); an infinite end is no bound.
struct Limits {
    double low = -std::numeric_limits<double>::infinity();
    bool lowIncluded = false;
    double high = std::numeric_limits<double>::infinity();
    bool highIncluded = false;
};

//! Whether `value` lies within `limits` (a NaN never does).
bool Within(double value, const Limits& limits);

//! The range as a reader writes it, with `name` for the value: "0 < eta0",
//! "0 <= A < 1", "-708.3964185322641 <= BB <= 709.782712893384".
std::string LimitsText(const std::string& name, const Limits& limits);

//! The shortest text of `value` that reads back as the same double.
std::string ShortestNumberText(double value);

namespace limits {
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr Limits kPositive{0.0, false, kInf, false};
inline constexpr Limits kNonNegative{0.0, true, kInf, false};
inline constexpr Limits kIndex{0.0, true, 1.0, true};           //!< 0 ≤ n ≤ 1
inline constexpr Limits kPositiveIndex{0.0, false, 1.0, true};  //!< 0 < n ≤ 1
//! 0 ≤ A < 1: at 1 the Sutterby flow curve's slope falls to 0 at high shear rates, beyond
//! it the curve falls.
inline constexpr Limits kSutterbyExponent{0.0, true, 1.0, false};
//! An exponent x whose exp(x) is a normal double: ln(DBL_MIN) ≤ x ≤ ln(DBL_MAX).
Limits Exponent();
//! A WLF constant c whose exp(−c), the shift factor's limit at high temperatures, is a
//! normal double: 0 ≤ c ≤ −ln(DBL_MIN).
Limits WlfConstant();
}  // namespace limits

//! One parameter of the Sutterby law with its physical range.
struct SutterbyParameterLimits {
    const char* key;  //!< as a material file names it: eta0, A, B, AA, BB
    Limits limits;
};

//! The Sutterby law's parameters in the order of the window's fields Edit7 to Edit11:
//! eta0 > 0 [gf·s/cm²], 0 ≤ A < 1 [-], B > 0 [s], AA ≥ 0 [K], BB with exp(BB) a normal
//! double [-].
const std::array<SutterbyParameterLimits, 5>& SutterbyLimits();

}  // namespace vellmar
