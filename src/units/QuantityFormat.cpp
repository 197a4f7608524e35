/*
 * Turns a value held in its internal unit into text. The unit's spelling comes from the table of
 * quantities by kind and system, the conversion goes through FromInternal, and the number is
 * written apart from the unit. Flow rates first choose between mass and volume, then take the same
 * path.
 */
#include "units/QuantityFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "units/QuantityParse.h"
#include "units/QuantityTable.h"

namespace vellmar {

std::string_view UnitText(Quantity quantity, UnitSystem system, UnitSpelling spelling) {
    const units::QuantityInfo& info = units::InfoOf(quantity);
    // The enumerator's value is the column in the table, so the order Cgs, Si, Plant must match
    // there.
    const auto index = static_cast<std::size_t>(system);
    return spelling == UnitSpelling::Ascii ? info.ascii.at(index) : info.unicode.at(index);
}

double InUnitSystem(double internal, Quantity quantity, UnitSystem system) {
    if (quantity == Quantity::Dimensionless) {
        return internal;
    }
    // The ASCII text serves as the key for converting, whichever spelling is printed.
    return FromInternal(internal, quantity, UnitText(quantity, system, UnitSpelling::Ascii));
}

std::string FormatNumber(double value, int significantDigits, char separator) {
    const int digits = std::clamp(significantDigits, 1, 17);
    // With at most 17 digits the longest text has a sign, a point and an exponent such as e-308,
    // 24 characters, so the result's error code needs no test.
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    std::string text(buffer, written.ptr);
    // std::to_chars writes a point whatever the locale.
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string FormatQuantity(double internal, Quantity quantity, UnitSystem system,
                           int significantDigits, char separator, UnitSpelling spelling) {
    std::string text =
        FormatNumber(InUnitSystem(internal, quantity, system), significantDigits, separator);
    if (quantity != Quantity::Dimensionless) {
        text += ' ';
        text += UnitText(quantity, system, spelling);
    }
    return text;
}

Quantity PrintedFlowQuantity(UnitSystem system, bool densityKnown) {
    return system == UnitSystem::Plant && densityKnown ? Quantity::MassFlowRate
                                                       : Quantity::VolumeFlowRate;
}

std::string FormatFlowRate(double volumeFlowRate, UnitSystem system, std::optional<double> density,
                           int significantDigits, char separator, UnitSpelling spelling) {
    // An unusable density falls back to volume here, so MassFlowRateOfVolume does not throw. With
    // 1 g/cm³, 20 cm³/s is 20 g/s, printed as 72 kg/h in plant units.
    const bool byMass = density && std::isfinite(*density) && *density > 0.0;
    if (PrintedFlowQuantity(system, byMass) == Quantity::MassFlowRate) {
        return FormatQuantity(MassFlowRateOfVolume(volumeFlowRate, *density),
                              Quantity::MassFlowRate, system, significantDigits, separator,
                              spelling);
    }
    return FormatQuantity(volumeFlowRate, Quantity::VolumeFlowRate, system, significantDigits,
                          separator, spelling);
}

}  // namespace vellmar
