// Fuzz target for the number texts of the result file.
//
// Input: 8 bytes of a double, 4 bytes of precision, 4 bytes of decimals, 1 byte choosing
// the separator. Besides the sanitizers, it checks properties that must hold for every
// value and every argument, however far outside what the writers pass:
// - FixedText never yields an empty string, and only the characters of a number text;
// - FormatFixed returns FixedText's text, right-aligned to the width when it is 3..width
//   characters long and unchanged otherwise.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/FixedText.h"

namespace {

[[noreturn]] void Fail(const char* what, double value, int precision, int decimals,
                       const std::string& text) {
    std::fprintf(stderr, "property violated: %s for %a, %d, %d: \"%s\"\n", what, value, precision,
                 decimals, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 17) {
        return 0;
    }
    double value = 0;
    std::int32_t precision = 0;
    std::int32_t decimals = 0;
    std::memcpy(&value, data, 8);
    std::memcpy(&precision, data + 8, 4);
    std::memcpy(&decimals, data + 12, 4);
    const char separator = (data[16] & 1) != 0 ? ',' : '.';

    const std::string text = vellmar::FixedText(value, precision, decimals, separator);
    if (text.empty()) {
        Fail("FixedText is empty", value, precision, decimals, text);
    }
    const std::string allowed = std::string("0123456789-EINFA") + separator;
    if (text.find_first_not_of(allowed) != std::string::npos) {
        Fail("FixedText has a foreign character", value, precision, decimals, text);
    }

    // The width of FormatFixed is the precision of FixedText; keep the padding small.
    const int width = precision % 64;
    const std::string plain = vellmar::FixedText(value, width, decimals, separator);
    const std::string formatted = vellmar::FormatFixed(width, decimals, value, separator);
    const bool padded = plain.size() >= 3 && static_cast<int>(plain.size()) <= width;
    const std::string expected =
        padded ? std::string(static_cast<std::size_t>(width) - plain.size(), ' ') + plain : plain;
    if (formatted != expected) {
        Fail("FormatFixed is not FixedText aligned to the width", value, width, decimals,
             formatted);
    }
    return 0;
}
