#pragma once
// The sixteen input fields of the window, their default texts, their conversion into
// RunParameters and the thirteen checks.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "solver/RunParameters.h"

namespace vellmar {

//! The fields in the order the run command reads them.
enum class InputField {
    Edit2,
    Edit3,
    Edit4,
    Edit5,
    Edit6,
    Edit7,
    Edit8,
    Edit9,
    Edit10,
    Edit11,
    Edit12,
    Edit13,
    Edit14,
    Edit15,
    Edit16,
    Edit18
};
inline constexpr int InputFieldCount = 16;

//! The texts of the sixteen fields, indexed by InputField.
struct InputTexts {
    std::array<std::string, InputFieldCount> text;
    std::string& operator[](InputField f) { return text[static_cast<int>(f)]; }
    const std::string& operator[](InputField f) const { return text[static_cast<int>(f)]; }
};

//! The window's default texts, written with `separator` as the decimal separator so that
//! they always convert under the same locale.
InputTexts DefaultInputTexts(char separator = '.');

//! Converts the fields in their order, storing each into `params` at once. Returns false at
//! the first text that does not convert; fields before it have been stored.
bool ReadRunParameters(const InputTexts& texts, RunParameters& params, char separator = '.');

//! The same conversion, naming the field whose text did not convert; nothing when every
//! field converted.
std::optional<InputField> ConvertRunParameters(const InputTexts& texts, RunParameters& params,
                                               char separator = '.');

//! Whether the field's text is read as a whole number (the two counts) rather than a
//! decimal one.
bool IsWholeNumberField(InputField field);

//! The thirteen checks in their order: the message of the first that fails, or nothing.
std::optional<std::string> CheckRunParameters(const RunParameters& params);

inline constexpr std::string_view InputNotCorrectMessage = "Input value is not correct!";

}  // namespace vellmar
