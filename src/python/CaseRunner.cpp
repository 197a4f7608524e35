#include "python/CaseRunner.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "kernels/Error.h"
#include "python/ModelRun.h"

namespace vellmar::scripting {

namespace {

ModelRun RunCase(const CaseInputs& inputs, char separator, const std::atomic<bool>& stop) {
    if (inputs.accurate) {
        // A long accurate case stops between two steps once the runner stops, so that an
        // interrupt need not wait for the cases under way.
        AccurateOptions options = *inputs.accurate;
        options.progress = [&stop](const AccurateProgress&) {
            return !stop.load(std::memory_order_relaxed);
        };
        return RunAccurateModel(inputs.texts, separator, options, inputs.law.get(), inputs.ranges);
    }
    if (inputs.law) {
        throw VellmarError("the " + inputs.law->Name() +
                           " law of a material runs only with the accurate solution");
    }
    return RunModel(inputs.texts, separator, inputs.ranges);
}

CaseOutcome RunOneCase(const CaseInputs& inputs, char separator, const std::atomic<bool>& stop) {
    CaseOutcome outcome;
    try {
        const ModelRun run = RunCase(inputs, separator, stop);
        outcome.kind = CaseOutcome::Kind::Completed;
        outcome.inputs = run.Inputs;
        outcome.pressureDrop = run.Output.PressureDrop.back();
        outcome.bulkTemperature = run.Output.BulkTemp.back();
        if (run.Accurate && !run.Accurate->pressureDrop.empty() &&
            !run.Accurate->bulkTemperature.empty()) {
            outcome.pressureDropError = run.Accurate->pressureDrop.back();
            outcome.bulkTemperatureError = run.Accurate->bulkTemperature.back();
        }
    } catch (const RunCancelled&) {
        outcome = CaseOutcome{};  // stopped part-way: not run
    } catch (const InputRejected& e) {
        outcome.kind = CaseOutcome::Kind::InputRejected;
        outcome.message = e.what();
    } catch (const ComputationError& e) {
        outcome.kind = CaseOutcome::Kind::ComputationFailed;
        outcome.message = e.what();
    } catch (const std::exception& e) {
        outcome.kind = CaseOutcome::Kind::Failed;
        outcome.message = e.what();
    }
    return outcome;
}

}  // namespace

std::vector<CaseOutcome> RunCases(std::span<const InputTexts> cases, char separator,
                                  const CaseRunnerOptions& options) {
    std::vector<CaseInputs> standard;
    standard.reserve(cases.size());
    for (const InputTexts& texts : cases) {
        standard.push_back({texts, std::nullopt, nullptr, {}});
    }
    return RunCases(std::span<const CaseInputs>(standard), separator, options);
}

std::vector<CaseOutcome> RunCases(std::span<const CaseInputs> cases, char separator,
                                  const CaseRunnerOptions& options) {
    std::vector<CaseOutcome> outcomes(cases.size());
    if (cases.empty()) {
        return outcomes;
    }
    const std::size_t workerCount =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(options.threads, 1)), cases.size());

    // Each worker takes the next case number; every outcome slot is written by exactly one
    // worker, and read only after all of them have been joined.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    // Set when keepGoing stops the runner: the cases under way stop too. A failure that
    // stops it (stopAtFailure) lets them finish, so that the first failure in the order of
    // the cases is the one reported.
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = workerCount;

    const auto work = [&] {
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) {
                break;
            }
            const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
            if (index >= cases.size()) {
                break;
            }
            outcomes[index] = RunOneCase(cases[index], separator, cancel);
            if (options.stopAtFailure && outcomes[index].kind != CaseOutcome::Kind::Completed) {
                stop.store(true, std::memory_order_relaxed);
            }
        }
        const std::lock_guard<std::mutex> lock(mutex);
        --running;
        finished.notify_one();
    };

    std::vector<std::thread> workers;
    workers.reserve(workerCount);
    try {
        for (std::size_t w = 0; w < workerCount; ++w) {
            workers.emplace_back(work);
        }
    } catch (...) {
        // No thread to be had: the ones started finish what they take, the rest is not run.
        stop.store(true);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            running -= workerCount - workers.size();
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        throw;
    }

    // The workers are joined whatever keepGoing does; an exception it throws stops them and
    // is passed on afterwards.
    std::exception_ptr pollError;
    {
        std::unique_lock<std::mutex> lock(mutex);
        const auto poll = std::chrono::milliseconds(std::max(options.pollMilliseconds, 1));
        while (running > 0) {
            finished.wait_for(lock, poll, [&] { return running == 0; });
            if (running > 0 && options.keepGoing && !pollError) {
                lock.unlock();
                bool go = false;
                try {
                    go = options.keepGoing();
                } catch (...) {
                    pollError = std::current_exception();
                }
                lock.lock();
                if (!go) {
                    stop.store(true);
                    cancel.store(true);
                }
            }
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (pollError) {
        std::rethrow_exception(pollError);
    }
    return outcomes;
}

int AvailableProcessors() {
    // The affinity mask counts the processors allowed, not those installed: pinned to 2 of 16, the
    // answer is 2. If the call fails, the hardware count stands in, and that may be 0 when
    // unknown, hence the final 1.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) {
            return count;
        }
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

}  // namespace vellmar::scripting
