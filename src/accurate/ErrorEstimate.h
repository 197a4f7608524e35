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
//! The integrator's change taken this many times over where the grids are checked: across
//! a kink the right-hand side is smooth in z only piecewise (the split at the kink changes
//! its nodes as the kink crosses them), and a variable-step integrator's error then follows
//! its tolerance less closely than the single looser run shows.
inline constexpr double PiecewiseIntegratorFactor = 3.0;
//! d2/d1 at or above which the observed order counts as the assumed fourth [-]: 2^3.5.
inline constexpr double AgreeingRatio = 11.313708498984761;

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

//! A spatial bound that checks the order it assumes. With a third grid of N/4 intervals on
//! the same map, the changes d1 = |f - c| (N to N/2) and d2 = |c - q| (N/2 to N/4) of a
//! fourth-order error stand about 16 to 1. Where they do (2^3.5 d1 ≤ d2 ≤ 2^4.5 d1) the
//! bound is the two-grid one, taken from the larger of d1 and d2/16 so that a fine pair
//! whose errors happen to cross cannot shrink it. Where they do not (an error still
//! wandering with a kink's place between nodes, or a lower order), the observed order
//! p = log2(d2/d1), held to 1 … 4, bounds the fine value by 3 max(d1, d2/2^p)/(2^p - 1),
//! and the extrapolated value by that plus its own shift d1/15; below first order, where
//! the ratio says nothing, that is the safe bound 3 max(d1, d2/2) + d1/15. A ratio above
//! 2^4.5, faster than the method converges, is either a quarter grid not yet in the
//! asymptotic range or a fine pair that agrees by chance, which the changes cannot tell
//! apart: the third-order bound 3 max(d1, d2/8)/7 + d1/15 covers both. Changes no larger
//! than `noise` (the integrator's change, whose share is bounded on its own) show no order:
//! the fourth-order bound 3 max(d1, d2/16)/15 then.
struct GridBound {
    double error = 0.0;  //!< bound on the extrapolated value's spatial error, same unit
    double order = 4.0;  //!< the order the bound assumed [-]
};
GridBound CheckedGridBound(double gridChange, double coarserChange, double noise = 0.0);

//! Extrapolate with the checked spatial bound: `coarserChange` is the largest |c - q|; the
//! integrator's share is PiecewiseIntegratorFactor times the two-grid one.
Estimate ExtrapolateChecked(double fine, double coarse, double gridChange, double coarserChange,
                            double toleranceChange);

//! The same for a scalar with its values on the fine, coarse and quarter grids and on the
//! coarse grid at the looser tolerance.
Estimate ExtrapolateChecked(double fine, double coarse, double quarter, double coarseLoose);

//! The change under the looser tolerance taken this many times over for a quadrature that
//! the integrator's error control leaves out (the heat through a held wall): its error
//! follows the tolerance neither in proportion nor in sign, and behind a wall's step it
//! came to five or six times that change where the two tolerances agreed by chance.
inline constexpr double QuadratureIntegratorFactor = 10.0;

//! The same value with a bound that assumes no more than first order in the grid and the
//! quadrature's integrator factor: 3 |f - c| + |f - c|/15 + QuadratureIntegratorFactor
//! (17/15) |c(10 tol) - c(tol)|. For the heat through a held wall from where it meets melt
//! at another temperature: the wall flux is singular at that step (about z^(-1/3) behind
//! it), so the grid's error of the integrated heat need not fall with the fourth power of
//! the spacing, and its quadrature, outside the error control, converges irregularly in
//! the integrator's tolerance.
Estimate ExtrapolateBehindWallStep(double fine, double coarse, double coarseLoose);

//! The largest |a_i - b_i|.
double LargestChange(std::span<const double> a, std::span<const double> b);

}  // namespace vellmar::accurate
