/*
 * Makes the module's public functions out of Python source text. Define compiles a `def`, executes
 * it in the module's own dictionary and attaches the docstring. The resulting functions forward to
 * underscore-named compiled functions, which Python finds in that same dictionary at call time.
 * The source of `run` is built at import from the keyword table, while the others are constants.
 * Where a wrapper passes its arguments by position, their order has to match the parameters of the
 * compiled function it calls.
 */
#include "python/PublicFunctions.h"

#include <string>

#include "python/Arguments.h"
#include "python/FitBinding.h"
#include "python/MaterialBinding.h"
#include "python/QuestionBinding.h"
#include "python/ResultBinding.h"
#include "python/ResultFileBinding.h"
#include "python/SweepBinding.h"

namespace vellmar::python {

namespace {

// Gives a value as the Python literal that is pasted into generated source. A float's repr reads
// back as the same double, so the default shown is exact. The value must be finite, since inf and
// nan print as bare names that the generated source does not define.
std::string Repr(py::handle value) {
    return py::repr(value).cast<std::string>();
}

//! run's definition, made from the keyword table so that its defaults are the window's. The
//! signature help() shows is that of the keywords; the call passes on only those given, so
//! that a case file's values stand where a keyword is left at its default.
std::string RunSource() {
    std::string parameters;
    for (const RunKeyword& keyword : RunKeywords()) {
        // The table's default is converted to an integer for a count, so that a default of 50 is
        // written as `50` for a count keyword and as `50.0` for a float one.
        const py::object value =
            keyword.count ? py::object(py::int_(static_cast<long long>(keyword.defaultValue)))
                          : py::object(py::float_(keyword.defaultValue));
        // A count keyword named n with default 50 becomes the line `    n: 'int | str' = 50,`. The
        // annotations are quoted, so Python stores them as text and does not look up the names in
        // them.
        parameters += "    " + keyword.name +
                      (keyword.count ? ": 'int | str' = " : ": 'float | str' = ") + Repr(value) +
                      ",\n";
    }
    // `_run_signature` is not called; it exists so that inspect can read a signature from it,
    // which `run` then carries as `__signature__`. `run` itself takes `**keywords`, so Python does
    // not check the names against that signature and the dict passed to `_run` holds just what the
    // caller wrote. The `del` keeps the two helper names out of the module's dictionary.
    return "def _run_signature(\n"
           "    *,\n" +
           parameters +
           "    material: 'None | str | os.PathLike | Material | Law' = None,\n"
           "    accurate: 'bool' = False,\n"
           "    tolerance: 'float' = " +
           Repr(py::float_(DefaultTolerance)) +
           ",\n"
           "    case: 'None | str | os.PathLike' = None,\n"
           "    sections: 'None | list[dict]' = None,\n"
           ") -> 'Result':\n"
           "    pass\n"
           "def run(**keywords) -> 'Result':\n"
           "    return _run(keywords)\n"
           "import inspect as _inspect\n"
           "run.__signature__ = _inspect.signature(_run_signature)\n"
           "del _inspect, _run_signature\n";
}

// Names other than base, threads, errors and as_frame are collected in `ranges` and passed on as
// keywords, so a swept input cannot bear one of those four names.
constexpr const char* kSweepSource =
    "def sweep(base: 'dict | Result | None' = None, *, threads: 'int | None' = None,\n"
    "          errors: 'str' = 'raise', as_frame: 'bool | None' = None,\n"
    "          **ranges) -> 'list[dict] | pandas.DataFrame':\n"
    "    return _sweep(base, threads=threads, errors=errors, as_frame=as_frame, **ranges)\n";

constexpr const char* kReadResultSource =
    "def read_result(path: 'str | bytes | os.PathLike') -> 'ResultFile':\n"
    "    return _read_result(path)\n";

constexpr const char* kReadMaterialSource =
    "def read_material(path: 'str | bytes | os.PathLike') -> 'Material':\n"
    "    return _read_material(path)\n";

// vellmar-fit's options as keywords; --from is from_, since `from` is Python's own word.
constexpr const char* kFitSource =
    "def fit(data: 'None | str | bytes | os.PathLike | Mapping | Sequence' = None, *,\n"
    "        law: 'str' = 'sutterby', reference_temperature: 'float | None' = None,\n"
    "        from_: 'None | str | os.PathLike | Material' = None,\n"
    "        temperature_range: 'tuple[float, float] | None' = None,\n"
    "        shear_rate_range: 'tuple[float, float] | None' = None,\n"
    "        output: 'None | str | os.PathLike' = None,\n"
    "        fix: 'Mapping[str, float] | None' = None,\n"
    "        uncertainty: 'None | Sequence[float]' = None,\n"
    "        uncertainty_unit: 'str | None' = None) -> 'FitResult':\n"
    "    return _fit(data, law, reference_temperature, from_, temperature_range,\n"
    "                shear_rate_range, output, fix, uncertainty, uncertainty_unit)\n";

// The inverse questions: the case (a case file or a Result) first, vellmar.run's keywords
// after the question's own.
constexpr const char* kSolveForSource =
    "def solve_for(case: 'None | str | os.PathLike | Result' = None, *, input: 'str',\n"
    "              target: 'dict | str', range: 'None | tuple | str' = None,\n"
    "              scan_points: 'int | None' = None, units: 'str' = 'cgs',\n"
    "              **keywords) -> 'InverseResult':\n"
    "    return _solve_for(case, input, target, range, scan_points, units, keywords)\n";

// The eight arguments go by position in the order of OptimizeCall's parameters. `keywords` is
// passed as one dict, empty when the caller gave none, and is not unpacked.
constexpr const char* kOptimizeSource =
    "def optimize(case: 'None | str | os.PathLike | Result' = None, *, input: 'str',\n"
    "             limits: 'str | Iterable[str]', maximize: 'bool' = True,\n"
    "             range: 'None | tuple | str' = None, scan_points: 'int | None' = None,\n"
    "             units: 'str' = 'cgs', **keywords) -> 'Optimum':\n"
    "    return _optimize(case, input, limits, maximize, range, scan_points, units, keywords)\n";

// The case and the dict of extra keywords are all that `_sensitivities` takes: this question has
// no range, scan or units of its own.
constexpr const char* kSensitivitiesSource =
    "def sensitivities(case: 'None | str | os.PathLike | Result' = None,\n"
    "                  **keywords) -> 'Sensitivities':\n"
    "    return _sensitivities(case, keywords)\n";

// Executes `source` in the module and documents the function `name` that it defines. Anything
// raised here, such as a SyntaxError in the source, makes the import of the module fail.
void Define(py::module_& module, const std::string& source, const char* name,
            const std::string& doc) {
    const py::module_ builtins = py::module_::import("builtins");
    // The file name "<vellmar>" is what tracebacks show for frames of these functions.
    const py::object code = builtins.attr("compile")(source, "<vellmar>", "exec");
    // The module's dictionary serves as the globals, so the new function becomes a module
    // attribute and its body can see the compiled functions. Its `__module__` comes from
    // `__name__` in the same dictionary, which is what lets pickle find it by name.
    builtins.attr("exec")(code, module.attr("__dict__"));
    // The source must have defined `name`; otherwise this lookup raises AttributeError.
    module.attr(name).attr("__doc__") = doc;
}

}  // namespace

// The order of these calls is free, since no source uses a function that another one defines.
void DefinePublicFunctions(py::module_& module) {
    Define(module, RunSource(), "run", RunDoc());
    Define(module, kSweepSource, "sweep", SweepDoc());
    Define(module, kReadResultSource, "read_result", ReadResultDoc());
    Define(module, kReadMaterialSource, "read_material", ReadMaterialDoc());
    Define(module, kFitSource, "fit", FitDoc());
    Define(module, kSolveForSource, "solve_for", SolveForDoc());
    Define(module, kOptimizeSource, "optimize", OptimizeDoc());
    Define(module, kSensitivitiesSource, "sensitivities", SensitivitiesDoc());
}

}  // namespace vellmar::python
