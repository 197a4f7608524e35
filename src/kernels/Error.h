#pragma once
// The one family of exceptions that the Vellmar core throws.
//
// Every error says what went wrong and, where it matters, where (a station, a line, a file).
// The run command distinguishes two kinds: a result-file failure and a computation failure.

#include <stdexcept>
#include <string>

namespace vellmar {

class VellmarError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! A floating-point fault, a singular system or an iteration that does not converge.
class ComputationError : public VellmarError {
public:
    using VellmarError::VellmarError;
};

//! A computation ended at a limit: the work it was allowed (steps, grid, memory) or the
//! edge of the model's meaning (a melt heated by thousands of degrees). Unlike other
//! computation failures, a finer grid would not mend it; the message says what would.
class ComputationLimit : public ComputationError {
public:
    using ComputationError::ComputationError;
};

//! A run stopped at its caller's request (an interrupt) before it finished.
class RunCancelled : public VellmarError {
public:
    using VellmarError::VellmarError;
};

//! An input or output error on the result file after it was opened.
class FileError : public VellmarError {
public:
    using VellmarError::VellmarError;
};

}  // namespace vellmar
