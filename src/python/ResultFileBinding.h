#pragma once
// vellmar.read_result and vellmar.ResultFile: a result file read back into numbers.

#include <pybind11/pybind11.h>

namespace vellmar::python {

namespace py = pybind11;

//! Registers the class ResultFile and the function read_result in `module`.
void BindResultFile(py::module_& module);

}  // namespace vellmar::python
