#include "app/RunInputs.h"

#include "app/Convert.h"
#include "solver/StationRecords.h"

namespace vellmar {

namespace {

//! The window's initial texts, in field order, written with a full stop.
constexpr std::array<std::string_view, InputFieldCount> DefaultTexts = {
    "0.4",         // Edit2  TubeDiameter [cm]
    "10.0",        // Edit3  TubeLength [cm]
    "2.5",         // Edit4  FlowRate [cm³/s]
    "20",          // Edit5  NumLayers
    "50",          // Edit6  NumLengthDivisions
    "1.47",        // Edit7  Eta0 [gf·s/cm²]
    "0.24",        // Edit8  SutterbyA [-]
    "0.0156",      // Edit9  SutterbyB [s]
    "13740.0",     // Edit10 ShiftAA [K]
    "-24.86",      // Edit11 ShiftBB [-]
    "1.2",         // Edit12 Density [g/cm³]
    "0.48",        // Edit13 SpecificHeat [cal/(g·℃)]
    ".00052",      // Edit14 ThermalConductivity [cal/(cm·s·℃)]
    "300.0",       // Edit15 WallTemperature [℃]
    "280.0",       // Edit16 InitialTemperature [℃]
    "result.txt",  // Edit18 SaveFileName
};

}  // namespace

InputTexts DefaultInputTexts(char separator) {
    InputTexts texts;
    for (int f = 0; f < InputFieldCount; ++f) {
        std::string text(DefaultTexts[f]);
        if (static_cast<InputField>(f) != InputField::Edit18) {
            for (char& c : text) {
                if (c == '.') {
                    c = separator;
                }
            }
        }
        texts.text[f] = std::move(text);
    }
    return texts;
}

bool ReadRunParameters(const InputTexts& texts, RunParameters& params, char separator) {
    return !ConvertRunParameters(texts, params, separator).has_value();
}

bool IsWholeNumberField(InputField field) {
    return field == InputField::Edit5 || field == InputField::Edit6;
}

std::optional<InputField> ConvertRunParameters(const InputTexts& texts, RunParameters& params,
                                               char separator) {
    // The fields in their order, each with the member it fills: a decimal or a count.
    struct Target {
        InputField field;
        double RunParameters::*decimal;
        std::int32_t RunParameters::*count;
    };
    using P = RunParameters;
    static constexpr Target kTargets[] = {
        {InputField::Edit2, &P::TubeDiameter, nullptr},
        {InputField::Edit3, &P::TubeLength, nullptr},
        {InputField::Edit4, &P::FlowRate, nullptr},
        {InputField::Edit5, nullptr, &P::NumLayers},
        {InputField::Edit6, nullptr, &P::NumLengthDivisions},
        {InputField::Edit7, &P::Eta0, nullptr},
        {InputField::Edit8, &P::SutterbyA, nullptr},
        {InputField::Edit9, &P::SutterbyB, nullptr},
        {InputField::Edit10, &P::ShiftAA, nullptr},
        {InputField::Edit11, &P::ShiftBB, nullptr},
        {InputField::Edit12, &P::Density, nullptr},
        {InputField::Edit13, &P::SpecificHeat, nullptr},
        {InputField::Edit14, &P::ThermalConductivity, nullptr},
        {InputField::Edit15, &P::WallTemperature, nullptr},
        {InputField::Edit16, &P::InitialTemperature, nullptr},
    };
    // Each field is stored the moment it converts, so a failure leaves the fields before it
    // with their new values and the failing one and those after it with their old ones.
    for (const Target& target : kTargets) {
        const std::string& text = texts[target.field];
        if (target.count != nullptr) {
            const std::optional<std::int32_t> value = TextToInteger(text);
            if (!value) {
                return target.field;
            }
            params.*target.count = *value;
        } else {
            const std::optional<double> value = TextToDouble(text, separator);
            if (!value) {
                return target.field;
            }
            params.*target.decimal = *value;
        }
    }
    params.SaveFileName = texts[InputField::Edit18];  // used as typed, blanks and all
    return std::nullopt;
}

std::optional<std::string> CheckRunParameters(const RunParameters& params) {
    // Lower bounds of the counts sit among the value checks; their upper bounds, the
    // capacities of the solver's arrays, come only after the file name.
    if (!(params.TubeDiameter > 0.0)) {
        return "Value of Tube Diameter is not correct";
    }
    if (!(params.TubeLength > 0.0)) {
        return "Value of Tube Length is not correct";
    }
    if (!(params.FlowRate > 0.0)) {
        return "Value of Flow Rate is not correct";
    }
    if (!(params.NumLayers > 1)) {
        return "Value of No. of Layers is not correct";
    }
    if (!(params.NumLengthDivisions > 1)) {
        return "Value of No. of Height Division is not correct";
    }
    if (!(params.Density > 0.0)) {
        return "Value of Density is not correct";
    }
    if (!(params.SpecificHeat > 0.0)) {
        return "Value of Specific Heat is not correct";
    }
    if (!(params.ThermalConductivity > 0.0)) {
        return "Value of Thermal Conductivity is not correct";
    }
    if (!(params.WallTemperature > 0.0)) {
        return "Value of Wall Temp. is not correct";
    }
    if (!(params.InitialTemperature > 0.0)) {
        return "Value of Initial Temp is not correct";
    }
    if (params.SaveFileName.empty()) {
        return "Save File Name is not correct";
    }
    if (!(params.NumLayers <= MaxLayers)) {
        return "Number of Layers is to large";
    }
    if (!(params.NumLengthDivisions <= MaxLengthDivisions)) {
        return "Number of Length Division is too large";
    }
    return std::nullopt;
}

}  // namespace vellmar
