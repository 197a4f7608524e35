// Fuzz target for the two text conversions of the input fields.
//
// Input: the first byte chooses the decimal separator ('.' or ','), the rest is the text.
// Besides the sanitizers, it checks properties that must hold for every text:
// - an accepted real is finite (a magnitude beyond the double range is refused);
// - an accepted real reads the same when the text is written with the other separator;
// - an accepted integer reads back the same from its own decimal text;
// - a plain decimal text of up to 18 digits is accepted exactly when its value fits in
//   32 bits, and then with that value.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/Convert.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "property violated: %s for \"%.*s\"\n", what,
                 static_cast<int>(text.size()), text.data());
    std::abort();
}

//! Blanks, an optional sign and 1..18 decimal digits: the value, else nothing.
bool PlainDecimal(std::string_view text, std::int64_t& value) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return false;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view digits = text.substr(i);
    if (digits.empty() || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    std::int64_t magnitude = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (const std::optional<double> value = vellmar::TextToDouble(text, separator)) {
        if (!std::isfinite(*value)) {
            Fail("TextToDouble accepted a value that is not finite", text);
        }
        const char other = separator == '.' ? ',' : '.';
        std::string swapped(text);
        for (char& c : swapped) {
            if (c == separator) {
                c = other;
            }
        }
        const std::optional<double> again = vellmar::TextToDouble(swapped, other);
        if (!again || std::memcmp(&*again, &*value, sizeof(double)) != 0) {
            Fail("TextToDouble depends on which separator the text uses", text);
        }
    }

    const std::optional<std::int32_t> integer = vellmar::TextToInteger(text);
    if (integer) {
        const std::string decimal = std::to_string(*integer);
        const std::optional<std::int32_t> back = vellmar::TextToInteger(decimal);
        if (!back || *back != *integer) {
            Fail("TextToInteger does not read back its own decimal text", text);
        }
    }
    std::int64_t expected = 0;
    if (PlainDecimal(text, expected)) {
        const bool fits = expected >= INT32_MIN && expected <= INT32_MAX;
        if (integer.has_value() != fits || (fits && *integer != expected)) {
            Fail("TextToInteger misreads a plain decimal number", text);
        }
    }
    return 0;
}
