#pragma once
// vellmar.read_result and vellmar.ResultFile: a result file read back into numbers.

#include <pybind11/pybind11.h>

#include <string>

namespace vellmar::python {

namespace py = pybind11;

//! The docstring of vellmar.read_result.
std::string ReadResultDoc();

//! Registers the class ResultFile and the function _read_result, the reader behind
//! vellmar.read_result, in `module`.
void BindResultFile(py::module_& module);

}  // namespace vellmar::python
