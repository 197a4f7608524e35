/*
 * Turns strings and doubles into TOML value text, by escaping one character at a time and by
 * shortest round-trip formatting.
 */
#include "files/TomlText.h"

#include <charconv>
#include <cstdio>

namespace vellmar {

std::string TomlString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string TomlFloat(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, written.ptr);
    // std::to_chars writes 2.0 as "2", which TOML reads as an integer, hence ".0"; 1e+20 is
    // already a float.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace vellmar
