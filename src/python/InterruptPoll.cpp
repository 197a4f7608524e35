#include "python/InterruptPoll.h"

namespace vellmar::python {

namespace {

// Between two looks at the interpreter [ms]: a Ctrl-C arrives well within the blink of an
// eye, and the lock is taken back a few dozen times a second at most, so that other threads'
// runs and Python code go on undisturbed.
constexpr int kPollMilliseconds = 20;

}  // namespace

std::function<bool(const AccurateProgress&)> InterruptPoll::Callback() {
    return [this](const AccurateProgress& now) {
        last_ = now;
        const auto time = std::chrono::steady_clock::now();
        if (time - lastPoll_ < std::chrono::milliseconds(kPollMilliseconds))
            return true;
        lastPoll_ = time;
        return !Interrupted();
    };
}

bool InterruptPoll::Interrupted() {
    if (error_)
        return true;
    const py::gil_scoped_acquire lock;
    if (PyErr_CheckSignals() != 0) {
        error_.emplace();  // fetches the exception the handler raised
        return true;
    }
    return false;
}

void InterruptPoll::Raise(const std::string& note) {
    py::error_already_set error = *error_;
    error_.reset();
    if (!note.empty() && py::hasattr(error.value(), "add_note")) {
        error.value().attr("add_note")(note);
    }
    throw error;
}

}  // namespace vellmar::python
