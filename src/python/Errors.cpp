/*
 * Turns failures of the C++ core into Python exceptions. RegisterErrors creates four exception
 * types at import, keeps them in module-wide pointers and installs the translator that maps a
 * thrown core error to one of them or to a built-in type. The other functions serve code that
 * raises by itself: WriteWithoutLock runs a file write with the interpreter's lock released and
 * reports its failure through RaiseOSError, and RaiseWithNote attaches a note. RegisterErrors has
 * to run first, because the pointers are null until then.
 */
#include "python/Errors.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "app/CaseRunner.h"
#include "case/CaseFile.h"
#include "files/OutputFile.h"
#include "kernels/Error.h"
#include "material/MaterialFile.h"
#include "report/ResultReader.h"

namespace vellmar::python {

namespace {

// Created while the module is imported and kept for the life of the process: an exception
// type must outlive every exception raised with it.
PyObject* computationErrorType = nullptr;
PyObject* resultFileErrorType = nullptr;
PyObject* materialErrorType = nullptr;
PyObject* caseErrorType = nullptr;

// Returns a new reference that is not released again, which keeps the type alive. A failed
// creation has already set a Python error, so throwing error_already_set passes that error on.
PyObject* NewExceptionType(const char* name, const char* doc, PyObject* base) {
    PyObject* type = PyErr_NewExceptionWithDoc(name, doc, base, nullptr);
    if (type == nullptr) {
        throw py::error_already_set();
    }
    return type;
}

// The exception object is built before raising because PyErr_SetString could not carry the
// attribute `line`. The two functions below do the same with file, line and key.
void RaiseResultFileError(const ResultFileError& e) {
    py::object error = py::reinterpret_borrow<py::object>(resultFileErrorType)(e.what());
    error.attr("line") = e.Line();
    PyErr_SetObject(resultFileErrorType, error.ptr());
}

void RaiseMaterialError(const MaterialError& e) {
    py::object error = py::reinterpret_borrow<py::object>(materialErrorType)(e.what());
    error.attr("file") = e.File();
    error.attr("line") = e.Line();
    error.attr("key") = e.Key();
    PyErr_SetObject(materialErrorType, error.ptr());
}

void RaiseCaseError(const CaseError& e) {
    py::object error = py::reinterpret_borrow<py::object>(caseErrorType)(e.what());
    error.attr("file") = e.File();
    error.attr("line") = e.Line();
    error.attr("key") = e.Key();
    PyErr_SetObject(caseErrorType, error.ptr());
}

}  // namespace

void RegisterErrors(py::module_& module) {
    computationErrorType = NewExceptionType(
        "vellmar.ComputationError",
        "A run that could not be completed: a floating-point fault (division by zero,\n"
        "overflow, invalid operation) or an iteration that did not converge. The message\n"
        "names the station where it happened, for example\n"
        "'Floating-point overflow at station 17'.",
        PyExc_RuntimeError);
    resultFileErrorType = NewExceptionType(
        "vellmar.ResultFileError",
        "A file that is not a result file, or one cut short. The message names the file and\n"
        "the line at fault; the attribute `line` holds that line, counted from 1 (0 when the\n"
        "fault lies in no one line).",
        PyExc_ValueError);
    materialErrorType = NewExceptionType(
        "vellmar.MaterialError",
        "A material file that cannot be read or does not describe a material. The message\n"
        "reads 'FILE:LINE: key \"KEY\": what is wrong'; the attributes file, line and key\n"
        "hold the three (line 0 and key '' when the fault lies in no one line or key).",
        PyExc_ValueError);
    caseErrorType = NewExceptionType(
        "vellmar.CaseError",
        "A case file that cannot be read or does not describe a case. The message reads\n"
        "'FILE:LINE: key \"KEY\": what is wrong'; the attributes file, line and key hold the\n"
        "three (line 0 and key '' when the fault lies in no one line or key).",
        PyExc_ValueError);
    module.attr("MaterialError") = py::handle(materialErrorType);
    module.attr("CaseError") = py::handle(caseErrorType);
    module.attr("ComputationError") = py::handle(computationErrorType);
    module.attr("ResultFileError") = py::handle(resultFileErrorType);

    py::register_exception_translator([](std::exception_ptr pointer) {
        // Specific types are caught ahead of VellmarError, whose clause takes what is left of the
        // core's errors as RuntimeError. An exception matching no clause leaves the lambda, and
        // pybind11 offers it to the translators registered earlier.
        try {
            if (pointer) {
                std::rethrow_exception(pointer);
            }
        } catch (const CaseRejected& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const ComputationError& e) {
            PyErr_SetString(computationErrorType, e.what());
        } catch (const ResultFileError& e) {
            RaiseResultFileError(e);
        } catch (const CaseError& e) {
            RaiseCaseError(e);
        } catch (const MaterialError& e) {
            RaiseMaterialError(e);
            // A file the module writes fails inside WriteWithoutLock, which raises OSError
            // with the path: no FileError reaches the translation.
        } catch (const VellmarError& e) {
            PyErr_SetString(PyExc_RuntimeError, e.what());
        }
    });
}

void RaiseOSError(int error, const std::string& message, py::handle path) {
    // Calling OSError with an error number lets Python choose the subclass, ENOENT giving
    // FileNotFoundError. That is why the next call raises with the type of the object made and not
    // with OSError itself.
    const py::object exception =
        py::reinterpret_borrow<py::object>(PyExc_OSError)(error != 0 ? error : EIO, message, path);
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
    throw py::error_already_set();
}

void WriteWithoutLock(py::handle path, const std::function<void()>& write) {
    // The failure is kept in plain C++ variables because no Python exception can be made while the
    // lock is released; the raise follows once the inner scope has taken it back.
    bool failed = false;
    int error = 0;
    std::string message;
    {
        // errno is read before the lock is taken back.
        py::gil_scoped_release release;
        // Clears an earlier error number, so that a FileError that sets none reads 0 here and is
        // raised as EIO instead of under a stale cause.
        errno = 0;
        try {
            write();
        } catch (const FileOpenFailed& e) {
            failed = true;
            error = e.Error();
            message = error != 0 ? std::strerror(error) : e.what();
        } catch (const OutputFileError& e) {
            failed = true;
            error = e.Error();
            message = e.what();
        } catch (const FileError& e) {
            failed = true;
            error = errno;
            message = e.what();
        }
    }
    if (failed) {
        RaiseOSError(error, message, path);
    }
}

void CallRaisingPythonErrors(const std::function<void()>& call) {
    // Called through a function object of pybind11, which translates what `call` throws
    // exactly as for any function of the module.
    const py::cpp_function through([&call] { call(); });
    // `through` runs and is destroyed inside this function, so capturing `call` by reference
    // holds.
    through();
}

py::handle ComputationErrorType() {
    return computationErrorType;
}

void RaiseWithNote(py::handle type, const std::string& message, const std::string& note) {
    const py::object exception = py::reinterpret_borrow<py::object>(type)(message);
    // add_note exists from Python 3.11 on. The note goes on before the exception is set.
    exception.attr("add_note")(note);
    PyErr_SetObject(type.ptr(), exception.ptr());
    throw py::error_already_set();
}

}  // namespace vellmar::python
