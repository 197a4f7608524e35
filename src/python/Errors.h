#pragma once
// The module's exceptions, mapped once at the boundary between the core and Python:
//   a rejected input (the window's message)   -> ValueError
//   ComputationError (naming the station)     -> vellmar.ComputationError (a RuntimeError)
//   ResultFileError (naming the line)         -> vellmar.ResultFileError (a ValueError)
//   MaterialError, CaseError (file:line:key)  -> vellmar.MaterialError, vellmar.CaseError
//                                                (ValueErrors with file, line and key)
//   a result file that cannot be written      -> OSError with the path (see RaiseOSError)
//   any other error of the core               -> RuntimeError

#include <pybind11/pybind11.h>

#include <functional>
#include <string>

#include "kernels/Error.h"

namespace vellmar::python {

namespace py = pybind11;

//! A result file that could not be created or put in place. The message is the window's.
class FileOpenFailed : public FileError {
  public:
    FileOpenFailed(const std::string& message, int error) : FileError(message), error_(error) {}
    //! The operating system's error number of the failed open (errno), 0 when unknown.
    int Error() const { return error_; }

  private:
    int error_;
};

//! Creates the exception types in `module` and registers the translation.
void RegisterErrors(py::module_& module);

//! Raises OSError(error, message, path) as Python's own file functions do, so that the
//! subclass fits the error number (FileNotFoundError, PermissionError, ...). An unknown
//! error number (0) is raised as EIO.
[[noreturn]] void RaiseOSError(int error, const std::string& message, py::handle path);

//! Runs `write`, which writes the file at `path`, without the interpreter's lock. A FileError
//! it throws is raised as OSError with the path: with the error number of a failed open
//! (FileOpenFailed) and its text, else with errno as the failed write left it and
//! the core's message.
void WriteWithoutLock(py::handle path, const std::function<void()>& write);

//! The type vellmar.ComputationError (after RegisterErrors).
py::handle ComputationErrorType();

//! Raises an exception of `type` with `message` and a note (PEP 678) that says where it
//! happened, for example which case of a sweep.
[[noreturn]] void RaiseWithNote(py::handle type, const std::string& message,
                                const std::string& note);

//! Calls `call` and turns any exception of the core or of pybind11 it throws into the Python
//! exception the module raises for it at its boundary, thrown as py::error_already_set, so
//! that a caller can look at it (and add a note) before passing it on.
void CallRaisingPythonErrors(const std::function<void()>& call);

}  // namespace vellmar::python
