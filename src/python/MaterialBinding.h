#pragma once
// vellmar.Material (a material file read into a viscosity law), vellmar.Law (a viscosity law
// on its own) and vellmar.viscosity, the law evaluated over numpy arrays.

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "laws/ViscosityLaw.h"
#include "material/Material.h"

namespace vellmar::python {

namespace py = pybind11;

//! The material `value` names: a vellmar.Material as it stands, or a path (str, bytes,
//! os.PathLike) read as a material file. A bad file raises vellmar.MaterialError.
Material MaterialOf(py::handle value);

//! `law` as a vellmar.Law (after BindMaterial).
py::object LawObject(std::shared_ptr<const ViscosityLaw> law);

//! Registers Material, Law, MaterialError's attributes and the functions _read_material and
//! viscosity in `module`.
void BindMaterial(py::module_& module);

//! The docstring of vellmar.read_material.
std::string ReadMaterialDoc();

}  // namespace vellmar::python
