#pragma once
// The axial march: pressure, velocity and temperature fields of the flow, station by
// station from the inlet to the outlet.

#include <cstdint>

#include "solver/RunParameters.h"
#include "solver/StationRecords.h"

namespace vellmar {

struct SolverOptions {
    //! Solve the energy system with the plain full Gauss-Jordan sweep (reference, slow).
    bool fullSweepSolver = false;
    //! Evaluate every viscosity with the whole law, shift factor included (reference).
    bool plainViscosity = false;
    //! A pass needing more pressure-gradient iterations than this ends the run.
    std::int64_t maxIterationsPerPass = 100000;
    //! A station needing more passes than this ends the run.
    std::int64_t maxPassesPerStation = 1000;
};

//! What a march did, for benchmarks and tests.
struct SolverCounts {
    std::int64_t viscosityEvaluations = 0;
    std::int64_t pressureIterations = 0;
    std::int64_t passes = 0;
};

//! Marches the checked parameters from the inlet to the outlet and fills `records`
//! (NodeCount, StationCount and rows 1..StationCount). Allocates nothing during the march.
//! Throws ComputationError on a floating-point fault or when an iteration limit is reached,
//! naming the station; `records` is then incomplete and must not be written.
void SimulateFlow(const RunParameters& params, StationRecords& records,
                  const SolverOptions& options = {}, SolverCounts* counts = nullptr);

}  // namespace vellmar
