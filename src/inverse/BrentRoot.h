#pragma once
// A root of a function of one variable inside a bracket, by GSL's Brent solver (bisection,
// secant and inverse quadratic interpolation; it never leaves the bracket).

#include <functional>

namespace vellmar {

struct BrentOutcome {
    double root = 0.0;   //!< the solver's best estimate, always a point it evaluated
    double lower = 0.0;  //!< the bracket it ended with
    double upper = 0.0;
    int iterations = 0;
    bool converged = false;  //!< `done` said so before the iterations ran out
};

//! The root of `f` between `lower` and `upper`, where f has opposite signs (VellmarError
//! otherwise). After every iteration `done(root, lower, upper)` says whether the estimate
//! will do. An exception thrown by `f` ends the search and passes to the caller; a value of
//! f that is not finite ends it with ComputationError.
BrentOutcome BrentRoot(const std::function<double(double)>& f, double lower, double upper,
                       const std::function<bool(double, double, double)>& done, int maxIterations);

}  // namespace vellmar
