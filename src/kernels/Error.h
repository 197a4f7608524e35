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

//! An input or output error on the result file after it was opened.
class FileError : public VellmarError {
public:
    using VellmarError::VellmarError;
};

}  // namespace vellmar
