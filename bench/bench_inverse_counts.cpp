// The work of an inverse solve of the window's default case: the flow rate that gives a
// pressure drop of 200 bar, with the accurate solution at the default tolerance. Prints the
// forward solves it ran (the loose scan's and the accurate ones at the case's tolerance)
// and, where the processor's counter can be read, its instructions against those of one
// accurate forward solve of the default case. Fails when the accurate solves exceed six.
//
//     bench/bench_inverse_counts

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>

#include "InstructionCounter.h"
#include "app/CaseRunner.h"
#include "common/DefaultParameters.h"
#include "inverse/SolveFor.h"
#include "units/QuantityParse.h"

namespace {

//! The processor time this thread has used [s]: the measure of the work where the
//! instruction counter cannot be read.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

//! The accurate solves at the case's tolerance an inverse solve of the default case may run.
constexpr int kAccurateSolveBudget = 6;

}  // namespace

int main() {
    using namespace vellmar;
    Case c = CaseOf(testing::DefaultParameters());
    c.solution.kind = SolutionKind::Accurate;
    const InverseTarget target{InverseOutput::PressureDrop,
                               ParseQuantity("200 bar", Quantity::Pressure)};

    bench::InstructionCounter counter;
    const double t0 = ThreadSeconds();
    counter.Start();
    const CaseResult forward = RunCase(c);
    const std::optional<std::uint64_t> forwardInstructions = counter.Stop();
    const double t1 = ThreadSeconds();
    counter.Start();
    const InverseAnswer answer = SolveFor(c, InverseInput::FlowRate, target);
    const std::optional<std::uint64_t> inverseInstructions = counter.Stop();
    const double t2 = ThreadSeconds();

    std::printf("Inverse solve of the default case, flow rate for a pressure drop of 200 bar:\n");
    for (const InverseRoot& root : answer.roots) {
        std::printf("  flow rate %.8g ± %.2g cm³/s\n", root.input, root.inputUncertainty);
    }
    if (answer.roots.empty()) {
        std::printf("  no root: %s\n", answer.message.c_str());
    }
    const bool within = answer.counts.accurateSolves <= kAccurateSolveBudget;
    std::printf("  %-34s %4d   budget %d%s\n", "accurate solves at the tolerance",
                answer.counts.accurateSolves, kAccurateSolveBudget, within ? "" : "   OVER BUDGET");
    std::printf("  %-34s %4d\n", "scan solves at the scan tolerance", answer.counts.scanSolves);
    if (forwardInstructions && inverseInstructions) {
        std::printf("  %-34s %.3g\n", "instructions, one forward solve",
                    static_cast<double>(*forwardInstructions));
        std::printf(
            "  %-34s %.3g (%.1f forward solves)\n", "instructions, the inverse solve",
            static_cast<double>(*inverseInstructions),
            static_cast<double>(*inverseInstructions) / static_cast<double>(*forwardInstructions));
    } else {
        std::printf("  %-34s not counted here (%s)\n", "instructions", counter.Reason().c_str());
        std::printf("  %-34s %.3g s against %.3g s (%.1f forward solves)\n", "processor time",
                    t2 - t1, t1 - t0, (t2 - t1) / (t1 - t0));
    }
    (void)forward;
    return within && !answer.roots.empty() ? 0 : 1;
}
