#pragma once
// The module's public functions run, sweep and read_result.
//
// They are small Python functions over the compiled _run, _sweep and _read_result, made
// when the module is imported: a Python function carries a real signature (inspect and
// editors read it, help() shows it) and pickles by its name, so that vellmar.run itself can
// be handed to a process pool or to Dask (a compiled function of a pybind11 module cannot
// be pickled).

#include <pybind11/pybind11.h>

namespace vellmar::python {

namespace py = pybind11;

//! Defines run, sweep and read_result in `module`, after the compiled functions.
void DefinePublicFunctions(py::module_& module);

}  // namespace vellmar::python
