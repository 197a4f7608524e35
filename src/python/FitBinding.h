#pragma once
// vellmar.fit and vellmar.FitResult: the Sutterby fit of vellmar-fit, to a data file, to
// columns of numbers or to another law over a processing window, with its report.

#include <pybind11/pybind11.h>

#include <string>

namespace vellmar::python {

namespace py = pybind11;

//! Registers FitResult, FitError and the compiled _fit behind vellmar.fit in `module`.
void BindFit(py::module_& module);

//! The docstring of vellmar.fit.
std::string FitDoc();

}  // namespace vellmar::python
