#pragma once
// Richardson extrapolation and error bounds from two radial resolutions and two integrator
// tolerances.
//
// The fine grid has N intervals, the coarse grid N/2 on the same map, so every coarse node
// is a fine node. The discretisation is fourth order in the radial spacing (the inlet
// corner adds a second-order part too small to matter at these grids), so the fine value's
// error is about (f - c)/15; the reported value is the extrapolation f + (f - c)/15, and its
// error bound is that estimate with the safety factor 3 recommended for two grids, plus the
// integrator's share: the whole change of the coarse solution under a ten times looser
// tolerance, which bounds the error at the tighter one (the global error of a variable-step
// integrator is not proportional to its tolerance, so no finer ratio is assumed). Profile
// values share one estimate per profile, the largest difference over its nodes, because a
// node where the grids' errors cross zero says nothing about its own error.

#include <span>

namespace vellmar::accurate {

inline constexpr double RefinementDenominator = 15.0;  //!< 2^4 - 1: order 4, ratio 2
inline constexpr double GridSafetyFactor = 3.0;
inline constexpr double LooseToleranceFactor = 10.0;

struct Estimate {
    double value = 0.0;  //!< extrapolated value
    double error = 0.0;  //!< bound on |value - exact|, same unit
};

//! The extrapolated value of `fine`, with the spatial difference `gridChange` (the largest
//! |f - c| that the bound is to cover) and the integrator change `toleranceChange` (the
//! largest |c(10 tol) - c(tol)|).
Estimate Extrapolate(double fine, double coarse, double gridChange, double toleranceChange);

//! The same for a scalar: the changes are its own.
Estimate Extrapolate(double fine, double coarse, double coarseLoose);

//! The largest |a_i - b_i|.
double LargestChange(std::span<const double> a, std::span<const double> b);

}  // namespace vellmar::accurate
