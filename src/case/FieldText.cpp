#include "case/FieldText.h"

#include <charconv>
#include <cmath>

#include "kernels/Convert.h"
#include "kernels/Error.h"
#include "units/QuantityParse.h"

namespace vellmar {

namespace {

std::string WithSeparator(std::string text, char separator) {
    for (char& c : text) {
        if (c == '.') {
            c = separator;
        }
    }
    return text;
}

bool ReadsBackAs(const std::string& text, double value, char separator) {
    const std::optional<double> read = TextToDouble(text, separator);
    return read && *read == value;
}

}  // namespace

std::string FieldTextOf(double value, char separator) {
    if (!std::isfinite(value)) {
        throw VellmarError("a field cannot hold the value " + std::to_string(value));
    }
    // The shortest correctly rounded text first; the field's conversion rounds twice
    // (extended precision, then double), which in rare cases moves the last bit, so the
    // text is checked with that conversion itself and given more digits when it fails.
    // Forty significant digits lie far closer to the double than half a step of the
    // extended format, and always read back.
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = WithSeparator(std::string(buffer, written.ptr), separator);
    for (int digits = 17; !ReadsBackAs(text, value, separator) && digits <= 40; digits += 23) {
        written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, digits - 1);
        text = WithSeparator(std::string(buffer, written.ptr), separator);
    }
    if (!ReadsBackAs(text, value, separator)) {
        throw VellmarError("no field text reads back as " + text);
    }
    return text;
}

std::string FieldTextOfQuantity(std::string_view text, Quantity quantity, char separator) {
    return FieldTextOf(ParseQuantity(text, quantity, '.'), separator);
}

std::string FieldTextOfMassFlow(double massFlowRate, double density, char separator) {
    return FieldTextOf(VolumeFlowRateOfMass(massFlowRate, density), separator);
}

}  // namespace vellmar
