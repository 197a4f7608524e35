// What the Python module's calls cost without Python: one run held in memory (the field
// texts converted into a case, checked, marched, the records copied out, the warnings and
// design quantities computed) beside the bare march, and
// a sweep of default cases on one and on two worker threads.
//
// bench/python_speed.py runs this program and sets its figures beside the same calls made
// from Python, for the module's overhead and its parallel speed-up; with --callgrind it
// counts instructions instead (RunModel/Default/x1 and /x21 under valgrind).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/DefaultParameters.h"
#include "app/CaseBatch.h"
#include "app/CaseRunner.h"
#include "app/RunInputs.h"
#include "solver/SimulateFlow.h"

namespace {

using vellmar::InputTexts;

void BM_RunModelDefault(benchmark::State& state) {
    const InputTexts texts = vellmar::DefaultInputTexts();
    for (auto _ : state) {
        vellmar::RunParameters params;
        vellmar::ReadRunParameters(texts, params);
        const vellmar::CaseResult run = vellmar::RunCase(vellmar::CaseOf(params));
        benchmark::DoNotOptimize(run.output.PressureDrop.back());
    }
}

void BM_SimulateFlowDefault(benchmark::State& state) {
    const vellmar::RunParameters params = vellmar::testing::DefaultParameters();
    const auto records = std::make_unique_for_overwrite<vellmar::StationRecords>();
    for (auto _ : state) {
        vellmar::SimulateFlow(params, *records);
        benchmark::DoNotOptimize(records->StationBulkTemp[records->StationCount]);
    }
}

//! 1000 default cases on state.range(0) worker threads; real time, per sweep.
void BM_Sweep1000Default(benchmark::State& state) {
    const std::vector<vellmar::Case> cases(
        1000, vellmar::CaseOf(vellmar::testing::DefaultParameters()));
    vellmar::CaseBatchOptions options;
    options.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto outcomes = vellmar::RunCases(cases, options);
        benchmark::DoNotOptimize(outcomes.back().pressureDrop);
    }
}

}  // namespace

BENCHMARK(BM_RunModelDefault)->Name("RunModel/Default")->Unit(benchmark::kMicrosecond);
// Fixed iteration counts for instruction counts under callgrind: the difference of the two
// over 20 is one run, whatever the harness costs.
BENCHMARK(BM_RunModelDefault)->Name("RunModel/Default/x1")->Iterations(1);
BENCHMARK(BM_RunModelDefault)->Name("RunModel/Default/x21")->Iterations(21);
BENCHMARK(BM_SimulateFlowDefault)->Name("SimulateFlow/Default")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sweep1000Default)
    ->Name("Sweep1000/Default")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
