#pragma once
// The reduced shear rate g at which a reference flow curve carries a given stress,
// τref(g) = g · ηref(g) = τ, for any flow curve that rises with g.
//
// In logarithms y = ln g solves f(y) = y + ln ηref(e^y) − ln τ = 0, and f rises with slope
// 1 + s (s = d ln ηref / d ln g > −1). A shear-thinning curve never exceeds its plateau
// ηref(0), so y = ln τ − ln ηref(0) lies at or below the root; the upper end is found by
// widening steps. Inside that bracket Newton's step is taken where it stays inside, and the
// bracket is halved where it does not: the iteration cannot leave the bracket, and it ends
// on round-off whatever the curve's shape.

#include <functional>

namespace vellmar {

//! g [1/s] with g · viscosity(g) = `stress` [gf/cm²], for `viscosity` ηref [gf·s/cm²] and
//! `slope` d ln ηref / d ln g [-] of a flow curve that rises with g and never exceeds
//! viscosity(0). A stress of 0 gives 0; a negative, infinite or NaN stress, a slope at or
//! below −1 or a curve without a root below the largest double: ComputationError.
double InvertFlowCurve(const std::function<double(double)>& viscosity,
                       const std::function<double(double)>& slope, double stress);

}  // namespace vellmar
