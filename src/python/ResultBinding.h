#pragma once
// vellmar.Result, the result of one run, and vellmar.run, which makes one.

#include <pybind11/pybind11.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/CaseRunner.h"
#include "case/Case.h"
#include "material/Material.h"

namespace vellmar::python {

namespace py = pybind11;

//! The requested relative accuracy of the accurate solution unless told otherwise [-].
inline constexpr double DefaultTolerance = 1e-5;

//! Materials already read, by the Python object that named them (alive while in use).
using MaterialCache = std::map<PyObject*, std::shared_ptr<const Material>>;

//! Which of vellmar.run's keywords a call gave, rather than left at their defaults: a case
//! file's values stand where a keyword is not given, and a mass flow rate takes the
//! density only when it is given.
struct KeywordsGiven {
    std::vector<bool> fields;  //!< in the order of RunKeywords(); empty: none given
    bool accurate = false;
    bool tolerance = false;

    bool Field(std::size_t k) const { return k < fields.size() && fields[k]; }
};

//! vellmar.Result: one solved case, with the decimal separator its texts were read with and
//! its result file is written with.
struct RunResult {
    CaseResult result;
    char separator = '.';
};

//! The names vellmar.run's keywords give the five material fields in a refusal.
inline constexpr std::array<std::string_view, 5> kMaterialKeywords = {
    "eta0", "sutterby_a", "sutterby_b", "shift_aa", "shift_bb"};

//! One call of vellmar.run made ready for the calculation, with vellmar.run's checks and
//! messages: the tolerance (ValueError; without `accurate` only the default), the fifteen
//! values as field texts (TypeError), the material (a path, Material or Law; MaterialError
//! for a bad file, ValueError for a law other than Sutterby without `accurate`). With
//! `materials`, each material object is read once. A value written with its unit is
//! converted (ValueError naming the keyword, see ConvertKeywordQuantities). With `caseFile`
//! (a path) the case file's values stand under the keywords `given` gives
//! (vellmar.CaseError for a file that cannot be read or used, ValueError for one whose
//! material meets one of the five material keywords). The texts are converted as the
//! window converts them (ValueError "Input value is not correct!" for one that does not
//! convert); the case names the material file it read (absolute), a material given as an
//! object, and a case file's summary name. `sections`, when not None, is the flow path
//! (see SectionArguments.h), in place of a case file's and refused beside the keywords of
//! the one tube (tube_diameter, tube_length, wall_temperature).
Case PrepareRun(std::span<const py::object> values, const py::object& material, bool accurate,
                const py::object& tolerance, MaterialCache* materials = nullptr,
                const KeywordsGiven& given = {}, const py::object& caseFile = py::none(),
                const py::object& sections = py::none());

//! The case of an inverse question: vellmar.run's keywords (`keywords`, TypeError naming
//! `function` for one it does not take) and case file, prepared as vellmar.run prepares
//! them, with the accurate solution (at the tolerance given or the default; ValueError for
//! accurate=False) and the run's checks applied (ValueError with their messages).
Case QuestionCase(const py::dict& keywords, const py::object& caseFile,
                  const std::string& function);

//! The docstring of vellmar.run.
std::string RunDoc();

//! Registers the class Result and the function _run, the calculation behind vellmar.run,
//! in `module`.
void BindResult(py::module_& module);

}  // namespace vellmar::python
