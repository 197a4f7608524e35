#pragma once
// vellmar.sweep: a grid of cases run in parallel, returned as a table.

#include <pybind11/pybind11.h>

#include <string>

namespace vellmar::python {

namespace py = pybind11;

//! The docstring of vellmar.sweep.
std::string SweepDoc();

//! Registers the function _sweep, the sweep behind vellmar.sweep, in `module`.
void BindSweep(py::module_& module);

}  // namespace vellmar::python
