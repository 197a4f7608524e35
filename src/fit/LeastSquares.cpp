/*
 * Minimises a sum of squares by handing a C++ model to GSL's C solver. SolveLeastSquares packs the
 * model and its sizes into a Problem, whose address GSL passes back to the two callbacks at each
 * evaluation. The callbacks turn a refusal, an exception or a non-finite value into a status code.
 * After the run the optimum, the residuals and the inverse normal matrix are copied out of the
 * workspace, which is freed on return or throw.
 */
#include "fit/LeastSquares.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <cmath>
#include <memory>

#include "kernels/Error.h"

namespace vellmar {

namespace {

struct VectorDeleter {
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct MatrixDeleter {
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct WorkspaceDeleter {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};

// Points to the caller's model without owning it. The scratch array is reused by each Jacobian
// evaluation, so a Problem belongs to one solve and must not be shared between threads.
struct Problem {
    const ResidualFunction* model;
    std::size_t n;
    std::size_t p;
    std::vector<double> jacobian;  // scratch, n × p
};

// The callbacks run inside GSL's C code: nothing may throw through them.
int Residuals(const gsl_vector* x, void* data, gsl_vector* f) {
    auto& problem = *static_cast<Problem*>(data);
    try {
        // Views GSL's vector as a plain array, which holds only for a vector with stride 1.
        const std::span<const double> theta(x->data, problem.p);
        std::vector<double> r(problem.n);
        // The empty third argument tells the model to leave out the derivatives.
        if (!(*problem.model)(theta, r, {})) {
            return GSL_EDOM;
        }
        for (std::size_t i = 0; i < problem.n; ++i) {
            if (!std::isfinite(r[i])) {
                return GSL_EDOM;
            }
            gsl_vector_set(f, i, r[i]);
        }
        return GSL_SUCCESS;
    } catch (...) {
        return GSL_EDOM;
    }
}

// The model always fills residuals too, so `r` is only there to receive them and is dropped.
// Elements are copied one at a time because a GSL matrix may have a row length in memory other
// than p.
int Jacobian(const gsl_vector* x, void* data, gsl_matrix* jac) {
    auto& problem = *static_cast<Problem*>(data);
    try {
        const std::span<const double> theta(x->data, problem.p);
        std::vector<double> r(problem.n);
        if (!(*problem.model)(theta, r, problem.jacobian)) {
            return GSL_EDOM;
        }
        for (std::size_t i = 0; i < problem.n; ++i) {
            for (std::size_t k = 0; k < problem.p; ++k) {
                // Row by row: with p = 4, the derivative of residual 2 by parameter 1 is at 2 · 4
                // + 1 = 9.
                const double value = problem.jacobian[i * problem.p + k];
                if (!std::isfinite(value)) {
                    return GSL_EDOM;
                }
                gsl_matrix_set(jac, i, k, value);
            }
        }
        return GSL_SUCCESS;
    } catch (...) {
        return GSL_EDOM;
    }
}

}  // namespace

LeastSquaresResult SolveLeastSquares(const ResidualFunction& model, std::size_t count,
                                     std::span<const double> start, std::size_t maxIterations) {
    // GSL's default handler aborts the process on any error; errors come back as status
    // codes instead. The handler is process-wide, so it is switched off once, before the
    // first fit, rather than written again by every fit of every thread.
    static const bool handlerOff = [] {
        gsl_set_error_handler_off();
        return true;
    }();
    (void)handlerOff;

    const std::size_t p = start.size();
    // GSL keeps only the address of this object and of `fdf`, so both must stay in place until the
    // last call that evaluates the model.
    Problem problem{&model, count, p, std::vector<double>(count * p)};

    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = Residuals;
    fdf.df = Jacobian;
    // No second derivatives are supplied; plain Levenberg–Marquardt, chosen below, does not use
    // them.
    fdf.fvv = nullptr;
    fdf.n = count;
    fdf.p = p;
    fdf.params = &problem;

    gsl_multifit_nlinear_parameters settings = gsl_multifit_nlinear_default_parameters();
    settings.trs = gsl_multifit_nlinear_trs_lm;
    settings.scale = gsl_multifit_nlinear_scale_more;
    settings.solver = gsl_multifit_nlinear_solver_qr;

    std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceDeleter> workspace(
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &settings, count, p));
    std::unique_ptr<gsl_vector, VectorDeleter> x(gsl_vector_alloc(p));
    std::unique_ptr<gsl_matrix, MatrixDeleter> covariance(gsl_matrix_alloc(p, p));
    // With the error handler off, a failed allocation shows up as a null pointer.
    if (!workspace || !x || !covariance) {
        throw ComputationError("least squares: out of memory");
    }
    for (std::size_t k = 0; k < p; ++k) {
        gsl_vector_set(x.get(), k, start[k]);
    }
    // Initialising evaluates the residuals and the Jacobian at the start, so a model that refuses
    // this point is caught here and not in the iteration.
    if (gsl_multifit_nlinear_init(x.get(), &fdf, workspace.get()) != GSL_SUCCESS) {
        throw ComputationError("least squares: the model is not defined at the starting point");
    }
    // Stop when a step changes no parameter beyond 1e-10 relative or the gradient vanishes.
    int info = 0;
    const int status = gsl_multifit_nlinear_driver(maxIterations, 1e-10, 1e-12, 1e-14, nullptr,
                                                   nullptr, &info, workspace.get());

    LeastSquaresResult result;
    result.converged = status == GSL_SUCCESS;
    // Running out of iterations or making no more progress still leaves a usable position, so the
    // result is returned with converged false and the caller decides; FitSutterby throws in that
    // case.
    if (status != GSL_SUCCESS && status != GSL_EMAXITER && status != GSL_ENOPROG) {
        throw ComputationError(std::string("least squares failed: ") + gsl_strerror(status));
    }
    result.iterations = gsl_multifit_nlinear_niter(workspace.get());
    // Both vectors belong to the workspace, so their values are copied before it is freed.
    const gsl_vector* position = gsl_multifit_nlinear_position(workspace.get());
    const gsl_vector* residual = gsl_multifit_nlinear_residual(workspace.get());
    for (std::size_t k = 0; k < p; ++k) {
        result.parameters.push_back(gsl_vector_get(position, k));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double r = gsl_vector_get(residual, i);
        result.residuals.push_back(r);
        result.sumOfSquares += r * r;
    }
    // (JᵀJ)⁻¹ from the Jacobian at the optimum; columns whose pivots fall below 1e-14 of
    // the largest count as undetermined and get zero rows and columns.
    const gsl_matrix* jacobian = gsl_multifit_nlinear_jac(workspace.get());
    gsl_multifit_nlinear_covar(jacobian, 1e-14, covariance.get());
    // Stored row by row, so parameter k has its variance factor at k · p + k: 0, 5, 10 and 15 for
    // p = 4. FitSutterby reads its standard errors and correlations by this layout.
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t k = 0; k < p; ++k) {
            result.inverseNormal.push_back(gsl_matrix_get(covariance.get(), j, k));
        }
    }
    return result;
}

}  // namespace vellmar
