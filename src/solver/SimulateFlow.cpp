// The axial march: flow solution, record and energy step, station after station.

#include "solver/SimulateFlow.h"

#include <cmath>
#include <memory>
#include <string>

#include "kernels/Error.h"
#include "kernels/FloatFault.h"
#include "solver/Extended.h"
#include "solver/FlowState.h"

namespace vellmar {

void SolveStationFlow(FlowState& s) {
    // Viscosity and velocity depend on each other: alternate the pressure-gradient
    // iteration with fixed viscosities and the viscosity update from the new profile.
    const std::int64_t limit = s.Options.maxPassesPerStation;
    for (std::int64_t pass = 1;; ++pass) {
        ++s.Counts.passes;
        StartPass(s);
        SolvePressureGradient(s);
        const bool settled = UpdateViscosities(s);
        CheckFloatFaults(s.Where());
        if (settled) {
            return;
        }
        if (pass >= limit) {
            throw ComputationError("Layer viscosities did not settle " + std::string(s.Where()));
        }
    }
}

void CompleteStation(FlowState& s, StationRecords& records) {
    const int j = s.StationIndex;
    const int nr = s.NumLayers;

    // The segment to the next station is charged with this station's gradient.
    s.PressureDropNext = Dbl(Ext(s.PressureDropNext) + Ext(s.PressureGradient) * s.DeltaZ);

    // Flow-weighted mean over the rings, each at its mid-point temperature, divided by the
    // flow the rings actually carry so that a uniform profile gives back its temperature.
    double weighted = 0.0;
    for (int i = 1; i <= nr; ++i) {
        weighted = Dbl(Ext(weighted) + Ext(s.RingFlow[i]) * s.MidTemp[i]);
    }
    s.BulkTemp = Dbl(Ext(weighted) / s.ComputedFlowRate);

    records.StationZ[j] = s.AxialPosition;
    records.StationPressureDrop[j] = s.PressureDrop;
    records.StationBulkTemp[j] = s.BulkTemp;
    records.StationPressureGradient[j] = s.PressureGradient;
    records.StationWallShearRate[j] = std::fabs(s.NodeShear[s.NodeCount]);
    for (int i = 1; i <= s.NodeCount; ++i) {
        records.StationTemp[j][i] = s.NodeTemp[i];
        records.StationVelocity[j][i] = s.NodeVelocity[i];
    }

    s.PressureDrop = s.PressureDropNext;
    s.AxialPosition = Dbl(Ext(s.AxialPosition) + s.DeltaZ);
    CheckFloatFaults(s.Where());

    if (j < s.StationCount) {
        EnergyStep(s);
    }
}

void SimulateFlow(const RunParameters& params, StationRecords& records,
                  const SolverOptions& options, SolverCounts* counts) {
    // The run command admits only grids within the fixed capacities; a caller that skips
    // its checks gets an error rather than writes beyond the arrays.
    if (params.NumLayers < 2 || params.NumLayers > MaxLayers || params.NumLengthDivisions < 2 ||
        params.NumLengthDivisions > MaxLengthDivisions) {
        throw ComputationError("Grid of " + std::to_string(params.NumLayers) + " layers and " +
                               std::to_string(params.NumLengthDivisions) +
                               " length divisions exceeds the solver's capacity");
    }
    FloatFaultScope faultScope;
    // All working state of the run in one allocation, made before the march starts.
    const auto state = std::make_unique<FlowState>();
    FlowState& s = *state;
    SetUpFlow(s, params, options);

    records.NodeCount = s.NodeCount;
    records.StationCount = s.StationCount;
    for (int j = 1; j <= s.StationCount; ++j) {
        EnterStation(s, j);
        SolveStationFlow(s);
        CompleteStation(s, records);
    }
    if (counts != nullptr) {
        *counts = s.Counts;
    }
}

}  // namespace vellmar
