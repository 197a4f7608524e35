/*
 * Solves g · viscosity(g) = stress by working on y = ln g, with both callbacks evaluated at
 * exp(y). The residual's sign steers the search: a negative one moves lo up, a positive one moves
 * hi down. Stresses and curves that are turned away leave through Refuse as a ComputationError
 * carrying the stress and the reason.
 */
#include "laws/FlowCurveInversion.h"

#include <cmath>
#include <sstream>

#include "kernels/Error.h"

namespace vellmar {

namespace {

[[noreturn]] void Refuse(double stress, const std::string& why) {
    std::ostringstream message;
    message << "the shear rate at the stress " << stress << " gf/cm2 cannot be found: " << why;
    throw ComputationError(message.str());
}

}  // namespace

double InvertFlowCurve(const std::function<double(double)>& viscosity,
                       const std::function<double(double)>& slope, double stress) {
    if (stress == 0.0) {
        return 0.0;
    }
    // The negated comparison also catches NaN, which would pass a plain stress <= 0 test.
    if (!(stress > 0.0) || !std::isfinite(stress)) {
        Refuse(stress, "not a finite positive number");
    }
    const double x = std::log(stress);
    const auto residual = [&](double y) { return y + std::log(viscosity(std::exp(y))) - x; };
    const double plateau = viscosity(0.0);  // [gf·s/cm²]
    if (!(plateau > 0.0) || !std::isfinite(plateau)) {
        Refuse(stress, "the flow curve has no finite positive viscosity at rest");
    }
    // ln g of the largest finite double: beyond it there is no shear rate to return.
    const double yMax = std::log(1.7976931348623157e308);
    // The root if the fluid stayed on its plateau: a stress of 2 with viscosity(0) = 4 gives lo =
    // ln 0.5, so g = 0.5.
    double lo = x - std::log(plateau);
    double fLo = residual(lo);
    if (fLo > 0.0) {
        Refuse(stress, "the flow curve rises above its viscosity at rest");
    }
    if (fLo == 0.0) {
        return std::exp(lo);
    }
    double width = 1.0;
    double hi = lo + width;
    double fHi = residual(hi);
    // The width doubles each time, so hi tries 1, 3, 7, ... above the first lo, and lo follows to
    // the last point with a negative residual.
    while (fHi < 0.0) {
        lo = hi;
        width *= 2.0;
        hi = lo + width;
        if (hi > yMax) {
            hi = yMax;
            fHi = residual(hi);
            if (fHi < 0.0) {
                Refuse(stress, "the shear rate would exceed the largest double");
            }
            break;
        }
        fHi = residual(hi);
    }
    // Start from the end nearer the root, on the straight line through the two ends.
    double y = lo - fLo * (hi - lo) / (fHi - fLo);
    if (!(y > lo && y < hi)) {
        y = 0.5 * (lo + hi);
    }
    for (int iteration = 0; iteration < 400; ++iteration) {
        const double f = residual(y);
        if (f == 0.0) {
            return std::exp(y);
        }
        if (f < 0.0) {
            lo = y;
        } else {
            hi = y;
        }
        const double s = slope(std::exp(y));
        // 1 + s divides the Newton step below, so it must be positive; a NaN slope is refused here
        // too.
        if (!(s > -1.0)) {
            std::ostringstream why;
            why << "the flow curve falls at g = " << std::exp(y)
                << " 1/s (d ln eta / d ln g = " << s << ")";
            Refuse(stress, why.str());
        }
        double next = y - f / (1.0 + s);
        if (!(next > lo && next < hi)) {
            next = 0.5 * (lo + hi);
        }
        const double step = std::fabs(next - y);
        y = next;
        // An error in y is a relative error in g, so the tolerance is absolute for |y| up to 1 and
        // relative beyond.
        if (step <= 4e-16 * std::fmax(1.0, std::fabs(y)) ||
            hi - lo <= 4e-16 * std::fmax(1.0, std::fabs(y))) {
            return std::exp(y);
        }
    }
    return std::exp(y);
}

}  // namespace vellmar
