#pragma once
// The radial grid of the accurate solution: nodes clustered towards the wall, where the
// thermal boundary layer starts infinitely thin at the inlet and the shear rate is largest.
//
// Node i sits at r_i = R·s(ξ_i), ξ_i = i/N, i = 0 (axis) .. N (wall), with the smooth, odd
// stretching s(ξ) = tanh(βξ)/tanh(β); the spacing shrinks towards the wall by the factor
// cosh²β. Derivatives and integrals are taken in ξ, where every profile is smooth, and the
// map is odd, so a profile even (odd) in r is even (odd) in ξ and the nodes mirrored
// through the axis stand in for the missing ones below it.

#include <span>
#include <vector>

namespace vellmar::accurate {

//! Default stretching of the wall-clustered grid [-].
inline constexpr double DefaultStretching = 2.0;

struct RadialGrid {
    double radius = 0.0;                    //!< tube radius R [cm]
    double stretching = DefaultStretching;  //!< β of the map r = R tanh(βξ)/tanh β [-]
    std::vector<double> r;                  //!< node radii, 0..N, r[0] = 0, r[N] = R [cm]
    std::vector<double> span;               //!< dr/dξ · Δξ at each node, Δξ = 1/N [cm]
    std::vector<double> curvature;          //!< d²r/dξ² · Δξ² at each node [cm]
    std::vector<double> flowWeight;     //!< Q = Σ w_i γ_i: π r² dr in ξ, sixth order [cm³]
    std::vector<double> areaWeight;     //!< ∫ f r dr = Σ a_i f_i, sixth order [cm²]
    std::vector<double> logHalfRadius;  //!< ln(r_i / 2), 1..N (ln τ = ln G + this) [ln cm]

    int Intervals() const { return static_cast<int>(r.size()) - 1; }
};

//! The grid of `intervals` (at least 10) intervals on a tube of `radius` [cm], stretching
//! `beta` [-].
RadialGrid WallClusteredGrid(double radius, int intervals, double beta);

//! The velocity u(r_i) = ∫_{r_i}^R γ dr at every node from the shear-rate magnitudes `rate`
//! (0..N) into `profile`, by cubics through four nodes in ξ (fourth order), each interval
//! kept within bounds that only an unresolved profile reaches.
void IntegrateFromWall(const RadialGrid& grid, std::span<const double> rate,
                       std::span<double> profile);

}  // namespace vellmar::accurate
