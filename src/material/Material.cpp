#include "material/Material.h"

#include <charconv>

#include "kernels/Error.h"
#include "laws/SutterbyLaw.h"

namespace vellmar {

Material::Material(const Material& other)
    : file(other.file),
      name(other.name),
      source(other.source),
      units(other.units),
      law(other.law ? other.law->Clone() : nullptr),
      temperatureRange(other.temperatureRange),
      shearRateRange(other.shearRateRange),
      thermal(other.thermal),
      uncertainty(other.uncertainty) {}

Material& Material::operator=(const Material& other) {
    if (this != &other) {
        Material copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::string RoundTripText(double value) {
    // The shortest text that a correctly rounded parse to double gives back; the run command
    // parses at extended precision and rounds that to double, which in rare cases differs in
    // the last bit, so the text is checked with that same double rounding and, failing it,
    // given more digits. <charconv> both ways, because it ignores the locale.
    char text[40];
    auto written = std::to_chars(text, text + sizeof text, value);
    for (int digits = 1; digits <= 18; ++digits) {
        long double parsed = 0.0L;
        std::from_chars(text, written.ptr, parsed);
        if (static_cast<double>(parsed) == value) {
            break;
        }
        written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
    }
    return std::string(text, written.ptr);
}

std::array<std::string, 5> SutterbyFieldTexts(const Material& material, char separator) {
    const auto* law = dynamic_cast<const SutterbyLaw*>(material.law.get());
    if (law == nullptr) {
        throw VellmarError(material.file + ": the material follows the " +
                           (material.law ? material.law->Name() : std::string("no")) +
                           " law, not the Sutterby law of the window's material fields");
    }
    std::array<std::string, 5> texts{RoundTripText(law->Eta0()), RoundTripText(law->A()),
                                     RoundTripText(law->B()), RoundTripText(law->AA()),
                                     RoundTripText(law->BB())};
    for (std::string& text : texts) {
        for (char& c : text) {
            if (c == '.') {
                c = separator;
            }
        }
    }
    return texts;
}

}  // namespace vellmar
