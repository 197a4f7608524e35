#include "kernels/Convert.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "kernels/FloatFault.h"

namespace vellmar {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

//! The value of a hexadecimal digit, or -1.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

//! The "C" locale, so that strtold reads a full stop as the decimal point whatever the
//! process's LC_NUMERIC is. Created once and kept for the life of the process.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

std::optional<double> TextToDouble(std::string_view text, char separator) {
    const std::optional<long double> extended = TextToExtended(text, separator);
    if (!extended) {
        return std::nullopt;
    }
    FloatFaultScope scope;  // the rounding to double may raise inexact or underflow
    return static_cast<double>(*extended);
}

std::optional<long double> TextToExtended(std::string_view text, char separator) {
    // Blanks (spaces) around the number are skipped.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == ' ') {
        --end;
    }

    // The grammar is checked here, character by character, and the accepted number is
    // copied into a normalised text that strtold can read only one way: a sign, decimal
    // digits, a full stop, decimal digits, "e", a sign, decimal digits. strtold's own
    // extras (hexadecimal floats, "inf", "nan", the locale's separator) never reach it.
    std::string normal;
    normal.reserve(end - begin + 4);
    std::size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        normal += text[i];
        ++i;
    }
    std::size_t mantissaDigits = 0;
    while (i < end && IsDigit(text[i])) {
        normal += text[i];
        ++i;
        ++mantissaDigits;
    }
    if (i < end && text[i] == separator) {
        normal += '.';
        ++i;
        while (i < end && IsDigit(text[i])) {
            normal += text[i];
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            normal += text[i];
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < end && IsDigit(text[i])) {
            normal += text[i];
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != end) {
        return std::nullopt;
    }

    // The conversion raises overflow, underflow and inexact flags of its own; the scope
    // keeps them from reaching the caller's floating-point environment.
    FloatFaultScope scope;
    const long double extended = strtold_l(normal.c_str(), nullptr, CLocale());
    // A magnitude that would round beyond the largest double is refused rather than stored
    // as an infinity: 2^1024 - 2^970 lies halfway between the largest double and the next
    // power of two, and rounds up. A magnitude below the double range underflows quietly to
    // a denormal or zero.
    static const long double overflowBound = std::ldexp((std::ldexp(1.0L, 54) - 1.0L), 970);
    if (!(std::fabs(extended) < overflowBound)) {
        return std::nullopt;
    }
    return extended;
}

std::optional<std::int32_t> TextToInteger(std::string_view text) {
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Hexadecimal: "$", "x", "X", "0x" or "0X", then up to eight significant digits read
    // as a 32-bit pattern, so that "$FFFFFFFF" is -1. A sign negates the pattern.
    bool hex = false;
    if (i < end && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (hex) {
        if (i == end) {
            return std::nullopt;
        }
        std::uint32_t pattern = 0;
        int significant = 0;
        for (; i < end; ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0) {
                return std::nullopt;
            }
            if (significant == 0 && digit == 0) {
                continue;  // leading zeros do not count toward the eight digits
            }
            if (++significant > 8) {
                return std::nullopt;
            }
            pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
        }
        if (negative) {
            pattern = 0u - pattern;
        }
        return static_cast<std::int32_t>(pattern);
    }

    if (i == end) {
        return std::nullopt;
    }
    // Decimal: the magnitude is accumulated in 64 bits and stops growing past the 32-bit
    // range, so any number of digits is safe.
    constexpr std::int64_t limit = std::int64_t{1} << 31;  // magnitude of the most negative
    std::int64_t magnitude = 0;
    for (; i < end; ++i) {
        if (!IsDigit(text[i])) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (!negative && magnitude == limit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace vellmar
