#pragma once
// The coarsest radial grids a wall that follows from the melt can be marched on.
//
// A wall held at a temperature gives the conduction term its value directly. Any other wall
// (adiabatic, a given flux, a heat-transfer coefficient) is closed by the one-sided
// sixth-order difference of ∂T/∂r over the six nodes ending on it, and its temperature is
// substituted into the rows next to it. On the wall-clustered grid that substitution is
// stable only once the grid resolves the stencil: on 17 intervals or fewer the semi-discrete
// energy equation has a pair of oscillating modes that grow (eigenvalues with a positive
// real part, thousands of times the slowest physical rate), and any round-off in the layer
// next to the wall grows into a wall temperature thousands of degrees off. From 18 intervals
// on every mode decays, for Poiseuille's profile and a power-law fluid's of any index alike:
// the rows are scaled by the velocity, which next to a no-slip wall falls linearly to zero
// for any melt, and over such profiles the threshold does not move.

#include "solver/FlowPath.h"

namespace vellmar::accurate {

//! The fewest intervals of a radial grid on which a wall closed by its gradient is stable.
inline constexpr int MinimumClosedWallIntervals = 18;

//! Whether a section of `path` has a wall that is not held at a temperature.
bool HasClosedWall(const FlowPath& path);

//! The fewest intervals of the finer radial grid for `path`: twice the stable minimum when a
//! wall is closed by its gradient (the coarser grid has half the intervals), else 0.
int MinimumFineIntervals(const FlowPath& path);

}  // namespace vellmar::accurate
