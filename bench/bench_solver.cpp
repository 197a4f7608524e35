// The axial march for the window's default inputs and for the full capacity (100 layers,
// 1000 divisions), with the banded elimination and, beside it, the full Gauss-Jordan sweep.
//
// Instruction counts: valgrind --tool=callgrind bench/bench_solver
//     --benchmark_filter='SimulateFlow/FullCapacity$' --benchmark_min_time=0.001

#include <benchmark/benchmark.h>

#include <memory>

#include "common/DefaultParameters.h"
#include "solver/SimulateFlow.h"

namespace {

using vellmar::RunParameters;
using vellmar::SolverCounts;
using vellmar::SolverOptions;

// Only the two grid counts change from the default inputs; tube, fluid and temperatures stay the
// same, so differences from the default march come from resolution alone.
RunParameters FullCapacityInputs() {
    RunParameters p = vellmar::testing::DefaultParameters();
    p.NumLayers = vellmar::MaxLayers;
    p.NumLengthDivisions = vellmar::MaxLengthDivisions;
    return p;
}

// Runs one march per timing iteration into records allocated once before the loop, so the
// allocation stays outside the measured time. The counters are read after the loop.
void March(benchmark::State& state, const RunParameters& params, const SolverOptions& options) {
    const auto records = std::make_unique<vellmar::StationRecords>();
    SolverCounts counts;
    for (auto _ : state) {
        vellmar::SimulateFlow(params, *records, options, &counts);
        // Station rows count from 1, so StationCount is the index of the last row, the outlet.
        // Handing that value to the benchmark library keeps the optimiser from dropping the march
        // as unused.
        benchmark::DoNotOptimize(records->StationBulkTemp[records->StationCount]);
    }
    // Per march, not per second.
    state.counters["viscosities"] = static_cast<double>(counts.viscosityEvaluations);
    state.counters["iterations"] = static_cast<double>(counts.pressureIterations);
    state.counters["passes"] = static_cast<double>(counts.passes);
}

// Switches on the full sweep and leaves the other options at their defaults, so a pair of
// benchmarks on the same inputs differs only in the linear solver.
SolverOptions FullSweep() {
    SolverOptions options;
    options.fullSweepSolver = true;
    return options;
}

void BM_SimulateFlowDefault(benchmark::State& state) {
    March(state, vellmar::testing::DefaultParameters(), {});
}
void BM_SimulateFlowFullCapacity(benchmark::State& state) {
    March(state, FullCapacityInputs(), {});
}
void BM_SimulateFlowFullSweepDefault(benchmark::State& state) {
    March(state, vellmar::testing::DefaultParameters(), FullSweep());
}
void BM_SimulateFlowFullSweepFullCapacity(benchmark::State& state) {
    March(state, FullCapacityInputs(), FullSweep());
}

}  // namespace

// The default inputs are reported in microseconds and the full capacity in milliseconds; mind the
// unit when comparing the two.
BENCHMARK(BM_SimulateFlowDefault)->Name("SimulateFlow/Default")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulateFlowFullCapacity)
    ->Name("SimulateFlow/FullCapacity")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulateFlowFullSweepDefault)
    ->Name("SimulateFlowFullSweep/Default")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulateFlowFullSweepFullCapacity)
    ->Name("SimulateFlowFullSweep/FullCapacity")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
