#pragma once
// The energy equation on the radial grid, as a system of ordinary differential equations
// in the axial position z (the method of lines).
//
// At every node below the wall
//
//     ρ c u_i dT_i/dz = k (1/r) d/dr (r dT/dr)|_i + Φ_i,    Φ = τγ/42723,
//
// with the conduction term from RadialOperator (fourth order) and T_N = Tw on the wall.
// The state is (T_0 - Tin, ..., T_{N-1} - Tin, P): temperatures measured from the inlet,
// so that the integrator's relative tolerance acts on the change, and the pressure drop, integrated
// under the same error control from dP/dz = G.

#include <span>
#include <string>
#include <vector>

#include "accurate/Cvode.h"
#include "accurate/FlowCurve.h"
#include "accurate/FlowProfile.h"
#include "accurate/RadialGrid.h"
#include "accurate/RadialOperator.h"
#include "laws/ViscosityLaw.h"

namespace vellmar::accurate {

struct EnergyModel {
    RadialGrid grid;
    const FlowCurveInverse* curve = nullptr;
    double flowRate = 0.0;        //!< Q [cm³/s]
    double volumetricHeat = 0.0;  //!< ρ c [cal/(cm³·℃)]
    double conductivity = 0.0;    //!< k [cal/(cm·s·℃)]
    double wallTemp = 0.0;        //!< Tw [℃]
    double inletTemp = 0.0;       //!< Tin [℃]
    RadialOperator conduction;    //!< (1/r) d/dr (r d/dr) at the nodes 0..N-1 [1/cm²]
    //! ∂u_i/∂γ_k of the velocity quadrature for k = i - 2 .. i + 2, row-major by i, five
    //! per row (0 outside the grid) [cm].
    std::vector<double> velocityWeight;

    int Unknowns() const { return grid.Intervals(); }  //!< temperatures; P is one more
};

EnergyModel MakeEnergyModel(RadialGrid grid, const FlowCurveInverse& curve, double flowRate,
                            double density, double specificHeat, double conductivity,
                            double wallTemp, double inletTemp);

//! Node temperatures 0..N [℃] of the state `y` (wall node at Tw).
void NodeTemperatures(const EnergyModel& model, std::span<const double> y, std::span<double> temp);

//! ln aT at each node 0..N for the node temperatures `temp`. False if any is not finite.
bool LogShiftFactors(const ViscosityLaw& law, std::span<const double> temp,
                     std::span<double> logShift);

//! dy/dz for the state `y` whose flow is `flow` (already solved for y's temperatures).
void EnergyRhs(const EnergyModel& model, std::span<const double> y, const FlowProfile& flow,
               std::span<double> dydz);

//! ∂(dy/dz)/∂y within the band of the conduction operator, at the state `y` whose flow is
//! `flow` and right-hand side `dydz`, with `shiftSlope` = d ln aT/dT at each node [1/℃],
//! through set(matrix, i, j, value). It holds conduction, the heating's dependence on the
//! local temperature and the velocity's dependence on the temperatures of the nodes
//! nearby (a node cooled next to the wall slows the fluid there, which makes the cooling
//! faster still). The coupling through G and through distant nodes is left out: it is weak,
//! and Newton's method only needs an approximate matrix.
void EnergyBand(const EnergyModel& model, const FlowProfile& flow,
                std::span<const double> shiftSlope, std::span<const double> dydz,
                void (*set)(void* matrix, long i, long j, double value), void* matrix);

//! The energy equation as an ODE system for the integrator; keeps the flow of the latest
//! right-hand side as the next flow's first guess.
class EnergySystem final : public BandedOdeSystem {
  public:
    EnergySystem(const EnergyModel& model, double firstGradient);

    bool Rhs(double z, std::span<const double> y, std::span<double> dydz) override;
    void Band(double z, std::span<const double> y,
              void (*set)(void* matrix, long i, long j, double value), void* matrix) override;

    //! Solves the flow for the state y at z [cm] (wall temperature `wall`) into `flow`.
    //! Throws ComputationError naming z on a floating-point fault or a failed solution.
    void Flow(std::span<const double> y, double wall, double z, FlowProfile& flow);
    const FlowProfile& LastFlow() const { return flow_; }
    //! The failure of the last rejected right-hand side, empty if none was rejected.
    const std::string& LastFault() const { return lastFault_; }

    //! Right-hand sides a march may reject before their failure ends it.
    static constexpr int MaxRejectedRhs = 40;

  private:
    const EnergyModel& model_;
    FlowProfile flow_;
    std::vector<double> temp_;
    std::vector<double> logShift_;
    std::vector<double> shiftSlope_;
    std::vector<double> dydz_;
    std::string lastFault_;
    int rejections_ = 0;
};

}  // namespace vellmar::accurate
