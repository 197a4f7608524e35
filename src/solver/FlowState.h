#pragma once
// Working state of one axial march and the steps that advance it.
//
// SimulateFlow allocates one FlowState per run and drives the steps below station by
// station; the tests drive them one at a time. Arrays are indexed from 1 as the grid is
// numbered: node 1 on the axis, node NodeCount on the wall, layer i between nodes i and
// i+1 (index 0 unused).
//
// Arithmetic convention, kept in every step so that a run is reproducible to the last bit:
// every named quantity is stored as a double; each formula is evaluated left to right with
// its intermediates and literal constants in long double (x87, 64-bit mantissa) and rounded
// to double once, where it is stored. Tolerance tests are made on unstored long double
// values. Cached loop invariants (marked below) are kept in long double, so reusing them
// gives exactly the bits that evaluating them afresh would give.

#include <array>
#include <cstdint>
#include <string_view>

#include "kernels/LinEq.h"
#include "solver/RunParameters.h"
#include "solver/SimulateFlow.h"
#include "solver/StationRecords.h"

namespace vellmar {

using NodeArray = std::array<double, MaxNodes + 1>;    //!< nodes 1..NodeCount
using LayerArray = std::array<double, MaxLayers + 1>;  //!< layers 1..NumLayers

struct FlowState {
    // Run inputs and options.
    const RunParameters* Params = nullptr;  //!< the checked inputs; read only
    SolverOptions Options;
    SolverCounts Counts;

    // Grid and scalars of the run.
    int NumLayers = 0;      //!< NR, radial layers and unknowns of the energy system
    int NodeCount = 0;      //!< N = NR + 1
    int StationCount = 0;   //!< NumLengthDivisions + 1
    int StationIndex = 1;   //!< current station j, 1 at the inlet
    int QuarterLayer1 = 0;  //!< probe layers of the settle test
    int QuarterLayer2 = 0;
    int QuarterLayer3 = 0;
    double Radius = 0.0;            //!< R [cm]
    double DeltaZ = 0.0;            //!< axial step [cm]
    double DeltaR = 0.0;            //!< layer thickness [cm]
    double NominalShearRate = 0.0;  //!< Newtonian wall shear rate 4Q/(πR³) [1/s]
    double InitialViscosity = 0.0;  //!< at InitialTemperature and NominalShearRate [gf·s/cm²]
    double PressureGradient = 0.0;  //!< -dp/dz, carried from pass to pass [gf/cm³]
    double GradientStep = 0.0;      //!< fixed step: 5 % of the first gradient [gf/cm³]
    double CentreVelocity = 0.0;    //!< of the first Hagen-Poiseuille estimate [cm/s]

    // Pressure-gradient iteration.
    double ComputedFlowRate = 0.0;  //!< sum of RingFlow [cm³/s]
    double FlowError = 0.0;         //!< ComputedFlowRate - FlowRate [cm³/s]
    double HighError = -1.0;        //!< latest positive FlowError of the pass [cm³/s]
    double HighGradient = 0.0;      //!< its gradient [gf/cm³]
    double LowError = 1.0;          //!< latest negative FlowError of the pass [cm³/s]
    double LowGradient = 0.0;       //!< its gradient [gf/cm³]
    double SteppedGradient = 0.0;   //!< gradient moved one GradientStep [gf/cm³]

    // Running quantities of the march.
    double AxialPosition = 0.0;     //!< z of the current station [cm]
    double PressureDrop = 0.0;      //!< inlet to the current station [gf/cm²]
    double PressureDropNext = 0.0;  //!< inlet to the next station [gf/cm²]
    double BulkTemp = 0.0;          //!< flow-weighted temperature of the station [℃]

    // Node arrays, 1..NodeCount.
    NodeArray NodeTemp{};      //!< [℃]
    NodeArray NodeRadius{};    //!< [cm]
    NodeArray NodeShear{};     //!< signed du/dr [1/s]
    NodeArray NodeVelocity{};  //!< axial velocity [cm/s], 0 at the wall

    // Layer arrays, 1..NumLayers.
    LayerArray MidRadius{};        //!< radius of the layer's mid point [cm]
    LayerArray MidTemp{};          //!< [℃]
    LayerArray MidShear{};         //!< signed du/dr at the mid point [1/s]
    LayerArray MidViscosity{};     //!< viscosity that makes the velocity profile [gf·s/cm²]
    LayerArray NewMidViscosity{};  //!< recomputed from the latest profile [gf·s/cm²]
    LayerArray MidVelocity{};      //!< mean of the layer's two node velocities [cm/s]
    LayerArray RingFlow{};         //!< flow through the layer's ring [cm³/s]
    LayerArray MidShiftFactor{};   //!< aT at MidTemp [-], valid while ShiftFactorsCurrent
    bool ShiftFactorsCurrent = false;

    // Energy system, rows and columns 1..NumLayers; cleared once per run, then only the
    // three diagonals are ever written.
    LinearMatrix EnergyMatrix;      //!< [cal/(cm³·s·℃)]
    LinearVector EnergyRhs{};       //!< [cal/(cm³·s)]
    LinearVector EnergySolution{};  //!< new node temperatures [℃]; entry NodeCount is Tw

    // Coefficients of the energy system that are fixed for the run (doubles, as stored).
    double EnergyA = 0.0;     //!< a = k/(2Δr²) [cal/(cm³·s·℃)]
    double EnergyTwoA = 0.0;  //!< 2a = k/Δr², formed directly [cal/(cm³·s·℃)]
    LayerArray EnergyB{};     //!< b_i = (k/r̄_i)/(2Δr) [cal/(cm³·s·℃)]

    // Cached loop invariants, long double (see above).
    long double KOverDrSquared = 0.0L;                       //!< k/(Δr·Δr)
    long double KOverTwoDrSquared = 0.0L;                    //!< k/(2·Δr·Δr)
    std::array<long double, MaxLayers + 1> RadiusSum{};      //!< r_(i+1) + r_i
    std::array<long double, MaxLayers + 1> RadiusDiff{};     //!< r_(i+1) - r_i
    std::array<long double, MaxLayers + 1> RadiusSquares{};  //!< r2·r2 + r2·r1 + r1·r1

    // "at station N", for error messages; rewritten when the station changes.
    std::array<char, 32> WhereText{};
    std::string_view Where() const;
};

//! Derives the grid and the inlet state from `params`, in the order the march relies on.
//! `state.Params` and `state.Options` are set here; the state must be fresh.
void SetUpFlow(FlowState& state, const RunParameters& params, const SolverOptions& options);

//! Sets StationIndex and the station's text for error messages.
void EnterStation(FlowState& state, int stationIndex);

//! Starts a pass of the station's flow solution: resets the two bracket errors.
void StartPass(FlowState& state);

//! Velocity profile, layer velocities, ring flows and their sum for the current
//! PressureGradient and MidViscosity.
void ComputeFlow(FlowState& state);

//! One pressure-gradient iteration: ComputeFlow, then the tolerance test. Returns true
//! when the flow is within 0.3 % (gradient and brackets untouched); otherwise records
//! the error, moves PressureGradient and returns false.
bool PressureIteration(FlowState& state);

//! Iterates PressureIteration until it accepts; more than the options' limit throws.
void SolvePressureGradient(FlowState& state);

//! Node and mid-point shear rates from NodeVelocity, NewMidViscosity from them, the settle
//! test at the three probe layers, then MidViscosity := NewMidViscosity. Returns true
//! when the probes have settled.
bool UpdateViscosities(FlowState& state);

//! Passes of pressure iteration and viscosity update until the viscosities settle.
void SolveStationFlow(FlowState& state);

//! Writes the energy system (EnergySolution[N], EnergyMatrix, EnergyRhs) for the step from
//! the current station's profile to the next one.
void AssembleEnergySystem(FlowState& state);

//! AssembleEnergySystem, solve, and replace NodeTemp and MidTemp by the next profile.
void EnergyStep(FlowState& state);

//! Pressure drop, bulk temperature and row StationIndex of `records`, advance of z and,
//! unless this is the last station, the energy step.
void CompleteStation(FlowState& state, StationRecords& records);

}  // namespace vellmar
