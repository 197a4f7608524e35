/*
 * Gives Python a result file as an object with read-only properties. Read checks that the path
 * opens, lets the report reader parse it, and has the rows flattened into the vectors of a
 * ResultFileData, which the Python object then holds. The array properties pass on the addresses
 * of those vectors together with the object itself, so the vectors must keep their size and place
 * once the object exists. Pickling writes the same data to a dict, and unpickling rebuilds it
 * after checking the version.
 */
#include "python/ResultFileBinding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "python/Arguments.h"
#include "python/Errors.h"
#include "python/PyValues.h"
#include "report/ResultReader.h"

namespace vellmar::python {

namespace {

// Table divides a flat vector's length by this number to get its rows, so it must equal the number
// of values that each station row appends.
constexpr int kColumns = 5;       // profile columns of the station table
// SetState accepts this number alone, so a change to the keys or the meaning of what GetState
// writes needs a new one.
constexpr int kStateVersion = 1;  // layout of a pickled ResultFile

//! The numbers of a result file in arrays: station-major tables, as numpy shows them.
struct ResultFileData {
    std::string path;  //!< as given to read_result
    RunParameters inputs;
    // Its length is the station count, which the lengths of both tables and of pressureDrop must
    // match.
    std::vector<double> z;                //!< [cm]
    // One station after another in a single vector: station i, column k stands at 5 * i + k, so
    // the last column of station 2, counted from 0, is at 14.
    std::vector<double> temperature;      //!< stations x 5 [℃]
    std::vector<double> velocity;         //!< stations x 5 [cm/s]
    std::vector<double> pressureDrop;     //!< [gf/cm²]
    std::vector<double> exitTemperature;  //!< per node [℃]
    std::vector<double> exitVelocity;     //!< per node [cm/s]
    double exitMeanTemperature = 0.0;     //!< [℃]
};

// Appends row by row, which keeps the reader's order of stations and nodes and leaves the tables
// in the row-major layout that Table describes to numpy.
ResultFileData FromResultData(const ResultData& data, std::string path) {
    ResultFileData file;
    file.path = std::move(path);
    file.inputs = data.Inputs;
    for (const StationRow& row : data.Stations) {
        file.z.push_back(row.Z);
        file.temperature.insert(file.temperature.end(), row.Temp.begin(), row.Temp.end());
        file.velocity.insert(file.velocity.end(), row.Velocity.begin(), row.Velocity.end());
        file.pressureDrop.push_back(row.PressureDrop);
    }
    for (const ExitRow& row : data.ExitProfile) {
        file.exitTemperature.push_back(row.Temp);
        file.exitVelocity.push_back(row.Velocity);
    }
    file.exitMeanTemperature = data.ExitMeanTemp;
    return file;
}

ResultFileData Read(py::handle path) {
    // The path is needed in two forms, one for the system calls and one as text for messages and
    // the `path` property. Both are made here because they call Python, which is not allowed once
    // the lock is released below.
    const std::string fileName = FileSystemPath(path);
    const std::string shown = py::str(py::module_::import("os").attr("fsdecode")(path));
    // Carries a failure out of the block below, since a Python exception can be raised only with
    // the interpreter's lock held again.
    int error = 0;
    ResultData data;
    {
        py::gil_scoped_release release;
        // A file that cannot be opened is an OSError like any other in Python; what is in
        // a file that opens is the reader's business, which names the line at fault and
        // refuses a pipe or a device. Opening never waits for a pipe's writer.
        const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            error = errno;
        } else {
            struct stat info {};
            if (::fstat(fd, &info) != 0) {
                error = errno;
            } else if (S_ISDIR(info.st_mode)) {
                // Opening a directory for reading succeeds, so it takes a test of its own; this
                // errno is the one that Python turns into IsADirectoryError.
                error = EISDIR;
            }
            ::close(fd);
        }
        if (error == 0) {
            data = ReadResultFile(fileName, shown);
        }
    }
    if (error != 0) {
        RaiseOSError(error, std::strerror(error), path);
    }
    return FromResultData(data, shown);
}

// The reference points into the Python object, so it is valid only while `self` is alive.
const ResultFileData& Of(py::handle self) {
    return self.cast<const ResultFileData&>();
}

// `values` must belong to the ResultFileData inside `self`, because the address of its storage is
// handed over with `self` as the object it belongs to.
py::array Vector(py::handle self, const std::vector<double>& values) {
    return ReadOnlyView(self, values.data(), {static_cast<py::ssize_t>(values.size())});
}

// Fifteen values, for example, become an array of shape (3, 5).
py::array Table(py::handle self, const std::vector<double>& values) {
    return ReadOnlyView(self, values.data(),
                        {static_cast<py::ssize_t>(values.size() / kColumns), kColumns});
}

// The keys are a contract with SetState, which reads each of them by name. The vectors are packed
// whole, and the tables carry no shape of their own: it follows from the length of z.
py::dict GetState(const ResultFileData& file) {
    py::dict state;
    state["version"] = kStateVersion;
    state["path"] = file.path;
    state["inputs"] = InputsDict(file.inputs);
    state["z"] = PackDoubles(file.z);
    state["temperature"] = PackDoubles(file.temperature);
    state["velocity"] = PackDoubles(file.velocity);
    state["pressure_drop"] = PackDoubles(file.pressureDrop);
    state["exit_temperature"] = PackDoubles(file.exitTemperature);
    state["exit_velocity"] = PackDoubles(file.exitVelocity);
    state["exit_mean_temperature"] = file.exitMeanTemperature;
    return state;
}

ResultFileData SetState(const py::dict& state) {
    // Tested before any other key is read, so a state of another layout is refused as a whole and
    // not halfway through.
    if (!state.contains("version") || state["version"].cast<int>() != kStateVersion) {
        throw py::value_error("pickled state of an unknown vellmar.ResultFile version");
    }
    ResultFileData file;
    file.path = state["path"].cast<std::string>();
    const py::dict inputs = state["inputs"].cast<py::dict>();
    // Goes through the keywords and not through the dict, so a missing input raises KeyError while
    // an extra entry goes unnoticed.
    for (const RunKeyword& keyword : RunKeywords()) {
        SetInput(file.inputs, keyword, inputs[keyword.name.c_str()]);
    }
    // The file name is no entry of the inputs dict and is restored from the path.
    file.inputs.SaveFileName = file.path;
    file.z = UnpackDoubles(state["z"], "z");
    // z is unpacked first because its length sets what is asked of the others: 3 stations call for
    // 15 values in each table and 3 pressure drops.
    const auto stations = static_cast<py::ssize_t>(file.z.size());
    file.temperature = UnpackDoubles(state["temperature"], "temperature", stations * kColumns);
    file.velocity = UnpackDoubles(state["velocity"], "velocity", stations * kColumns);
    file.pressureDrop = UnpackDoubles(state["pressure_drop"], "pressure_drop", stations);
    // The outlet's node count is independent of the stations, so this vector comes without an
    // expected length and sets the one for exit_velocity.
    file.exitTemperature = UnpackDoubles(state["exit_temperature"], "exit_temperature");
    file.exitVelocity = UnpackDoubles(state["exit_velocity"], "exit_velocity",
                                      static_cast<py::ssize_t>(file.exitTemperature.size()));
    file.exitMeanTemperature = state["exit_mean_temperature"].cast<double>();
    return file;
}

}  // namespace

std::string ReadResultDoc() {
    return R"doc(Reads a result file (str, bytes or os.PathLike) and returns a ResultFile.

Either decimal separator is read. Raises vellmar.ResultFileError (a ValueError) naming the
file and the line at fault when the file is not a result file or is cut short, and OSError
(FileNotFoundError, IsADirectoryError, ...) with the path when it cannot be opened.)doc";
}

// Getters that return arrays take the bare Python object, because the array needs it as its owner;
// the others take the C++ data directly. No constructor is registered, so instances come from
// _read_result or from unpickling.
void BindResultFile(py::module_& module) {
    py::class_<ResultFileData>(module, "ResultFile",
                               R"doc(A result file read back: the numbers as the file prints them.

The station table reports five nodes of each profile: the axis, the nodes at (or just
inside) a quarter, a half and three quarters of the radius, and the wall; reported_nodes
gives their indices into Result.r. Arrays are read-only numpy arrays of float64.

z : (stations,)                 axial position [cm]
temperature : (stations, 5)     temperature at the reported nodes [degC]
velocity : (stations, 5)        axial velocity at the reported nodes [cm/s]
pressure_drop : (stations,)     pressure drop from the inlet [gf/cm2]
exit_temperature : (nodes,)     outlet temperature at every node, axis first [degC]
exit_velocity : (nodes,)        outlet velocity at every node, axis first [cm/s]
exit_mean_temperature : float   flow-weighted mean temperature at the outlet [degC]
inputs : dict                   the fifteen inputs as the summary prints them)doc")
        .def_property_readonly(
            "path", [](const ResultFileData& f) { return f.path; },
            "The path the file was read from.")
        .def_property_readonly(
            "inputs", [](const ResultFileData& f) { return InputsDict(f.inputs); },
            "The fifteen inputs as the file's summary prints them (rounded to its decimals),\n"
            "keyed as vellmar.run's keywords.")
        .def_property_readonly(
            "z", [](py::handle self) { return Vector(self, Of(self).z); },
            "Axial position of each station [cm]; shape (stations,).")
        .def_property_readonly(
            "temperature", [](py::handle self) { return Table(self, Of(self).temperature); },
            "Temperature at the five reported nodes [degC]; shape (stations, 5).")
        .def_property_readonly(
            "velocity", [](py::handle self) { return Table(self, Of(self).velocity); },
            "Axial velocity at the five reported nodes [cm/s]; shape (stations, 5).")
        .def_property_readonly(
            "pressure_drop", [](py::handle self) { return Vector(self, Of(self).pressureDrop); },
            "Pressure drop from the inlet to each station [gf/cm2]; shape (stations,).")
        .def_property_readonly(
            "exit_temperature",
            [](py::handle self) { return Vector(self, Of(self).exitTemperature); },
            "Outlet temperature at every node, axis first [degC]; shape (nodes,).")
        .def_property_readonly(
            "exit_velocity", [](py::handle self) { return Vector(self, Of(self).exitVelocity); },
            "Outlet axial velocity at every node, axis first [cm/s]; shape (nodes,).")
        .def_property_readonly(
            "exit_mean_temperature", [](const ResultFileData& f) { return f.exitMeanTemperature; },
            "Flow-weighted mean temperature at the outlet [degC].")
        .def_property_readonly(
            "reported_nodes",
            [](const ResultFileData& f) {
                // The node count is taken from the outlet profile, which holds every node, while
                // the station table holds five of them.
                const std::array<int, kColumns> nodes =
                    ReportedNodes(static_cast<int>(f.exitTemperature.size()));
                py::tuple indices(kColumns);
                for (int k = 0; k < kColumns; ++k) {
                    // ReportedNodes counts from 1 and numpy from 0, so node 1, the axis, becomes
                    // index 0.
                    indices[k] = nodes[k] - 1;
                }
                return indices;
            },
            "Indices (from 0, the axis) of the five nodes of the station table's columns.")
        .def("__repr__",
             [](const ResultFileData& f) {
                 return "<vellmar.ResultFile '" + f.path +
                        "': " + std::to_string(f.exitTemperature.size()) + " nodes x " +
                        std::to_string(f.z.size()) + " stations>";
             })
        .def(py::pickle(&GetState, &SetState));

    // Registered after the class so that pybind11 can show the class's Python name in this
    // function's signature.
    module.def("_read_result", &Read, py::arg("path"),
               "The compiled reader behind vellmar.read_result, which documents it.");
}

}  // namespace vellmar::python
