#pragma once
// Residence times along the model's streamlines (r constant) and their distribution over
// the outlet flow.

#include "design/DesignQuantities.h"
#include "design/RadialQuadrature.h"
#include "solver/FlowSolution.h"

namespace vellmar {

//! Fills the residence-time members of `out` from `solution`, whose velocities off the wall
//! and wall shear rates the caller has checked to be positive.
//!
//! t(r) = ∫ dz / u(r, z) by the trapezoidal rule on the stations, at every node off the wall.
//! Towards the wall t grows like 1/(R − r) while the outlet velocity falls like R − r, so
//! the product P(r) = t(r) u_out(r) stays smooth and has a finite wall value, ∫ γw(L)/γw(z)
//! dz with γw the wall shear rate. The distribution works with P and u_out, each interpolated
//! across the layers like every cross-section integral: a streamline has stayed at most t
//! where t u_out(r) − P(r) ≥ 0 (no division, so nothing is infinite at the wall), and F(t)
//! is the outlet flow through those parts of the section, found layer by layer by bisection
//! for the crossing radius. The near-wall tail thus keeps its true shape: F(t) < 1 for every
//! finite t, and the mean ∫ P dA / ∫ u_out dA includes the tail. Within one layer t(r) is
//! taken to be monotonic, as it is wherever the shear rate keeps its sign.
void ComputeResidenceTimes(const FlowSolution& solution, const RadialQuadrature& quadrature,
                           const DesignOptions& options, DesignQuantities& out);

}  // namespace vellmar
