// The Python module `vellmar`: the calculator's core behind an importable, typed module.

#include <pybind11/pybind11.h>

#include <string>

#include "python/Arguments.h"
#include "python/EnvironmentLocale.h"
#include "python/Errors.h"
#include "python/FitBinding.h"
#include "python/MaterialBinding.h"
#include "python/PublicFunctions.h"
#include "python/PyValues.h"
#include "python/QuestionBinding.h"
#include "python/ResultBinding.h"
#include "python/ResultFileBinding.h"
#include "python/SweepBinding.h"

#ifndef VELLMAR_VERSION
// This applies only when nothing has defined VELLMAR_VERSION before this point, so the module
// compiles and `__version__` is a str either way.
#define VELLMAR_VERSION "unknown"
#endif

namespace py = pybind11;

PYBIND11_MODULE(vellmar, module) {
    module.doc() =
        R"doc(Vellmar: steady, laminar, non-isothermal flow of a shear-thinning (Sutterby) fluid
through a tube whose wall is held at a constant temperature, viscous heating included.

Units throughout: cm, s, gf (gram-force), cal, degC.

run(...)            one calculation, returning a Result with numpy arrays
sweep(base, ...)    a grid of calculations in parallel, returning a table
read_result(path)   a result file read back into numbers
read_material(path) a material file read into a Material (a viscosity law)
fit(data, ...)      the Sutterby law fitted to flow data, as vellmar-fit fits it
viscosity(law, T, shear_rate)   the viscosity over numpy arrays
solve_for(case, input=, target=)  the input that meets a target, with its uncertainty
optimize(case, input=, limits=)   the largest or smallest input within limits on outputs
sensitivities(case)               what an answer hinges on: a ranked table of elasticities

Numbers are read and result files written with the decimal separator of the locale that
the environment names (LC_ALL, LC_NUMERIC, LANG), as vellmar-run does; it is read once,
when the module is imported: vellmar.decimal_separator.)doc";
    module.attr("__version__") = VELLMAR_VERSION;

    // The separator is set before the bindings and functions are registered. The Python attribute
    // is a one-character str made from the same char, so rebinding it in Python does not write
    // back to the value given to SetModuleSeparator.
    const char separator = vellmar::python::EnvironmentDecimalSeparator();
    vellmar::python::SetModuleSeparator(separator);
    module.attr("decimal_separator") = std::string(1, separator);

    vellmar::python::RegisterErrors(module);
    vellmar::python::BindMaterial(module);
    vellmar::python::BindFit(module);
    vellmar::python::BindResult(module);
    vellmar::python::BindResultFile(module);
    vellmar::python::BindSweep(module);
    vellmar::python::BindQuestions(module);
    // The functions defined here are Python wrappers that look up their compiled counterparts
    // (`_solve_for` and the like) in this module's dictionary when they are called.
    vellmar::python::DefinePublicFunctions(module);
    // This stays last because it walks the module's dictionary as it stands now. A class bound
    // after this call would keep pybind11's own behaviour under pickle protocols 0 and 1.
    vellmar::python::PickleWithEveryProtocol(module);
}
