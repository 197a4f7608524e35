#pragma once
// What a die designer reads off a run: wall shear stress, peak temperature, heat through the
// wall, viscous dissipation, residence times, the energy balance and the dimensionless
// numbers of the flow.
//
// Computed from the full solution of a run (every node at every station, either solution
// method, any grid spacing), never from the printed file. Units are those of the result file:
// cm, s, gf, cal, ℃.

#include <optional>
#include <span>
#include <vector>

#include "design/DimensionlessNumbers.h"
#include "laws/ViscosityLaw.h"
#include "solver/FlowSolution.h"
#include "solver/RunParameters.h"

namespace vellmar {

//! The design quantities of one axial station.
struct StationQuantities {
    double z = 0.0;             //!< axial position [cm]
    double pressureDrop = 0.0;  //!< P(z), from the inlet, as the solution gives it [gf/cm²]
    //! Flow-weighted (mixing-cup) temperature ∫u T dA / ∫u dA by quadrature over the nodes [℃]
    double bulkTemperature = 0.0;
    double flowRate = 0.0;              //!< ∫u dA of the station's velocity profile [cm³/s]
    double wallShearStress = 0.0;       //!< τw = G R / 2 [gf/cm²]
    double wallShearRate = 0.0;         //!< |du/dr| at the wall, as the solution gives it [1/s]
    double maxTemperature = 0.0;        //!< largest node temperature of the cross-section [℃]
    double maxTemperatureRadius = 0.0;  //!< radius of that node [cm]
    //! k ∂T/∂r at r = R, positive when heat flows from the wall into the fluid [cal/(cm²·s)]
    double wallHeatFlux = 0.0;
    //! Heat that has entered through the wall since the inlet, ∫ 2πR q dz [cal/s]; by the
    //! trapezoid, except on the first segment behind a step in wall temperature, where the
    //! flux falls like z^(-1/3) and the segment takes (3/2) Δz q(Δz)
    double wallHeat = 0.0;
    //! Viscous dissipation since the inlet, ∫∫ τ γ / 42723 2πr dr dz from the fields [cal/s]
    double dissipation = 0.0;
    //! Q · P(z) / 42723, what the dissipation equals for this model: the check [cal/s]
    double dissipationCheck = 0.0;
};

//! One point of the residence-time distribution.
struct ResidenceTimePoint {
    double t = 0.0;  //!< residence time [s]
    double F = 0.0;  //!< fraction of the outlet flow that has stayed at most t [-]
};

//! Choices of the computation, with the defaults that reports use.
struct DesignOptions {
    //! The residence-time table runs from the shortest residence time t_min to
    //! t_min · 10^decades, with this many logarithmically equal steps per decade.
    int residenceTimeStepsPerDecade = 20;
    int residenceTimeDecades = 2;
};

struct DesignQuantities {
    //! Every station of the full solution, inlet first.
    std::vector<StationQuantities> stations;

    // Largest temperature anywhere in the solution and where: the hottest node.
    double maxTemperature = 0.0;   //!< [℃]
    double maxTemperatureZ = 0.0;  //!< [cm]
    double maxTemperatureR = 0.0;  //!< [cm]

    // Largest temperature of the melt and where: the hottest node off the wall, whose own
    // temperature the boundary condition prescribes. Against a heated wall the wall itself
    // is the hottest point of the solution and says nothing about the melt; the melt is
    // hottest next to it, or inside where viscous heating outruns conduction. The accurate
    // solution's runs replace it by the supremum of the melt's temperature between the nodes
    // (app/LargestMeltTemperature.h).
    double maxMeltTemperature = 0.0;   //!< [℃]
    double maxMeltTemperatureZ = 0.0;  //!< [cm]
    double maxMeltTemperatureR = 0.0;  //!< [cm]
    //! True when that node is the last before the wall: the melt is hottest against the
    //! wall, nearer to it than the grid resolves.
    bool maxMeltTemperatureNextToWall = false;

    // Energy balance over the whole tube.
    double convectedHeat = 0.0;  //!< ρ c Q (T_bulk,out − T_in) [cal/s]
    double wallHeat = 0.0;       //!< heat through the wall, inlet to outlet [cal/s]
    double dissipation = 0.0;    //!< viscous dissipation, inlet to outlet [cal/s]
    //! (convectedHeat − wallHeat − dissipation) / (|wallHeat| + dissipation) [-]; absent
    //! when no heat enters at all.
    std::optional<double> energyBalanceError;
    //! The enthalpy flux that the reshaping of the velocity profile along the tube carries,
    //! ρ c ∫∫ (T − T_bulk) ∂u/∂z dA dz [cal/s]. The model's flow is locally fully developed
    //! and has no radial velocity, so where the profile changes with z (a temperature- or
    //! pressure-dependent viscosity) the mixing-cup balance does not close exactly even for
    //! the exact solution of the model: it misses this term. Zero when u does not vary in z.
    double profileReshapingHeat = 0.0;
    //! (convectedHeat − wallHeat − dissipation − profileReshapingHeat) / (|wallHeat| +
    //! dissipation) [-]: the closure of the model's own energy equation, which measures the
    //! solution's discretisation error alone.
    std::optional<double> modelEnergyBalanceError;
    //! (dissipation − dissipation check) / dissipation check at the outlet [-]; absent when
    //! the outlet pressure drop is zero.
    std::optional<double> dissipationDiscrepancy;

    // Residence times along the model's streamlines, r constant.
    //! Node radii of the streamlines, axis first, the wall node (u = 0) excluded [cm].
    std::vector<double> streamlineRadius;
    //! t(r) = ∫0^L dz / u(r, z) on each of those streamlines [s].
    std::vector<double> residenceTime;
    double minResidenceTime = 0.0;  //!< the shortest t(r), on the axis [s]
    //! ∫ t u_out dA / ∫ u_out dA over the outlet, the near-wall tail included [s]
    double meanResidenceTime = 0.0;
    //! F(t) on the table of DesignOptions, t increasing.
    std::vector<ResidenceTimePoint> residenceTimeDistribution;

    DimensionlessNumbers numbers;
};

//! The design quantities of `solution`, the full solution of the run with inputs `params`
//! and fluid `law` (the law gives the viscosity of the dimensionless numbers).
//!
//! Throws VellmarError when the solution is malformed (fewer than three nodes or two
//! stations, grids not increasing from 0, arrays of the wrong size, a geometry other than the
//! inputs'), and ComputationError, naming the place, when a velocity off the wall or the wall
//! shear rate is not positive or an arithmetic fault occurs; no result ever holds an infinity
//! or a NaN.
DesignQuantities ComputeDesignQuantities(const FlowSolution& solution, const RunParameters& params,
                                         const ViscosityLaw& law,
                                         const DesignOptions& options = {});

//! The per-station quantities at the positions `z` [cm], for the output stations of a
//! report. A position within 1e-9 · L of a station takes that station's values; between two
//! stations every quantity is interpolated linearly in z (second order, like the trapezoidal
//! sums it is made of), except the radius of the largest temperature, which is that of the
//! nearer station. Throws VellmarError for a position outside [0, L].
std::vector<StationQuantities> SampleStations(const DesignQuantities& design,
                                              std::span<const double> z);

}  // namespace vellmar
