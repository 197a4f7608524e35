// The axial march for the window's default inputs and for the full capacity (100 layers,
// 1000 divisions), with the banded elimination and, beside it, the full Gauss-Jordan sweep.
//
// Instruction counts: valgrind --tool=callgrind bench/bench_solver
//     --benchmark_filter='SimulateFlow/FullCapacity$' --benchmark_min_time=0.001

#include <benchmark/benchmark.h>

#include <memory>

#include "solver/SimulateFlow.h"

namespace {

using vellmar::RunParameters;
using vellmar::SolverCounts;
using vellmar::SolverOptions;

RunParameters DefaultInputs() {
    RunParameters p;
    p.TubeDiameter = 0.4;
    p.TubeLength = 10.0;
    p.FlowRate = 2.5;
    p.NumLayers = 20;
    p.NumLengthDivisions = 50;
    p.Eta0 = 1.47;
    p.SutterbyA = 0.24;
    p.SutterbyB = 0.0156;
    p.ShiftAA = 13740.0;
    p.ShiftBB = -24.86;
    p.Density = 1.2;
    p.SpecificHeat = 0.48;
    p.ThermalConductivity = 0.00052;
    p.WallTemperature = 300.0;
    p.InitialTemperature = 280.0;
    return p;
}

RunParameters FullCapacityInputs() {
    RunParameters p = DefaultInputs();
    p.NumLayers = vellmar::MaxLayers;
    p.NumLengthDivisions = vellmar::MaxLengthDivisions;
    return p;
}

void March(benchmark::State& state, const RunParameters& params, const SolverOptions& options) {
    const auto records = std::make_unique<vellmar::StationRecords>();
    SolverCounts counts;
    for (auto _ : state) {
        vellmar::SimulateFlow(params, *records, options, &counts);
        benchmark::DoNotOptimize(records->StationBulkTemp[records->StationCount]);
    }
    // Per march, not per second.
    state.counters["viscosities"] = static_cast<double>(counts.viscosityEvaluations);
    state.counters["iterations"] = static_cast<double>(counts.pressureIterations);
    state.counters["passes"] = static_cast<double>(counts.passes);
}

SolverOptions FullSweep() {
    SolverOptions options;
    options.fullSweepSolver = true;
    return options;
}

void BM_SimulateFlowDefault(benchmark::State& state) {
    March(state, DefaultInputs(), {});
}
void BM_SimulateFlowFullCapacity(benchmark::State& state) {
    March(state, FullCapacityInputs(), {});
}
void BM_SimulateFlowFullSweepDefault(benchmark::State& state) {
    March(state, DefaultInputs(), FullSweep());
}
void BM_SimulateFlowFullSweepFullCapacity(benchmark::State& state) {
    March(state, FullCapacityInputs(), FullSweep());
}

}  // namespace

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
