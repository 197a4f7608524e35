#pragma once
// Nonlinear least squares: minimise Σ r_i(θ)² over θ.
//
// A thin RAII wrapper around GSL's trust-region Levenberg–Marquardt solver
// (gsl_multifit_nlinear) with Moré's parameter scaling. The model gives the residuals and
// their Jacobian analytically; the wrapper returns the optimum with (JᵀJ)⁻¹ at it, from
// which the caller forms the covariance s² (JᵀJ)⁻¹.

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace vellmar {

//! Fills `residuals` (n) and, when `jacobian` is not empty, the n × p Jacobian row by row
//! (jacobian[i * p + k] = ∂r_i/∂θ_k) at θ = `parameters`. Returns false where the model is
//! not defined; the solver then treats the step as a failure and shortens it.
using ResidualFunction = std::function<bool(
    std::span<const double> parameters, std::span<double> residuals, std::span<double> jacobian)>;

struct LeastSquaresResult {
    std::vector<double> parameters;     //!< θ at the optimum
    std::vector<double> residuals;      //!< r(θ)
    std::vector<double> inverseNormal;  //!< (JᵀJ)⁻¹, p × p row by row
    double sumOfSquares = 0.0;          //!< Σ r_i²
    std::size_t iterations = 0;
    bool converged = false;  //!< false: iteration limit or no further progress possible
};

//! Minimises from `start`; `count` residuals. ComputationError if the model is undefined at
//! the start or the solver fails outright.
LeastSquaresResult SolveLeastSquares(const ResidualFunction& model, std::size_t count,
                                     std::span<const double> start,
                                     std::size_t maxIterations = 500);

}  // namespace vellmar
