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

//! A viscosity law on its own (vellmar.Law), shared by the objects that hand it out: a law
//! does not change once built.
struct LawHandle {
    std::shared_ptr<const ViscosityLaw> law;
};

//! The pickled state of a law: (version, name, ((parameter, value), ...)), the parameters
//! in the law's own order and units, each value the very double the law holds.
py::tuple LawState(const ViscosityLaw& law);

//! The law of a state that LawState made; ValueError for a state it did not make.
std::shared_ptr<const ViscosityLaw> LawFromState(const py::tuple& state);

//! The material `value` names: a vellmar.Material as it stands, a vellmar.Law (as a material
//! without a file), or a path (str, bytes, os.PathLike) read as a material file. A bad file
//! raises vellmar.MaterialError.
Material MaterialOf(py::handle value);

//! `law` as a vellmar.Law (after BindMaterial).
py::object LawObject(std::shared_ptr<const ViscosityLaw> law);

//! Registers Material, Law, MaterialError's attributes and the functions _read_material and
//! viscosity in `module`.
void BindMaterial(py::module_& module);

//! The docstring of vellmar.read_material.
std::string ReadMaterialDoc();

}  // namespace vellmar::python
