// The work of one accurate solution of the window's default inputs at the default
// tolerance, printed beside its recorded figures and budget (tests/accurate/
// DefaultRunCost.h), with the instructions it retired where the processor's counter can
// be read. scripts/test.sh prints it after the tests; it takes a few milliseconds.
//
//     bench/bench_accurate_counts

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "accurate/AccurateSolution.h"
#include "accurate/DefaultRunCost.h"
#include "common/DefaultParameters.h"
#include "laws/SutterbyLaw.h"

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// The user-space instructions this thread retires between Start() and Stop(), or why they
// cannot be counted here (virtual machines and containers often hide the counter).
class InstructionCounter {
  public:
    InstructionCounter() {
#if defined(__linux__)
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
        if (fd_ < 0)
            reason_ = std::strerror(errno);
#else
        reason_ = "no counter on this system";
#endif
    }
    ~InstructionCounter() {
#if defined(__linux__)
        if (fd_ >= 0)
            close(fd_);
#endif
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    void Start() {
#if defined(__linux__)
        if (fd_ >= 0) {
            ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
            ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
        }
#endif
    }
    std::optional<std::uint64_t> Stop() {
#if defined(__linux__)
        if (fd_ >= 0) {
            ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
            std::uint64_t count = 0;
            if (read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count))
                return count;
            reason_ = std::strerror(errno);
        }
#endif
        return std::nullopt;
    }
    const std::string& Reason() const {
        return reason_;
    }

  private:
    int fd_ = -1;
    std::string reason_;
};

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
    InstructionCounter counter;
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
