#pragma once
// vellmar.sweep: a grid of cases run in parallel, returned as a table.

#include <pybind11/pybind11.h>

namespace vellmar::python {

namespace py = pybind11;

//! Registers the function sweep in `module`.
void BindSweep(py::module_& module);

}  // namespace vellmar::python
