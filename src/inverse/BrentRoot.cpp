#include "inverse/BrentRoot.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_math.h>
#include <gsl/gsl_roots.h>

#include <cmath>
#include <exception>
#include <memory>

#include "kernels/Error.h"

namespace vellmar {

namespace {

//! What GSL's callback carries: the function and the first exception it threw, which must
//! not unwind through GSL's C frames.
struct Callback {
    const std::function<double(double)>* f = nullptr;
    std::exception_ptr error;
};

double Evaluate(double x, void* data) {
    auto* callback = static_cast<Callback*>(data);
    if (callback->error) {
        return GSL_NAN;
    }
    try {
        return (*callback->f)(x);
    } catch (...) {
        callback->error = std::current_exception();
        return GSL_NAN;
    }
}

struct SolverDeleter {
    void operator()(gsl_root_fsolver* s) const { gsl_root_fsolver_free(s); }
};

}  // namespace

BrentOutcome BrentRoot(const std::function<double(double)>& f, double lower, double upper,
                       const std::function<bool(double, double, double)>& done, int maxIterations) {
    // GSL's default handler aborts the process on any error; errors come back as status
    // codes instead. The handler is process-wide, so it is switched off once.
    static const bool handlerOff = [] {
        gsl_set_error_handler_off();
        return true;
    }();
    (void)handlerOff;

    Callback callback{&f, nullptr};
    gsl_function function{&Evaluate, &callback};
    const std::unique_ptr<gsl_root_fsolver, SolverDeleter> solver(
        gsl_root_fsolver_alloc(gsl_root_fsolver_brent));
    if (!solver) {
        throw VellmarError("No memory for the root finder");
    }
    int status = gsl_root_fsolver_set(solver.get(), &function, lower, upper);
    if (callback.error) {
        std::rethrow_exception(callback.error);
    }
    if (status != GSL_SUCCESS) {
        throw VellmarError("The root finder's bracket does not bracket a root");
    }
    BrentOutcome outcome;
    for (outcome.iterations = 1; outcome.iterations <= maxIterations; ++outcome.iterations) {
        status = gsl_root_fsolver_iterate(solver.get());
        if (callback.error) {
            std::rethrow_exception(callback.error);
        }
        if (status != GSL_SUCCESS) {
            throw ComputationError("The root finder met a value that is not a number");
        }
        outcome.root = gsl_root_fsolver_root(solver.get());
        outcome.lower = gsl_root_fsolver_x_lower(solver.get());
        outcome.upper = gsl_root_fsolver_x_upper(solver.get());
        if (done(outcome.root, outcome.lower, outcome.upper)) {
            outcome.converged = true;
            return outcome;
        }
    }
    outcome.iterations = maxIterations;
    return outcome;
}

}  // namespace vellmar
