#pragma once
// The radial grid of the accurate solution: nodes clustered towards the wall, where the
// thermal boundary layer starts infinitely thin at the inlet and the shear rate is largest.
//
// Node i sits at r_i = R·s(i/N), i = 0 (axis) .. N (wall), with the smooth stretching
// s(ξ) = tanh(βξ)/tanh(β); its spacing shrinks towards the wall by the factor cosh²β. Each
// node below the wall owns the annulus between the mapped mid-points of its neighbouring
// intervals (a vertex-centred finite volume, second order on a smooth map).

#include <vector>

namespace vellmar::accurate {

struct RadialGrid {
    double radius = 0.0;                //!< tube radius R [cm]
    std::vector<double> r;              //!< node radii, 0..N, r[0] = 0, r[N] = R [cm]
    std::vector<double> face;           //!< face radius between nodes i and i+1, 0..N-1 [cm]
    std::vector<double> volume;         //!< ∫ r dr over node i's annulus, 0..N [cm²]
    std::vector<double> flowWeight;     //!< π r_i² × trapezoid weight: Q = Σ w_i γ_i [cm³]
    std::vector<double> logHalfRadius;  //!< ln(r_i / 2), 1..N (ln τ = ln G + this) [ln cm]

    int Intervals() const { return static_cast<int>(r.size()) - 1; }
};

//! The grid of `intervals` intervals on a tube of `radius` [cm], with stretching `beta`.
RadialGrid WallClusteredGrid(double radius, int intervals, double beta);

//! Default stretching of the wall-clustered grid [-].
inline constexpr double DefaultStretching = 2.0;

}  // namespace vellmar::accurate
