#pragma once
// The material's uncertainty carried through to a run's answer: the covariance of the
// law's fitted parameters, propagated linearly through the sensitivities of the accurate
// solution to the pressure drop, the exit bulk temperature and the largest melt
// temperature, and set beside the numerical error bar of the same run.
//
// For outputs y(p) and parameters p with covariance Σ, the first-order propagation is
//     Var y_k = Σ_ij J_ki Σ_ij J_kj,   J_ki = ∂y_k / ∂p_i,
// exact for a response linear over the parameters' spread and the usual approximation
// otherwise; the tests hold it against a Monte Carlo of forward runs.
//
// A parameter whose logarithm is normally distributed (a positive scale a fit determined
// by its logarithm) is carried through in q = ln p: its standard deviation σ_q = σ_p / p,
// the covariance Σ_q,ij = Σ_ij / (p_i p_j) exactly as the fit converted it, the slope
// ∂y/∂q taken over p·e^(±σ_q). A D1 known to a factor of ten then spreads the answer as
// the fit's own distribution does, where ± σ in D1 itself would reach below zero.

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/CaseRunner.h"
#include "inverse/CaseQuantities.h"

namespace vellmar {

//! The covariance of a law's parameters as a material file gives it.
struct ParameterCovariance {
    //! The law's keys as the material file writes them ("n", "tau_star", "D1"; a shift's
    //! parameter as its key in [shift], "E_over_R", or with its prefix, "shift.E_over_R").
    //! Matched to the law's parameters exactly, else without regard to case.
    std::vector<std::string> parameters;
    //! Symmetric, one row per parameter [the product of the two keys' units in the file].
    std::vector<std::vector<double>> covariance;
    //! Degrees of freedom of the fit the covariance comes from [count]; none for a
    //! covariance known well enough to take as exact.
    std::optional<double> dof;
    //! The file's units are SI (stresses in Pa, viscosities in Pa·s); cgs otherwise.
    bool si = false;
    //! The parameters (by the names of `parameters`) whose logarithms are normally
    //! distributed; carried through in their logarithms. Each must be positive in the run.
    std::vector<std::string> logarithmic;
};

//! What the propagation tells of its progress, and how it is stopped.
struct UncertaintyProgress {
    //! Asked within every forward solve (CaseRunOptions::progress); false stops the work
    //! with RunCancelled.
    std::function<bool(const AccurateProgress&)> solve;
    //! After every forward solve: the solves done and the solves planned, one of the case
    //! itself and two per parameter with a variance (a step halved adds two) [count].
    std::function<void(int done, int planned)> solved;
};

//! One output with its two uncertainties.
struct UncertainOutput {
    InverseOutput output = InverseOutput::PressureDrop;
    double value = 0.0;           //!< the run's own [the output's unit]
    double numericalError = 0.0;  //!< the run's error estimate [same unit]
    //! ∂y/∂p per parameter of the covariance, in its order [output unit per unit of the
    //! parameter as the covariance gives it]; 0 for a parameter the run does not depend on.
    std::vector<double> sensitivity;
    double std = 0.0;  //!< standard deviation from the material [output unit]
    //! The largest second difference y(p + h) + y(p − h) − 2 y(p) of one parameter over
    //! its step [output unit], and that parameter: a response that curves over the
    //! parameters' spread by more than its first-order standard deviation makes the
    //! first-order interval only indicative.
    double curvature = 0.0;
    std::string curvedBy;
    double low = 0.0;   //!< 95 % interval from the material: value − k·std [output unit]
    double high = 0.0;  //!< value + k·std [output unit]
    //! The material's half-width k·std exceeds the numerical error bar.
    bool MaterialDominates() const { return high - value > numericalError; }
    //! The response curves over the spread: |curvature| above the standard deviation and
    //! above what the solves' own errors can put into a second difference.
    bool Curved() const { return std::abs(curvature) > std + 4.0 * numericalError; }
};

struct PropagatedUncertainty {
    std::vector<std::string> parameters;  //!< as the covariance names them
    //! The step each parameter was varied by, ± about its value [its file unit], or ±
    //! about its logarithm for a logarithmic one [-]; 0 for a parameter not varied (no
    //! variance, or no parameter of the law).
    std::vector<double> steps;
    //! Per parameter: carried through in its logarithm.
    std::vector<bool> logarithmic;
    std::optional<double> dof;  //!< [count], as the covariance gives it
    //! The factor k of the 95 % interval value ± k·std [-]: the normal 1.95996 without dof,
    //! Student's t quantile t(0.975; dof) with it.
    double coverageFactor = 0.0;
    std::vector<UncertainOutput> outputs;  //!< pressure drop, exit bulk, largest melt temperature
    //! Parameters of the covariance the run does not take from its law, with zero
    //! sensitivity; outputs that curve over the parameters' spread (Curved()).
    std::vector<std::string> notes;
    int solves = 0;  //!< accurate forward solves of the varied cases [count]
};

//! The outputs propagated: the pressure drop, the exit bulk temperature and the largest
//! melt temperature.
std::vector<InverseOutput> UncertaintyOutputs();

//! The 95 % coverage factor: 1.959964 without `dof`, Student's t quantile t(0.975; dof)
//! with it. CaseRejected for dof not above 0.
double CoverageFactor(std::optional<double> dof);

//! The uncertainty of `run`'s outputs (an accurate run with its design quantities) from
//! `covariance` of its law's parameters. Each parameter with a variance is varied in a
//! copy of the case by ± its standard deviation (a logarithmic one by the factor
//! e^(±σ/p)), each side and the case itself solved with the accurate solution at
//! SensitivityTolerance.
//! CaseRejected names a covariance that does not fit its parameters (not square, not
//! symmetric, a negative variance, not finite, not positive semi-definite, a logarithmic
//! name not among them or a logarithmic parameter not above 0) before anything is
//! solved, and a parameter whose varied case cannot be solved even at a small fraction of
//! its standard deviation. RunCancelled when `progress` stops it.
PropagatedUncertainty PropagateUncertainty(const CaseResult& run,
                                           const ParameterCovariance& covariance,
                                           const UncertaintyProgress& progress = {});

}  // namespace vellmar
