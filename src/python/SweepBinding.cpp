/*
 * Expands a base case and a set of ranges into a grid, runs it on worker threads and returns one
 * table row per case. The base fills a CaseValues, and a counter over the ranges' lists overwrites
 * one copy of it for each case. The copies are prepared with the interpreter's lock held, the
 * accepted ones run with it released, and their outcomes return to their places in the grid.
 * `cases`, `outcomes` and `tolerances` share the grid's index; `runnable` and `runnableCase` share
 * a shorter one that skips refused cases.
 */
#include "python/SweepBinding.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/CaseBatch.h"
#include "app/SweepAxis.h"
#include "python/Arguments.h"
#include "python/Errors.h"
#include "python/MaterialBinding.h"
#include "python/ResultBinding.h"
#include "python/SectionArguments.h"

namespace vellmar::python {

using CaseOutcome = BatchOutcome;

namespace {

// Keywords of vellmar.run besides the fifteen fields.
constexpr const char* kMaterial = "material";
// These names serve both as keywords and, for the material and the tolerance, as column names of
// the table.
constexpr const char* kAccurate = "accurate";
constexpr const char* kTolerance = "tolerance";
constexpr const char* kSections = "sections";  // the base's flow path, never a range

// `sections` is left out on purpose, so CheckKeyword would refuse it; callers must deal with that
// keyword before they call the check.
bool IsOptionKeyword(const std::string& name) {
    return name == kMaterial || name == kAccurate || name == kTolerance;
}

// `what` says where the name came from, the base or a range, so that one check serves both
// messages.
void CheckKeyword(const std::string& name, const char* what) {
    if (FindRunKeyword(name) == nullptr && !IsOptionKeyword(name)) {
        throw py::type_error(std::string("sweep(): ") + what + " '" + name +
                             "' is no keyword of vellmar.run");
    }
}

//! One value of every keyword: the run's defaults, then the base's.
struct CaseValues {
    // Must hold one entry per keyword before Get or Set is called, since both index it by the
    // keyword's position.
    std::vector<py::object> fields;  // in the order of RunKeywords()
    py::object material = py::none();
    py::object accurate = py::bool_(false);
    py::object tolerance = py::float_(DefaultTolerance);
    //! The base's flow path, as vellmar.run's sections= takes it; None for one tube.
    py::object sections = py::none();
    //! Whether the base or a range gives the density, which a mass flow rate then takes.
    bool densityGiven = false;

    // The name must have passed CheckKeyword. FindRunKeyword returns a pointer into the list that
    // RunKeywords() holds, so subtracting the list's start gives the position in `fields`.
    py::object Get(const std::string& name) const {
        if (name == kMaterial) {
            return material;
        }
        if (name == kAccurate) {
            return accurate;
        }
        if (name == kTolerance) {
            return tolerance;
        }
        const RunKeyword* keyword = FindRunKeyword(name);
        return fields.at(static_cast<std::size_t>(keyword - RunKeywords().data()));
    }

    // Values are stored as given, without conversion or check; that is left to PrepareRun. A name
    // that is no keyword changes nothing.
    void Set(const std::string& name, py::object value) {
        if (name == kMaterial) {
            material = std::move(value);
        } else if (name == kAccurate) {
            accurate = std::move(value);
        } else if (name == kTolerance) {
            tolerance = std::move(value);
        } else {
            // Once set, the flag stays set, so a density from the base still counts after the
            // ranges have overwritten other fields.
            densityGiven = densityGiven || name == "density";
            const std::vector<RunKeyword>& keywords = RunKeywords();
            for (std::size_t k = 0; k < keywords.size(); ++k) {
                if (keywords[k].name == name) {
                    fields[k] = std::move(value);
                }
            }
        }
    }
};

// Works in layers, each overwriting the one before: first the defaults, then a Result's solution,
// law and sections, then the entries of the mapping.
CaseValues BaseValues(const py::object& base) {
    CaseValues values;
    for (const RunKeyword& keyword : RunKeywords()) {
        // Counts become Python ints and the rest floats, so that a default looks like a value the
        // user would pass.
        values.fields.push_back(
            keyword.count ? py::object(py::int_(static_cast<long long>(keyword.defaultValue)))
                          : py::object(py::float_(keyword.defaultValue)));
    }
    if (base.is_none()) {
        return values;
    }
    // A Result stands for the inputs it was run with: its fields, its solution with its
    // tolerance, and a material's own law when that made it.
    if (py::isinstance<RunResult>(base)) {
        const CaseResult& run = base.cast<const RunResult&>().result;
        values.accurate = py::bool_(run.accurate.has_value());
        if (run.accurate) {
            values.tolerance = py::float_(run.accurate->tolerance);
        }
        // When the law came from the material fields, these fields describe it fully and
        // `material` stays None. Otherwise the law itself must be carried over, as the fields
        // would not reproduce it.
        if (!run.fieldLaw) {
            if (!run.law) {
                throw py::value_error(
                    "sweep(): the base result's material law is not known (a result pickled "
                    "by an older vellmar); pass material= with the law");
            }
            values.material = py::cast(LawHandle{run.law});
        }
        if (!run.inputs.sections.empty()) {
            values.sections = SectionsList(run.inputs.sections);
        }
    }
    py::object mapping = base;
    // A Result is no mapping, so its `inputs` take its place. The test goes by attributes and
    // therefore also admits other objects that have both.
    if (py::hasattr(base, "inputs") && py::hasattr(base, "summary")) {
        mapping = base.attr("inputs");
    }
    if (!py::isinstance(mapping, py::module_::import("collections.abc").attr("Mapping"))) {
        throw py::type_error(
            "sweep(): base must be None, a mapping of vellmar.run's keywords or "
            "a vellmar.Result");
    }
    for (const py::handle key : mapping) {
        const std::string name = py::str(key);
        // Handled ahead of CheckKeyword, which does not know this keyword and would raise.
        if (name == kSections) {
            values.sections = mapping[key];
            continue;
        }
        CheckKeyword(name, "the base's key");
        values.Set(name, mapping[key]);
    }
    return values;
}

//! The values of a range written as vellmar-run's --sweep writes one: "FIRST:LAST:COUNT" or
//! "log:FIRST:LAST:COUNT", the ends with or without units (app/SweepAxis.h). Numbers in
//! the keyword's internal unit (ints for the counts), a mass flow rate as its text in g/s,
//! which each case converts with its density.
py::list TextRangeValues(const RunKeyword& keyword, const std::string& text) {
    SweepAxis axis;
    try {
        axis = ReadSweepValues(keyword.field, text, ModuleSeparator());
    } catch (const SweepError& e) {
        throw py::value_error("sweep(): " + keyword.name + "=" +
                              py::repr(py::str(text)).cast<std::string>() + ": " + e.what());
    }
    py::list values;
    for (std::size_t k = 0; k < axis.values.size(); ++k) {
        // The mass flow rate stays a text with its unit because its conversion needs the density,
        // which may differ from case to case when density is swept as well.
        if (axis.kind == Quantity::MassFlowRate) {
            values.append(py::str(SweepValueText(axis, k, ModuleSeparator())));
        } else if (keyword.count) {
            // Count fields need an int, while the axis stores its points as floating-point
            // numbers.
            values.append(py::int_(static_cast<long long>(axis.values[k])));
        } else {
            values.append(py::float_(axis.values[k]));
        }
    }
    return values;
}

//! A range's values: an iterable's items, or a single value (a text is one value, unless it
//! is a range "FIRST:LAST:COUNT" of one of the fifteen fields).
py::list RangeValues(const std::string& name, const py::handle value) {
    if (PyUnicode_Check(value.ptr())) {
        const std::string text = py::str(value);
        // The colon marks a range only for a numeric field; in a material, where it may be part of
        // a path, the text stays one value.
        if (const RunKeyword* keyword = FindRunKeyword(name);
            keyword != nullptr && text.find(':') != std::string::npos) {
            return TextRangeValues(*keyword, text);
        }
    }
    // Texts and bytes can be iterated in Python, so without this test the single value "2 mm"
    // would become a range of four characters.
    if (PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr())) {
        py::list single;
        single.append(value);
        return single;
    }
    // A null iterator means that the object is no iterable, such as a plain number. The pending
    // TypeError has to be cleared before the value is wrapped as a range of one.
    const py::object iterator = py::reinterpret_steal<py::object>(PyObject_GetIter(value.ptr()));
    if (!iterator) {
        PyErr_Clear();
        py::list single;
        single.append(value);
        return single;
    }
    // The items are copied to a list because the grid visits them many times by index, while a
    // generator can be run through only once.
    py::list values;
    for (const py::handle item : py::iter(iterator)) {
        values.append(item);
    }
    return values;
}

std::string Repr(py::handle value) {
    return py::repr(value).cast<std::string>();
}

//! The value of the keyword accurate, as vellmar.run takes it: a bool (numpy's too).
bool AccurateOf(const py::object& value) {
    try {
        return value.cast<bool>();
    } catch (const py::cast_error&) {
        throw py::type_error("sweep(): accurate must be True or False, not " + Repr(value));
    }
}

py::object TableOf(const py::list& rows, const py::list& columns, const py::object& asFrame) {
    py::object pandas;
    // Three settings: None tries pandas and falls back to the plain list, True insists on pandas
    // and lets the ImportError through, and False does not import it at all.
    if (asFrame.is_none()) {
        try {
            pandas = py::module_::import("pandas");
        } catch (const py::error_already_set& e) {
            if (!e.matches(PyExc_ImportError)) {
                throw;
            }
            return rows;
        }
    } else if (py::cast<bool>(asFrame)) {
        pandas = py::module_::import("pandas");
    } else {
        return rows;
    }
    // Naming the columns fixes their order and keeps them in the frame even when there are no
    // rows.
    return pandas.attr("DataFrame")(rows, py::arg("columns") = columns);
}

// Runs in stages that must keep their order: sort the keywords, read the base, prepare each case,
// run the prepared ones, raise or keep failures, build the table. Everything but the run itself
// holds the interpreter's lock.
py::object Sweep(const py::object& base, const py::kwargs& kwargs) {
    // The sweep's own options come out of the keywords; the rest are the ranges.
    py::dict ranges;
    py::object threadsOption = py::none();
    std::string errors = "raise";
    py::object asFrame = py::none();
    for (const auto& [key, value] : kwargs) {
        const std::string name = py::str(key);
        if (name == "threads") {
            threadsOption = py::reinterpret_borrow<py::object>(value);
        } else if (name == "errors") {
            errors = py::str(value);
        } else if (name == "as_frame") {
            asFrame = py::reinterpret_borrow<py::object>(value);
        } else if (name == kSections) {
            throw py::type_error(
                "sweep(): sections is not a range: give the flow path in the base "
                "(base={'sections': [...], ...}) and sweep the flow rate, the inlet "
                "temperature or the material");
        } else {
            CheckKeyword(name, "the range");
            // Each range is turned into a list here, once. The dict keeps the order in which the
            // caller wrote the keywords, and this order decides how the grid is laid out.
            ranges[key] = RangeValues(name, value);
        }
    }
    if (errors != "raise" && errors != "record") {
        throw py::value_error("sweep(): errors must be 'raise' or 'record', not '" + errors + "'");
    }
    int threads = AvailableProcessors();
    if (!threadsOption.is_none()) {
        threads = threadsOption.cast<int>();
        if (threads < 1) {
            throw py::value_error("sweep(): threads must be at least 1");
        }
    }

    // The grid in the order of the ranges, the last one varying fastest.
    const CaseValues baseValues = BaseValues(base);
    // Only the ranges are tested: the same keywords in the base are let through.
    if (!baseValues.sections.is_none()) {
        // A flow path's bores, lengths and walls are its sections' own: the one tube's
        // length, diameter and wall temperature do not reach its runs.
        for (const auto& [key, value] : ranges) {
            const std::string name = py::str(key);
            if (name == "tube_diameter" || name == "tube_length" || name == "wall_temperature") {
                throw py::value_error("sweep(): " + name +
                                      ": the base is a flow path, whose sections each have "
                                      "their own length, bore and wall; sweep the flow rate, "
                                      "the inlet temperature or the material instead");
            }
        }
    }
    std::vector<std::string> names;
    std::vector<py::list> lists;
    // Starting from 1 makes a sweep without ranges a single run of the base, and an empty range
    // brings the product to 0 and the table to no rows. Ranges of 3 and 2 values give 6 cases.
    std::size_t caseCount = 1;
    for (const auto& [key, value] : ranges) {
        names.push_back(py::str(key));
        lists.push_back(py::reinterpret_borrow<py::list>(value));
        caseCount *= lists.back().size();
    }
    // Counts cases from 1 for the reader. With flow_rate=[1, 2, 3] and wall_temperature=[280,
    // 320], the case at index 1 reads "in case 2 of 6 of the sweep: flow_rate=1,
    // wall_temperature=320".
    const auto caseNote = [&](const CaseValues& values, std::size_t c) {
        std::string note = "in case " + std::to_string(c + 1) + " of " + std::to_string(caseCount) +
                           " of the sweep";
        for (std::size_t r = 0; r < names.size(); ++r) {
            note += r == 0 ? ": " : ", ";
            note += names[r] + "=" + Repr(values.Get(names[r]));
        }
        return note;
    };

    // Each case is made ready as vellmar.run makes a call ready, with its checks: a
    // tolerance or material that vellmar.run refuses with ValueError is the case's failure
    // before anything runs (raised at once, or recorded). Each material is read once.
    std::vector<CaseValues> cases;
    std::vector<Case> runnable;
    std::vector<std::size_t> runnableCase;  // the case of each runnable entry
    // Sized for the whole grid from the start, so a refused case can be recorded at its own index
    // while the others wait for their run.
    std::vector<CaseOutcome> outcomes(caseCount);
    std::vector<std::optional<double>> tolerances(caseCount);
    bool anyMaterial = false;
    bool anyAccurate = false;
    // Shared by all cases of this call, so it has to outlive the loop that prepares them.
    MaterialCache materials;
    cases.reserve(caseCount);
    runnable.reserve(caseCount);
    // One position per range, together forming a counter that steps through every combination.
    std::vector<std::size_t> digit(names.size(), 0);
    for (std::size_t c = 0; c < caseCount; ++c) {
        CaseValues values = baseValues;
        for (std::size_t r = 0; r < names.size(); ++r) {
            values.Set(names[r], lists[r][digit[r]]);
        }
        // Stands outside the try block, so a wrong type for `accurate` ends the sweep even with
        // errors='record'.
        const bool accurate = AccurateOf(values.accurate);
        // Refused cases count here too, so the columns depend on what was asked for and not on
        // which cases succeeded.
        anyAccurate = anyAccurate || accurate;
        anyMaterial = anyMaterial || !values.material.is_none();
        try {
            // The handler below catches Python errors only, so a C++ exception from the
            // preparation has to be turned into one first.
            CallRaisingPythonErrors([&] {
                KeywordsGiven given;
                // Density is the one field whose presence is reported; the others are marked as
                // not given even when the base or a range set them.
                given.fields.assign(RunKeywords().size(), false);
                given.fields[static_cast<std::size_t>(FindRunKeyword("density") -
                                                      RunKeywords().data())] = values.densityGiven;
                runnable.push_back(PrepareRun(values.fields, values.material, accurate,
                                              values.tolerance, &materials, given, py::none(),
                                              values.sections));
            });
            // Reached only when the line above has added an entry, which keeps both vectors the
            // same length and lets the outcomes find their way back.
            runnableCase.push_back(c);
            if (runnable.back().solution.kind == SolutionKind::Accurate) {
                tolerances[c] = runnable.back().solution.tolerance;
            }
        } catch (py::error_already_set& e) {
            // ValueError and its subclasses are a failure of the case. Any other error, a
            // TypeError for instance, ends the sweep in both modes.
            if (!e.matches(PyExc_ValueError)) {
                throw;
            }
            if (errors == "raise") {
                // A note leaves the exception's type and message as vellmar.run gives them and
                // adds only which case it was.
                e.value().attr("add_note")(caseNote(values, c));
                throw;
            }
            outcomes[c].kind = CaseOutcome::Kind::InputRejected;
            outcomes[c].message = py::str(e.value());
        }
        // Refused cases are kept as well, so that cases[c] and outcomes[c] speak of the same case.
        cases.push_back(std::move(values));
        // Advances the counter from its last digit. With ranges of 3 and 2 values, (0, 1) first
        // overflows its second digit, which returns to 0, and the carry then makes it (1, 0). The
        // form r-- > 0 lets an unsigned index reach 0 without wrapping.
        for (std::size_t r = names.size(); r-- > 0;) {
            if (++digit[r] < lists[r].size()) {
                break;
            }
            digit[r] = 0;
        }
    }

    CaseBatchOptions options;
    options.threads = threads;
    options.materialFieldNames = kMaterialKeywords;
    // With 'raise' the first failure decides the call, so running the remaining cases would be
    // wasted work.
    options.stopAtFailure = errors == "raise";
    bool interrupted = false;
    // Called while the lock is released, so it must take the lock before it touches Python. The
    // flag is captured by reference and read after the run.
    options.keepGoing = [&interrupted] {
        // A Ctrl-C while the workers run stops them, an accurate case under way at its next
        // step.
        py::gil_scoped_acquire acquire;
        // A nonzero return means that a signal handler raised. Its exception is left pending here
        // and picked up after the workers have stopped.
        if (PyErr_CheckSignals() != 0) {
            interrupted = true;
            return false;
        }
        return true;
    };
    std::vector<CaseOutcome> ran;
    {
        // The lock is given up for the whole run; otherwise other Python threads would stand still
        // and keepGoing could not take it from another thread.
        py::gil_scoped_release release;
        ran = RunCases(std::span<const Case>(runnable), options);
    }
    if (interrupted) {
        // Takes over the pending exception and clears it from the interpreter. This has to come
        // before the calls below, which should not run with an error set.
        py::error_already_set error;
        std::size_t finished = 0;
        for (const CaseOutcome& outcome : ran) {
            // Failed cases count as run; only those that were not started or not carried through
            // are left out.
            finished += outcome.kind != CaseOutcome::Kind::NotRun ? 1 : 0;
        }
        if (py::hasattr(error.value(), "add_note")) {
            error.value().attr("add_note")("vellmar.sweep was interrupted with " +
                                           std::to_string(finished) + " of " +
                                           std::to_string(ran.size()) + " cases run");
        }
        throw error;
    }
    // Maps the short index back to the grid. If case 1 of 6 was refused, runnableCase is 0, 2, 3,
    // 4, 5, and ran[1] belongs to outcomes[2].
    for (std::size_t k = 0; k < ran.size(); ++k) {
        outcomes[runnableCase[k]] = std::move(ran[k]);
    }

    if (errors == "raise") {
        // Searches in grid order, so when several threads have met failures, the one raised is the
        // earliest in the grid and not the first to finish.
        for (std::size_t c = 0; c < outcomes.size(); ++c) {
            const CaseOutcome& outcome = outcomes[c];
            switch (outcome.kind) {
                // Cases that were skipped after a failure are passed over to reach the failure
                // itself; `continue` here goes on with the loop, not the switch.
                case CaseOutcome::Kind::NotRun:
                case CaseOutcome::Kind::Completed:
                    continue;
                case CaseOutcome::Kind::InputRejected:
                    RaiseWithNote(PyExc_ValueError, outcome.message, caseNote(cases[c], c));
                case CaseOutcome::Kind::ComputationFailed:
                    RaiseWithNote(ComputationErrorType(), outcome.message, caseNote(cases[c], c));
                case CaseOutcome::Kind::Failed:
                    RaiseWithNote(PyExc_RuntimeError, outcome.message, caseNote(cases[c], c));
            }
        }
    }

    // The columns: the fifteen inputs, then the options a sweep uses besides them, the
    // outlet's numbers, and their error estimates where the accurate solution gives them.
    py::list columns;
    for (const RunKeyword& keyword : RunKeywords()) {
        columns.append(keyword.name);
    }
    // The conditions for optional columns must match those used for the rows below, or a column
    // would stay empty or a value go missing from the frame.
    if (anyMaterial) {
        columns.append(kMaterial);
    }
    if (anyAccurate) {
        columns.append("solution");
        columns.append(kTolerance);
    }
    columns.append("pressure_drop");
    columns.append("bulk_temperature");
    if (anyAccurate) {
        columns.append("pressure_drop_error");
        columns.append("bulk_temperature_error");
    }
    if (errors == "record") {
        columns.append("error");
    }
    // Turns an absent number into None, so that the rows need no test of their own for estimates a
    // case does not have.
    const auto number = [](const std::optional<double>& value) {
        return value ? py::object(py::float_(*value)) : py::none();
    };
    py::list rows;
    for (std::size_t c = 0; c < outcomes.size(); ++c) {
        const CaseOutcome& outcome = outcomes[c];
        const bool completed = outcome.kind == CaseOutcome::Kind::Completed;
        py::dict row;
        const std::vector<RunKeyword>& keywords = RunKeywords();
        for (std::size_t k = 0; k < keywords.size(); ++k) {
            // A completed case shows the inputs its run used, already converted; any other shows
            // the values as given, so a text such as "2 mm" stays a text.
            row[keywords[k].name.c_str()] =
                completed ? InputValue(outcome.inputs, keywords[k]) : cases[c].fields[k];
        }
        if (anyMaterial) {
            row[kMaterial] = cases[c].material;
        }
        if (anyAccurate) {
            const bool accurate = AccurateOf(cases[c].accurate);
            row["solution"] = accurate ? "accurate" : "standard";
            // The checked tolerance; as given when it was refused.
            row[kTolerance] = tolerances[c] ? number(tolerances[c])
                              : accurate    ? cases[c].tolerance
                                            : py::object(py::none());
        }
        row["pressure_drop"] = completed ? number(outcome.pressureDrop) : py::none();
        row["bulk_temperature"] = completed ? number(outcome.bulkTemperature) : py::none();
        if (anyAccurate) {
            // Not tied to `completed`, unlike the two numbers above: a standard case has no
            // estimates, and the empty optional becomes None.
            row["pressure_drop_error"] = number(outcome.pressureDropError);
            row["bulk_temperature_error"] = number(outcome.bulkTemperatureError);
        }
        if (errors == "record") {
            row["error"] =
                completed ? py::object(py::none()) : py::object(py::str(outcome.message));
        }
        rows.append(std::move(row));
    }
    return TableOf(rows, columns, asFrame);
}

}  // namespace

std::string SweepDoc() {
    return R"doc(Runs a grid of cases in parallel and returns a table with one row per case.

base : None, dict or Result
    The inputs every case starts from: vellmar.run's keywords (a dict), or a Result, which
    stands for its inputs, its solution and tolerance, and a material's law that made it
    (and a flow path's sections); None for the defaults. A dict may hold sections=, a flow
    path as vellmar.run takes it, which every case runs (accurate=True); its tube's length,
    diameter and wall temperature cannot then be swept, nor the sections themselves.
**ranges : iterable or single value
    A keyword of vellmar.run with the values it takes, e.g. flow_rate=[1, 2, 3],
    wall_temperature=numpy.linspace(280, 320, 5), accurate=[False, True] or
    a range written as vellmar-run --sweep takes it: flow_rate="1:10:19" (19 points from 1
    to 10, both included), flow_rate="log:0.1:10:5" (evenly spaced in the logarithm),
    tube_diameter="2 mm:6 mm:5" (the ends with their units; the points in the keyword's
    unit), flow_rate="10 kg/h:40 kg/h:4" (by mass, with each case's density), or
    material=["pp.toml", other_material] (units as for vellmar.run). The grid is every
    combination, the last range varying fastest. Each material is read once.
threads : int, optional
    Worker threads; by default one per processor this process may use. The runs, standard
    and accurate, release the interpreter's lock, so the threads use every core.
errors : 'raise' or 'record'
    'raise' (default) stops at the first case that fails and raises its exception
    (ValueError with the window's message, vellmar.ComputationError), with a note naming
    the case; 'record' runs every case and adds a column "error" with the message of a
    failed case (None otherwise), whose outputs are then None. A tolerance or material
    that vellmar.run refuses (ValueError, vellmar.MaterialError) fails its case before
    anything runs: with 'raise' it is raised at once.
as_frame : bool, optional
    True returns a pandas DataFrame, False a list of dicts; by default a DataFrame when
    pandas can be imported.

Each row holds the fifteen inputs as converted (keyed as vellmar.run's keywords; for a
material of another law than Sutterby the five material fields are read and checked but
unused, as in Result.inputs); material, the value given, when the sweep has a material;
solution ('standard' or 'accurate') and tolerance [-] (None for a standard case) when any
case is accurate; pressure_drop, the pressure drop from the inlet to the outlet [gf/cm2],
and bulk_temperature, the flow-weighted mean temperature at the outlet [degC]; and, when
any case is accurate, their error estimates pressure_drop_error [gf/cm2] and
bulk_temperature_error [degC], the outlet's entries of the Result attributes of the same
names (None for a standard case).)doc";
}

// `base` is the only named argument. The options threads, errors and as_frame arrive among the
// keywords like the ranges do, so their defaults are set inside Sweep.
void BindSweep(py::module_& module) {
    module.def("_sweep", &Sweep, py::arg("base") = py::none(),
               "The compiled sweep behind vellmar.sweep, which documents it.");
}

}  // namespace vellmar::python
