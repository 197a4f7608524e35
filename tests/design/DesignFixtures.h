#pragma once
// Solutions to compute design quantities from, and small hand-built full solutions.
//
// The physical checks run on every solution method through SolutionSource: a name, the
// function that solves a run, and the accuracy that the method promises for the checks.
// A second method plugs in with one INSTANTIATE_TEST_SUITE_P line per suite, for example
//
//     INSTANTIATE_TEST_SUITE_P(Accurate, DesignPhysics, ::testing::Values(AccurateSource()),
//                              SourceName);
//
// with AccurateSource() returning {"Accurate", <solve and return AccurateResult::full>,
// <its accuracy>}. Its `energy` bounds the closure of the model's own energy equation: the
// mixing-cup balance also misses the enthalpy that the reshaping velocity profile carries
// (DesignQuantities::profileReshapingHeat), of the order of 0.5 % at the default inputs,
// which no accuracy of the solution removes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "accurate/AccurateSolution.h"
#include "common/DefaultParameters.h"
#include "laws/SutterbyLaw.h"
#include "solver/FlowSolution.h"
#include "solver/RunParameters.h"
#include "solver/SimulateFlow.h"
#include "solver/StationRecords.h"

namespace vellmar::testing {

//! What a solution method promises, as bounds for the physical checks [-], for the inputs at
//! hand (the standard march's errors depend on its grid).
struct SolutionAccuracy {
    //! Relative error of the flow the profile carries and of the pressure gradient.
    double flow = 0.0;
    //! Error of the velocity profile's shape (u / u_axis) for a Newtonian fluid [-].
    double shape = 0.0;
    //! Closure of the model's energy equation, |modelEnergyBalanceError|.
    double energy = 0.0;
    //! Relative error of the heat through the wall in the Graetz problem, and of the heat
    //! that enters between two stations downstream of the inlet.
    double graetzHeat = 0.0;
    //! |dissipation − Q·P/42723| / (Q·P/42723) at every station past the first.
    double dissipation = 0.0;
};

struct SolutionSource {
    std::string name;
    std::function<FlowSolution(const RunParameters&)> solve;
    std::function<SolutionAccuracy(const RunParameters&)> accuracy;
};

inline void PrintTo(const SolutionSource& source, std::ostream* os) {
    *os << source.name;
}

inline std::string SourceName(const ::testing::TestParamInfo<SolutionSource>& info) {
    return info.param.name;
}

inline SutterbyLaw LawOf(const RunParameters& p) {
    return SutterbyLaw(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB);
}

//! The standard march's full solution.
inline FlowSolution StandardSolution(const RunParameters& p) {
    auto records = std::make_unique<StationRecords>();
    SimulateFlow(p, *records);
    return FullSolution(*records, p);
}

//! The standard march's accuracy, from its truncation terms (see the tests that use them):
//! - flow: the pressure-gradient iteration stops within 0.3 % of Q; the linear velocity
//!   between nodes that the march integrates misses 1/(3 NR²) of the flow that a
//!   higher-order quadrature of the same nodes sees; the march's π has seven decimals.
//! - energy, Graetz heat: first order in Δr/R (the convection weight and the curvature term
//!   of each node are those of the layer on its wall side), with the constants observed on
//!   20 to 80 layers (closure up to 5.6 Δr/R at the default inputs, Graetz heat up to
//!   0.95 Δr/R with Δz = R/20) and a margin of about 1.25. Near the inlet the march's wall
//!   flux also swings from station to station (Crank-Nicolson after the step in wall
//!   temperature), which costs the first station's heat a term that shrinks with Δz only;
//!   the Graetz check therefore uses short steps.
//! - shape: the march integrates the Newtonian parabola exactly at its nodes, to rounding.
//! - dissipation: the flow tolerance, plus the march's pressure drop charging each segment
//!   with its upstream gradient where the trapezoid takes the mean, (G_1 − G_j) Δz / 2 over
//!   P_j, below 2 Δz/L for the gradient changes of these runs.
inline SolutionAccuracy StandardAccuracy(const RunParameters& p) {
    const double nr = p.NumLayers;
    SolutionAccuracy a;
    a.flow = 0.003 + 1.0 / (3.0 * nr * nr) + 1e-7;
    a.shape = 1e-12;
    a.energy = 7.0 / nr;
    a.graetzHeat = 1.2 / nr;
    a.dissipation = a.flow + 2.0 / p.NumLengthDivisions;
    return a;
}

inline SolutionSource StandardSource() {
    return {"Standard", StandardSolution, StandardAccuracy};
}

//! The accurate solution's full solution at the default tolerance: every node of its finer
//! radial grid (clustered towards the wall) at the output stations and at the axial steps
//! its integrator kept (every 10 % of z near the inlet, at least every L/200 further on).
inline FlowSolution AccurateFullSolution(const RunParameters& p) {
    auto result = std::make_unique<AccurateResult>();
    SolveAccurate(p, LawOf(p), AccurateOptions{}, *result);
    return std::move(result->full);
}

//! The accurate solution's accuracy at the default tolerance 1e-5, with a margin of about 2
//! to 3 over what these runs show:
//! - flow, shape: the tolerance. The full solution is the finer grid's own, before the
//!   extrapolation that the records get, so its Newtonian profile is off the parabola by a
//!   few 1e-6 (its second-order radial error, within the tolerance).
//! - energy: the model balance closes to 7.8e-6 at the default inputs, 2.8e-6 with the wall
//!   at the inlet temperature and 1.1e-6 in the Graetz case (sixth-order cross-section
//!   integrals, the fourth-order wall slope, and integrals along z in z^(1/3) behind the
//!   step); it falls to 3e-7 at the tolerance 1e-7.
//! - Graetz heat: 1.1e-6 against the series.
//! - dissipation: the flow-rate condition is solved to round-off and G(z) integrated with the
//!   temperatures; the dissipation's own quadrature leaves 4e-7.
inline SolutionAccuracy AccurateAccuracy(const RunParameters&) {
    SolutionAccuracy a;
    a.flow = AccurateOptions{}.tolerance;
    a.shape = AccurateOptions{}.tolerance;
    a.energy = 2e-5;
    a.graetzHeat = 3e-6;
    a.dissipation = 1e-6;
    return a;
}

inline SolutionSource AccurateSource() {
    return {"Accurate", AccurateFullSolution, AccurateAccuracy};
}

//! The default inputs with a Newtonian, temperature-independent fluid (A = 0, AA = BB = 0).
inline RunParameters NewtonianDefaults() {
    RunParameters p = DefaultParameters();
    p.SutterbyA = 0.0;
    p.ShiftAA = 0.0;
    p.ShiftBB = 0.0;
    return p;
}

//! A full solution built from formulas, on the given grids: T(r, z), u(r, z), G(z), P(z) and
//! the wall shear rate γw(z).
template <class TempF, class VelocityF, class GradientF, class DropF, class ShearF>
FlowSolution Fixture(const std::vector<double>& radius, const std::vector<double>& z, TempF temp,
                     VelocityF velocity, GradientF gradient, DropF drop, ShearF wallShear) {
    FlowSolution s;
    s.Radius = radius;
    s.Z = z;
    for (const double zj : z) {
        for (const double ri : radius) {
            s.Temp.push_back(temp(ri, zj));
            s.Velocity.push_back(velocity(ri, zj));
        }
        s.PressureGradient.push_back(gradient(zj));
        s.PressureDrop.push_back(drop(zj));
        s.WallShearRate.push_back(wallShear(zj));
        s.BulkTemp.push_back(0.0);  // not read by the design quantities
    }
    return s;
}

//! Inputs matching a fixture's geometry: radius R, length L, flow Q.
inline RunParameters FixtureParameters(double radius, double length, double flow) {
    RunParameters p = DefaultParameters();
    p.TubeDiameter = 2.0 * radius;
    p.TubeLength = length;
    p.FlowRate = flow;
    return p;
}

}  // namespace vellmar::testing
