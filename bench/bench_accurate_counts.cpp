// The work of one accurate solution of the window's default inputs at the default
// tolerance, printed beside its recorded figures and budget (tests/accurate/
// DefaultRunCost.h), with the instructions it retired where the processor's counter can
// be read. scripts/test.sh prints it after the tests; it takes a few milliseconds.
//
//     bench/bench_accurate_counts

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "accurate/AccurateSolution.h"
#include "InstructionCounter.h"
#include "accurate/DefaultRunCost.h"
#include "common/DefaultParameters.h"
#include "laws/SutterbyLaw.h"


namespace {

bool Line(const char* name, long long count, long long recorded) {
    const long long budget = vellmar::testing::Budget(recorded);
    const bool over = count > budget;
    std::printf("  %-16s %8lld   recorded %8lld   budget %8lld%s\n", name, count, recorded, budget,
                over ? "   OVER BUDGET" : "");
    return !over;
}

}  // namespace

int main() {
    const vellmar::RunParameters p = vellmar::testing::DefaultParameters();
    const vellmar::SutterbyLaw law(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB);
    const auto result = std::make_unique<vellmar::AccurateResult>();
    vellmar::bench::InstructionCounter counter;
    counter.Start();
    vellmar::SolveAccurate(p, law, vellmar::AccurateOptions{}, *result);
    const std::optional<std::uint64_t> instructions = counter.Stop();

    const vellmar::AccurateCounts& n = result->counts;
    const vellmar::testing::DefaultRunCost& record = vellmar::testing::kDefaultRunRecord;
    std::printf("Accurate solution of the default inputs at the tolerance 1e-5:\n");
    bool within = Line("steps", n.steps, record.steps);
    within = Line("right-hand sides", n.rhsEvaluations, record.rhsEvaluations) && within;
    within = Line("flow solutions", n.flowSolutions, record.flowSolutions) && within;
    within = Line("law calls", n.lawEvaluations, record.lawEvaluations) && within;
    std::printf("  %-16s %8d   recorded %8d%s\n", "radial nodes", n.radialNodes, record.radialNodes,
                n.radialNodes != record.radialNodes ? "   CHANGED" : "");
    if (instructions)
        std::printf("  %-16s %8.3g\n", "instructions", static_cast<double>(*instructions));
    else
        std::printf("  %-16s not counted here (%s)\n", "instructions", counter.Reason().c_str());
    return within && n.radialNodes == record.radialNodes ? 0 : 1;
}
