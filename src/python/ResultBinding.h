#pragma once
// vellmar.Result, the result of one run, and vellmar.run, which makes one.

#include <pybind11/pybind11.h>

namespace vellmar::python {

namespace py = pybind11;

//! The requested relative accuracy of the accurate solution unless told otherwise [-].
inline constexpr double DefaultTolerance = 1e-5;

//! Raises NotImplementedError for what this version cannot run yet: a material, the
//! accurate solution, a tolerance other than the default.
void RefuseUnavailableOptions(const py::object& material, bool accurate, double tolerance);

//! Registers the class Result and the function run in `module`.
void BindResult(py::module_& module);

}  // namespace vellmar::python
