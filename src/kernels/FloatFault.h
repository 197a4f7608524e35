#pragma once
// Floating-point faults.
//
// A division by zero, an overflow or an invalid operation must end a computation with a
// clear error, never with an infinity or a NaN in the result file. The core detects them
// through the sticky exception flags of the floating-point environment (both the SSE and
// the x87 unit on x86-64): a computation opens a FloatFaultScope, which clears the flags,
// and calls CheckFloatFaults at points where a fault would otherwise propagate (after each
// iteration of a loop, before results are handed on). Underflow and inexact results are
// normal in this arithmetic and pass silently.

#include <cfenv>
#include <string_view>

namespace vellmar {

//! Clears the fault flags on entry and restores the caller's floating-point environment on
//! exit, so that a computation neither sees stale flags nor leaks its own.
class FloatFaultScope {
public:
    FloatFaultScope();
    ~FloatFaultScope();
    FloatFaultScope(const FloatFaultScope&) = delete;
    FloatFaultScope& operator=(const FloatFaultScope&) = delete;

private:
    std::fenv_t saved_;
};

//! Throws ComputationError if a division by zero, overflow or invalid operation has been
//! flagged since the flags were last cleared. `where` ends the message, for example
//! "at station 17"; it may be empty.
void CheckFloatFaults(std::string_view where = {});

//! Clears the three fault flags.
void ClearFloatFaults();

//! True if any of the three fault flags is set.
bool FloatFaultRaised();

}  // namespace vellmar
