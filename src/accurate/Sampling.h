#pragma once
// Values of a radial profile between the grid's nodes.

#include <span>

namespace vellmar::accurate {

//! The quintic through the six nodes around `radius` [cm] (the profile is even in r, so the
//! nodes mirrored through the axis stand in below it) of the values `value` at the node
//! radii `nodes` (ascending, nodes[0] = 0). Exact at the nodes.
double InterpolateProfile(std::span<const double> nodes, std::span<const double> value,
                          double radius);

}  // namespace vellmar::accurate
