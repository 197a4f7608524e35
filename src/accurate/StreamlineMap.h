#pragma once
// The temperature field carried across a joint between two sections along the streamlines.
//
// Each stream tube keeps its temperature across a change of diameter: a node of the next
// section at the flow fraction ψ = ∫0^r 2πr'u dr' / Q takes the temperature the upstream
// section's exit has at the same ψ. ψ is found on the upstream grid by the sixth-order
// interpolant of its nodal values in r (ψ is even in r and smooth in it up to the wall,
// unlike r as a function of ψ, which has a square root at the wall) and a bracketed root;
// the temperature there by the same interpolant, bounded by the values of the nodes it is
// made of so that a profile not yet resolved cannot overshoot. The next section's ψ depends
// on its own flow at the mapped temperatures, so the map is repeated until it settles.
//
// The map is of the grid's own order: its error is part of the difference between the fine
// and coarse marches. The mixing-cup temperature, which the map conserves exactly in the
// continuous model, shows what is left; its change is carried into the estimates.

#include <span>
#include <vector>

#include "accurate/EnergyEquation.h"
#include "accurate/RadialGrid.h"

namespace vellmar::accurate {

//! ψ at every node of `grid` for the velocity profile `velocity` (0..N): 0 on the axis, 1 on
//! the wall [-].
std::vector<double> FlowFractions(const RadialGrid& grid, std::span<const double> velocity);

struct JointMap {
    std::vector<double> temp;  //!< the next section's entry temperatures, nodes 0..N [℃]
    double bulkChange = 0.0;   //!< |mixing-cup temperature after - before| [℃]
};

//! Maps the exit temperatures `temp` (0..N) on `from` (the upstream grid at its exit radius)
//! with the exit velocity `velocity` onto the entry grid of `to`. Throws ComputationError
//! when the next section's flow cannot be solved.
JointMap MapAcrossJoint(const RadialGrid& from, std::span<const double> velocity,
                        std::span<const double> temp, const EnergyModel& to);

}  // namespace vellmar::accurate
