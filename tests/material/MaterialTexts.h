#pragma once
// Small material files for tests, and a way to change one line of them.

#include <string>

namespace vellmar::testing {

//! `text` with the line that starts with `key` replaced by `line` (removed when empty, added
//! at the end when no line starts with `key`).
inline std::string With(std::string text, const std::string& key, const std::string& line) {
    std::size_t at = text.find("\n" + key + " ");
    at = at == std::string::npos ? (text.rfind(key + " ", 0) == 0 ? 0 : at) : at + 1;
    if (at == std::string::npos) {
        return text + line + "\n";
    }
    const std::size_t end = text.find('\n', at);
    text.replace(at, end - at + (line.empty() ? 1 : 0), line);
    return text;
}

}  // namespace vellmar::testing
