/*
 * Carries run inputs between Python values, the text fields of a run and the numbers in
 * RunParameters. A keyword table built once from the command line's options drives everything, so
 * both interfaces share names and fields. On the way in, RunTexts turns each value into the text a
 * user would type, and ConvertKeywordQuantities then rewrites those texts in place as plain
 * numbers. InputsDict and SetInput work on the numbers directly. The module's decimal separator is
 * shared state and must be set before texts are made, since the texts contain it.
 */
#include "python/Arguments.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "app/CommandLine.h"
#include "app/Convert.h"
#include "app/QuantityOptions.h"

namespace vellmar::python {

namespace {

char separator = '.';  // set once while the module is imported, read only afterwards

// The two fields held as integers, NumLayers and NumLengthDivisions in InputValue; the others with
// a keyword are doubles.
bool IsCountField(InputField field) {
    return field == InputField::Edit5 || field == InputField::Edit6;
}

std::vector<RunKeyword> MakeRunKeywords() {
    // Asked for with a point whatever the module's separator, so the table doesn't depend on when
    // it is built.
    const InputTexts defaults = DefaultInputTexts('.');
    std::vector<RunKeyword> keywords;
    for (const CommandLineOption& option : CommandLineOptions()) {
        if (option.field == InputField::Edit18) {
            continue;  // a run held in memory names its file when it is written
        }
        RunKeyword keyword;
        keyword.name = std::string(option.name);
        // A hyphen can't stand in a Python keyword, so an option a-b becomes a_b.
        std::replace(keyword.name.begin(), keyword.name.end(), '-', '_');
        keyword.field = option.field;
        keyword.count = IsCountField(option.field);
        keyword.description = std::string(option.description);
        keyword.unit = std::string(option.unit);
        const std::string& text = defaults[option.field];
        // Calling value() makes a default that doesn't read as a number throw here instead of
        // entering the table.
        keyword.defaultValue = keyword.count ? static_cast<double>(TextToInteger(text).value())
                                             : TextToDouble(text).value();
        keywords.push_back(std::move(keyword));
    }
    return keywords;
}

//! The shortest text that reads back as the same double, with the digits and the ".0" of
//! Python's repr ("0.4", "1e-05", "10.0"): a whole number keeps its ".0", so that a float
//! given for a count is refused as the window refuses "20.0". Never a locale's separator.
//! Infinities and NaN become "inf" and "nan", which the conversion refuses too.
std::string ShortestText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        throw std::logic_error("no text for a double");
    }
    std::string text(buffer, end);
    // Only digits and a minus sign means a whole number, so "10" becomes "10.0". An exponent, a
    // point or the letters of "inf" leave the text alone: "1e+20" stays.
    if (text.find_first_not_of("-0123456789") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// With a comma as separator "0.4" becomes "0,4"; with a point nothing changes.
std::string WithSeparator(std::string text) {
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string TypeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>();
}

}  // namespace

const std::vector<RunKeyword>& RunKeywords() {
    // Built on the first call and never changed, so references to it, and the pointers
    // FindRunKeyword returns, stay valid while the program runs.
    static const std::vector<RunKeyword> keywords = MakeRunKeywords();
    return keywords;
}

const RunKeyword* FindRunKeyword(std::string_view name) {
    for (const RunKeyword& keyword : RunKeywords()) {
        if (keyword.name == name) {
            return &keyword;
        }
    }
    return nullptr;
}

char ModuleSeparator() {
    return separator;
}
// Texts made earlier keep the separator they were written with.
void SetModuleSeparator(char value) {
    separator = value;
}

// The order of the type tests matters. Python's bool is a kind of int and would otherwise pass as
// 1 or 0, so it is refused before the integer test. Texts go through untouched, which means they
// must already use the module's separator.
std::string FieldText(py::handle value, const RunKeyword& keyword) {
    if (PyUnicode_Check(value.ptr())) {
        return value.cast<std::string>();  // the text as typed, blanks and all
    }
    if (PyBool_Check(value.ptr())) {
        throw py::type_error(keyword.name + " must be a number or a text, not bool");
    }
    if (PyFloat_Check(value.ptr())) {
        return WithSeparator(ShortestText(PyFloat_AsDouble(value.ptr())));
    }
    // Integers of any type (int, numpy's integers) in decimal; other numbers (numpy's other
    // floats, Decimal, Fraction) as the float they convert to.
    if (PyIndex_Check(value.ptr())) {
        // PyNumber_Index returns a new reference, which the object takes over. Null means that
        // Python has an exception set, and that one is passed on.
        const py::object integer = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
        if (!integer) {
            throw py::error_already_set();
        }
        return py::str(integer).cast<std::string>();
    }
    if (PyNumber_Check(value.ptr()) && py::hasattr(value, "__float__")) {
        // Goes through a double, so digits of a Decimal or Fraction beyond its precision are lost.
        const double number = value.cast<double>();
        return WithSeparator(ShortestText(number));
    }
    throw py::type_error(keyword.name + " must be a number or a text, not " + TypeName(value));
}

// Values are matched to keywords by position, so they must come in the order of RunKeywords(). A
// field without a keyword keeps its default text.
InputTexts RunTexts(std::span<const py::object> values) {
    const std::vector<RunKeyword>& keywords = RunKeywords();
    if (values.size() != keywords.size()) {
        throw std::logic_error("RunTexts: one value per keyword expected");
    }
    InputTexts texts = DefaultInputTexts(separator);
    for (std::size_t k = 0; k < keywords.size(); ++k) {
        texts[keywords[k].field] = FieldText(values[k], keywords[k]);
    }
    return texts;
}

namespace {

//! The keyword of `field`: one of RunKeywords().
const RunKeyword& KeywordOf(InputField field) {
    for (const RunKeyword& keyword : RunKeywords()) {
        if (keyword.field == field) {
            return keyword;
        }
    }
    throw std::logic_error("no keyword for a field");
}

//! Whether the run will read `text` as a number of the field's kind.
bool ReadsAsNumber(InputField field, const std::string& text) {
    // Counts are read without a separator, as they have no decimals.
    if (IsCountField(field)) {
        return TextToInteger(text).has_value();
    }
    return TextToDouble(text, separator).has_value();
}

}  // namespace

// Density is worked out ahead of the loop because the flow rate may need it, wherever the two
// stand in the table. If the caller gave none, it stays unset even though texts holds a default,
// so a mass flow is never divided by a density nobody chose.
void ConvertKeywordQuantities(InputTexts& texts, bool densityGiven) {
    // The density a mass flow rate is divided by, read as the run will read its field.
    std::optional<double> density;
    std::string densityError;
    if (densityGiven) {
        if (const std::optional<std::string> text =
                FieldTextOf(InputField::Edit12, texts[InputField::Edit12], separator, std::nullopt,
                            &densityError)) {
            density = TextToDouble(*text, separator);
        }
    }
    for (const RunKeyword& keyword : RunKeywords()) {
        const std::string& text = texts[keyword.field];
        std::string error;
        std::optional<std::string> converted =
            FieldTextOf(keyword.field, text, separator, density, &error);
        if (!converted) {
            std::string message = keyword.name + ": " + error;
            // Only a mass flow that lacks a density gets a longer message. Either no density was
            // passed, or its text could not be converted, in which case that error replaces this
            // one, or it was converted but is not a number.
            if (keyword.field == InputField::Edit4 && !density && IsMassFlowText(text, separator)) {
                // The density's own fault first; without one, where the density goes.
                if (!densityGiven) {
                    message += ": pass density=";
                } else if (!densityError.empty()) {
                    message = KeywordOf(InputField::Edit12).name + ": " + densityError;
                } else {
                    message += ": density \"" + texts[InputField::Edit12] + "\" is not a number";
                }
            }
            throw py::value_error(message);
        }
        if (!ReadsAsNumber(keyword.field, *converted)) {
            // Stops at the first such field: the ones before it are already converted, the ones
            // after it stay as typed.
            return;  // the run refuses this field with the window's message
        }
        // Replaces the text that the reference above refers to, so the original wording is gone
        // from here on.
        texts[keyword.field] = std::move(*converted);
    }
}

py::object InputValue(const RunParameters& p, const RunKeyword& keyword) {
    // The switch has no default, so a compiler can warn when InputField gains a value that isn't
    // handled.
    switch (keyword.field) {
        case InputField::Edit2:
            return py::float_(p.TubeDiameter);
        case InputField::Edit3:
            return py::float_(p.TubeLength);
        case InputField::Edit4:
            return py::float_(p.FlowRate);
        case InputField::Edit5:
            return py::int_(p.NumLayers);
        case InputField::Edit6:
            return py::int_(p.NumLengthDivisions);
        case InputField::Edit7:
            return py::float_(p.Eta0);
        case InputField::Edit8:
            return py::float_(p.SutterbyA);
        case InputField::Edit9:
            return py::float_(p.SutterbyB);
        case InputField::Edit10:
            return py::float_(p.ShiftAA);
        case InputField::Edit11:
            return py::float_(p.ShiftBB);
        case InputField::Edit12:
            return py::float_(p.Density);
        case InputField::Edit13:
            return py::float_(p.SpecificHeat);
        case InputField::Edit14:
            return py::float_(p.ThermalConductivity);
        case InputField::Edit15:
            return py::float_(p.WallTemperature);
        case InputField::Edit16:
            return py::float_(p.InitialTemperature);
        case InputField::Edit18:
            break;
    }
    return py::none();
}

// Keys are inserted in table order, and a Python dict keeps that order.
py::dict InputsDict(const RunParameters& params) {
    py::dict inputs;
    for (const RunKeyword& keyword : RunKeywords()) {
        inputs[keyword.name.c_str()] = InputValue(params, keyword);
    }
    return inputs;
}

void SetInput(RunParameters& p, const RunKeyword& keyword, py::handle value) {
    if (keyword.count) {
        // The cast throws if the value doesn't convert to a 32-bit integer, and it does so before
        // p is touched.
        const std::int32_t count = value.cast<std::int32_t>();
        (keyword.field == InputField::Edit5 ? p.NumLayers : p.NumLengthDivisions) = count;
        return;
    }
    const double number = value.cast<double>();
    // The fields must mirror those of InputValue, so that a value read from the inputs is written
    // back to the same member. Counts have already returned above.
    switch (keyword.field) {
        case InputField::Edit2:
            p.TubeDiameter = number;
            break;
        case InputField::Edit3:
            p.TubeLength = number;
            break;
        case InputField::Edit4:
            p.FlowRate = number;
            break;
        case InputField::Edit7:
            p.Eta0 = number;
            break;
        case InputField::Edit8:
            p.SutterbyA = number;
            break;
        case InputField::Edit9:
            p.SutterbyB = number;
            break;
        case InputField::Edit10:
            p.ShiftAA = number;
            break;
        case InputField::Edit11:
            p.ShiftBB = number;
            break;
        case InputField::Edit12:
            p.Density = number;
            break;
        case InputField::Edit13:
            p.SpecificHeat = number;
            break;
        case InputField::Edit14:
            p.ThermalConductivity = number;
            break;
        case InputField::Edit15:
            p.WallTemperature = number;
            break;
        case InputField::Edit16:
            p.InitialTemperature = number;
            break;
        // Reached by a field without a number here, such as Edit18, and leaves p unchanged.
        default:
            break;
    }
}

}  // namespace vellmar::python
