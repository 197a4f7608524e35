#pragma once
// Small material files for tests, and a way to change one line of them.

#include <string>

namespace vellmar::testing {

//! A Cross-WLF law in SI units, its parameters on lines 3 to 9.
inline const char* const kCross = R"(law = "cross-wlf"
units = "SI"
n = 0.3935
tau_star = 64569.0
D1 = 3.76e15
D2 = 153.15
D3 = 0.0
A1 = 33.21
A2 = 51.6
)";

//! A Carreau-Yasuda law with an Arrhenius shift: the law on lines 3 to 7, the shift's
//! values on lines 11 and 12.
inline const char* const kCarreau = R"(law = "carreau-yasuda"
units = "cgs"
eta0 = 50.0
eta_inf = 0.1
lambda = 0.5
a = 0.7
n = 0.35

[shift]
kind = "arrhenius"
E_over_R = 5000.0
T_ref = 493.15
)";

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
