#pragma once
// The keywords of vellmar.run and the field texts made of their values.
//
// Each keyword stands for one field of the window and reaches the core as that field's
// text, so that the window's conversion, checks and messages apply unchanged: a text is
// used as it stands, an integer is written in decimal, a real number in its shortest form
// that reads back as the same double (the digits of Python's repr), with the module's
// decimal separator.

#include <pybind11/pybind11.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/RunInputs.h"

namespace vellmar::python {

namespace py = pybind11;

struct RunKeyword {
    std::string name;         //!< the keyword: the command-line option with "_" for "-"
    InputField field;         //!< the window's field it fills
    bool count = false;       //!< a count (integer field) rather than a real number
    std::string description;  //!< what it is, as vellmar-run --help says it
    std::string unit;         //!< its unit, as vellmar-run --help writes it
    double defaultValue = 0;  //!< the window's default text, converted
};

//! The fifteen numeric fields, in the order of the window's fields.
const std::vector<RunKeyword>& RunKeywords();

//! The keyword of that name, or nullptr.
const RunKeyword* FindRunKeyword(std::string_view name);

//! The decimal separator of texts and result files, read from the environment at import.
char ModuleSeparator();
void SetModuleSeparator(char separator);

//! The field text of `value` for `keyword`. Throws py::type_error for a value that is
//! neither a number nor a text (bool counts as neither).
std::string FieldText(py::handle value, const RunKeyword& keyword);

//! The texts of a run: `values` holds one value per keyword, in the order of RunKeywords();
//! the file field holds the window's default name, which passes its check (a run held in
//! memory writes no file until asked to).
InputTexts RunTexts(std::span<const py::object> values);

//! Every text of `texts` written with a unit ("4 mm", "20 kg/h") as the field text of the
//! same value in the field's unit, as vellmar-run converts its options; a bare number, and
//! every field from the first text that is no number on, left for the run to read (and
//! refuse with the window's message). A mass flow rate is divided by the density field's
//! value only when `densityGiven`. Throws py::value_error naming the keyword before the
//! core's reason: 'tube_diameter: "4 bar": "bar" is a unit of pressure (...), not of
//! length (L)'.
void ConvertKeywordQuantities(InputTexts& texts, bool densityGiven);

//! A converted input as Python sees it: int for a count, float for a real number.
py::object InputValue(const RunParameters& params, const RunKeyword& keyword);

//! The fifteen converted inputs as a dict, keyed by keyword, in field order.
py::dict InputsDict(const RunParameters& params);

//! Sets the field of `keyword` in `params` from a Python number (for unpickling).
void SetInput(RunParameters& params, const RunKeyword& keyword, py::handle value);

//! A value passed for a real field or a count field: any Python object, turned into its
//! field text once the keyword is known. The two types differ only in the type their
//! signature shows.
struct RealArgument {
    py::object value;
};
struct CountArgument {
    py::object value;
};

}  // namespace vellmar::python

namespace pybind11::detail {

template <>
struct type_caster<vellmar::python::RealArgument> {
    PYBIND11_TYPE_CASTER(vellmar::python::RealArgument, const_name("float | str"));
    bool load(handle src, bool) {
        value.value = reinterpret_borrow<object>(src);
        return true;
    }
    static handle cast(const vellmar::python::RealArgument& src, return_value_policy, handle) {
        return src.value.inc_ref();
    }
};

template <>
struct type_caster<vellmar::python::CountArgument> {
    PYBIND11_TYPE_CASTER(vellmar::python::CountArgument, const_name("int | str"));
    bool load(handle src, bool) {
        value.value = reinterpret_borrow<object>(src);
        return true;
    }
    static handle cast(const vellmar::python::CountArgument& src, return_value_policy, handle) {
        return src.value.inc_ref();
    }
};

}  // namespace pybind11::detail
