// Fuzz target for the material-file reader.
//
// Input: the bytes of a TOML file. For any file the reader either returns a material or
// throws MaterialError naming the file and a line (nothing else escapes); a material it
// returns is written and read back to the same law and parameter values.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "material/MaterialFile.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vellmar::Material material;
    try {
        material = vellmar::ParseMaterial(text, "m.toml");
    } catch (const vellmar::MaterialError& error) {
        if (std::string_view(error.what()).rfind("m.toml:", 0) != 0 || error.Line() < 1) {
            Fail("a message without the file and a line");
        }
        return 0;
    }
    const vellmar::Material copy =
        vellmar::ParseMaterial(vellmar::MaterialFileText(material), "copy.toml");
    const auto a = material.law->Parameters();
    const auto b = copy.law->Parameters();
    if (copy.law->Name() != material.law->Name() || a.size() != b.size()) {
        Fail("a different law after writing and reading");
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].value != b[i].value) {
            Fail("a different parameter after writing and reading");
        }
    }
    return 0;
}
