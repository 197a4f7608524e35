#pragma once
// Values of radial profiles between the grid's nodes.

#include <array>
#include <span>
#include <vector>

namespace vellmar::accurate {

//! The quintic through the six nodes around one radius (the profiles are even in r, so the
//! nodes mirrored through the axis stand in below it): sixth order, as accurate as the
//! solution itself. Made once per grid and radius, applied to every profile.
class ProfileSampler {
  public:
    //! For node radii `nodes` (ascending, nodes[0] = 0, at least six) and `radius` [cm].
    ProfileSampler(std::span<const double> nodes, double radius);
    //! The profile `value` (at the nodes) at the radius. Exact at a node.
    double operator()(std::span<const double> value) const;

  private:
    static constexpr int Points = 6;
    std::array<int, Points> node_{};
    std::array<double, Points> weight_{};
};

}  // namespace vellmar::accurate
