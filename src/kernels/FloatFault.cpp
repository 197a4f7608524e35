#include "kernels/FloatFault.h"

#include <string>

#include "kernels/Error.h"

namespace vellmar {

namespace {
constexpr int kFaults = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;
}

FloatFaultScope::FloatFaultScope() {
    std::fegetenv(&saved_);
    std::feclearexcept(kFaults);
}

FloatFaultScope::~FloatFaultScope() { std::fesetenv(&saved_); }

void ClearFloatFaults() { std::feclearexcept(kFaults); }

bool FloatFaultRaised() { return std::fetestexcept(kFaults) != 0; }

void CheckFloatFaults(std::string_view where) {
    const int raised = std::fetestexcept(kFaults);
    if (raised == 0) {
        return;
    }
    // Report the fault that explains the others: an invalid operation (0/0, inf - inf)
    // usually follows a division by zero or an overflow.
    std::string message;
    if (raised & FE_DIVBYZERO) {
        message = "Floating-point division by zero";
    } else if (raised & FE_OVERFLOW) {
        message = "Floating-point overflow";
    } else {
        message = "Invalid floating-point operation";
    }
    if (!where.empty()) {
        message += ' ';
        message += where;
    }
    std::feclearexcept(kFaults);
    throw ComputationError(message);
}

}  // namespace vellmar
