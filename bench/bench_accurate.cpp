// The accurate solution of the window's default inputs at the default tolerance, beside the
// standard march at its full capacity (100 layers, 1000 divisions), which it must not
// exceed in instructions.
//
// Instruction counts: valgrind --tool=callgrind bench/bench_accurate
//     --benchmark_filter='Accurate/Default$' --benchmark_min_time=0.001

#include <benchmark/benchmark.h>

#include <memory>

#include "accurate/AccurateSolution.h"
#include "common/DefaultParameters.h"
#include "laws/SutterbyLaw.h"

namespace {

void BM_AccurateDefault(benchmark::State& state) {
    const vellmar::RunParameters p = vellmar::testing::DefaultParameters();
    const vellmar::SutterbyLaw law(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB);
    const auto result = std::make_unique<vellmar::AccurateResult>();
    vellmar::AccurateOptions options;
    options.tolerance = static_cast<double>(state.range(0)) * 1e-6;
    for (auto _ : state) {
        vellmar::SolveAccurate(p, law, options, *result);
        benchmark::DoNotOptimize(result->records.StationBulkTemp[result->records.StationCount]);
    }
    // Per solution, not per second.
    state.counters["steps"] = static_cast<double>(result->counts.steps);
    state.counters["rhs"] = static_cast<double>(result->counts.rhsEvaluations);
    state.counters["flows"] = static_cast<double>(result->counts.flowSolutions);
    state.counters["nodes"] = static_cast<double>(result->counts.radialNodes);
}

}  // namespace

BENCHMARK(BM_AccurateDefault)->Name("Accurate/Default")->Arg(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
