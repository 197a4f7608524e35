#pragma once
// The locally fully developed flow at one axial position.
//
// With no inertia the shear stress is exactly τ = G r / 2 at every radius. The reduced shear
// rate g(τ) comes from the inverted flow curve, the shear rate is γ = g / aT(T(r)), the
// velocity u(r) = ∫_r^R γ dr', and the pressure gradient G makes the flow rate
// Q = 2π ∫ u r dr = π ∫ r² γ dr. G is found by Newton's method on ln Q(G) (exact in one step
// for a power-law fluid), first with the tabulated inverse, then once more after every
// node's g has been brought to round-off (the table's own value where it holds round-off,
// else polished with the law itself). Where the law's flow curve has kinks, the integrals
// across the tube are split at their radii (KinkQuadrature.h).

#include <span>
#include <vector>

#include "accurate/FlowCurve.h"
#include "accurate/RadialGrid.h"

namespace vellmar::accurate {

struct FlowProfile {
    double G = 0.0;                   //!< pressure gradient -dp/dz [gf/cm³]; also the first guess
    std::vector<double> shearRate;    //!< |du/dr| at each node [1/s]
    std::vector<double> velocity;     //!< at each node [cm/s], 0 at the wall
    std::vector<double> dissipation;  //!< τγ/42723 at each node [cal/(cm³·s)]
    std::vector<double> logReducedRate;  //!< ln g at each node (g in 1/s), node 0 unused
    std::vector<double> logSlope;        //!< d ln g / d ln τ at each node [-]
    long long solutions = 0;             //!< calls so far
    //! Where the flow curve's kinks sit at G, in node units (node i at i), ascending; only
    //! those inside the tube. Empty for a smooth law.
    std::vector<double> kinkNodes;
    //! ln τc [ln gf/cm²] of the law's kinks, taken from `kinkLaw` on the first call.
    std::vector<double> logKinkStress;
    const ViscosityLaw* kinkLaw = nullptr;
    std::vector<double> integrand;  //!< scratch for the integrals across a kink
};

//! Mechanical equivalent of heat [gf·cm/cal].
inline constexpr double MechanicalEquivalent = 42723.0;

//! The flow of rate `flowRate` [cm³/s] over `grid` with ln aT at each node in `logShift`
//! (0..N). `flow.G` is the first guess and receives the solution. Throws ComputationError
//! if Newton's method fails.
void SolveFlowProfile(const RadialGrid& grid, const FlowCurveInverse& curve,
                      std::span<const double> logShift, double flowRate, FlowProfile& flow);

//! The mixing-cup temperature ∫ u T r dr / ∫ u r dr (fourth order) of the node temperatures `temp`
//! (0..N) [℃]. Across a kink of the flow curve u is still once continuously differentiable,
//! so the rule's error there is of third order with a small constant, below the fourth-order
//! error of the fits that would split it; it is left to the estimates' check of the order.
double BulkTemperature(const RadialGrid& grid, std::span<const double> velocity,
                       std::span<const double> temp);

}  // namespace vellmar::accurate
