// vellmar-run's sweep without the process: a table of 12 flow rates by 3 wall temperatures
// (the accurate solution at the default tolerance, every case with its design quantities),
// made into cases and run on one and on two worker threads; real time per sweep. The ratio
// of the two is the sweep's parallel speed-up.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/SweepTable.h"

namespace {

void BM_SweepAccurate36(benchmark::State& state) {
    const std::vector<vellmar::SweepAxis> axes = {
        vellmar::ParseSweepAxis("flow-rate=log:0.5:10:12"),
        vellmar::ParseSweepAxis("wall-temperature=260,280,300")};
    vellmar::SweepBase base;
    base.texts = vellmar::DefaultInputTexts();
    base.base.solution.kind = vellmar::SolutionKind::Accurate;
    vellmar::CaseBatchOptions options;
    options.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const std::vector<vellmar::SweepRow> rows = vellmar::RunSweep(axes, base, options);
        benchmark::DoNotOptimize(rows.back().outcome.pressureDrop);
    }
    state.SetItemsProcessed(state.iterations() * 36);
}

}  // namespace

BENCHMARK(BM_SweepAccurate36)
    ->Name("Sweep/Accurate36")
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
