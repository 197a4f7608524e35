#pragma once
// The sections=[...] keyword of vellmar.run: a flow path as a list of dicts, each with the
// keys of a case file's [[section]] table and its values as a case file takes them (a number
// in the model's unit or a text with its unit), read by the same reader, so that a path
// given either way runs the same. A refusal names the section by its index in the list and
// the key: "sections[1].diameter: must be greater than 0".

#include <pybind11/pybind11.h>

#include "solver/FlowPath.h"

namespace vellmar::python {

namespace py = pybind11;

//! The flow path of `sections`, a list or tuple of dicts. Throws py::type_error for a value
//! of the wrong type (not a list, an entry not a dict, a key not a str, a value neither a
//! number nor a text), py::value_error for an empty list and for what the reader refuses.
FlowPath SectionsOf(py::handle sections);

//! `path` as a list of dicts of the same keys, numbers in the model's units: what
//! SectionsOf reads back to the same path.
py::list SectionsList(const FlowPath& path);

}  // namespace vellmar::python
