/*
 * Tests values against ranges, writes ranges as text, and supplies the ranges whose ends are
 * logarithms of the double limits.
 */
#include "laws/ParameterLimits.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace vellmar {

bool Within(double value, const Limits& limits) {
    const bool aboveLow = limits.lowIncluded ? value >= limits.low : value > limits.low;
    const bool belowHigh = limits.highIncluded ? value <= limits.high : value < limits.high;
    return aboveLow && belowHigh;
}

std::string ShortestNumberText(double value) {
    // The shortest round-trip form of a double needs at most 24 characters, so the conversion
    // cannot run out of room. to_chars writes no terminating zero, hence the string is built from
    // the end pointer.
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

std::string LimitsText(const std::string& name, const Limits& limits) {
    std::string text;
    // An infinite end is left out, so {0, false, kInf, false} prints as "0 < eta0".
    if (limits.low > -limits::kInf) {
        text += ShortestNumberText(limits.low) + (limits.lowIncluded ? " <= " : " < ");
    }
    text += name;
    if (limits.high < limits::kInf) {
        text += (limits.highIncluded ? " <= " : " < ") + ShortestNumberText(limits.high);
    }
    return text;
}

namespace limits {

Limits Exponent() {
    return {std::log(DBL_MIN), true, std::log(DBL_MAX), true};
}

Limits WlfConstant() {
    return {0.0, true, -std::log(DBL_MIN), true};
}

}  // namespace limits

const std::array<SutterbyParameterLimits, 5>& SutterbyLimits() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::array<SutterbyParameterLimits, 5> table{{
        {"eta0", limits::kPositive},
        {"A", limits::kSutterbyExponent},
        {"B", limits::kPositive},
        {"AA", limits::kNonNegative},
        {"BB", limits::Exponent()},
    }};
    return table;
}

}  // namespace vellmar
