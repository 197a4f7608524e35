#pragma once
// vellmar.Result, the result of one run, and vellmar.run, which makes one.

#include <pybind11/pybind11.h>

#include <string>

namespace vellmar::python {

namespace py = pybind11;

//! The requested relative accuracy of the accurate solution unless told otherwise [-].
inline constexpr double DefaultTolerance = 1e-5;

//! Raises NotImplementedError for what this version cannot run yet: a material, the
//! accurate solution, a tolerance other than the default.
void RefuseUnavailableOptions(const py::object& material, bool accurate, double tolerance);

//! The docstring of vellmar.run.
std::string RunDoc();

//! Registers the class Result and the function _run, the calculation behind vellmar.run,
//! in `module`.
void BindResult(py::module_& module);

}  // namespace vellmar::python
