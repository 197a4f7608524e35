#pragma once
// Small cases with known answers for the accurate solution's tests.
//
// The reference numbers come from tests/data/accurate_reference.py (mpmath and scipy,
// sharing nothing with the solver) or from closed forms stated where they are used.

#include <cmath>
#include <numbers>
#include <vector>

#include "accurate/EnergyEquation.h"
#include "accurate/FlowCurve.h"
#include "accurate/GridMarch.h"
#include "accurate/RadialGrid.h"
#include "common/DefaultParameters.h"
#include "laws/SutterbyLaw.h"
#include "solver/RunParameters.h"

namespace vellmar::testing {

//! A tube of unit radius with unit mean velocity, ρc = 1 and k = 1, so that the Graetz
//! variable α z / (U R²) is z itself; the inlet at 0 ℃. A Newtonian fluid (A = 0 and
//! AA = BB = 0, so aT = 1) of viscosity `eta0`.
inline RunParameters UnitTube(double eta0, double wallTemp, double length) {
    RunParameters p;
    p.TubeDiameter = 2.0;
    p.TubeLength = length;
    p.FlowRate = std::numbers::pi;
    p.Eta0 = eta0;
    p.SutterbyA = 0.0;
    p.SutterbyB = 0.0156;
    p.ShiftAA = 0.0;
    p.ShiftBB = 0.0;
    p.Density = 1.0;
    p.SpecificHeat = 1.0;
    p.ThermalConductivity = 1.0;
    p.WallTemperature = wallTemp;
    p.InitialTemperature = 0.0;
    p.NumLayers = 10;
    p.NumLengthDivisions = 20;
    return p;
}

inline SutterbyLaw LawOf(const RunParameters& p) {
    return SutterbyLaw(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB);
}

//! One radial resolution of `p` marched through its own stations, with `law` and an
//! integrator tolerance far below the spatial error.
struct MarchCase {
    RunParameters params;
    SutterbyLaw law;
    accurate::FlowCurveInverse curve;

    explicit MarchCase(const RunParameters& p) : params(p), law(LawOf(p)), curve(law, 1e-12, 1e9) {}

    accurate::RadialGrid Grid(int intervals) const {
        return accurate::WallClusteredGrid(params.TubeDiameter / 2.0, intervals,
                                           accurate::DefaultStretching);
    }

    accurate::GridMarch Run(int intervals, double integratorTolerance = 1e-11) const {
        const auto model = accurate::MakeEnergyModel(
            Grid(intervals), curve, params.FlowRate, params.Density, params.SpecificHeat,
            params.ThermalConductivity, params.WallTemperature, params.InitialTemperature);
        std::vector<double> stations(params.NumLengthDivisions + 1);
        for (int j = 0; j <= params.NumLengthDivisions; ++j) {
            stations[j] = params.TubeLength * j / params.NumLengthDivisions;
        }
        accurate::MarchSettings settings;
        settings.relativeTolerance = integratorTolerance;
        settings.temperatureScale = 1.0;
        settings.pressureScale = 1.0;
        return accurate::MarchGrid(model, stations, settings);
    }
};

//! log2 of the ratio of two successive errors on grids halving the spacing.
inline double ObservedOrder(double coarseError, double fineError) {
    return std::log2(std::fabs(coarseError) / std::fabs(fineError));
}

}  // namespace vellmar::testing
