#pragma once
// Radial integrals across a kink of the flow curve.
//
// Where the shear stress τ = G r / 2 crosses a stress at which the law's flow curve has a
// kink (a power law's cut-off), the shear rate is continuous in r but its slope jumps, at
// the radius r_c = 2 τc / G, which moves with G(z) and is no node of the grid. A rule that
// assumes a smooth integrand (the trapezoidal rule with Gregory's end weights, the cubics
// through four nodes) then makes an error of second order in the spacing that wanders with
// the kink's place between two nodes, and Richardson extrapolation cannot remove it.
//
// The integrals are split at the kink instead: on each side the integrand is one smooth
// branch, represented near the kink by the cubic through that side's nearest nodes (the
// nodes mirrored through the axis on the axis side, every integrand here being odd in ξ;
// next to the wall, where the far side has fewer than four nodes, the side's nodes and the
// other branch's value at the kink, the integrand being continuous there). In node-index
// units t (node i at t = i, the kink at t_c between nodes m and m + 1):
//
//  * a sum Σ w_i φ_i (Gregory weights w_i, φ_i the integrand times Δξ) is the integral
//    of φ_L + H(t − t_c)·D, D = φ_R − φ_L, with the smooth φ_L integrated exactly enough
//    by the rule; its error is that of the rule on H·D alone,
//        E = Σ_{i>t_c} w_i D(i) − ∫_{t_c}^N D dt,
//    computed from the cubic D, which is subtracted (for a long tail, by the
//    Euler–Maclaurin start terms D/2 − D'/12 + D'''/720 at the first node past the kink,
//    with no cancellation of large sums);
//  * the velocity's interval integrals whose four-node cubics reach across the kink are
//    replaced by the integrals of the side's own cubic, the kink's interval by the two
//    pieces on either side of it.
//
// What remains is of fifth order locally, so the integrals keep their fourth order.

#include <span>
#include <vector>

#include "accurate/RadialGrid.h"

namespace vellmar::accurate {

//! Where the stress e^`logStress` [gf/cm²] sits on `grid` at the pressure gradient e^`logG`
//! [gf/cm³], in node-index units (node i at i): strictly between 0 and N, or a negative
//! number when the radius 2τ/G lies outside the tube.
double KinkNode(const RadialGrid& grid, double logG, double logStress);

//! Gregory's weight [-] of node `i` of `n` intervals in the sixth-order trapezoidal rule.
double GregoryWeight(int i, int n);

//! The error E of the rule Σ w_i φ_i (Gregory weights) on the integrand `phi` (node values
//! times Δξ, odd in ξ, continuous with a kink at `kink` in node units, 0 < kink < N): the
//! integral is Σ w_i φ_i − E. The cubics' own error is of fourth order, so this pays only
//! for an integrand whose slope jumps; one that is once continuously differentiable there
//! (the velocity) is better left to the rule.
double KinkRuleError(std::span<const double> phi, double kink);

//! IntegrateFromWall's velocity (the same rule away from the kinks) from the shear-rate
//! magnitudes `rate` with kinks at the node positions `kinks` (each 0 < t < N, at least
//! eight nodes apart).
void IntegrateFromWallAcrossKinks(const RadialGrid& grid, std::span<const double> rate,
                                  std::span<const double> kinks, std::span<double> profile);

//! The even profile `value` at the nodes `nodes` (radii, ascending from 0) sampled at
//! `radius` [cm] beside a kink of the flow curve at `kink` [cm]: the polynomial through the
//! (up to six) nearest nodes on the radius's own side of the kink, the nodes mirrored
//! through the axis included; with fewer than four there (next to the wall), the other
//! side's cubic at the kink stands in for the missing ones. A profile that is smooth on each
//! side but not across (the velocity's curvature jumps there) is sampled as accurately as
//! a smooth one.
double SampleBesideKink(std::span<const double> nodes, std::span<const double> value, double radius,
                        double kink);

}  // namespace vellmar::accurate
