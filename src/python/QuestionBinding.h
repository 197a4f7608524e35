#pragma once
// vellmar.solve_for, vellmar.optimize and vellmar.sensitivities: the inverse questions of
// the core (src/inverse) asked from Python, with their answers as objects that carry the
// numbers, their units and their error estimates.

#include <pybind11/pybind11.h>

#include <string>

namespace vellmar::python {

namespace py = pybind11;

//! Registers vellmar.InverseError, the answer classes and the compiled functions
//! _solve_for, _optimize and _sensitivities in `module`.
void BindQuestions(py::module_& module);

//! The docstrings of vellmar.solve_for, vellmar.optimize and vellmar.sensitivities.
std::string SolveForDoc();
std::string OptimizeDoc();
std::string SensitivitiesDoc();

}  // namespace vellmar::python
