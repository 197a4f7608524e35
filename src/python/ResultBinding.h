#pragma once
// vellmar.Result, the result of one run, and vellmar.run, which makes one.

#include <pybind11/pybind11.h>

#include <map>
#include <memory>
#include <span>
#include <string>

#include "material/Material.h"
#include "python/CaseRunner.h"

namespace vellmar::python {

namespace py = pybind11;

//! The requested relative accuracy of the accurate solution unless told otherwise [-].
inline constexpr double DefaultTolerance = 1e-5;

//! Materials already read, by the Python object that named them (alive while in use).
using MaterialCache = std::map<PyObject*, std::shared_ptr<const Material>>;

//! One call of vellmar.run made ready for the calculation, with vellmar.run's checks and
//! messages: the tolerance (ValueError; without `accurate` only the default), the fifteen
//! values as field texts (TypeError), the material (a path, Material or Law; MaterialError
//! for a bad file, ValueError for a law other than Sutterby without `accurate`). With
//! `materials`, each material object is read once.
scripting::CaseInputs PrepareRun(std::span<const py::object> values, const py::object& material,
                                 bool accurate, const py::object& tolerance,
                                 MaterialCache* materials = nullptr);

//! The docstring of vellmar.run.
std::string RunDoc();

//! Registers the class Result and the function _run, the calculation behind vellmar.run,
//! in `module`.
void BindResult(py::module_& module);

}  // namespace vellmar::python
