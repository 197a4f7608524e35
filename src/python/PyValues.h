#pragma once
// Small conversions between the core's values and Python's: read-only numpy views of a
// result's arrays, doubles packed for pickling, and file-system paths.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "report/JsonWriter.h"

namespace vellmar::python {

namespace py = pybind11;

//! A read-only numpy array of `shape` over `data`, which `owner` keeps alive: the array
//! holds a reference to the owner, so the numbers are never copied and cannot be changed
//! behind the owner's back.
py::array ReadOnlyView(py::handle owner, const double* data, std::vector<py::ssize_t> shape);

//! The doubles as bytes (machine byte order), for a pickled state.
py::bytes PackDoubles(const std::vector<double>& values);

//! The doubles packed by PackDoubles. Throws ValueError naming `what` for bytes whose length
//! is no multiple of a double or differs from `expectedCount` (when not negative).
std::vector<double> UnpackDoubles(py::handle bytes, const char* what,
                                  py::ssize_t expectedCount = -1);

//! The bytes of a path given as str, bytes or os.PathLike, as the operating system takes
//! them (os.fsencode). A path with a zero byte in it is refused with ValueError.
std::string FileSystemPath(py::handle path);

//! Makes every class that `module` binds pickle alike with every protocol. Protocols 0 and
//! 1 would go through copyreg._reduce_ex, which calls pybind11's base type on the object and
//! aborts the interpreter; the reduction of protocol 2 (an empty instance, then __setstate__)
//! is a plain call that every protocol records, and a class without a state is refused
//! with TypeError ("cannot pickle ...") as with protocol 2. Call it after the bindings.
void PickleWithEveryProtocol(py::module_& module);

//! A JSON value as Python holds what json.loads gives: None, bool, int, float, str, list and
//! dict (keys in their order).
py::object ToPython(const JsonValue& value);

//! pandas for `method` ("FitResult.to_dataframe()"), or ImportError naming the Debian
//! package that provides it.
py::module_ Pandas(const char* method);

}  // namespace vellmar::python
