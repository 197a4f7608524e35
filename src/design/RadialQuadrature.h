#pragma once
// Integrals and slopes over the tube's cross-section from values at the node radii, on a
// grid of any spacing.
//
// On every layer [r_l, r_l+1] a nodal field is represented by the quintic through six
// consecutive nodes, the layer's own two and two more on each side where the grid has them:
// at the axis the missing inner nodes are mirror images (r → −r with the same value, since
// an axisymmetric smooth field is even in r), at the wall the stencil shifts inwards (a
// grid of three nodes has five entries with the mirror images: a quartic). The
// cross-section integral ∫ f 2πr dr is then the exact integral of r times that quintic, by
// four-point Gauss-Legendre per layer: sixth order on any grid, exact for every quintic in
// r. A field known only as a linear function between nodes would lose second-order terms
// (1/(3 NR²) of the Hagen-Poiseuille flow on equal layers); a cubic would leave 2e-5 of
// the temperature rise in the bulk temperature of the accurate solution's 37-node grid,
// where the thermal layer spans a few cells; the quintic leaves 1e-6.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace vellmar {

class RadialQuadrature {
  public:
    //! `radius` [cm]: the node radii, 0 first, strictly increasing, at least three nodes
    //! (checked by the caller).
    explicit RadialQuadrature(std::span<const double> radius);

    std::size_t NodeCount() const { return radius_.size(); }
    std::size_t LayerCount() const { return radius_.size() - 1; }
    double Radius(std::size_t node) const { return radius_[node]; }  //!< [cm]

    //! ∫0^R f 2πr dr [unit of f · cm²] from `f` at the nodes.
    double Integral(std::span<const double> f) const;
    //! ∫ f 2πr dr over layer `layer` only [unit of f · cm²].
    double LayerIntegral(std::size_t layer, std::span<const double> f) const;
    //! ∫_a^b f 2πr dr [unit of f · cm²] for r_layer ≤ a ≤ b ≤ r_layer+1, from the layer's
    //! polynomial.
    double PartialIntegral(std::size_t layer, std::span<const double> f, double a, double b) const;
    //! The layer's polynomial of `f` at r [unit of f], r within the layer.
    double Value(std::size_t layer, std::span<const double> f, double r) const;

    //! ∫0^R (r/2) |du/dr| 2πr dr [cm³/s] for the velocity `u` [cm/s] at the nodes: the
    //! viscous dissipation per unit pressure gradient, since τ = G r/2 in tube flow. |du/dr|
    //! is the slope of each layer's polynomial at its Gauss points.
    double StressWeightedShear(std::span<const double> u) const;

    //! ∂f/∂r at the wall [unit of f / cm]: the slope at r = R of the quartic through the
    //! last five nodes (mirror nodes through the axis on grids of fewer), the one-sided
    //! difference of fourth order on their actual spacing. A lower order would spoil the
    //! heat through the wall: on the accurate solution's grid the parabola through three
    //! nodes errs by 1e-3 of the flux where the thermal layer is a few cells thick.
    double WallSlope(std::span<const double> f) const;

  private:
    static constexpr int MaxStencilSize = 6;
    static constexpr int GaussPoints = 4;
    static constexpr int WallStencilSize = 5;

    // One layer's four stencil nodes: their radii (mirrored ones negative) and the nodes
    // whose values they carry.
    struct Stencil {
        std::array<double, MaxStencilSize> x;
        std::array<std::size_t, MaxStencilSize> node;
    };
    struct GaussPoint {
        double r;                                  // [cm]
        double weight;                             // Gauss weight × 2πr [cm]
        std::array<double, MaxStencilSize> basis;  // Lagrange basis of the stencil at r [-]
        std::array<double, MaxStencilSize> slope;  // their derivatives at r [1/cm]
    };

    double Interpolate(const Stencil& s, std::span<const double> f, double r) const;

    std::vector<double> radius_;
    int stencilSize_;  // nodes per layer's polynomial: six, or five on a three-node grid
    std::vector<Stencil> stencils_;                           // per layer
    std::vector<std::array<GaussPoint, GaussPoints>> gauss_;  // per layer
    std::vector<double> weights_;                             // nodal weights of Integral [cm²]
    std::array<std::size_t, WallStencilSize> wallSlopeNodes_{};
    std::array<double, WallStencilSize> wallSlopeWeights_{};  // [1/cm]
};

}  // namespace vellmar
