/*
 * Binds the viscosity-law fits to Python as `_fit` and the class FitResult. Fit checks the Python
 * arguments and gathers them into a FitJob while it holds the interpreter's lock, RunFit does the
 * numerical work without the lock and reports trouble through a FitFailure, and Fit then raises
 * that or returns a FitOutcome. A FitOutcome carries one of two results: the Sutterby fit with its
 * own report, or an index into a shared LawFits; the accessors test `general` to see which one
 * holds. BindFit must run before a fit is made, as it creates the exception type that failures
 * use.
 */
#include "python/FitBinding.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "fit/FitReport.h"
#include "fit/FittedLawFile.h"
#include "fit/FlowData.h"
#include "fit/LawFit.h"
#include "fit/LawFitReport.h"
#include "fit/SutterbyFit.h"
#include "fit/Window.h"
#include "laws/Units.h"
#include "material/MaterialFile.h"
#include "python/Errors.h"
#include "python/HtmlTable.h"
#include "python/MaterialBinding.h"
#include "python/PyValues.h"

namespace vellmar::python {

namespace {

// Created while the module is imported and kept for the life of the process.
PyObject* fitErrorType = nullptr;

// What arrays given in memory are called in the report and in messages.
constexpr const char* kArrays = "the given arrays";
// The source a fitted material names, as vellmar-fit's material files do.
constexpr const char* kFittedSource = "vellmar-fit";
// The points the report lists as deviating most.
constexpr std::size_t kWorstCount = 5;
// The report's names of the fitted quantities, in the order of the correlation matrix
// (of ln eta0, A, ln B, AA).
constexpr const char* kCorrelationNames[] = {"eta0", "A", "B", "AA"};

//! The fits of any law (or of each law, for "auto") made by FitLaw, with what they were
//! fitted to; shared by the FitResult of the recommended law and those of the candidates.
struct LawFits {
    // Stays "auto" for a comparison, also in the candidates' results, because unpickling uses it
    // to decide whether to repeat the whole comparison or one fit.
    std::string requested;                //!< a name of FittableLaws() or "auto"
    std::map<std::string, double> fixed;  //!< name -> value held, in the law's units
    std::vector<FlowPoint> points;        //!< in the order of the data
    // `relative` of a fit is indexed like `points`, and FitOutcome::chosen indexes this vector, so
    // neither order may change after the outcome is made.
    std::vector<LawFitResult> fits;       //!< the law's fit, or every law's, best first
    std::vector<std::string> failures;    //!< "law: why" for each law not fitted (auto)
};

//! A fit and what it was fitted to: everything a FitResult shows. The Sutterby fit of
//! unweighted data without fixed values keeps its own report (`fit`); every other fit is
//! one of `general`'s.
struct FitOutcome {
    // Filled when `general` is null; otherwise it keeps its default state and must not be read.
    SutterbyFitResult fit;
    FitSource source;
    std::string materialName;  //!< the fitted material's name unless the caller gives one
    std::shared_ptr<const LawFits> general;
    // 0 for a new comparison, whose fits stand best first; Candidates sets other values on copies
    // that share the same LawFits.
    std::size_t chosen = 0;   //!< which of general->fits this result is
    bool comparison = false;  //!< the result of "auto": its report opens with the table
};

// Precondition: `general` is set and `chosen` is below the number of fits. Callers test `general`
// first; GeneralFromState checks the index of a pickled state. The reference lives as long as the
// shared LawFits.
const LawFitResult& Chosen(const FitOutcome& o) {
    return o.general->fits[o.chosen];
}

// Sets the Python error and throws pybind11's marker for it, so the interpreter's lock must be
// held. RunFit therefore fills a FitFailure instead of calling this.
[[noreturn]] void Raise(PyObject* type, const std::string& message) {
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

std::string Repr(py::handle value) {
    return py::repr(value).cast<std::string>();
}

// vellmar-fit's number texts in its messages and in the source of a window fit.
std::string Text(double value) {
    // %g keeps six significant digits and drops trailing zeros: 200.0 becomes "200" and 10000.0
    // "10000", while 1000000.0 becomes "1e+06". 32 bytes hold the longest such text.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string G(double value) {
    // Six significant digits for the repr and the HTML tables: 0.000123456789 becomes
    // "0.000123457".
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

//! A real number given as a number (int, float, numpy scalar; not a text), finite.
std::optional<double> RealOf(py::handle value) {
    // PyNumber_Float would parse a text such as "200", so texts are turned away first.
    if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value)) {
        return std::nullopt;
    }
    PyObject* number = PyNumber_Float(value.ptr());
    if (number == nullptr) {
        // The error of a failed conversion is cleared because an empty optional is the answer here
        // and the caller words its own message; a pending error would surface in a later Python
        // call.
        PyErr_Clear();
        return std::nullopt;
    }
    const double real = PyFloat_AsDouble(number);
    Py_DECREF(number);
    // Refuses NaN and the infinities, so comparisons made later on the value behave as for
    // ordinary numbers.
    if (!std::isfinite(real)) {
        return std::nullopt;
    }
    return real;
}

//! (low, high) of `name` with high above low, or nothing for None.
std::optional<ValueRange> RangeOf(const std::string& name, py::handle value, const char* example) {
    if (value.is_none()) {
        return std::nullopt;
    }
    std::optional<double> low;
    std::optional<double> high;
    // Texts are sequences to Python too, hence the two exclusions: "12" has length 2 but is not a
    // pair. A list, a tuple or another sequence of length 2 will do, and both ends must pass
    // RealOf.
    if (py::isinstance<py::sequence>(value) && !py::isinstance<py::str>(value) &&
        !py::isinstance<py::bytes>(value) && py::len(value) == 2) {
        const auto pair = py::reinterpret_borrow<py::sequence>(value);
        low = RealOf(pair[0]);
        high = RealOf(pair[1]);
    }
    if (!low || !high) {
        Raise(PyExc_ValueError,
              name + " " + Repr(value) + " is not (low, high), e.g. " + name + "=" + example);
    }
    // Equal ends are refused as well: (200, 200) fails since 200 > 200 is false. Later checks lean
    // on this order and test the low end alone.
    if (!(*high > *low)) {
        Raise(PyExc_ValueError,
              name + " " + Repr(value) + ": the high end must be above the low end");
    }
    return ValueRange{*low, *high};
}

bool IsPath(py::handle value) {
    // Fit asks this before ColumnsOf, so a str, which is also a sequence, is taken as a file name.
    const py::module_ os = py::module_::import("os");
    return py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
           py::isinstance(value, os.attr("PathLike"));
}

std::string DisplayPath(py::handle path) {
    // os.fsdecode takes str, bytes and PathLike alike, so b"a.csv" shows as a.csv. The result is
    // for messages and names; files are opened with the text from FileSystemPath.
    return py::str(py::module_::import("os").attr("fsdecode")(path)).cast<std::string>();
}

//! Columns of numbers held for the fit, which reads them without the interpreter's lock.
struct HeldColumns {
    // headings[i] belongs to arrays[i]; the two vectors grow together. The arrays hold references
    // to their numpy objects, which keeps the numbers in memory while RunFit reads them without
    // the lock.
    std::vector<std::string> headings;
    std::vector<py::array_t<double>> arrays;  //!< one-dimensional float64, C order
};

py::array_t<double> ColumnArray(const std::string& heading, py::handle values) {
    py::object array;
    try {
        // Converts lists, integer arrays and strided views to contiguous float64, so RunFit can
        // read a column as one span from data(). An array that already has this form is used
        // without a copy. numpy's error is replaced by one that names the column.
        array = py::module_::import("numpy").attr("ascontiguousarray")(values, "float64");
    } catch (const py::error_already_set&) {
        Raise(PyExc_ValueError, "data: column \"" + heading + "\" is not an array of numbers");
    }
    // ensure returns an empty object instead of throwing. ascontiguousarray turns a scalar into an
    // array of one element, so a lone number passes as a column of length 1, while a table of rows
    // and columns fails on ndim.
    auto doubles = py::array_t<double>::ensure(array);
    if (!doubles || doubles.ndim() != 1) {
        Raise(PyExc_ValueError,
              "data: column \"" + heading + "\" is not a one-dimensional array of numbers");
    }
    return doubles;
}

//! The columns of a mapping (headings with units, as a data file's header writes them) or
//! of a sequence of three arrays (temperature [degC], shear rate [1/s], viscosity
//! [gf.s/cm2]); nothing for any other value.
std::optional<HeldColumns> ColumnsOf(py::handle data) {
    const py::module_ abc = py::module_::import("collections.abc");
    HeldColumns held;
    if (py::isinstance(data, abc.attr("Mapping"))) {
        // A copy as a plain dict lets the loop below work for mappings that are not dicts; it
        // keeps the mapping's order, so the columns stay in the order given.
        const py::dict mapping = py::module_::import("builtins").attr("dict")(data);
        for (const auto item : mapping) {
            if (!py::isinstance<py::str>(item.first)) {
                Raise(PyExc_TypeError,
                      "data's keys are the columns' headings with their units, e.g. "
                      "'viscosity [Pa.s]', not " +
                          Repr(item.first));
            }
            held.headings.push_back(item.first.cast<std::string>());
            held.arrays.push_back(ColumnArray(held.headings.back(), item.second));
        }
        return held;
    }
    // The three elements are taken by position as temperature, shear rate and viscosity. A numpy
    // array with three rows also fits, its rows being the columns. Another length returns nothing,
    // and Fit then raises a TypeError that lists the accepted forms.
    if (py::isinstance<py::sequence>(data) && !py::isinstance<py::str>(data) &&
        !py::isinstance<py::bytes>(data) && py::len(data) == 3) {
        // Fixed headings state the units of the bare arrays, so FlowPointsFromColumns reads both
        // forms alike.
        held.headings = {"temperature [degC]", "shear rate [1/s]", "viscosity [gf.s/cm2]"};
        const auto sequence = py::reinterpret_borrow<py::sequence>(data);
        for (std::size_t c = 0; c < 3; ++c) {
            held.arrays.push_back(ColumnArray(held.headings[c], sequence[c]));
        }
        return held;
    }
    return std::nullopt;
}

//! What a fit is to be made to, gathered while the interpreter's lock is held.
struct FitJob {
    // Decides which of the fields below hold: `path` for File, `columns` for Columns, `material`
    // and `window` for Window. The remaining fields serve all three kinds.
    enum class Kind { File, Columns, Window } kind = Kind::File;
    std::string path;          //!< the data file (File)
    HeldColumns columns;       //!< (Columns)
    Material material;         //!< the law to sample (Window)
    FitWindow window;          //!< (Window)
    std::string what;          //!< the file, the arrays, or the material, as messages name it
    std::string where;         //!< prefix of the messages about the data as a whole
    FitSource source;          //!< what the report says was fitted
    std::string materialName;  //!< the fitted material's default name
    std::optional<double> referenceTemperature;  //!< [degC]
    std::string law = "sutterby";                //!< a name of FittableLaws() or "auto"
    std::map<std::string, double> fixed;         //!< in the law's units
};

//! A failure of the fit, raised once the interpreter's lock is back.
struct FitFailure {
    // Null means no failure so far. The pointer is borrowed from a type that outlives the call, so
    // it can be set and compared without the interpreter's lock.
    PyObject* type = nullptr;
    std::string message;
    int error = 0;  //!< errno of a file that could not be read
};

std::vector<FlowPoint> ReadDataFile(const std::string& path, FitFailure& failure) {
    std::string text;
    // An empty vector is returned after a failed read, so the caller has to look at failure.type
    // before using the points. The error number goes along so that Fit can raise the matching
    // subclass of OSError.
    try {
        text = ReadInputFile(path, kMaxFlowDataBytes);
    } catch (const InputFileError& error) {
        failure = {PyExc_OSError, error.what(), error.Error()};
        return {};
    }
    return ParseFlowData(text, path);
}

//! A message of the fit core about a --fix value in the words of the keyword fix=.
std::string InKeywords(std::string message) {
    // Example: "--fix D2=5: bad" becomes "fix D2=5: bad". The search resumes at the place just
    // changed, where "fix " no longer matches, so the loop ends.
    for (std::size_t at = message.find("--fix "); at != std::string::npos;
         at = message.find("--fix ", at)) {
        message.replace(at, 6, "fix ");
    }
    return message;
}

//! Runs `job` without the interpreter's lock; fills `failure` instead of throwing.
std::optional<FitOutcome> RunFit(const FitJob& job, FitFailure& failure) {
    // Nothing in here may create, copy or release a Python object, since the lock is not held.
    // Copying a py::array_t would change its reference count, which is why the arrays are taken by
    // reference. An empty return goes with a filled `failure`.
    try {
        std::vector<FlowPoint> points;
        switch (job.kind) {
            case FitJob::Kind::File:
                points = ReadDataFile(job.path, failure);
                if (failure.type != nullptr) {
                    return std::nullopt;
                }
                break;
            case FitJob::Kind::Columns: {
                std::vector<FlowColumn> columns;
                for (std::size_t c = 0; c < job.columns.arrays.size(); ++c) {
                    const py::array_t<double>& array = job.columns.arrays[c];
                    // The span points into the numpy array's own memory, which `job` keeps alive
                    // for the whole call.
                    columns.push_back({job.columns.headings[c],
                                       std::span<const double>(
                                           array.data(), static_cast<std::size_t>(array.size()))});
                }
                points = FlowPointsFromColumns(columns, job.what);
                break;
            }
            case FitJob::Kind::Window:
                // The material's law takes the place of measurements: its values over the window
                // become the points to fit.
                points = SampleWindow(*job.material.law, job.window);
                break;
        }
        FitOutcome outcome;
        outcome.source = job.source;
        outcome.materialName = job.materialName;
        // Chooses between the two kinds of result. NeedsLawFit sees the law, the fixed values and
        // the points, since weights in the data also call for the general fit; the points must
        // therefore be read first.
        if (!NeedsLawFit(job.law, job.fixed, points)) {
            outcome.fit = FitSutterby(points, job.referenceTemperature);
            return outcome;
        }
        // As vellmar-fit: the general fit refers each shift to the middle of the data.
        if (job.referenceTemperature) {
            failure = {PyExc_ValueError,
                       "reference_temperature goes with the Sutterby fit alone; the other laws "
                       "(and a fit with weights or fixed values) refer their shift to the middle "
                       "of the data"};
            return std::nullopt;
        }
        // Filled completely and then moved into a pointer to const, after which the results share
        // it unchanged. `points` is moved from here, so the fits below read general->points.
        auto general = std::make_shared<LawFits>();
        general->requested = job.law;
        general->fixed = job.fixed;
        general->points = std::move(points);
        if (job.law == "auto") {
            // Laws that cannot be fitted are noted in `failures` and the comparison goes on. It
            // fails as a whole when no law is left, and the reasons are then strung together as
            // "no law could be fitted to the data; LAW: why; LAW: why".
            general->fits = FitAllLaws(general->points, job.fixed, &general->failures);
            // A fixed name need not belong to each law compared, but one that none of them has is
            // refused instead of being ignored.
            if (const auto unused = UnusedFixedName(general->fits, job.fixed)) {
                failure = {PyExc_ValueError, "fix " + *unused + ": no law compared has it"};
                return std::nullopt;
            }
            if (general->fits.empty()) {
                std::string why;
                for (const std::string& f : general->failures) {
                    why += "; " + f;
                }
                failure = {fitErrorType, job.where + "no law could be fitted to the data" + why};
                return std::nullopt;
            }
            // `chosen` stays 0, the best fit, as the fits come best first.
            outcome.comparison = true;
        } else {
            general->fits.push_back(FitLaw(job.law, general->points, job.fixed));
        }
        outcome.general = std::move(general);
        return outcome;
    } catch (const DataError& error) {
        // Messages about a row already start with the file or the arrays; those about the
        // set do not.
        const std::string message = InKeywords(error.what());
        // A message starting with "the given arrays:" or "the given arrays,", as in "the given
        // arrays, row 3: ...", stays as it is; another gets `where` in front. Without the test the
        // name would appear twice.
        const bool named =
            message.rfind(job.what + ":", 0) == 0 || message.rfind(job.what + ",", 0) == 0;
        failure = {fitErrorType, (named ? "" : job.where) + message};
    } catch (const ComputationError& error) {
        failure = {ComputationErrorType().ptr(), job.where + error.what()};
    }
    return std::nullopt;
}

//! The fitted material as vellmar-fit writes it: the law, and the ranges of the points.
Material FittedMaterial(const FitOutcome& outcome, const std::string& name,
                        const std::string& source, const std::string& file) {
    // Serves the Sutterby fit with its own report. The ranges are the extremes of the points
    // fitted, not a window asked for: points at 200, 220 and 240 degC with shear rates from 10 to
    // 1000 give 200 to 240 and 10 to 1000.
    Material material;
    material.file = file;
    material.name = name;
    material.source = source;
    material.units = "cgs";
    material.law = outcome.fit.law.Clone();
    // The infinite starting values give way to the first point, whatever its size; gmax starts at
    // 0, which takes positive shear rates for granted.
    double tmin = INFINITY, tmax = -INFINITY, gmin = INFINITY, gmax = 0.0;
    for (const PointDeviation& p : outcome.fit.points) {
        tmin = std::min(tmin, p.point.temperature);
        tmax = std::max(tmax, p.point.temperature);
        gmin = std::min(gmin, p.point.shearRate);
        gmax = std::max(gmax, p.point.shearRate);
    }
    material.temperatureRange = ValueRange{tmin, tmax};
    material.shearRateRange = ValueRange{gmin, gmax};
    return material;
}

std::string TextOr(py::handle value, const std::string& otherwise) {
    // None selects the default; another value must convert to a text, or the cast throws.
    return value.is_none() ? otherwise : value.cast<std::string>();
}

std::optional<std::string> OptionalText(py::handle value) {
    // Passes None on as an empty optional, so that the general fit's functions choose the default
    // name and source themselves. TextOr above fills in the default at once instead.
    return value.is_none() ? std::nullopt : std::optional<std::string>(value.cast<std::string>());
}

Material OutcomeMaterial(const FitOutcome& outcome, py::handle name, py::handle source) {
    // The general fit leaves name and source to FittedLawMaterial; outcome.materialName and
    // kFittedSource are the defaults of the Sutterby branch. There the file name is empty because
    // this material belongs to no file.
    if (outcome.general) {
        return FittedLawMaterial(Chosen(outcome), outcome.general->points, outcome.source,
                                 OptionalText(name), OptionalText(source));
    }
    return FittedMaterial(outcome, TextOr(name, outcome.materialName),
                          TextOr(source, kFittedSource), "");
}

//! Writes the fitted material file with the fit's summary at its top, as vellmar-fit
//! --output does; OSError with the path when it cannot be written.
void WriteMaterial(const FitOutcome& outcome, py::handle path, py::handle name, py::handle source) {
    // Python arguments are turned into C++ values before WriteWithoutLock, whose callback runs
    // without the interpreter's lock and must not touch Python objects.
    const std::string file = FileSystemPath(path);
    if (outcome.general) {
        // The text first: a law that no run could read is refused before any file changes.
        std::string text;
        try {
            text = FittedLawFileText(Chosen(outcome), outcome.general->points, outcome.source, file,
                                     OptionalText(name), OptionalText(source));
        } catch (const ComputationError& error) {
            Raise(ComputationErrorType().ptr(), error.what());
        }
        WriteWithoutLock(path, [&] {
            // Commit comes last, so a throw from Open or Write skips it. `replaced` lives inside
            // the callback, so its destructor runs there too, before the lock is taken back.
            ReplacedFile replaced;
            replaced.Open(file);
            replaced.Write(text);
            replaced.Commit();
        });
        return;
    }
    const Material material = FittedMaterial(outcome, TextOr(name, outcome.materialName),
                                             TextOr(source, kFittedSource), file);
    const std::string comment = FitSummaryComment(outcome.fit, outcome.source);
    WriteWithoutLock(path, [&] { WriteMaterialFile(file, material, comment); });
}

//! The law to fit: a name of FittableLaws() or "auto".
std::string LawOf(py::handle law) {
    const auto& laws = FittableLaws();
    // Anything but a known name falls through to the error, a value that is not a str included.
    // The laws named in the message are read from FittableLaws, so the text follows that list.
    if (py::isinstance<py::str>(law)) {
        const std::string name = law.cast<std::string>();
        if (name == "auto" || std::find(laws.begin(), laws.end(), name) != laws.end()) {
            return name;
        }
    }
    std::string names;
    for (const std::string& name : laws) {
        names += (names.empty() ? "'" : ", '") + name + "'";
    }
    Raise(PyExc_ValueError, "law " + Repr(law) + ": the laws are " + names + ", or 'auto'");
}

//! fix={"D2": 373.15}: the parameters held, name -> value in the law's units.
std::map<std::string, double> FixedOf(py::handle fix) {
    // None and an empty mapping both mean that nothing is held fixed. Whether the law has a
    // parameter of the given name is not tested here, since "auto" involves several laws; RunFit
    // leaves this to the fits and to UnusedFixedName.
    std::map<std::string, double> fixed;
    if (fix.is_none()) {
        return fixed;
    }
    if (!py::isinstance(fix, py::module_::import("collections.abc").attr("Mapping"))) {
        Raise(PyExc_TypeError,
              "fix is a mapping of parameter names to values, e.g. fix={'D2': 373.15}, not " +
                  py::str(py::type::handle_of(fix).attr("__name__")).cast<std::string>());
    }
    const py::dict mapping = py::module_::import("builtins").attr("dict")(fix);
    for (const auto item : mapping) {
        if (!py::isinstance<py::str>(item.first)) {
            Raise(PyExc_TypeError, "fix: a parameter's name is a str, not " + Repr(item.first));
        }
        const std::string name = item.first.cast<std::string>();
        const auto value = RealOf(item.second);
        // RealOf refuses texts, NaN and infinities; an int such as 373 becomes 373.0.
        if (!value) {
            Raise(PyExc_ValueError,
                  "fix " + name + "=" + Repr(item.second) + " is not a finite number");
        }
        fixed[name] = *value;
    }
    return fixed;
}

FitOutcome Fit(py::handle data, py::handle law, py::handle referenceTemperature, py::handle from,
               py::handle temperatureRange, py::handle shearRateRange, py::handle output,
               py::handle fix, py::handle uncertainty, py::handle uncertaintyUnit) {
    // The options first, in vellmar-fit's order, then how they go together.
    FitJob job;
    // The checks run in a fixed order, so with several wrong options the first in this order
    // decides the message.
    job.law = LawOf(law);
    job.fixed = FixedOf(fix);
    const auto temperatures = RangeOf("temperature_range", temperatureRange, "(200, 280)");
    // -kZeroCelsius is absolute zero in degC. Testing the low end is enough, as RangeOf has made
    // sure that the high end lies above it. The test is strict, so absolute zero itself is
    // refused.
    if (temperatures && !(temperatures->low > -units::kZeroCelsius)) {
        Raise(PyExc_ValueError,
              "temperature_range " + Repr(temperatureRange) + ": below absolute zero");
    }
    const auto rates = RangeOf("shear_rate_range", shearRateRange, "(1, 10000)");
    // A positive low end makes the whole range positive, again because of RangeOf. An absent range
    // passes here and is filled from the material later.
    if (rates && !(rates->low > 0.0)) {
        Raise(PyExc_ValueError,
              "shear_rate_range " + Repr(shearRateRange) + ": shear rates must be positive");
    }
    if (!referenceTemperature.is_none()) {
        // RealOf gives an empty optional for a value that is not a finite number, so the two
        // faults share one message. Whether the option suits the fit is not known yet; RunFit
        // decides that after reading the points.
        job.referenceTemperature = RealOf(referenceTemperature);
        if (!job.referenceTemperature || !(*job.referenceTemperature > -units::kZeroCelsius)) {
            Raise(PyExc_ValueError, "reference_temperature " + Repr(referenceTemperature) +
                                        " is not a temperature in degC");
        }
    }
    // Exactly one of data and from_ has to be given; the two tests refuse both and neither. The
    // branches further down rely on it.
    if (!data.is_none() && !from.is_none()) {
        Raise(PyExc_ValueError, "give data or from_ (a material), not both");
    }
    if (data.is_none() && from.is_none()) {
        Raise(PyExc_ValueError, "no data: give data or from_ (a material)");
    }
    // With data the points themselves set the ranges, so a window given beside them is refused
    // rather than ignored.
    if (!data.is_none() && (temperatures || rates)) {
        Raise(PyExc_ValueError, "temperature_range and shear_rate_range go with from_");
    }
    if (!uncertaintyUnit.is_none() && uncertainty.is_none()) {
        Raise(PyExc_ValueError, "uncertainty_unit goes with uncertainty (an array)");
    }
    if (!uncertainty.is_none()) {
        // An uncertainty array is matched to columns given in memory. With from_ or a file there
        // are none, hence data must be present and must not be a path.
        if (data.is_none() || IsPath(data)) {
            Raise(PyExc_ValueError,
                  "uncertainty goes with data given as arrays; a data file gives each point's "
                  "uncertainty in a column of its own, e.g. \"uncertainty [%]\"");
        }
        // Also catches a missing unit, since None is not a str. The unit's spelling is left to the
        // reader of the columns.
        if (!py::isinstance<py::str>(uncertaintyUnit)) {
            Raise(PyExc_ValueError,
                  "uncertainty needs uncertainty_unit, as a data file's header names the "
                  "column's unit: '%' or '-' for a relative uncertainty, or a viscosity unit "
                  "('Pa.s', 'mPa.s', 'P', 'gf.s/cm2') for an absolute one");
        }
    }

    if (!from.is_none()) {
        job.kind = FitJob::Kind::Window;
        job.material = MaterialOf(from);
        if (!job.material.law) {
            Raise(PyExc_ValueError, "the material has no viscosity law");
        }
        // The name used in messages and in the report: the path as given, else the file the
        // material came from, else its own name.
        job.what = IsPath(from)                 ? DisplayPath(from)
                   : !job.material.file.empty() ? job.material.file
                                                : job.material.name;
        // Each range is settled by itself: temperature_range=(200, 280) alone replaces the
        // material's temperatures and keeps its shear rates. A range missing on both sides is an
        // error, as there are then no bounds to sample between.
        const auto t = temperatures ? temperatures : job.material.temperatureRange;
        const auto g = rates ? rates : job.material.shearRateRange;
        if (!t || !g) {
            Raise(PyExc_ValueError,
                  job.what + " has no [range]: give temperature_range and shear_rate_range");
        }
        job.window.temperature = *t;
        job.window.shearRate = *g;
        // Reads for example "the LAW law of M over 200 to 280 degC and 1 to 10000 1/s". The `true`
        // marks a window fit, which FitResult.window shows.
        job.source = {"the " + job.material.law->Name() + " law of " + job.what + " over " +
                          Text(t->low) + " to " + Text(t->high) + " degC and " + Text(g->low) +
                          " to " + Text(g->high) + " 1/s",
                      true};
        job.materialName =
            (job.material.name.empty() ? job.what : job.material.name) + ", Sutterby fit";
    } else if (IsPath(data)) {
        // The file is opened later in RunFit, without the lock. `path` is for opening, `what` for
        // showing.
        job.kind = FitJob::Kind::File;
        job.path = FileSystemPath(data);
        job.what = DisplayPath(data);
        job.source = {job.what, false};
        job.materialName = "Sutterby fit to " + job.what;
    } else if (auto columns = ColumnsOf(data)) {
        job.kind = FitJob::Kind::Columns;
        // The columns are moved into the job, so the references that keep the arrays in memory
        // last until Fit returns.
        job.columns = std::move(*columns);
        // The extra column goes last in both vectors, keeping headings and arrays in step: unit
        // "%" gives the heading "uncertainty [%]". ColumnArray gets the bare name, which is what
        // its messages show.
        if (!uncertainty.is_none()) {
            // The column as a data file's header would name it, read by the same reader.
            job.columns.headings.push_back("uncertainty [" + uncertaintyUnit.cast<std::string>() +
                                           "]");
            job.columns.arrays.push_back(ColumnArray("uncertainty", uncertainty));
        }
        job.what = kArrays;
        job.source = {job.what, false};
        job.materialName = std::string("Sutterby fit to ") + kArrays;
    } else {
        Raise(PyExc_TypeError,
              "data is a data file's path, a mapping of the columns' headings to arrays or "
              "three arrays (temperature [degC], shear rate [1/s], viscosity [gf.s/cm2]), "
              "not " +
                  py::str(py::type::handle_of(data).attr("__name__")).cast<std::string>());
    }
    job.where = job.what + ": ";

    // `failure` and `fitted` are declared outside the scope without the lock, and so is `job`,
    // whose arrays give up their references when Fit ends. That must happen with the lock held.
    FitFailure failure;
    std::optional<FitOutcome> fitted;
    {
        py::gil_scoped_release release;
        fitted = RunFit(job, failure);
    }
    if (!fitted) {
        // The OSError type is set in ReadDataFile alone, so `data` is the path here and belongs in
        // the exception. The other failures have a type and a message and nothing more.
        if (failure.type == PyExc_OSError) {
            RaiseOSError(failure.error, failure.message, data);
        }
        Raise(failure.type, failure.message);
    }
    FitOutcome outcome = std::move(*fitted);
    // The file is written before the result is returned, so a write that fails raises and no
    // FitResult comes back. None for name and source selects the defaults.
    if (!output.is_none()) {
        WriteMaterial(outcome, output, py::none(), py::none());
    }
    return outcome;
}

// This and the next two functions walk the parameters in the order of the fit, and a Python dict
// keeps that order, so the three agree in keys and order.
py::dict ParameterDict(const FitOutcome& o) {
    py::dict values;
    if (o.general) {
        for (const LawFitParameter& p : Chosen(o).parameters) {
            values[p.name.c_str()] = p.value;
        }
        return values;
    }
    for (const FittedParameter& p : o.fit.parameters) {
        values[p.name.c_str()] = p.value;
    }
    return values;
}

py::dict UnitDict(const FitOutcome& o) {
    py::dict units;
    if (o.general) {
        for (const LawFitParameter& p : Chosen(o).parameters) {
            units[p.name.c_str()] = p.unit;
        }
        return units;
    }
    for (const FittedParameter& p : o.fit.parameters) {
        units[p.name.c_str()] = p.unit;
    }
    return units;
}

py::dict IntervalDict(const FitOutcome& o) {
    py::dict intervals;
    if (o.general) {
        for (const LawFitParameter& p : Chosen(o).parameters) {
            intervals[p.name.c_str()] = py::make_tuple(p.low, p.high);
        }
        return intervals;
    }
    for (const FittedParameter& p : o.fit.parameters) {
        intervals[p.name.c_str()] = py::make_tuple(p.low, p.high);
    }
    return intervals;
}

//! The standard deviation [unit] of each parameter of a general fit from its covariance; 0
//! for a parameter held fixed.
std::vector<double> StandardDeviations(const LawFitResult& fit) {
    std::vector<double> deviations;
    // The covariance has rows for the names in uncertainty.parameters, in that order, while
    // fit.parameters may hold further ones. The name is therefore looked up, and the index k is
    // used only when it was found. A diagonal entry of 0.04 gives a deviation of 0.2.
    const auto& names = fit.uncertainty.parameters;
    for (const LawFitParameter& p : fit.parameters) {
        const auto at = std::find(names.begin(), names.end(), p.name);
        const auto k = static_cast<std::size_t>(at - names.begin());
        deviations.push_back(at == names.end() ? 0.0 : std::sqrt(fit.uncertainty.covariance[k][k]));
    }
    return deviations;
}

py::array_t<double> Matrix(const std::vector<std::vector<double>>& rows) {
    // Takes a square matrix: the number of rows serves for both dimensions, so each row needs at
    // least that many entries. No rows give an array of shape (0, 0).
    const auto n = static_cast<py::ssize_t>(rows.size());
    py::array_t<double> matrix(std::vector<py::ssize_t>{n, n});
    for (py::ssize_t j = 0; j < n; ++j) {
        for (py::ssize_t k = 0; k < n; ++k) {
            matrix.mutable_at(j, k) =
                rows[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
        }
    }
    return matrix;
}

py::tuple Names(const std::vector<std::string>& names) {
    // Allocated at its final size and filled by index, as a Python tuple cannot grow.
    py::tuple tuple(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        tuple[k] = names[k];
    }
    return tuple;
}

//! The points with the fitted law's viscosity and the relative deviation, in data order.
std::vector<PointDeviation> Deviations(const FitOutcome& o) {
    // The Sutterby fit stores its deviations; for a general fit the fitted viscosity is computed
    // anew from the law on each call, while the relative deviation is taken from the fit.
    // relative[i] belongs to points[i].
    if (!o.general) {
        return o.fit.points;
    }
    const LawFitResult& fit = Chosen(o);
    std::vector<PointDeviation> deviations;
    for (std::size_t i = 0; i < o.general->points.size(); ++i) {
        const FlowPoint& p = o.general->points[i];
        deviations.push_back(
            {p, fit.fitted->Viscosity(p.temperature, p.shearRate), fit.relative[i]});
    }
    return deviations;
}

py::dict PointDict(const PointDeviation& p) {
    // Apart from uncertainty, the keys match those of PointArrays below, which gives the same
    // values as columns; a key renamed in one has to be renamed in the other.
    py::dict point;
    point["line"] = p.point.line;
    point["temperature"] = p.point.temperature;
    point["shear_rate"] = p.point.shearRate;
    point["viscosity"] = p.point.viscosity;
    point["fitted"] = p.fitted;
    point["deviation"] = p.relative;
    return point;
}

//! The points that deviate most, largest first, ties in the order of the data: the report's
//! list.
py::list WorstPoints(const FitOutcome& o, std::size_t count) {
    const std::vector<PointDeviation> points = Deviations(o);
    std::vector<std::size_t> order(points.size());
    // Sorts indices, not points, by the size of the deviation regardless of sign. With 0.02,
    // -0.05, 0.05 and count 2 the order becomes 1, 2, 0 and the second and third point are
    // returned; the stable sort keeps these equals in data order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::fabs(points[a].relative) > std::fabs(points[b].relative);
    });
    py::list worst;
    // Fewer points than `count` give a shorter list.
    for (std::size_t i = 0; i < std::min(count, order.size()); ++i) {
        worst.append(PointDict(points[order[i]]));
    }
    return worst;
}

py::dict PointArrays(const FitOutcome& o) {
    const std::vector<PointDeviation> points = Deviations(o);
    const auto n = static_cast<py::ssize_t>(points.size());
    py::array_t<long long> line(n);
    py::array_t<double> temperature(n), shearRate(n), viscosity(n), fitted(n), deviation(n);
    for (py::ssize_t i = 0; i < n; ++i) {
        const PointDeviation& p = points[static_cast<std::size_t>(i)];
        line.mutable_at(i) = p.point.line;
        temperature.mutable_at(i) = p.point.temperature;
        shearRate.mutable_at(i) = p.point.shearRate;
        viscosity.mutable_at(i) = p.point.viscosity;
        fitted.mutable_at(i) = p.fitted;
        deviation.mutable_at(i) = p.relative;
    }
    py::dict arrays;
    arrays["line"] = line;
    arrays["temperature"] = temperature;
    arrays["shear_rate"] = shearRate;
    arrays["viscosity"] = viscosity;
    arrays["fitted"] = fitted;
    arrays["deviation"] = deviation;
    // The Sutterby fit has no such column because it is made from unweighted points; callers can
    // tell by the missing key.
    if (o.general) {
        py::array_t<double> uncertainty(n);
        for (py::ssize_t i = 0; i < n; ++i) {
            uncertainty.mutable_at(i) = points[static_cast<std::size_t>(i)].point.logUncertainty;
        }
        arrays["uncertainty"] = uncertainty;
    }
    return arrays;
}

py::list StrongCorrelations(const FitOutcome& o) {
    py::list strong;
    if (o.general) {
        // In the report's order: by the later name, then the earlier.
        const LawFitResult& fit = Chosen(o);
        // The later name runs in the outer loop, so names 0 to 3 come as (0,1), (0,2), (1,2),
        // (0,3), (1,3), (2,3). The Sutterby loop below runs the earlier name outside: (0,1),
        // (0,2), (0,3), (1,2), (1,3), (2,3). Both visit one half of the symmetric matrix and skip
        // the diagonal.
        for (std::size_t j = 0; j < fit.fittedNames.size(); ++j) {
            for (std::size_t k = 0; k < j; ++k) {
                // fabs lets strong negative correlations count; the value handed out keeps its
                // sign.
                if (std::fabs(fit.correlation[j][k]) >= kStrongCorrelation) {
                    strong.append(py::make_tuple(fit.fittedNames[k], fit.fittedNames[j],
                                                 fit.correlation[j][k]));
                }
            }
        }
        return strong;
    }
    for (std::size_t j = 0; j < 4; ++j) {
        for (std::size_t k = j + 1; k < 4; ++k) {
            if (std::fabs(o.fit.correlation[j][k]) >= kStrongCorrelation) {
                strong.append(py::make_tuple(kCorrelationNames[j], kCorrelationNames[k],
                                             o.fit.correlation[j][k]));
            }
        }
    }
    return strong;
}

std::string ReportText(const FitOutcome& o) {
    if (!o.general) {
        return FitReportText(o.fit, o.source, kWorstCount);
    }
    // The comparison table is put in front only for the result of "auto" itself; a candidate has
    // `comparison` false and reports just its own law.
    const std::string table =
        o.comparison ? LawComparisonText(o.general->fits, o.general->failures) + "\n" : "";
    return table + LawFitReportText(Chosen(o), o.general->points, o.source);
}

//! The FitResult of each law compared, by law, best first.
py::dict Candidates(const FitOutcome& o) {
    py::dict candidates;
    // The test of `comparison` stands in the loop condition and comes first, so `general`, which
    // is null for the Sutterby fit, is not touched. Results without a comparison give an empty
    // dict.
    for (std::size_t k = 0; o.comparison && k < o.general->fits.size(); ++k) {
        // A copy that shares the LawFits and differs in the index. With `comparison` false it acts
        // like a single fit: no table, no ranking and no candidates of its own, which also keeps
        // candidates from nesting.
        FitOutcome candidate = o;
        candidate.chosen = k;
        candidate.comparison = false;
        candidates[o.general->fits[k].law.c_str()] = py::cast(std::move(candidate));
    }
    return candidates;
}

py::list Ranking(const FitOutcome& o) {
    py::list ranking;
    // Needs the result of a comparison; both callers check `comparison` first. The fits stand best
    // first, so delta_aicc is 0 in the first row: AICc values of -120 and -115 give 0 and 5.
    const auto& fits = o.general->fits;
    for (const LawFitResult& fit : fits) {
        py::dict row;
        row["law"] = fit.law;
        row["parameters"] = fit.fittedCount;
        row["rms_deviation"] = fit.rmsRelative;
        row["max_deviation"] = fit.maxRelative;
        row["aicc"] = fit.aicc;
        row["delta_aicc"] = fit.aicc - fits.front().aicc;
        row["lack_of_fit"] = fit.lackOfFit;
        ranking.append(row);
    }
    return ranking;
}

//! A value that only the general fit has: `value` of it, or None for the Sutterby fit of
//! its own report.
template <typename Get>
py::object General(const FitOutcome& o, Get get) {
    if (!o.general) {
        return py::none();
    }
    auto value = get(Chosen(o));
    // A getter that already built a Python object (Matrix, Names, a list) has it returned as it
    // is; a number or a bool goes through py::cast.
    if constexpr (std::is_base_of_v<py::handle, decltype(value)>) {
        return value;
    } else {
        return py::cast(std::move(value));
    }
}

std::string Percent(double relative) {
    char text[32];
    // 0.01234 becomes "1.23 %": the fraction times 100, with three significant digits.
    std::snprintf(text, sizeof text, "%.3g", 100.0 * relative);
    return std::string(text) + " %";
}

std::string LawName(const FitOutcome& o) {
    return o.general ? Chosen(o).law : "sutterby";
}

std::string OutcomeRepr(const FitOutcome& o) {
    std::string text = "<vellmar.FitResult: ";
    if (o.general) {
        const LawFitResult& fit = Chosen(o);
        // The number compared counts the laws that were fitted; those that failed are not in
        // `fits`.
        text += fit.law + " law" +
                (o.comparison
                     ? " (recommended of " + std::to_string(o.general->fits.size()) + " compared)"
                     : "");
        std::string values;
        for (const LawFitParameter& p : fit.parameters) {
            values += (values.empty() ? " " : ", ") + p.name + "=" + G(p.value);
        }
        text += values;
    } else {
        text += "Sutterby law";
        for (const FittedParameter& p : o.fit.parameters) {
            // The separator hangs on eta0 being the first Sutterby parameter; the general branch
            // tests for an empty text instead, as its first name varies.
            text += (p.name == "eta0" ? " " : ", ") + p.name + "=" + G(p.value);
        }
    }
    const std::size_t count = o.general ? o.general->points.size() : o.fit.points.size();
    const double rms = o.general ? Chosen(o).rmsRelative : o.fit.rmsRelative;
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.3g", 100.0 * rms);
    return text + "; " + std::to_string(count) + " points of " + o.source.what + ", RMS " +
           percent + " %>";
}

std::string OutcomeHtml(const FitOutcome& o) {
    std::string html;
    // Two tables for "auto", the ranking and then the recommended law's parameters; otherwise the
    // second alone.
    if (o.comparison) {
        HtmlTable ranking("Laws compared, best first by AICc");
        ranking.Head({"law", "parameters", "RMS", "largest", "AICc", "ΔAICc", "lack of fit"});
        for (const LawFitResult& fit : o.general->fits) {
            char aicc[32], delta[32];
            std::snprintf(aicc, sizeof aicc, "%.2f", fit.aicc);
            // Difference from the first fit, so the first row shows 0.00.
            std::snprintf(delta, sizeof delta, "%.2f", fit.aicc - o.general->fits.front().aicc);
            ranking.Row({fit.law, std::to_string(fit.fittedCount), Percent(fit.rmsRelative),
                         Percent(fit.maxRelative), aicc, delta, fit.lackOfFit ? "yes" : "no"});
        }
        // front() is the recommended law because the fits come best first. Laws that failed are
        // named in the footer, as they have no row.
        std::string footer = "Recommended: " + o.general->fits.front().law;
        for (const std::string& failure : o.general->failures) {
            footer += "; not fitted: " + failure;
        }
        ranking.Footer(footer);
        html += ranking.Html();
    }
    HtmlTable table("The " + LawName(o) + " law fitted to " + o.source.what);
    table.Head({"parameter", "value", "95 % interval", "unit"});
    std::string footer;
    if (o.general) {
        const LawFitResult& fit = Chosen(o);
        for (const LawFitParameter& p : fit.parameters) {
            // Fixed is tested before derived, so a held parameter shows "fixed" and no interval
            // even if it is also derived.
            table.Row({p.name, G(p.value),
                       p.fixed     ? "fixed"
                       : p.derived ? G(p.low) + " to " + G(p.high) + " (derived)"
                                   : G(p.low) + " to " + G(p.high),
                       p.unit});
        }
        char aicc[32];
        std::snprintf(aicc, sizeof aicc, "%.2f", fit.aicc);
        footer = std::to_string(fit.points) + " points; RMS " + Percent(fit.rmsRelative) +
                 ", largest " + Percent(fit.maxRelative) + "; AICc " + aicc + "; " +
                 (fit.lackOfFit ? "WARNING: lack of fit" : "no lack of fit");
        for (const std::string& warning : fit.warnings) {
            footer += "; WARNING: " + warning;
        }
    } else {
        for (const FittedParameter& p : o.fit.parameters) {
            // The Sutterby fit has no fixed parameters, so two forms are enough.
            table.Row({p.name, G(p.value),
                       G(p.low) + " to " + G(p.high) + (p.derived ? " (derived)" : ""), p.unit});
        }
        footer = std::to_string(o.fit.points.size()) + " points; RMS " +
                 Percent(o.fit.rmsRelative) + ", largest " + Percent(o.fit.maxRelative);
    }
    table.Footer(footer);
    return html + table.Html();
}

py::object OutcomeFrame(const FitOutcome& o, const std::string& table) {
    // The arguments are checked before pandas is asked for, so a wrong table name gives the same
    // ValueError with or without pandas installed.
    if (table != "parameters" && table != "ranking") {
        Raise(PyExc_ValueError,
              "table " + Repr(py::str(table)) + ": the tables are 'parameters' and 'ranking'");
    }
    if (table == "ranking" && !o.comparison) {
        Raise(PyExc_ValueError, "table 'ranking': only a fit with law='auto' compares laws");
    }
    const py::module_ pandas = Pandas("FitResult.to_dataframe()");
    if (table == "ranking") {
        return pandas.attr("DataFrame")(Ranking(o)).attr("set_index")("law");
    }
    py::list rows;
    if (o.general) {
        const LawFitResult& fit = Chosen(o);
        // deviations[k] belongs to parameters[k], as StandardDeviations walks the same vector.
        const std::vector<double> deviations = StandardDeviations(fit);
        for (std::size_t k = 0; k < fit.parameters.size(); ++k) {
            const LawFitParameter& p = fit.parameters[k];
            py::dict row;
            row["parameter"] = p.name;
            row["value"] = p.value;
            row["std"] = deviations[k];
            row["low"] = p.low;
            row["high"] = p.high;
            row["unit"] = p.unit;
            row["fixed"] = p.fixed;
            row["derived"] = p.derived;
            rows.append(row);
        }
    } else {
        for (const FittedParameter& p : o.fit.parameters) {
            py::dict row;
            row["parameter"] = p.name;
            row["value"] = p.value;
            // NaN and not 0, because 0 marks a parameter held fixed in the general branch. Both
            // branches fill the same keys, so the frame has the same columns for either fit.
            row["std"] = NAN;
            row["low"] = p.low;
            row["high"] = p.high;
            row["unit"] = p.unit;
            row["fixed"] = false;
            row["derived"] = p.derived;
            rows.append(row);
        }
    }
    return pandas.attr("DataFrame")(rows).attr("set_index")("parameter");
}

}  // namespace

// The text is written by hand and does not draw on the constants and lists in the code. The law
// names, the units and the limits it states have to be changed here when the code changes. `_fit`
// has a short docstring of its own that points to vellmar.fit.
std::string FitDoc() {
    return R"doc(Fits a viscosity law to flow data, or to another law over a processing window,
as vellmar-fit does: least squares on ln(viscosity) (GSL's Levenberg-Marquardt), with 95 %
intervals, correlations and the deviation of the fit. Returns a FitResult; the same data
and options give vellmar-fit's numbers, report and material file, byte for byte.

data : str, bytes, os.PathLike, mapping or sequence of three arrays
    A flow-data file (CSV whose header names the columns with their units, as for
    vellmar-fit DATA.csv; a fourth column "uncertainty [%]", "[-]" or in a viscosity unit
    weighs each point); or a mapping of the columns' headings, written as that header
    writes them, to one-dimensional arrays: {"temperature [degC]": T, "shear rate [1/s]":
    rate, "viscosity [Pa.s]": eta} (temperature in degC or K, shear rate in 1/s, viscosity
    in Pa.s, mPa.s, P or gf.s/cm2; "uncertainty [%]": u as the file's column); or three
    arrays (temperature [degC], shear rate [1/s], viscosity [gf.s/cm2]). Rows in any order;
    for arrays the report's line is the row, counted from 1.
law : str
    The law to fit: 'sutterby' (the default), 'cross-wlf', 'cross-arrhenius',
    'carreau-yasuda-arrhenius', 'carreau-yasuda-wlf', 'power-law-exponential',
    'power-law-arrhenius'; or 'auto', which fits each, ranks them by AICc and returns the
    recommended law's fit with the ranking and every candidate (FitResult.ranking,
    .recommended, .candidates).
fix : mapping of str to float, optional
    Parameters held at a value, in the units the report and the material file show (cgs;
    K for temperatures), e.g. fix={'D2': 373.15}, as vellmar-fit --fix D2=373.15. With
    law='auto' each value applies to the laws that have the parameter.
uncertainty : array, optional
    With data given as arrays: each point's standard uncertainty, which weighs the fit as
    a data file's uncertainty column does (the scatter is then taken as stated).
uncertainty_unit : str
    Its unit, as a data file's header names it: '%' or '-' for a relative uncertainty, or
    a viscosity unit ('Pa.s', 'mPa.s', 'P', 'gf.s/cm2') for an absolute one.
reference_temperature : float, optional
    For the Sutterby fit of data without weights or fixed values: where the shift factor
    aT = 1 [degC] (default: the middle of the data or the window). BB = -AA /
    (reference_temperature + 273) follows, and eta0 and B are the values there. The other
    fits refer their shift to the middle of the data.
from_ : str, os.PathLike or Material, optional
    Instead of data: fit to this material's law sampled over the window (9 temperatures,
    10 shear rates a decade), as vellmar-fit --from.
temperature_range : (low, high), optional
    The window's temperatures [degC] with from_ (default: the material's [range]).
shear_rate_range : (low, high), optional
    The window's shear rates [1/s] with from_ (default: the material's [range]).
output : str or os.PathLike, optional
    Writes the fitted material file (cgs units, the fit's summary at its top; for any fit
    but the Sutterby fit of its own report with [uncertainty], the covariance of the
    fitted parameters), byte for byte vellmar-fit --output's; see FitResult.write_material.

Raises
------
vellmar.FitError (a ValueError)
    Data that cannot be read or cannot determine the law, with vellmar-fit's message: a
    bad row names the file and its line (or the row of the arrays); one temperature, too
    few points or shear rates, a shear-thickening or Newtonian set name the data; a fixed
    name the law does not have names the law's parameters.
ValueError
    An option vellmar-fit refuses, with its message in keyword names: an unknown law, a
    fixed name no law compared has, an uncertainty without its unit.
vellmar.MaterialError
    A from_ material file that cannot be read.
vellmar.ComputationError
    A fit that does not converge, a law undefined somewhere in the window, or a fitted
    law that no run could use written to output.
OSError
    A data file that cannot be read, or an output that cannot be written, with the path.

The fit runs without the interpreter's lock, so threads fit in parallel.)doc";
}

// FitFromState accepts exactly this number. New keys can be added under the same version if the
// reader treats them as optional, as it does `kind`; a changed meaning of a key needs a new
// number, which older readers then refuse.
constexpr int kFitStateVersion = 1;  // layout of a pickled FitResult

// A pickled FitResult is a dict, like a pickled Result: later versions can add keys. The
// numbers travel as the bytes of their doubles, so an unpickled fit reports, writes and
// runs exactly as the original.
// A general fit travels as what it was fitted to and how, and is fitted again when it is
// unpickled: the same points, law and fixed values give the same fit.
py::dict GeneralState(const FitOutcome& o) {
    const LawFits& g = *o.general;
    py::dict state;
    state["version"] = kFitStateVersion;
    // Tells the two layouts apart; the Sutterby state has no such key.
    state["kind"] = "law";
    // For a candidate this is still "auto" with its own `chosen` and `comparison` false, so
    // unpickling repeats the comparison and picks the same entry again. The failures are not
    // stored, because the comparison produces them anew.
    state["requested"] = g.requested;
    py::dict fixed;
    for (const auto& [name, value] : g.fixed) {
        fixed[name.c_str()] = value;
    }
    state["fixed"] = fixed;
    std::vector<double> temperature, shearRate, viscosity, uncertainty;
    py::list lines;
    // Five parallel columns, one entry a point, in data order; the reader uses the length of
    // `lines` as the count for the other four.
    for (const FlowPoint& p : g.points) {
        temperature.push_back(p.temperature);
        shearRate.push_back(p.shearRate);
        viscosity.push_back(p.viscosity);
        uncertainty.push_back(p.logUncertainty);
        lines.append(p.line);
    }
    state["temperature"] = PackDoubles(temperature);
    state["shear_rate"] = PackDoubles(shearRate);
    state["viscosity"] = PackDoubles(viscosity);
    state["uncertainty"] = PackDoubles(uncertainty);
    state["lines"] = lines;
    state["chosen"] = o.chosen;
    state["comparison"] = o.comparison;
    state["source"] = o.source.what;
    state["window"] = o.source.window;
    state["material_name"] = o.materialName;
    return state;
}

FitOutcome GeneralFromState(const py::dict& state) {
    FitOutcome o;
    auto g = std::make_shared<LawFits>();
    g->requested = state["requested"].cast<std::string>();
    for (const auto item : state["fixed"].cast<py::dict>()) {
        g->fixed[item.first.cast<std::string>()] = item.second.cast<double>();
    }
    const auto lines = state["lines"].cast<py::list>();
    // The number of lines is handed to UnpackDoubles as the length expected of the four number
    // columns.
    const auto count = static_cast<py::ssize_t>(lines.size());
    const std::vector<double> temperature =
        UnpackDoubles(state["temperature"], "temperature", count);
    const std::vector<double> shearRate = UnpackDoubles(state["shear_rate"], "shear_rate", count);
    const std::vector<double> viscosity = UnpackDoubles(state["viscosity"], "viscosity", count);
    const std::vector<double> uncertainty =
        UnpackDoubles(state["uncertainty"], "uncertainty", count);
    for (std::size_t i = 0; i < temperature.size(); ++i) {
        // The order of the values is that of FlowPoint's members: temperature, shear rate,
        // viscosity, line, uncertainty.
        g->points.push_back(
            {temperature[i], shearRate[i], viscosity[i], lines[i].cast<int>(), uncertainty[i]});
    }
    // The fit is made again here, so unpickling takes about as long as fitting did. `chosen` is
    // read as an index into the new list, which relies on the comparison giving the same order
    // again.
    if (g->requested == "auto") {
        g->fits = FitAllLaws(g->points, g->fixed, &g->failures);
    } else {
        g->fits.push_back(FitLaw(g->requested, g->points, g->fixed));
    }
    o.chosen = state["chosen"].cast<std::size_t>();
    // The index is checked here because Chosen uses it unchecked: with three fits, 0 to 2 pass and
    // 3 is refused.
    if (o.chosen >= g->fits.size()) {
        throw py::value_error("pickled state: the fit chosen is not among those fitted");
    }
    o.comparison = state["comparison"].cast<bool>();
    o.source.what = state["source"].cast<std::string>();
    o.source.window = state["window"].cast<bool>();
    o.materialName = state["material_name"].cast<std::string>();
    // Moved last, since `g` is empty afterwards and the lines above still need it.
    o.general = std::move(g);
    return o;
}

py::dict FitState(const FitOutcome& o) {
    if (o.general) {
        return GeneralState(o);
    }
    // Unlike the general fit, this one is stored with its results and not fitted again, so a
    // number that the report, the material or the properties read has to be listed both here and
    // in FitFromState.
    const SutterbyFitResult& f = o.fit;
    py::dict state;
    state["version"] = kFitStateVersion;
    // The order eta0, A, B, AA, BB is the one in which FitFromState hands the five values to
    // SutterbyLaw.
    state["law"] = PackDoubles({f.law.Eta0(), f.law.A(), f.law.B(), f.law.AA(), f.law.BB()});
    state["reference_temperature"] = f.referenceTemperature;
    state["reference_from_data"] = f.referenceFromData;
    py::list parameters;
    for (const FittedParameter& p : f.parameters) {
        // Six entries in a fixed order; the reader takes them by position.
        parameters.append(py::make_tuple(p.name, p.unit, p.value, p.low, p.high, p.derived));
    }
    state["parameters"] = parameters;
    std::vector<double> correlation;
    // Flattened row by row into sixteen values: entry (j, k) lands at 4 * j + k, so (2, 1) is at
    // 9.
    for (const auto& row : f.correlation) {
        correlation.insert(correlation.end(), row.begin(), row.end());
    }
    state["correlation"] = PackDoubles(correlation);
    std::vector<double> temperature, shearRate, viscosity, fitted, relative;
    py::list lines;
    for (const PointDeviation& d : f.points) {
        temperature.push_back(d.point.temperature);
        shearRate.push_back(d.point.shearRate);
        viscosity.push_back(d.point.viscosity);
        fitted.push_back(d.fitted);
        relative.push_back(d.relative);
        lines.append(d.point.line);
    }
    state["temperature"] = PackDoubles(temperature);
    state["shear_rate"] = PackDoubles(shearRate);
    state["viscosity"] = PackDoubles(viscosity);
    state["fitted"] = PackDoubles(fitted);
    state["relative"] = PackDoubles(relative);
    state["lines"] = lines;
    state["rms"] = f.rmsRelative;
    state["max"] = f.maxRelative;
    state["residual_std"] = f.logResidualStd;
    state["degrees_of_freedom"] = f.degreesOfFreedom;
    state["t_quantile"] = f.tQuantile;
    state["iterations"] = f.iterations;
    state["temperature_count"] = f.temperatureCount;
    state["source"] = o.source.what;
    state["window"] = o.source.window;
    state["material_name"] = o.materialName;
    return state;
}

FitOutcome FitFromState(const py::dict& state) {
    // The version is looked at before the other keys, so a state of another layout fails with this
    // message and not with a missing key.
    if (!state.contains("version") || state["version"].cast<int>() != kFitStateVersion) {
        throw py::value_error("pickled state of an unknown vellmar.FitResult version");
    }
    if (state.contains("kind") && state["kind"].cast<std::string>() == "law") {
        return GeneralFromState(state);
    }
    FitOutcome o;
    SutterbyFitResult& f = o.fit;
    const std::vector<double> law = UnpackDoubles(state["law"], "law", 5);
    f.law = SutterbyLaw(law[0], law[1], law[2], law[3], law[4]);
    f.referenceTemperature = state["reference_temperature"].cast<double>();
    f.referenceFromData = state["reference_from_data"].cast<bool>();
    for (const py::handle item : state["parameters"].cast<py::list>()) {
        const auto t = item.cast<py::tuple>();
        // The size is checked because the tuple is read by position below.
        if (t.size() != 6) {
            throw py::value_error("pickled state: a fitted parameter needs six entries");
        }
        f.parameters.push_back({t[0].cast<std::string>(), t[1].cast<std::string>(),
                                t[2].cast<double>(), t[3].cast<double>(), t[4].cast<double>(),
                                t[5].cast<bool>()});
    }
    const std::vector<double> correlation = UnpackDoubles(state["correlation"], "correlation", 16);
    for (std::size_t j = 0; j < 4; ++j) {
        for (std::size_t k = 0; k < 4; ++k) {
            f.correlation[j][k] = correlation[4 * j + k];
        }
    }
    const auto lines = state["lines"].cast<py::list>();
    const auto count = static_cast<py::ssize_t>(lines.size());
    const std::vector<double> temperature =
        UnpackDoubles(state["temperature"], "temperature", count);
    const std::vector<double> shearRate = UnpackDoubles(state["shear_rate"], "shear_rate", count);
    const std::vector<double> viscosity = UnpackDoubles(state["viscosity"], "viscosity", count);
    const std::vector<double> fitted = UnpackDoubles(state["fitted"], "fitted", count);
    const std::vector<double> relative = UnpackDoubles(state["relative"], "relative", count);
    for (std::size_t i = 0; i < temperature.size(); ++i) {
        PointDeviation d;
        // The point's uncertainty is not in this state; it keeps its default, as the fit was made
        // without weights.
        d.point = {temperature[i], shearRate[i], viscosity[i], lines[i].cast<int>()};
        d.fitted = fitted[i];
        d.relative = relative[i];
        f.points.push_back(d);
    }
    f.rmsRelative = state["rms"].cast<double>();
    f.maxRelative = state["max"].cast<double>();
    f.logResidualStd = state["residual_std"].cast<double>();
    f.degreesOfFreedom = state["degrees_of_freedom"].cast<std::size_t>();
    f.tQuantile = state["t_quantile"].cast<double>();
    f.iterations = state["iterations"].cast<std::size_t>();
    f.temperatureCount = state["temperature_count"].cast<std::size_t>();
    o.source.what = state["source"].cast<std::string>();
    o.source.window = state["window"].cast<bool>();
    o.materialName = state["material_name"].cast<std::string>();
    return o;
}

void BindFit(py::module_& module) {
    // Created before the class and `_fit` are bound, since a failed fit is raised with this type.
    // The static pointer keeps the reference returned here; module.attr takes another of its own.
    fitErrorType = PyErr_NewExceptionWithDoc(
        "vellmar.FitError",
        "Flow data that cannot be read, or that cannot determine the law, with\n"
        "vellmar-fit's message: a bad row names the file and its line ('FILE:LINE: what'), or\n"
        "the arrays and the row ('the given arrays, row N: what'); a set that cannot be\n"
        "fitted names the data and what is wrong with it (one temperature, too few points\n"
        "or shear rates, a shear-thickening or a Newtonian set).",
        PyExc_ValueError, nullptr);
    if (fitErrorType == nullptr) {
        throw py::error_already_set();
    }
    module.attr("FitError") = py::handle(fitErrorType);

    // No constructor is bound, so Python code gets a FitResult from `_fit`, from `candidates` or
    // by unpickling. The properties compute their value on each access, so repeated use of
    // `points` or `candidates` builds new objects.
    py::class_<FitOutcome>(module, "FitResult",
                           R"doc(A law fitted by vellmar.fit, with what vellmar-fit reports.

The Sutterby fit of data without weights or fixed values keeps vellmar-fit's own report:
eta0 [gf.s/cm2], A [-], B [s], AA [K], BB [-], with its correlations of ln eta0, A, ln B
and AA. Every other fit (any other law, law='auto', fix=..., weights from an uncertainty
column) is the general fit: the law's own parameters in its cgs units (parameter_units),
with standard deviations, covariance, AICc, the lack-of-fit verdict and warnings; its
material carries [uncertainty]. For law='auto' the result is the recommended law's, with
the ranking and each candidate.

Temperatures [degC], shear rates [1/s], viscosities [gf.s/cm2]; deviations relative,
(fit - data) / data [-]. FitResults pickle, so process pools and Dask can return them.)doc")
        .def_property_readonly(
            "law",
            [](const FitOutcome& o) {
                // The Sutterby law is stored by value in the outcome, so a clone is handed out.
                return o.general ? LawObject(Chosen(o).fitted) : LawObject(o.fit.law.Clone());
            },
            "The fitted law as a vellmar.Law, for vellmar.viscosity.")
        .def_property_readonly("law_name", &LawName,
                               "The law fitted: 'sutterby', 'cross-wlf', ... (for law='auto', the "
                               "recommended one).")
        .def_property_readonly("parameters", &ParameterDict,
                               "Name -> value of every parameter of the law, in parameter_units "
                               "(Sutterby: eta0, A, B, AA, BB).")
        .def_property_readonly("parameter_units", &UnitDict,
                               "The unit of each parameter (cgs; K for temperatures), e.g. "
                               "eta0 'gf.s/cm2', A '-', B 's', AA 'K', BB '-'.")
        .def_property_readonly(
            "intervals", &IntervalDict,
            "Each parameter's 95 % interval (low, high). Positive scales (eta0, B, tau_star,\n"
            "D1, lambda, K) are fitted by their logarithms, so theirs are not symmetric; a\n"
            "derived one (BB) follows from the others; a fixed one is (value, value).")
        .def_property_readonly(
            "fixed",
            [](const FitOutcome& o) {
                // Empty, not None, for the Sutterby fit, which has nothing held.
                py::dict fixed;
                if (o.general) {
                    for (const LawFitParameter& p : Chosen(o).parameters) {
                        if (p.fixed) {
                            fixed[p.name.c_str()] = p.value;
                        }
                    }
                }
                return fixed;
            },
            "The parameters held fixed, name -> value: those given by fix= and those the law\n"
            "holds by convention (Cross-WLF's D2 and D3, a shift's T_ref, ...).")
        .def_property_readonly(
            "standard_deviations",
            [](const FitOutcome& o) -> py::object {
                // The lambda states its return type because the two returns differ, None here and
                // a dict below.
                if (!o.general) {
                    return py::none();
                }
                const LawFitResult& fit = Chosen(o);
                const std::vector<double> deviations = StandardDeviations(fit);
                py::dict out;
                for (std::size_t k = 0; k < fit.parameters.size(); ++k) {
                    out[fit.parameters[k].name.c_str()] = deviations[k];
                }
                return out;
            },
            "Name -> standard deviation in parameter_units, the square roots of covariance's\n"
            "diagonal (0 for a fixed parameter); None for the Sutterby fit of its own report.")
        .def_property_readonly(
            "covariance",
            [](const FitOutcome& o) {
                // General supplies the None of the Sutterby fit, so the getter may assume a
                // general fit.
                return General(
                    o, [](const LawFitResult& f) { return Matrix(f.uncertainty.covariance); });
            },
            "The covariance of the fitted (and derived) parameters in their units, in the order\n"
            "of covariance_names, as the material file's [uncertainty] holds it; None for the\n"
            "Sutterby fit of its own report.")
        .def_property_readonly(
            "covariance_names",
            [](const FitOutcome& o) {
                return General(
                    o, [](const LawFitResult& f) { return Names(f.uncertainty.parameters); });
            },
            "The rows and columns of covariance; None for the Sutterby fit of its own report.")
        .def_property_readonly(
            "correlation",
            [](const FitOutcome& o) {
                if (o.general) {
                    return Matrix(Chosen(o).correlation);
                }
                // The Sutterby result keeps a fixed 4 by 4 table, copied into vectors so that one
                // Matrix serves both fits.
                std::vector<std::vector<double>> rows(4, std::vector<double>(4));
                for (std::size_t j = 0; j < 4; ++j) {
                    for (std::size_t k = 0; k < 4; ++k) {
                        rows[j][k] = o.fit.correlation[j][k];
                    }
                }
                return Matrix(rows);
            },
            "The correlation matrix of the fitted quantities (logarithms of the positive\n"
            "scales), in the order of correlation_names: for the Sutterby fit of its own\n"
            "report (4, 4) of ln eta0, A, ln B, AA.")
        .def_property_readonly(
            "correlation_names",
            [](const FitOutcome& o) {
                if (o.general) {
                    return Names(Chosen(o).fittedNames);
                }
                return py::make_tuple(kCorrelationNames[0], kCorrelationNames[1],
                                      kCorrelationNames[2], kCorrelationNames[3]);
            },
            "The rows and columns of correlation, e.g. ('eta0', 'A', 'B', 'AA').")
        .def_property_readonly("strong_correlations", &StrongCorrelations,
                               "The pairs the report lists as strongly correlated (|r| >= 0.9), "
                               "as\n(name, name, r), in the report's order.")
        .def_property_readonly(
            "rms_deviation",
            [](const FitOutcome& o) {
                return o.general ? Chosen(o).rmsRelative : o.fit.rmsRelative;
            },
            "RMS of the relative deviations (fit - data) / data [-].")
        .def_property_readonly(
            "max_deviation",
            [](const FitOutcome& o) {
                return o.general ? Chosen(o).maxRelative : o.fit.maxRelative;
            },
            "The largest |relative deviation| [-].")
        .def_property_readonly(
            "aicc", [](const FitOutcome& o) { return General(o, [](auto& f) { return f.aicc; }); },
            "The small-sample Akaike criterion [-] (lower is better) by which law='auto' ranks;\n"
            "None for the Sutterby fit of its own report.")
        .def_property_readonly(
            "chi_square",
            [](const FitOutcome& o) { return General(o, [](auto& f) { return f.chiSquare; }); },
            "chi2 of the residuals against the data's uncertainties (or a 2 % scatter) [-];\n"
            "None for the Sutterby fit of its own report.")
        .def_property_readonly(
            "chi_square_limit",
            [](const FitOutcome& o) {
                return General(o, [](auto& f) { return f.chiSquareLimit; });
            },
            "Its 99 % quantile for degrees_of_freedom [-]; None as chi_square.")
        .def_property_readonly(
            "lack_of_fit",
            [](const FitOutcome& o) { return General(o, [](auto& f) { return f.lackOfFit; }); },
            "True when the misfit is large against the data's noise (chi_square above\n"
            "chi_square_limit); None for the Sutterby fit of its own report.")
        .def_property_readonly(
            "weighted", [](const FitOutcome& o) { return o.general && Chosen(o).weighted; },
            "True when the data's uncertainties weighed the points.")
        .def_property_readonly(
            "warnings",
            [](const FitOutcome& o) {
                return General(o, [](const LawFitResult& f) {
                    // A py::list is already a Python object, so General returns it unconverted.
                    py::list warnings;
                    for (const std::string& warning : f.warnings) {
                        warnings.append(warning);
                    }
                    return warnings;
                });
            },
            "The report's warnings about parameters the data do not determine (an interval\n"
            "wider than the value, a correlation above 0.99), as texts; the lack of fit is\n"
            "lack_of_fit. None for the Sutterby fit of its own report.")
        .def_property_readonly(
            "ranking",
            [](const FitOutcome& o) -> py::object {
                if (!o.comparison) {
                    return py::none();
                }
                // Ranking dereferences `general`, which the test above has shown to be set:
                // `comparison` goes with a general fit.
                return Ranking(o);
            },
            "For law='auto', the table of the laws compared, best first: dicts of law,\n"
            "parameters (the number fitted), rms_deviation, max_deviation [-], aicc,\n"
            "delta_aicc [-] and lack_of_fit; None otherwise.")
        .def_property_readonly(
            "recommended",
            [](const FitOutcome& o) -> py::object {
                if (!o.comparison) {
                    return py::none();
                }
                return py::str(o.general->fits.front().law);
            },
            "For law='auto', the law recommended (the lowest AICc); None otherwise.")
        .def_property_readonly("candidates", &Candidates,
                               "For law='auto', law -> the FitResult of each law fitted, best "
                               "first; empty\notherwise.")
        .def_property_readonly(
            "failures",
            [](const FitOutcome& o) {
                // A list in either case, empty when nothing failed or nothing was compared.
                py::list failures;
                if (o.comparison) {
                    for (const std::string& f : o.general->failures) {
                        failures.append(f);
                    }
                }
                return failures;
            },
            "For law='auto', 'law: why' for each law that could not be fitted.")
        .def_property_readonly(
            "worst_points", [](const FitOutcome& o) { return WorstPoints(o, kWorstCount); },
            "The five points that deviate most, largest first, as the report lists them: dicts\n"
            "of line (the file's line or the arrays' row; 0 for a window's point),\n"
            "temperature [degC], shear_rate [1/s], viscosity and fitted [gf.s/cm2] and\n"
            "deviation [-].")
        .def_property_readonly("points", &PointArrays,
                               "Every point in the order of the data, as arrays under the keys "
                               "of worst_points\n(and, for the general fit, uncertainty: each "
                               "point's relative uncertainty [-], 0 where none).")
        .def_property_readonly(
            "reference_temperature",
            [](const FitOutcome& o) {
                // The general fit keeps this temperature in kelvin and the Sutterby fit in degC,
                // so one of them is converted.
                return o.general ? Chosen(o).referenceTemperature - units::kZeroCelsius
                                 : o.fit.referenceTemperature;
            },
            "Where the shift is 1 [degC]: the one given, or the middle of the data or the window.")
        .def_property_readonly(
            "reference_from_data",
            [](const FitOutcome& o) { return o.general || o.fit.referenceFromData; },
            "True when reference_temperature is the middle of the data, not the one given.")
        .def_property_readonly(
            "point_count",
            [](const FitOutcome& o) {
                return o.general ? o.general->points.size() : o.fit.points.size();
            },
            "The number of points fitted.")
        .def_property_readonly(
            "temperature_count",
            [](const FitOutcome& o) {
                if (!o.general) {
                    return o.fit.temperatureCount;
                }
                // The Sutterby fit has counted them already. Here equal neighbours are dropped
                // after sorting: 220, 200, 220 becomes 200, 220, 220 and counts 2. Equality is
                // exact, so 200 and 200.1 are two temperatures.
                std::vector<double> t;
                for (const FlowPoint& p : o.general->points) {
                    t.push_back(p.temperature);
                }
                std::sort(t.begin(), t.end());
                return static_cast<std::size_t>(std::unique(t.begin(), t.end()) - t.begin());
            },
            "The number of distinct temperatures among them.")
        .def_property_readonly(
            "degrees_of_freedom",
            [](const FitOutcome& o) { return o.general ? Chosen(o).dof : o.fit.degreesOfFreedom; },
            "point_count less the number of parameters fitted.")
        .def_property_readonly(
            "t_quantile",
            [](const FitOutcome& o) -> py::object {
                // Read from `fit`, which a general outcome leaves unfilled, hence None there; the
                // next two properties do the same.
                return o.general ? py::none() : py::cast(o.fit.tQuantile);
            },
            "Student's t at 97.5 % for degrees_of_freedom, which sets the intervals of the\n"
            "Sutterby fit of its own report; None for the general fit.")
        .def_property_readonly(
            "residual_std",
            [](const FitOutcome& o) -> py::object {
                return o.general ? py::none() : py::cast(o.fit.logResidualStd);
            },
            "s, the residual standard deviation of ln(viscosity) [-] of the Sutterby fit of\n"
            "its own report; None for the general fit.")
        .def_property_readonly(
            "iterations",
            [](const FitOutcome& o) -> py::object {
                return o.general ? py::none() : py::cast(o.fit.iterations);
            },
            "Levenberg-Marquardt iterations of the Sutterby fit of its own report; None for\n"
            "the general fit.")
        .def_property_readonly(
            "source", [](const FitOutcome& o) { return o.source.what; },
            "What was fitted: the data file as named, 'the given arrays', or the law and the\n"
            "window of from_.")
        .def_property_readonly(
            "window", [](const FitOutcome& o) { return o.source.window; },
            "True for a fit to a law sampled over a window (from_), False for data.")
        .def("report", &ReportText,
             "The report vellmar-fit prints for the same data and options, byte for byte (for\n"
             "law='auto', the comparison table, then the recommended law's report).")
        .def(
            "material",
            [](const FitOutcome& o, py::handle name, py::handle source) {
                return OutcomeMaterial(o, name, source);
            },
            py::kw_only(), py::arg("name") = py::none(), py::arg("source") = py::none(),
            "The fitted law as a vellmar.Material for vellmar.run(material=...). Its ranges are\n"
            "those of the points; the general fit's carries its covariance ([uncertainty]).\n"
            "name and source default to vellmar-fit's ('Sutterby fit to DATA' and\n"
            "'vellmar-fit'; 'cross-wlf fit to DATA' and 'vellmar-fit of DATA').")
        .def(
            "to_material",
            [](const FitOutcome& o, py::handle name, py::handle source) {
                return OutcomeMaterial(o, name, source);
            },
            py::kw_only(), py::arg("name") = py::none(), py::arg("source") = py::none(),
            "The same as material().")
        .def(
            "write_material",
            [](const FitOutcome& o, py::handle path, py::handle name, py::handle source) {
                WriteMaterial(o, path, name, source);
            },
            py::arg("path"), py::kw_only(), py::arg("name") = py::none(),
            py::arg("source") = py::none(),
            "Writes material(name=..., source=...) as a material file (cgs units) headed by\n"
            "the fit's summary, as vellmar-fit --output does; OSError with the path when it\n"
            "cannot be written, vellmar.ComputationError for a fitted law no run could use.")
        .def("to_dataframe", &OutcomeFrame, py::arg("table") = "parameters",
             "A pandas DataFrame: table='parameters' indexed by parameter, with value, std,\n"
             "low, high (the 95 % interval), unit, fixed and derived (std NaN for the Sutterby\n"
             "fit of its own report); table='ranking' (law='auto') the ranking, indexed by law.")
        .def("_repr_html_", &OutcomeHtml)
        .def("__repr__", &OutcomeRepr)
        .def(py::pickle(&FitState, &FitFromState));

    // No argument has a default, so the caller in Python passes all ten, with None for an optional
    // one left out; the names and their order must follow Fit's parameters. The lock is released
    // inside Fit and not by a call guard, because Fit checks Python objects first.
    module.def("_fit", &Fit, py::arg("data"), py::arg("law"), py::arg("reference_temperature"),
               py::arg("from_"), py::arg("temperature_range"), py::arg("shear_rate_range"),
               py::arg("output"), py::arg("fix"), py::arg("uncertainty"),
               py::arg("uncertainty_unit"),
               "The compiled fit behind vellmar.fit, which documents it.");
}

}  // namespace vellmar::python
