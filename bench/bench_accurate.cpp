// The accurate solution of the window's default inputs at the default tolerance, beside the
// standard march at its full capacity (100 layers, 1000 divisions), which it must not
// exceed in instructions.
//
// Instruction counts (callgrind counts the whole program, so count both the same way and
// compare the inclusive counts of SolveAccurate and SimulateFlow):
//     valgrind --tool=callgrind bench/bench_accurate --benchmark_filter='Accurate/Default$'
//         --benchmark_min_time=0.001
//     valgrind --tool=callgrind bench/bench_accurate
//         --benchmark_filter='Standard/FullCapacity$' --benchmark_min_time=0.001

#include <benchmark/benchmark.h>

#include <memory>

#include "accurate/AccurateSolution.h"
#include "common/DefaultParameters.h"
#include "laws/SutterbyLaw.h"
#include "solver/SimulateFlow.h"

namespace {

void Accurate(benchmark::State& state, double tolerance) {
    const vellmar::RunParameters p = vellmar::testing::DefaultParameters();
    const vellmar::SutterbyLaw law(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB);
    const auto result = std::make_unique<vellmar::AccurateResult>();
    vellmar::AccurateOptions options;
    options.tolerance = tolerance;
    for (auto _ : state) {
        vellmar::SolveAccurate(p, law, options, *result);
        benchmark::DoNotOptimize(result->records.StationBulkTemp[result->records.StationCount]);
    }
    // Per solution, not per second.
    state.counters["steps"] = static_cast<double>(result->counts.steps);
    state.counters["rhs"] = static_cast<double>(result->counts.rhsEvaluations);
    state.counters["flows"] = static_cast<double>(result->counts.flowSolutions);
    state.counters["law"] = static_cast<double>(result->counts.lawEvaluations);
    state.counters["nodes"] = static_cast<double>(result->counts.radialNodes);
}

void BM_AccurateDefault(benchmark::State& state) {
    Accurate(state, 1e-5);
}
void BM_AccurateTight(benchmark::State& state) {
    Accurate(state, 1e-7);
}

void BM_StandardFullCapacity(benchmark::State& state) {
    vellmar::RunParameters p = vellmar::testing::DefaultParameters();
    p.NumLayers = vellmar::MaxLayers;
    p.NumLengthDivisions = vellmar::MaxLengthDivisions;
    const auto records = std::make_unique<vellmar::StationRecords>();
    for (auto _ : state) {
        vellmar::SimulateFlow(p, *records);
        benchmark::DoNotOptimize(records->StationBulkTemp[records->StationCount]);
    }
}

}  // namespace

BENCHMARK(BM_AccurateDefault)->Name("Accurate/Default")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccurateTight)->Name("Accurate/Tolerance1e-7")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardFullCapacity)->Name("Standard/FullCapacity")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
