#include "python/FitBinding.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "files/InputFile.h"
#include "fit/FitReport.h"
#include "fit/FlowData.h"
#include "fit/SutterbyFit.h"
#include "fit/Window.h"
#include "laws/Units.h"
#include "material/MaterialFile.h"
#include "python/Errors.h"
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

//! A fit and what it was fitted to: everything a FitResult shows.
struct FitOutcome {
    SutterbyFitResult fit;
    FitSource source;
    std::string materialName;  //!< the fitted material's name unless the caller gives one
};

[[noreturn]] void Raise(PyObject* type, const std::string& message) {
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

std::string Repr(py::handle value) {
    return py::repr(value).cast<std::string>();
}

// vellmar-fit's number texts in its messages and in the source of a window fit.
std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string G(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

//! A real number given as a number (int, float, numpy scalar; not a text), finite.
std::optional<double> RealOf(py::handle value) {
    if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value)) {
        return std::nullopt;
    }
    PyObject* number = PyNumber_Float(value.ptr());
    if (number == nullptr) {
        PyErr_Clear();
        return std::nullopt;
    }
    const double real = PyFloat_AsDouble(number);
    Py_DECREF(number);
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
    if (!(*high > *low)) {
        Raise(PyExc_ValueError,
              name + " " + Repr(value) + ": the high end must be above the low end");
    }
    return ValueRange{*low, *high};
}

bool IsPath(py::handle value) {
    const py::module_ os = py::module_::import("os");
    return py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
           py::isinstance(value, os.attr("PathLike"));
}

std::string DisplayPath(py::handle path) {
    return py::str(py::module_::import("os").attr("fsdecode")(path)).cast<std::string>();
}

//! Columns of numbers held for the fit, which reads them without the interpreter's lock.
struct HeldColumns {
    std::vector<std::string> headings;
    std::vector<py::array_t<double>> arrays;  //!< one-dimensional float64, C order
};

py::array_t<double> ColumnArray(const std::string& heading, py::handle values) {
    py::object array;
    try {
        array = py::module_::import("numpy").attr("ascontiguousarray")(values, "float64");
    } catch (const py::error_already_set&) {
        Raise(PyExc_ValueError, "data: column \"" + heading + "\" is not an array of numbers");
    }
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
    if (py::isinstance<py::sequence>(data) && !py::isinstance<py::str>(data) &&
        !py::isinstance<py::bytes>(data) && py::len(data) == 3) {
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
};

//! A failure of the fit, raised once the interpreter's lock is back.
struct FitFailure {
    PyObject* type = nullptr;
    std::string message;
    int error = 0;  //!< errno of a file that could not be read
};

std::vector<FlowPoint> ReadDataFile(const std::string& path, FitFailure& failure) {
    std::string text;
    try {
        text = ReadInputFile(path, kMaxFlowDataBytes);
    } catch (const InputFileError& error) {
        failure = {PyExc_OSError, error.what(), error.Error()};
        return {};
    }
    return ParseFlowData(text, path);
}

//! Runs `job` without the interpreter's lock; fills `failure` instead of throwing.
std::optional<SutterbyFitResult> RunFit(const FitJob& job, FitFailure& failure) {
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
                    columns.push_back({job.columns.headings[c],
                                       std::span<const double>(
                                           array.data(), static_cast<std::size_t>(array.size()))});
                }
                points = FlowPointsFromColumns(columns, job.what);
                break;
            }
            case FitJob::Kind::Window:
                points = SampleWindow(*job.material.law, job.window);
                break;
        }
        return FitSutterby(points, job.referenceTemperature);
    } catch (const DataError& error) {
        // Messages about a row already start with the file or the arrays; those about the
        // set do not.
        const std::string message = error.what();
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
    Material material;
    material.file = file;
    material.name = name;
    material.source = source;
    material.units = "cgs";
    material.law = outcome.fit.law.Clone();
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
    return value.is_none() ? otherwise : value.cast<std::string>();
}

Material OutcomeMaterial(const FitOutcome& outcome, py::handle name, py::handle source) {
    return FittedMaterial(outcome, TextOr(name, outcome.materialName),
                          TextOr(source, kFittedSource), "");
}

//! Writes the fitted material file with the fit's summary at its top, as vellmar-fit
//! --output does; OSError with the path when it cannot be written.
void WriteMaterial(const FitOutcome& outcome, py::handle path, py::handle name, py::handle source) {
    const std::string file = FileSystemPath(path);
    const Material material = FittedMaterial(outcome, TextOr(name, outcome.materialName),
                                             TextOr(source, kFittedSource), file);
    const std::string comment = FitSummaryComment(outcome.fit, outcome.source);
    WriteWithoutLock(path, [&] { WriteMaterialFile(file, material, comment); });
}

FitOutcome Fit(py::handle data, py::handle law, py::handle referenceTemperature, py::handle from,
               py::handle temperatureRange, py::handle shearRateRange, py::handle output) {
    // The options first, in vellmar-fit's order, then how they go together.
    if (!py::isinstance<py::str>(law) || law.cast<std::string>() != "sutterby") {
        Raise(PyExc_ValueError,
              "law " + Repr(law) + ": vellmar.fit fits the Sutterby law only (law='sutterby')");
    }
    const auto temperatures = RangeOf("temperature_range", temperatureRange, "(200, 280)");
    if (temperatures && !(temperatures->low > -units::kZeroCelsius)) {
        Raise(PyExc_ValueError,
              "temperature_range " + Repr(temperatureRange) + ": below absolute zero");
    }
    const auto rates = RangeOf("shear_rate_range", shearRateRange, "(1, 10000)");
    if (rates && !(rates->low > 0.0)) {
        Raise(PyExc_ValueError,
              "shear_rate_range " + Repr(shearRateRange) + ": shear rates must be positive");
    }
    FitJob job;
    if (!referenceTemperature.is_none()) {
        job.referenceTemperature = RealOf(referenceTemperature);
        if (!job.referenceTemperature || !(*job.referenceTemperature > -units::kZeroCelsius)) {
            Raise(PyExc_ValueError, "reference_temperature " + Repr(referenceTemperature) +
                                        " is not a temperature in degC");
        }
    }
    if (!data.is_none() && !from.is_none()) {
        Raise(PyExc_ValueError, "give data or from_ (a material), not both");
    }
    if (data.is_none() && from.is_none()) {
        Raise(PyExc_ValueError, "no data: give data or from_ (a material)");
    }
    if (!data.is_none() && (temperatures || rates)) {
        Raise(PyExc_ValueError, "temperature_range and shear_rate_range go with from_");
    }

    if (!from.is_none()) {
        job.kind = FitJob::Kind::Window;
        job.material = MaterialOf(from);
        if (!job.material.law) {
            Raise(PyExc_ValueError, "the material has no viscosity law");
        }
        job.what = IsPath(from)                 ? DisplayPath(from)
                   : !job.material.file.empty() ? job.material.file
                                                : job.material.name;
        const auto t = temperatures ? temperatures : job.material.temperatureRange;
        const auto g = rates ? rates : job.material.shearRateRange;
        if (!t || !g) {
            Raise(PyExc_ValueError,
                  job.what + " has no [range]: give temperature_range and shear_rate_range");
        }
        job.window.temperature = *t;
        job.window.shearRate = *g;
        job.source = {"the " + job.material.law->Name() + " law of " + job.what + " over " +
                          Text(t->low) + " to " + Text(t->high) + " degC and " + Text(g->low) +
                          " to " + Text(g->high) + " 1/s",
                      true};
        job.materialName =
            (job.material.name.empty() ? job.what : job.material.name) + ", Sutterby fit";
    } else if (IsPath(data)) {
        job.kind = FitJob::Kind::File;
        job.path = FileSystemPath(data);
        job.what = DisplayPath(data);
        job.source = {job.what, false};
        job.materialName = "Sutterby fit to " + job.what;
    } else if (auto columns = ColumnsOf(data)) {
        job.kind = FitJob::Kind::Columns;
        job.columns = std::move(*columns);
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

    FitFailure failure;
    std::optional<SutterbyFitResult> fitted;
    {
        py::gil_scoped_release release;
        fitted = RunFit(job, failure);
    }
    if (!fitted) {
        if (failure.type == PyExc_OSError) {
            RaiseOSError(failure.error, failure.message, data);
        }
        Raise(failure.type, failure.message);
    }
    FitOutcome outcome{std::move(*fitted), job.source, job.materialName};
    if (!output.is_none()) {
        WriteMaterial(outcome, output, py::none(), py::none());
    }
    return outcome;
}

py::dict ParameterDict(const FitOutcome& o) {
    py::dict values;
    for (const FittedParameter& p : o.fit.parameters) {
        values[p.name.c_str()] = p.value;
    }
    return values;
}

py::dict PointDict(const PointDeviation& p) {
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
    const auto& points = o.fit.points;
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::fabs(points[a].relative) > std::fabs(points[b].relative);
    });
    py::list worst;
    for (std::size_t i = 0; i < std::min(count, order.size()); ++i) {
        worst.append(PointDict(points[order[i]]));
    }
    return worst;
}

py::dict PointArrays(const FitOutcome& o) {
    const auto n = static_cast<py::ssize_t>(o.fit.points.size());
    py::array_t<long long> line(n);
    py::array_t<double> temperature(n), shearRate(n), viscosity(n), fitted(n), deviation(n);
    for (py::ssize_t i = 0; i < n; ++i) {
        const PointDeviation& p = o.fit.points[static_cast<std::size_t>(i)];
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
    return arrays;
}

std::string OutcomeRepr(const FitOutcome& o) {
    std::string text = "<vellmar.FitResult: Sutterby law";
    for (const FittedParameter& p : o.fit.parameters) {
        text += (p.name == "eta0" ? " " : ", ") + p.name + "=" + G(p.value);
    }
    char rms[32];
    std::snprintf(rms, sizeof rms, "%.3g", 100.0 * o.fit.rmsRelative);
    return text + "; " + std::to_string(o.fit.points.size()) + " points of " + o.source.what +
           ", RMS " + rms + " %>";
}

}  // namespace

std::string FitDoc() {
    return R"doc(Fits the Sutterby law to flow data, or to another law over a processing window,
as vellmar-fit does: least squares on ln(viscosity) (GSL's Levenberg-Marquardt), with 95 %
intervals, correlations and the deviation of the fit. Returns a FitResult.

data : str, bytes, os.PathLike, mapping or sequence of three arrays
    A flow-data file (CSV whose header names the columns with their units, as for
    vellmar-fit DATA.csv); or a mapping of the columns' headings, written as that header
    writes them, to one-dimensional arrays: {"temperature [degC]": T, "shear rate [1/s]":
    rate, "viscosity [Pa.s]": eta} (temperature in degC or K, shear rate in 1/s, viscosity
    in Pa.s, mPa.s, P or gf.s/cm2); or three arrays (temperature [degC], shear rate [1/s],
    viscosity [gf.s/cm2]). Rows in any order; for arrays the report's line is the row,
    counted from 1.
law : str
    The law to fit: 'sutterby', the only one.
reference_temperature : float, optional
    Where the shift factor aT = 1 [degC] (default: the middle of the data or the window).
    BB = -AA / (reference_temperature + 273) follows, and eta0 and B are the values there.
from_ : str, os.PathLike or Material, optional
    Instead of data: fit to this material's law sampled over the window (9 temperatures,
    10 shear rates a decade), as vellmar-fit --from.
temperature_range : (low, high), optional
    The window's temperatures [degC] with from_ (default: the material's [range]).
shear_rate_range : (low, high), optional
    The window's shear rates [1/s] with from_ (default: the material's [range]).
output : str or os.PathLike, optional
    Writes the fitted Sutterby material file (cgs units, the fit's summary at its top),
    byte for byte vellmar-fit --output's; see FitResult.write_material.

Raises
------
vellmar.FitError (a ValueError)
    Data that cannot be read or cannot determine the law, with vellmar-fit's message: a
    bad row names the file and its line (or the row of the arrays); one temperature, fewer
    than six points or three shear rates, a shear-thickening or Newtonian set name the data.
ValueError
    An option vellmar-fit refuses, with its message in keyword names.
vellmar.MaterialError
    A from_ material file that cannot be read.
vellmar.ComputationError
    A fit that does not converge, or a law undefined somewhere in the window.
OSError
    A data file that cannot be read, or an output that cannot be written, with the path.

The fit runs without the interpreter's lock, so threads fit in parallel.)doc";
}

constexpr int kFitStateVersion = 1;  // layout of a pickled FitResult

// A pickled FitResult is a dict, like a pickled Result: later versions can add keys. The
// numbers travel as the bytes of their doubles, so an unpickled fit reports, writes and
// runs exactly as the original.
py::dict FitState(const FitOutcome& o) {
    const SutterbyFitResult& f = o.fit;
    py::dict state;
    state["version"] = kFitStateVersion;
    state["law"] = PackDoubles({f.law.Eta0(), f.law.A(), f.law.B(), f.law.AA(), f.law.BB()});
    state["reference_temperature"] = f.referenceTemperature;
    state["reference_from_data"] = f.referenceFromData;
    py::list parameters;
    for (const FittedParameter& p : f.parameters) {
        parameters.append(py::make_tuple(p.name, p.unit, p.value, p.low, p.high, p.derived));
    }
    state["parameters"] = parameters;
    std::vector<double> correlation;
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
    if (!state.contains("version") || state["version"].cast<int>() != kFitStateVersion) {
        throw py::value_error("pickled state of an unknown vellmar.FitResult version");
    }
    FitOutcome o;
    SutterbyFitResult& f = o.fit;
    const std::vector<double> law = UnpackDoubles(state["law"], "law", 5);
    f.law = SutterbyLaw(law[0], law[1], law[2], law[3], law[4]);
    f.referenceTemperature = state["reference_temperature"].cast<double>();
    f.referenceFromData = state["reference_from_data"].cast<bool>();
    for (const py::handle item : state["parameters"].cast<py::list>()) {
        const auto t = item.cast<py::tuple>();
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
    fitErrorType = PyErr_NewExceptionWithDoc(
        "vellmar.FitError",
        "Flow data that cannot be read, or that cannot determine the Sutterby law, with\n"
        "vellmar-fit's message: a bad row names the file and its line ('FILE:LINE: what'), or\n"
        "the arrays and the row ('the given arrays, row N: what'); a set that cannot be\n"
        "fitted names the data and what is wrong with it (one temperature, too few points\n"
        "or shear rates, a shear-thickening or a Newtonian set).",
        PyExc_ValueError, nullptr);
    if (fitErrorType == nullptr) {
        throw py::error_already_set();
    }
    module.attr("FitError") = py::handle(fitErrorType);

    py::class_<FitOutcome>(
        module, "FitResult",
        R"doc(The Sutterby law fitted by vellmar.fit, with what vellmar-fit reports.

Units: eta0 [gf.s/cm2], A [-], B [s], AA [K], BB [-]; temperatures [degC], shear rates
[1/s], viscosities [gf.s/cm2]; deviations relative, (fit - data) / data [-].
FitResults pickle, so process pools and Dask can return them.)doc")
        .def_property_readonly(
            "law", [](const FitOutcome& o) { return LawObject(o.fit.law.Clone()); },
            "The fitted law as a vellmar.Law, for vellmar.viscosity.")
        .def_property_readonly("parameters", &ParameterDict,
                               "{'eta0', 'A', 'B', 'AA', 'BB'} -> value, in parameter_units.")
        .def_property_readonly(
            "parameter_units",
            [](const FitOutcome& o) {
                py::dict units;
                for (const FittedParameter& p : o.fit.parameters) {
                    units[p.name.c_str()] = p.unit;
                }
                return units;
            },
            "The unit of each parameter: eta0 'gf.s/cm2', A '-', B 's', AA 'K', BB '-'.")
        .def_property_readonly(
            "intervals",
            [](const FitOutcome& o) {
                py::dict intervals;
                for (const FittedParameter& p : o.fit.parameters) {
                    intervals[p.name.c_str()] = py::make_tuple(p.low, p.high);
                }
                return intervals;
            },
            "Each parameter's 95 % interval (low, high), Student's t on the covariance. eta0\n"
            "and B are fitted by their logarithms, so theirs are not symmetric; BB's follows\n"
            "from AA's.")
        .def_property_readonly(
            "correlation",
            [](const FitOutcome& o) {
                py::array_t<double> matrix(std::vector<py::ssize_t>{4, 4});
                for (py::ssize_t j = 0; j < 4; ++j) {
                    for (py::ssize_t k = 0; k < 4; ++k) {
                        matrix.mutable_at(j, k) = o.fit.correlation[static_cast<std::size_t>(j)]
                                                                   [static_cast<std::size_t>(k)];
                    }
                }
                return matrix;
            },
            "The correlation matrix (4, 4) of the fitted quantities ln eta0, A, ln B, AA, in\n"
            "the order of correlation_names.")
        .def_property_readonly(
            "correlation_names",
            [](const FitOutcome&) {
                return py::make_tuple(kCorrelationNames[0], kCorrelationNames[1],
                                      kCorrelationNames[2], kCorrelationNames[3]);
            },
            "('eta0', 'A', 'B', 'AA'): the rows and columns of correlation.")
        .def_property_readonly(
            "strong_correlations",
            [](const FitOutcome& o) {
                py::list strong;
                for (std::size_t j = 0; j < 4; ++j) {
                    for (std::size_t k = j + 1; k < 4; ++k) {
                        if (std::fabs(o.fit.correlation[j][k]) >= kStrongCorrelation) {
                            strong.append(py::make_tuple(kCorrelationNames[j], kCorrelationNames[k],
                                                         o.fit.correlation[j][k]));
                        }
                    }
                }
                return strong;
            },
            "The pairs the report lists as strongly correlated (|r| >= 0.9), as\n"
            "(name, name, r), in the report's order.")
        .def_property_readonly(
            "rms_deviation", [](const FitOutcome& o) { return o.fit.rmsRelative; },
            "RMS of the relative deviations (fit - data) / data [-].")
        .def_property_readonly(
            "max_deviation", [](const FitOutcome& o) { return o.fit.maxRelative; },
            "The largest |relative deviation| [-].")
        .def_property_readonly(
            "worst_points", [](const FitOutcome& o) { return WorstPoints(o, kWorstCount); },
            "The five points that deviate most, largest first, as the report lists them: dicts\n"
            "of line (the file's line or the arrays' row; 0 for a window's point),\n"
            "temperature [degC], shear_rate [1/s], viscosity and fitted [gf.s/cm2] and\n"
            "deviation [-].")
        .def_property_readonly("points", &PointArrays,
                               "Every point in the order of the data, as arrays under the keys "
                               "of worst_points.")
        .def_property_readonly(
            "reference_temperature", [](const FitOutcome& o) { return o.fit.referenceTemperature; },
            "Where aT = 1 [degC]: the one given, or the middle of the data or the window.")
        .def_property_readonly(
            "reference_from_data", [](const FitOutcome& o) { return o.fit.referenceFromData; },
            "True when reference_temperature is the middle of the data, not the one given.")
        .def_property_readonly(
            "point_count", [](const FitOutcome& o) { return o.fit.points.size(); },
            "The number of points fitted.")
        .def_property_readonly(
            "temperature_count", [](const FitOutcome& o) { return o.fit.temperatureCount; },
            "The number of distinct temperatures among them.")
        .def_property_readonly(
            "degrees_of_freedom", [](const FitOutcome& o) { return o.fit.degreesOfFreedom; },
            "point_count - 4.")
        .def_property_readonly(
            "t_quantile", [](const FitOutcome& o) { return o.fit.tQuantile; },
            "Student's t at 97.5 % for degrees_of_freedom, which sets the intervals.")
        .def_property_readonly(
            "residual_std", [](const FitOutcome& o) { return o.fit.logResidualStd; },
            "s, the residual standard deviation of ln(viscosity) [-].")
        .def_property_readonly(
            "iterations", [](const FitOutcome& o) { return o.fit.iterations; },
            "Levenberg-Marquardt iterations.")
        .def_property_readonly(
            "source", [](const FitOutcome& o) { return o.source.what; },
            "What was fitted: the data file as named, 'the given arrays', or the law and the\n"
            "window of from_.")
        .def_property_readonly(
            "window", [](const FitOutcome& o) { return o.source.window; },
            "True for a fit to a law sampled over a window (from_), False for data.")
        .def(
            "report",
            [](const FitOutcome& o) { return FitReportText(o.fit, o.source, kWorstCount); },
            "The report vellmar-fit prints for the same data and options, byte for byte.")
        .def(
            "material",
            [](const FitOutcome& o, py::handle name, py::handle source) {
                return OutcomeMaterial(o, name, source);
            },
            py::kw_only(), py::arg("name") = py::none(), py::arg("source") = py::none(),
            "The fitted law as a vellmar.Material for vellmar.run(material=...), which runs\n"
            "it as the standard solution. Its ranges are those of the points; name defaults to\n"
            "vellmar-fit's ('Sutterby fit to DATA'), source to 'vellmar-fit'.")
        .def(
            "write_material",
            [](const FitOutcome& o, py::handle path, py::handle name, py::handle source) {
                WriteMaterial(o, path, name, source);
            },
            py::arg("path"), py::kw_only(), py::arg("name") = py::none(),
            py::arg("source") = py::none(),
            "Writes material(name=..., source=...) as a material file (cgs units) headed by\n"
            "the fit's summary, as vellmar-fit --output does; OSError with the path when it\n"
            "cannot be written.")
        .def("__repr__", &OutcomeRepr)
        .def(py::pickle(&FitState, &FitFromState));

    module.def("_fit", &Fit, py::arg("data"), py::arg("law"), py::arg("reference_temperature"),
               py::arg("from_"), py::arg("temperature_range"), py::arg("shear_rate_range"),
               py::arg("output"), "The compiled fit behind vellmar.fit, which documents it.");
}

}  // namespace vellmar::python
