#pragma once
// The user-space instructions a thread retires, read from the processor's counter where the
// system lets a process read it, for the benchmarks that count work rather than time it.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vellmar::bench {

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

}  // namespace vellmar::bench
