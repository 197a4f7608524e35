/*
 * Exposes viscosity laws and materials to Python through pybind11, with functions that list the
 * material library, read a material and evaluate a viscosity over numpy arrays. Arguments from
 * Python first pass a type dispatch (AnyLaw, MaterialOf) that accepts more than one kind of
 * object; the getters build new Python values from the C++ fields. Pickling works in pairs,
 * LawState with LawFromState and MaterialState with MaterialFromState, and each reader checks a
 * leading version number before it uses the rest. A Law shares its law through a shared pointer
 * while a Material holds its own, so a law passes between the two as a clone. The type tests and
 * casts depend on the registrations in BindMaterial.
 */
#include "python/MaterialBinding.h"

#include <pybind11/numpy.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "laws/LawFromParameters.h"
#include "laws/SutterbyLaw.h"
#include "material/MaterialFile.h"
#include "material/MaterialLibrary.h"
#include "python/PyValues.h"

namespace vellmar::python {

namespace {

// MaterialFromState refuses any other number. The states of three and of four entries both carry
// version 1 and are told apart by their length.
constexpr int kMaterialStateVersion = 1;  // layout of a pickled Material
// LawFromState compares it for equality, so raising it makes every law pickled before unreadable
// unless the reader learns the old layout too.
constexpr int kLawStateVersion = 1;       // layout of a pickled Law

// Keys are the law's own parameter names, the same ones ParameterUnits uses, so the two dicts can
// be read side by side.
py::dict ParameterValues(const ViscosityLaw& law) {
    py::dict values;
    for (const LawParameter& parameter : law.Parameters()) {
        values[parameter.name.c_str()] = parameter.value;
    }
    return values;
}

py::dict ParameterUnits(const ViscosityLaw& law) {
    py::dict units;
    for (const LawParameter& parameter : law.Parameters()) {
        units[parameter.name.c_str()] = parameter.unit;
    }
    return units;
}

// An unset range becomes None and a set one the tuple (low, high), so a caller in Python must test
// for None before unpacking.
py::object RangeOf(const std::optional<ValueRange>& range) {
    if (!range) {
        return py::none();
    }
    return py::make_tuple(range->low, range->high);
}

// Returns a reference into `material`, valid only while that material lives. Callers here use it
// at once or clone it; a material without a law ends in a ValueError instead of a null
// dereference.
const ViscosityLaw& LawOf(const Material& material) {
    if (!material.law) {
        throw py::value_error("the material has no viscosity law");
    }
    return *material.law;
}

//! The law of a vellmar.Law or vellmar.Material.
std::shared_ptr<const ViscosityLaw> AnyLaw(py::handle value) {
    if (py::isinstance<LawHandle>(value)) {
        // Copies the shared pointer, not the law, so the caller becomes a co-owner of the object
        // the handle holds.
        return value.cast<const LawHandle&>().law;
    }
    if (py::isinstance<Material>(value)) {
        // The material owns its law, so a clone is taken whose lifetime does not depend on the
        // material.
        return std::shared_ptr<const ViscosityLaw>(LawOf(value.cast<const Material&>()).Clone());
    }
    throw py::type_error("viscosity() takes a vellmar.Law or a vellmar.Material, not " +
                         py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

//! η(T, γ) [gf·s/cm²] over the broadcast of `temperature` [degC] and `shearRate` [1/s]: a
//! float for two scalars, otherwise an array of the broadcast shape.
py::object Viscosity(py::handle lawOrMaterial, py::handle temperature, py::handle shearRate) {
    // This local owner keeps the law alive through the loop below, which runs without the
    // interpreter's lock, when another Python thread may drop the object it came from.
    const std::shared_ptr<const ViscosityLaw> law = AnyLaw(lawOrMaterial);
    const py::module_ numpy = py::module_::import("numpy");
    // asarray turns scalars, lists and integer arrays into float64 first; numpy raises its own
    // error for values that do not convert or shapes that do not broadcast. Shapes (3, 1) and (4,)
    // both come back as (3, 4).
    const py::tuple both = numpy.attr("broadcast_arrays")(
        numpy.attr("asarray")(temperature, "float64"), numpy.attr("asarray")(shearRate, "float64"));
    using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
    // Broadcast results can be views that repeat one stored row or column through zero strides.
    // Asking for C order lays every element out contiguously, so one flat index addresses the same
    // point in both arrays: for shape (3, 4), index 5 is row 1, column 1.
    const Doubles t = Doubles::ensure(both[0]);
    const Doubles g = Doubles::ensure(both[1]);
    if (!t || !g) {
        throw py::error_already_set();
    }
    // Both arrays have the same shape after broadcasting, so that of `t` serves for the result.
    // Two scalars give an empty shape with one element; a dimension of length 0 gives count 0, and
    // an empty array is returned.
    std::vector<py::ssize_t> shape(t.shape(), t.shape() + t.ndim());
    Doubles out(shape);
    const auto count = static_cast<std::size_t>(t.size());
    // The raw pointers are fetched while the lock is still held, so that the loop touches plain
    // memory and no Python object.
    const double* tData = t.data();
    const double* gData = g.data();
    double* outData = out.mutable_data();
    {
        // Lets other Python threads run during a long evaluation. The lock is taken back when the
        // scope ends, also when the law throws, and so before any Python object is made again.
        py::gil_scoped_release release;
        for (std::size_t i = 0; i < count; ++i) {
            // The law is even in the shear rate: it takes the rate's magnitude.
            outData[i] = law->Viscosity(tData[i], std::abs(gData[i]));
        }
    }
    // Only zero-dimensional input gives a float; an array of shape (1,) stays an array.
    if (t.ndim() == 0) {
        return py::float_(outData[0]);
    }
    return out;
}

std::string MaterialRepr(const Material& material) {
    return "<vellmar.Material " + py::repr(py::str(material.name)).cast<std::string>() + ": " +
           (material.law ? material.law->Name() : std::string("no law")) + " law>";
}

// A range as the doubles (low, high), or None.
py::object RangeState(const std::optional<ValueRange>& range) {
    // Both branches are cast to py::object because the conditional operator needs one common type.
    return range ? py::object(PackDoubles({range->low, range->high})) : py::object(py::none());
}

// Inverse of RangeState. The count 2 given to UnpackDoubles belongs to the two indexed reads
// below, and `what` names the range being read.
std::optional<ValueRange> RangeFromState(py::handle state, const char* what) {
    if (state.is_none()) {
        return std::nullopt;
    }
    const std::vector<double> ends = UnpackDoubles(state, what, 2);
    return ValueRange{ends[0], ends[1]};
}

// The material file's text carries the law exactly, but its temperatures are kelvin: a range
// given in degrees Celsius would come back one rounding off (190.1 + 273.15 − 273.15 is not
// 190.1). The ranges therefore travel as doubles beside the text. A state of three entries,
// text alone, is read as such.
py::tuple MaterialState(const Material& material) {
    // MaterialFromState reads these entries by position: version, file name, text, then the pair
    // of temperature range and shear-rate range. A change of order here must be made there too.
    return py::make_tuple(
        kMaterialStateVersion, material.file, MaterialFileText(material),
        py::make_tuple(RangeState(material.temperatureRange), RangeState(material.shearRateRange)));
}

Material MaterialFromState(const py::tuple& state) {
    // The length is tested first, so an empty tuple is refused before its first entry is read.
    if ((state.size() != 3 && state.size() != 4) || state[0].cast<int>() != kMaterialStateVersion) {
        throw py::value_error("pickled state of an unknown vellmar.Material version");
    }
    // The text comes first and the file name second, the reverse of their order in the state.
    Material material = ParseMaterial(state[2].cast<std::string>(), state[1].cast<std::string>());
    if (state.size() == 4) {
        const auto ranges = state[3].cast<py::tuple>();
        if (ranges.size() != 2) {
            throw py::value_error("pickled state: a material's ranges must be a pair");
        }
        // Replaces what the parser read from the text, also with an unset range when the state
        // holds None. In a state of three entries the parsed ranges stand.
        material.temperatureRange = RangeFromState(ranges[0], "temperature range");
        material.shearRateRange = RangeFromState(ranges[1], "shear-rate range");
    }
    return material;
}

}  // namespace

// Units are not stored: the law's name and its parameter names are what LawFromState needs to
// build it again.
py::tuple LawState(const ViscosityLaw& law) {
    py::list parameters;
    for (const LawParameter& parameter : law.Parameters()) {
        parameters.append(py::make_tuple(parameter.name, parameter.value));
    }
    return py::make_tuple(kLawStateVersion, law.Name(), py::tuple(parameters));
}

std::shared_ptr<const ViscosityLaw> LawFromState(const py::tuple& state) {
    // The tests run from left to right: length, then type, then value. A first entry that is not
    // an integer thus ends in the ValueError below and not in a failed cast.
    if (state.size() != 3 || !py::isinstance<py::int_>(state[0]) ||
        state[0].cast<int>() != kLawStateVersion) {
        throw py::value_error("pickled state of an unknown vellmar.Law version");
    }
    std::vector<LawParameter> parameters;
    for (const py::handle item : state[2].cast<py::tuple>()) {
        const auto pair = item.cast<py::tuple>();
        if (pair.size() != 2) {
            throw py::value_error("pickled vellmar.Law: a parameter must be (name, value)");
        }
        // The unit is left empty; name and value alone identify the parameter, and the double is
        // passed on without conversion.
        parameters.push_back({pair[0].cast<std::string>(), pair[1].cast<double>(), {}});
    }
    // Turns the library's own exception into a ValueError, with a prefix that tells the user the
    // fault lies in a pickle and not in a call of from_parameters.
    try {
        return LawFromParameters(state[1].cast<std::string>(), parameters);
    } catch (const VellmarError& error) {
        throw py::value_error(std::string("pickled vellmar.Law: ") + error.what());
    }
}

// The type tests come before the path conversion, which therefore sees only values that are
// neither a Material nor a Law.
Material MaterialOf(py::handle value) {
    if (py::isinstance<Material>(value)) {
        return value.cast<const Material&>();
    }
    if (py::isinstance<LawHandle>(value)) {
        // Only the law is set. Name, source, file and ranges keep their defaults, so the original
        // Law's parameters are all that this material carries.
        Material material;
        material.law = value.cast<const LawHandle&>().law->Clone();
        return material;
    }
    // A bare name (no '/', no .toml) is a material of the library, else a file.
    return ReadNamedMaterial(FileSystemPath(value));
}

py::object LawObject(std::shared_ptr<const ViscosityLaw> law) {
    return py::cast(LawHandle{std::move(law)});
}

// Kept in a function because it also serves as the docstring of Material.from_file. The temporary
// string is enough there, since pybind11 copies docstrings when it registers a function.
std::string ReadMaterialDoc() {
    return R"doc(Reads a material file (TOML: name, source, law, units and the law's parameters)
and returns its Material, every value converted into the result file's units (gf.s/cm2,
gf/cm2, s, K; ranges in degC).

path : str, bytes or os.PathLike

Raises vellmar.MaterialError (a ValueError) naming the file, the line and the key at fault,
in its message ("FILE:LINE: key "KEY": what is wrong") and in its attributes file, line
and key.)doc";
}

// Must run before a Law or Material is handed to Python: until the classes are registered, the
// type tests in AnyLaw and MaterialOf find no match and casting a handle fails.
void BindMaterial(py::module_& module) {
    py::class_<LawHandle>(module, "Law", R"doc(A viscosity law eta(T, shear rate) on its own.

Units: viscosity [gf.s/cm2], temperature [degC], shear rate [1/s]. Get one from a material
(Material.viscosity_law) or build the Sutterby law of the window's five fields with
Law.sutterby(eta0, a, b, aa, bb). A law can be vellmar.run's material (with accurate=True
unless it is a Sutterby law), and it pickles: its name and the very doubles of its
parameters.)doc")
        .def_static(
            "from_parameters",
            [](const std::string& name, const py::dict& parameters) {
                // The list follows the dict's insertion order, and its units stay empty because
                // the values are taken to be in cgs units already.
                std::vector<LawParameter> list;
                for (const auto& [key, value] : parameters) {
                    list.push_back({key.cast<std::string>(), value.cast<double>(), {}});
                }
                try {
                    return LawHandle{
                        std::shared_ptr<const ViscosityLaw>(LawFromParameters(name, list))};
                } catch (const VellmarError& error) {
                    throw py::value_error(error.what());
                }
            },
            py::arg("name"), py::arg("parameters"),
            "Any law by name and parameters in cgs units, as Law.parameters gives them: a\n"
            "fixed combination ('sutterby', 'cross-wlf', 'carreau-yasuda', 'power-law') or a\n"
            "flow curve and a shift, 'CURVE/SHIFT' (curves sutterby, cross, carreau-yasuda,\n"
            "power-law, ellis; shifts none, arrhenius, wlf, exponential, sutterby, cross-wlf),\n"
            "e.g. Law.from_parameters('cross/arrhenius', {'eta0': 50, 'tau_star': 300,\n"
            "'n': 0.3, 'shift.E_over_R': 5000, 'shift.T_ref': 493.15}).")
        .def_static(
            "sutterby",
            [](double eta0, double a, double b, double aa, double bb) {
                return LawHandle{std::make_shared<const SutterbyLaw>(eta0, a, b, aa, bb)};
            },
            py::arg("eta0"), py::arg("a"), py::arg("b"), py::arg("aa"), py::arg("bb"),
            "The Sutterby law of the window's fields: eta0 [gf.s/cm2], a [-], b [s], aa [K]\n"
            "and bb [-] (the shift factor's constants, on T + 273).")
        .def_property_readonly(
            "name", [](const LawHandle& h) { return h.law->Name(); },
            "'sutterby', 'cross-wlf', 'carreau-yasuda', 'power-law', or a flow curve and a\n"
            "shift such as 'cross/arrhenius'.")
        .def_property_readonly(
            "parameters", [](const LawHandle& h) { return ParameterValues(*h.law); },
            "The law's parameters by name, in the units of parameter_units.")
        .def_property_readonly(
            "parameter_units", [](const LawHandle& h) { return ParameterUnits(*h.law); },
            "The unit of each parameter, as a material file in cgs units writes it.")
        .def(
            "viscosity",
            [](py::handle self, py::handle t, py::handle g) { return Viscosity(self, t, g); },
            py::arg("temperature"), py::arg("shear_rate"),
            "eta [gf.s/cm2] at temperature [degC] and shear_rate [1/s]; see vellmar.viscosity.")
        .def("__repr__", [](const LawHandle& h) { return "<vellmar.Law: " + h.law->Name() + ">"; })
        .def(py::pickle([](const LawHandle& h) { return LawState(*h.law); },
                        [](const py::tuple& state) { return LawHandle{LawFromState(state)}; }));

    // The properties have no setters. Those that need the law (law, parameters, parameter_units,
    // viscosity_law), and viscosity(), go through LawOf and raise ValueError without one; the
    // name, file, ranges and thermal data can still be read.
    py::class_<Material>(module, "Material", R"doc(A material: a viscosity law with its parameters,
as a material file gives it. Read one with Material.from_file(path) or
vellmar.read_material(path); pass it, or the path, as vellmar.run(material=...).

Materials pickle (as the text of their material file in cgs units).)doc")
        .def_static(
            "from_file", [](py::handle path) { return MaterialOf(path); }, py::arg("path"),
            ReadMaterialDoc().c_str())
        .def_property_readonly(
            "file", [](const Material& m) { return m.file; }, "The file it was read from.")
        .def_property_readonly(
            "name", [](const Material& m) { return m.name; },
            "What the material is ('' if unnamed).")
        .def_property_readonly(
            "source", [](const Material& m) { return m.source; },
            "Where the parameters come from ('' if not said).")
        .def_property_readonly(
            "units", [](const Material& m) { return m.units; },
            "The file's unit system as written: 'SI' or 'cgs'.")
        .def_property_readonly(
            "law", [](const Material& m) { return LawOf(m).Name(); },
            "The law's name: 'sutterby', 'cross-wlf', 'carreau-yasuda' or 'power-law'.")
        .def_property_readonly(
            "parameters", [](const Material& m) { return ParameterValues(LawOf(m)); },
            "The law's parameters by name, converted into cgs units (see parameter_units).")
        .def_property_readonly(
            "parameter_units", [](const Material& m) { return ParameterUnits(LawOf(m)); },
            "The unit of each parameter: 'gf.s/cm2', 'gf/cm2', 's', 'K', '-', ...")
        .def_property_readonly(
            "temperature_range", [](const Material& m) { return RangeOf(m.temperatureRange); },
            "(low, high) where the parameters are valid [degC], or None.")
        .def_property_readonly(
            "shear_rate_range", [](const Material& m) { return RangeOf(m.shearRateRange); },
            "(low, high) where the parameters are valid [1/s], or None.")
        .def_property_readonly(
            "thermal",
            [](const Material& m) {
                // Built anew on each access, so changing the returned dict leaves the material as
                // it was. A property the material does not give has no key: with a density alone
                // the dict has one entry, with none it is empty.
                py::dict thermal;
                // The `property` members are references into `m`, which avoids copies and is valid
                // because the table does not outlive this call. The units are fixed labels: no
                // conversion happens here, so they must match the units in which the material
                // stores its values.
                const struct {
                    const char* key;
                    const std::optional<ThermalProperty>& property;
                    const char* unit;
                } properties[] = {
                    {"density", m.thermal.density, "g/cm3"},
                    {"specific_heat", m.thermal.specificHeat, "cal/(g.degC)"},
                    {"thermal_conductivity", m.thermal.conductivity, "cal/(cm.s.degC)"}};
                for (const auto& [key, property, unit] : properties) {
                    if (property) {
                        py::dict entry;
                        entry["value"] = property->value;
                        entry["unit"] = unit;
                        entry["source"] = property->source;
                        thermal[key] = entry;
                    }
                }
                return thermal;
            },
            "The melt's thermal properties the material gives, by run keyword: each a dict of\n"
            "value (in the result file's units), unit and source. A run uses them unless its\n"
            "keywords or its case file give their own.")
        .def_property_readonly(
            "viscosity_law",
            [](const Material& m) {
                // Each access clones again, so two reads give separate Law objects, and either may
                // outlive the material.
                return LawHandle{std::shared_ptr<const ViscosityLaw>(LawOf(m).Clone())};
            },
            "The material's law as a vellmar.Law.")
        .def(
            "viscosity",
            [](py::handle self, py::handle t, py::handle g) { return Viscosity(self, t, g); },
            py::arg("temperature"), py::arg("shear_rate"),
            "eta [gf.s/cm2] at temperature [degC] and shear_rate [1/s]; see vellmar.viscosity.")
        .def("__repr__", &MaterialRepr)
        .def(py::pickle(&MaterialState, &MaterialFromState));

    module.def(
        "materials",
        []() {
            py::list list;
            // The reference is not const so that each material can be moved into its Python
            // object; the library list is discarded after the loop.
            for (LibraryMaterial& entry : ListMaterialLibrary()) {
                list.append(py::cast(std::move(entry.material)));
            }
            return list;
        },
        R"doc(The material library: every material shipped with the program, as a list of
vellmar.Material in the order of their names. A material's file name without .toml (see
Material.file) is what vellmar.run(material=NAME) and vellmar-run --material NAME take.
The library is the folder VELLMAR_MATERIALS names, else the installed
share/vellmar/materials (or, from a build tree, the source's materials/).)doc");
    // Goes through MaterialOf like Material.from_file, so it also accepts a Material or a Law.
    module.def(
        "_read_material", [](py::handle path) { return MaterialOf(path); }, py::arg("path"),
        "The compiled reader behind vellmar.read_material, which documents it.");
    // The same function stands behind Law.viscosity and Material.viscosity, which pass themselves
    // as the first argument; a change to it changes all three.
    module.def(
        "viscosity", &Viscosity, py::arg("law_or_material"), py::arg("temperature"),
        py::arg("shear_rate"),
        R"doc(The viscosity eta(T, shear rate) [gf.s/cm2] of a vellmar.Law or vellmar.Material.

temperature : float or array_like
    Temperature [degC].
shear_rate : float or array_like
    Shear rate [1/s]; its magnitude counts.

The two broadcast against each other as numpy arrays do; two scalars give a float,
otherwise a float64 array of the broadcast shape.)doc");
}

}  // namespace vellmar::python
