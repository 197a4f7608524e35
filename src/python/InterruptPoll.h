#pragma once
// Ctrl-C during a long run. A run goes on without the interpreter's lock, so Python's own
// check for a signal never comes; the run's progress callback takes the lock back now and
// then, asks the interpreter whether a signal has come (PyErr_CheckSignals, which runs the
// handler and, for SIGINT, sets KeyboardInterrupt) and, if one has, stops the run. The
// exception is raised once the run has ended, with a note saying how far it had got.

#include <pybind11/pybind11.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "accurate/AccurateSolution.h"

namespace vellmar::python {

namespace py = pybind11;

class InterruptPoll {
  public:
    //! For AccurateOptions::progress of a run made without the lock, on this object's
    //! thread; the object must outlive the run.
    std::function<bool(const AccurateProgress&)> Callback();

    //! Asks the interpreter now; call without the lock. True when a signal's handler
    //! raised an exception, which is then held for Raise.
    bool Interrupted();

    //! True once a handler raised an exception.
    bool Raised() const { return error_.has_value(); }

    //! Raises the held exception with the note `note`; call with the lock.
    [[noreturn]] void Raise(const std::string& note);

    //! The last progress reported, for the note.
    const AccurateProgress& Last() const { return last_; }

  private:
    std::optional<py::error_already_set> error_;
    AccurateProgress last_;
    std::chrono::steady_clock::time_point lastPoll_{};
};

}  // namespace vellmar::python
