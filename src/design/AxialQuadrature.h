#pragma once
// Integrals along the tube from values at the stations, on stations of any spacing.
//
// On every segment [s_j, s_j+1] of the integration variable s the integrand is represented
// by the cubic through four consecutive stations (centred on the segment where the stations
// allow, shifted inwards at the ends; fewer when there are fewer stations) and integrated
// by three-point Gauss-Legendre, which is exact for that cubic: fourth order in the steps.
//
// The variable is z itself when the solution is smooth at the inlet (the wall at the inlet
// temperature). Behind a step in wall temperature it is t = z^(1/3): the thermal layer then
// grows like z^(1/3) from the inlet corner, so the wall heat flux falls like z^(-1/3) and
// the pressure gradient, the dissipation and the near-wall fields change like z^(1/3) while
// the layer is thin. None of these is a polynomial in z near the inlet, but each is one in
// t once the measure dz = 3t² dt is taken in: the flux c z^(-1/3) (1 + a z^(1/3) + …)
// becomes 3c t (1 + a t + …) dt. The cubic is then that of 3t² f, exact for f = α z^(-1/3)
// + β + γ z^(1/3), and blind to the inlet station's own value of f, which for the flux
// behind a step is that of an unresolved corner (its weight 3t² vanishes there).
//
// Fields interpolated along z (temperature and velocity at the Gauss points of a segment,
// and their derivatives in the variable) use the same cubics of the field itself.
//
// In t the first segment, [0, z1], is the exception: its neighbours lie far from it in t
// (on equal steps in z at 1.26 and 1.44 t1), so a cubic would extrapolate there, and a
// solution's first stations may swing from one to the next after the step (a march's
// velocities answer the new temperatures a station late), which an extrapolation would
// amplify. The segment uses its own two stations, linearly in t, with positive weights:
// for the flux the line of 3t² f, the corner's (3/2) z1 f(z1) (the trapezoid would take
// a third of it); for a quantity finite at the inlet the trapezoid in z.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace vellmar {

class AxialQuadrature {
  public:
    static constexpr int MaxStencil = 4;
    static constexpr int GaussPoints = 3;

    //! The integration variable.
    enum class Variable {
        Z,         //!< z itself: a solution smooth at the inlet
        CubeRoot,  //!< t = z^(1/3): a solution behind a step in wall temperature
    };
    //! How an integrand behaves on the first segment (of the cube-root variable).
    enum class InletForm {
        Finite,  //!< finite at the inlet: the trapezoid
        Corner,  //!< like z^(-1/3), the wall heat flux behind the step: (3/2) z1 f(z1)
    };

    //! One Gauss point of a segment, with the stencil's Lagrange basis in the variable.
    struct Point {
        double weight;                         //!< Gauss weight on the segment [unit of s]
        std::array<double, MaxStencil> basis;  //!< value of each stencil station's basis [-]
        std::array<double, MaxStencil> slope;  //!< its derivative in s [1/unit of s]
    };

    //! `z` [cm]: the station positions, 0 first, strictly increasing, at least two
    //! (checked by the caller).
    AxialQuadrature(std::span<const double> z, Variable variable);

    Variable IntegrationVariable() const { return variable_; }
    std::size_t StationCount() const { return s_.size(); }
    std::size_t SegmentCount() const { return s_.size() - 1; }

    //! ∫ f dz over segment `segment` [unit of f · cm] from f at the stations.
    double SegmentIntegral(std::size_t segment, std::span<const double> f,
                           InletForm form = InletForm::Finite) const;

    //! The stations whose values a segment's Gauss points combine.
    std::span<const std::size_t> Stencil(std::size_t segment) const {
        return {stencils_[segment].data(), static_cast<std::size_t>(stencilSizes_[segment])};
    }
    //! The segment's Gauss points: ∫ g ds over the segment ≈ Σ weight · g(point), with s the
    //! integration variable (z [cm] or t [cm^(1/3)]).
    const std::array<Point, GaussPoints>& Points(std::size_t segment) const {
        return points_[segment];
    }

  private:
    Variable variable_;
    int stencilSize_;
    std::vector<double> z_;          // station positions [cm]
    std::vector<double> s_;          // the integration variable at each station [cm or cm^(1/3)]
    std::vector<int> stencilSizes_;  // per segment
    std::vector<std::array<std::size_t, MaxStencil>> stencils_;    // per segment
    std::vector<std::array<Point, GaussPoints>> points_;           // per segment
    std::vector<std::array<double, MaxStencil>> integralWeights_;  // per segment [cm]
};

}  // namespace vellmar
