#pragma once
// A computed number that is not finite ends the computation with a ComputationError: an
// infinity or a NaN that came in with the inputs raises no floating-point flag on its way.

#include <cmath>
#include <string>

#include "kernels/Error.h"

namespace vellmar {

inline void RequireFinite(double value, const std::string& what) {
    if (!std::isfinite(value)) {
        throw ComputationError("Non-finite value in " + what);
    }
}

}  // namespace vellmar
