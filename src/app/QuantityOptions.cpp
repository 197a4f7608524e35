#include "app/QuantityOptions.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>

#include "app/CommandLine.h"
#include "app/Convert.h"
#include "case/FieldText.h"
#include "units/QuantityParse.h"
#include "units/UnitError.h"
#include "units/UnitExpression.h"

namespace vellmar {

namespace {

bool IsDigit(std::string_view text, std::size_t i) {
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

//! Whether `text` is a number of the fields' shape followed by something that can only be
//! a unit: after blanks anything, right after the number a letter, a symbol beyond ASCII
//! (µ, °, ℃) or a bracket. "0,4" (a comma where a full stop is the separator) and "abc"
//! are no quantities: the field's own conversion names their fault better than a unit's
//! would.
bool HasUnit(std::string_view text, char separator) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digits = false;
    while (IsDigit(text, i)) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == separator) {
        ++i;
        while (IsDigit(text, i)) {
            ++i;
            digits = true;
        }
    }
    if (!digits) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (IsDigit(text, j)) {
            i = j;
            while (IsDigit(text, i)) {
                ++i;
            }
        }
    }
    std::string_view rest = text.substr(i);
    if (rest.empty()) {
        return false;
    }
    const auto first = static_cast<unsigned char>(rest.front());
    if (first == ' ') {
        return rest.find_first_not_of(' ') != std::string_view::npos;
    }
    return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first >= 0x80 ||
           first == '(';
}

bool ReadsAs(const std::string& text, double value, char separator) {
    const std::optional<double> back = TextToDouble(text, separator);
    return back && std::bit_cast<std::uint64_t>(*back) == std::bit_cast<std::uint64_t>(value);
}

std::string OptionOf(InputField field) {
    for (const CommandLineOption& option : CommandLineOptions()) {
        if (option.field == field) {
            return "--" + std::string(option.name);
        }
    }
    return "a field";
}

//! Whether the field's text, as the run will read it, is a number of the field's kind.
bool Reads(InputField field, const std::string& text, char separator) {
    if (field == InputField::Edit18) {
        return true;
    }
    if (IsWholeNumberField(field)) {
        return TextToInteger(text).has_value();
    }
    return TextToDouble(text, separator).has_value();
}

}  // namespace

std::optional<Quantity> FieldQuantity(InputField field) {
    switch (field) {
        case InputField::Edit2:
        case InputField::Edit3:
            return Quantity::Length;
        case InputField::Edit4:
            return Quantity::VolumeFlowRate;
        case InputField::Edit7:
            return Quantity::Viscosity;
        case InputField::Edit8:
        case InputField::Edit11:
            return Quantity::Dimensionless;
        case InputField::Edit9:
            return Quantity::Time;
        case InputField::Edit10:
            // The shift factor's AA divides an absolute temperature: a step of temperature.
            return Quantity::TemperatureDifference;
        case InputField::Edit12:
            return Quantity::Density;
        case InputField::Edit13:
            return Quantity::SpecificHeat;
        case InputField::Edit14:
            return Quantity::ThermalConductivity;
        case InputField::Edit15:
        case InputField::Edit16:
            return Quantity::Temperature;
        case InputField::Edit5:
        case InputField::Edit6:
        case InputField::Edit18:
            return std::nullopt;
    }
    return std::nullopt;
}

std::string ExactFieldText(double value, char separator) {
    // One rule for every field text made from a number, the case file's too: the shortest
    // digits, lengthened where the field's double rounding would move the last bit.
    return FieldTextOf(value, separator);
}

bool IsMassFlowText(std::string_view text, char separator) {
    if (!HasUnit(text, separator)) {
        return false;
    }
    try {
        return ParseFlowRate(text, separator).kind == Quantity::MassFlowRate;
    } catch (const UnitError&) {
        return false;
    }
}

std::optional<std::string> FieldTextOf(InputField field, std::string_view text, char separator,
                                       std::optional<double> density, std::string* error) {
    const std::optional<Quantity> quantity = FieldQuantity(field);
    if (!quantity || !HasUnit(text, separator)) {
        return std::string(text);
    }
    try {
        double value = 0.0;
        if (*quantity == Quantity::VolumeFlowRate) {
            const FlowRate flow = ParseFlowRate(text, separator);
            try {
                value = VolumeFlowRateOf(flow, density);
            } catch (const UnitError& e) {
                throw UnitError(e.kind(), units::Quoted(text) + ": " + e.what());
            }
        } else {
            value = ParseQuantity(text, *quantity, separator);
        }
        const std::string fieldText = ExactFieldText(value, separator);
        if (!ReadsAs(fieldText, value, separator)) {
            throw UnitError(UnitErrorKind::Range,
                            units::Quoted(text) + ": no field text gives its value exactly");
        }
        return fieldText;
    } catch (const UnitError& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

std::optional<std::string> ConvertQuantityTexts(InputTexts& texts, char separator,
                                                bool densityGiven) {
    // The density a mass flow rate is divided by, as the run will read the density field.
    std::optional<double> density;
    std::string densityError;
    if (densityGiven) {
        if (const std::optional<std::string> t =
                FieldTextOf(InputField::Edit12, texts[InputField::Edit12], separator, std::nullopt,
                            &densityError)) {
            density = TextToDouble(*t, separator);
        }
    }
    for (int f = 0; f < InputFieldCount; ++f) {
        const auto field = static_cast<InputField>(f);
        const std::string& text = texts[field];
        std::string error;
        std::optional<std::string> converted = FieldTextOf(field, text, separator, density, &error);
        if (!converted) {
            std::string line = OptionOf(field) + " " + error;
            if (field == InputField::Edit4 && !density && IsMassFlowText(text, separator)) {
                // The density's own fault comes first; without one the user is told where
                // the density goes.
                if (!densityGiven) {
                    line += ": give it with --density";
                } else if (!densityError.empty()) {
                    line = OptionOf(InputField::Edit12) + " " + densityError;
                } else {
                    line = UnreadableFieldText(InputField::Edit12, texts[InputField::Edit12],
                                               separator);
                }
            }
            return line;
        }
        if (!Reads(field, *converted, separator)) {
            return std::nullopt;  // the run refuses this field with the window's message
        }
        texts[field] = std::move(*converted);
    }
    return std::nullopt;
}

}  // namespace vellmar
