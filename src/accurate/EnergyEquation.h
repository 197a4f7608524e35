#pragma once
// The energy equation on the radial grid, as a system of ordinary differential equations
// in the axial position z (the method of lines).
//
// At every node below the wall
//
//     ρ c u_i dT_i/dz = k (1/r) d/dr (r dT/dr)|_i + Φ_i,    Φ = τγ/42723,
//
// with the conduction term from RadialOperator (fourth order) and T_N = Tw on the wall.
// A wall that is not held at a temperature (adiabatic, a given flux, a heat-transfer
// coefficient to an ambient temperature) sets k ∂T/∂r = q, or h (T∞ - T_N), at r = R: the
// wall temperature is then no unknown of its own but follows from the nodes next to it
// through the one-sided sixth-order difference of ∂T/∂r, substituted into the rows that
// reach the wall.
//
// A conical taper is solved on the same grid in ξ = r/R(z): the flow at z is the fully
// developed flow at the local radius R(z) (the lubrication approximation), the conduction
// term scales as 1/R(z)², and the unknowns are the temperatures at fixed ξ. Convection is
// taken along the lines ξ = const, the streamlines of a flow whose profile is self-similar
// in ξ (exact for any law at uniform temperature); the radial convection of a profile
// reshaped by the temperature is left out, as it is in a straight tube.
// The state is (T_0 - Tin, ..., T_{N-1} - Tin, P): temperatures measured from the inlet,
// so that the integrator's relative tolerance acts on the change, and the pressure drop, integrated
// under the same error control from dP/dz = G.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "accurate/Cvode.h"
#include "accurate/FlowCurve.h"
#include "accurate/FlowProfile.h"
#include "accurate/RadialGrid.h"
#include "accurate/RadialOperator.h"
#include "laws/ViscosityLaw.h"
#include "solver/FlowPath.h"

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

    // The wall condition; WallKind::Temperature holds the wall at wallTemp.
    WallKind wallKind = WallKind::Temperature;
    double wallFlux = 0.0;      //!< q into the melt [cal/(cm²·s)]
    double wallTransfer = 0.0;  //!< h to the ambient [cal/(cm²·s·℃)]
    double ambientTemp = 0.0;   //!< T∞ [℃]
    //! ∂T/∂r at the wall from the nodes N-5 .. N on the entry grid [1/cm].
    std::array<double, 6> wallGradient{};
    //! The wall's temperature at z = 0 itself, before the section's wall acts on it [℃].
    double inletWallTemp = 0.0;
    double radiusRatio = 1.0;  //!< exit radius over entry radius (grid.radius) [-]
    //! Whether the state holds the heat through the wall as one more unknown, after P.
    bool integrateWallHeat = false;
    double length = 0.0;  //!< of the section, for a taper [cm]

    int Unknowns() const { return grid.Intervals(); }  //!< temperatures; P is one more
    bool FixedWall() const { return wallKind == WallKind::Temperature; }
    //! R(z)/R(0) along a conical taper; exactly 1 in a straight section [-].
    double RadiusScale(double z) const {
        return radiusRatio == 1.0 ? 1.0 : 1.0 + (radiusRatio - 1.0) * z / length;
    }
};

EnergyModel MakeEnergyModel(RadialGrid grid, const FlowCurveInverse& curve, double flowRate,
                            double density, double specificHeat, double conductivity,
                            double wallTemp, double inletTemp);

//! Sets the wall condition of a section on `model` (made with MakeEnergyModel): its kind
//! and values, the taper to `exitRadius` [cm] over `length` [cm].
void SetSection(EnergyModel& model, const WallCondition& wall, double exitRadius, double length);

//! The wall node's T_N - Tin [℃] for the state `y` at the radius scale `scale` = R(z)/R(0):
//! Tw - Tin for a fixed wall, else what the wall's condition makes it.
double WallDeviation(const EnergyModel& model, std::span<const double> y, double scale = 1.0);

//! The heat into the melt through the wall per unit length, 2πR k ∂T/∂r at r = R, of the
//! state `y` at the radius scale `scale` [cal/(cm·s)].
double WallHeatRate(const EnergyModel& model, std::span<const double> y, double scale = 1.0);

//! `base` scaled to the radius scale × base.radius, into `out` (its storage reused).
void ScaleGrid(const RadialGrid& base, double scale, RadialGrid& out);

//! Node temperatures 0..N [℃] of the state `y` (wall node as its condition makes it).
void NodeTemperatures(const EnergyModel& model, std::span<const double> y, std::span<double> temp,
                      double scale = 1.0);

//! ln aT at each node 0..N for the node temperatures `temp`. False if any is not finite.
bool LogShiftFactors(const ViscosityLaw& law, std::span<const double> temp,
                     std::span<double> logShift);

//! dy/dz for the state `y` whose flow is `flow` (already solved for y's temperatures).
void EnergyRhs(const EnergyModel& model, std::span<const double> y, const FlowProfile& flow,
               std::span<double> dydz, double scale = 1.0);

//! ∂(dy/dz)/∂y within the band of the conduction operator, at the state `y` whose flow is
//! `flow` and right-hand side `dydz`, with `shiftSlope` = d ln aT/dT at each node [1/℃],
//! through set(matrix, i, j, value). It holds conduction, the heating's dependence on the
//! local temperature and the velocity's dependence on the temperatures of the nodes
//! nearby (a node cooled next to the wall slows the fluid there, which makes the cooling
//! faster still). The coupling through G and through distant nodes is left out: it is weak,
//! and Newton's method only needs an approximate matrix.
void EnergyBand(const EnergyModel& model, const FlowProfile& flow,
                std::span<const double> shiftSlope, std::span<const double> dydz,
                void (*set)(void* matrix, long i, long j, double value), void* matrix,
                double scale = 1.0);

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
    //! The wall temperature of the state y at z [cm] [℃].
    double WallTemperature(std::span<const double> y, double z) const;
    //! The grid at z: the model's own, or scaled to R(z) in a taper.
    const RadialGrid& GridAt(double z);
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
    //! The pressure gradient's first guess at z [cm]: the straight line in ln G through the
    //! last two solutions at different positions, or the last one's.
    double PredictedGradient(double z) const;
    //! The last two solutions' positions [cm] and ln G (G in gf/cm³), the latest second.
    std::array<double, 2> solvedZ_{}, solvedLogG_{};
    int solved_ = 0;  //!< how many of them hold a solution
    RadialGrid scaled_;
    double scaledAt_ = 1.0;
    int rejections_ = 0;
};

}  // namespace vellmar::accurate
