#include "app/Locale.h"

#include <clocale>
#include <cstring>

namespace vellmar {

char LocaleDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (conventions == nullptr || conventions->decimal_point == nullptr) {
        return '.';
    }
    const char* point = conventions->decimal_point;
    // Numbers are single-byte text throughout; a locale whose separator is missing or
    // takes more than one byte falls back to the full stop.
    if (point[0] == '\0' || point[1] != '\0') {
        return '.';
    }
    return point[0];
}

char DecimalSeparatorOf(std::string_view point) {
    // As LocaleDecimalSeparator, and a separator that would make a number's text ambiguous
    // falls back to the full stop too.
    if (point.size() != 1) {
        return '.';
    }
    const char c = point.front();
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x21 || byte > 0x7e || std::strchr("0123456789+-eE", c) != nullptr) {
        return '.';
    }
    return c;
}

std::string WithDecimalSeparator(std::string_view text, char from, char to) {
    std::string out(text);
    std::size_t i = 0;
    while (i < out.size() && out[i] == ' ') {
        ++i;
    }
    if (i < out.size() && (out[i] == '+' || out[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < out.size() && out[i] >= '0' && out[i] <= '9') {
        ++i;
        ++digits;
    }
    // "5." and ".5" are numbers too: the separator needs a digit on one side.
    if (i < out.size() && out[i] == from &&
        (digits > 0 || (i + 1 < out.size() && out[i + 1] >= '0' && out[i + 1] <= '9'))) {
        out[i] = to;
    }
    return out;
}

}  // namespace vellmar
