#include "app/CaseBatch.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "app/CaseHeadline.h"
#include "app/CaseRunner.h"
#include "kernels/Error.h"

namespace vellmar {

namespace {

BatchOutcome RunOneCase(const Case& c, const CaseBatchOptions& batch,
                        const std::atomic<bool>& stop) {
    BatchOutcome outcome;
    try {
        CaseRunOptions options;
        options.materialFieldNames = batch.materialFieldNames;
        options.designQuantities = batch.headline;  // else only the outlet's numbers are kept
        // A long accurate case stops between two steps once the batch stops, so that an
        // interrupt need not wait for the cases under way.
        options.progress = [&stop](const AccurateProgress&) {
            return !stop.load(std::memory_order_relaxed);
        };
        const CaseResult result = RunCase(c, options);
        outcome.kind = BatchOutcome::Kind::Completed;
        outcome.inputs = result.parameters;
        outcome.pressureDrop = result.output.PressureDrop.back();
        outcome.bulkTemperature = result.output.BulkTemp.back();
        if (result.accurate && !result.accurate->pressureDrop.empty() &&
            !result.accurate->bulkTemperature.empty()) {
            outcome.pressureDropError = result.accurate->pressureDrop.back();
            outcome.bulkTemperatureError = result.accurate->bulkTemperature.back();
        }
        if (batch.headline) {
            outcome.headline = CaseHeadlineItems(result);
            if (result.design) {
                outcome.minResidenceTime = result.design->minResidenceTime;
                outcome.meanResidenceTime = result.design->meanResidenceTime;
            } else {
                outcome.message = result.designFailure;
            }
        }
    } catch (const RunCancelled&) {
        outcome = BatchOutcome{};  // stopped part-way: not run
    } catch (const CaseRejected& e) {
        outcome.kind = BatchOutcome::Kind::InputRejected;
        outcome.message = e.what();
    } catch (const ComputationError& e) {
        outcome.kind = BatchOutcome::Kind::ComputationFailed;
        outcome.message = e.what();
    } catch (const std::exception& e) {
        outcome.kind = BatchOutcome::Kind::Failed;
        outcome.message = e.what();
    }
    return outcome;
}

}  // namespace

std::vector<BatchOutcome> RunCases(std::span<const Case> cases, const CaseBatchOptions& options) {
    std::vector<BatchOutcome> outcomes(cases.size());
    if (cases.empty()) {
        return outcomes;
    }
    const std::size_t workerCount =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(options.threads, 1)), cases.size());

    // Each worker takes the next case number; every outcome slot is written by exactly one
    // worker, and read only after all of them have been joined.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};  // cases finished, for the progress
    std::atomic<bool> stop{false};
    // Set when keepGoing stops the batch: the cases under way stop too. A failure that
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
            outcomes[index] = RunOneCase(cases[index], options, cancel);
            done.fetch_add(1, std::memory_order_relaxed);
            if (options.stopAtFailure && outcomes[index].kind != BatchOutcome::Kind::Completed) {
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
            if (running > 0 && options.progress && !pollError) {
                lock.unlock();
                try {
                    options.progress(done.load(std::memory_order_relaxed));
                } catch (...) {
                    pollError = std::current_exception();
                    stop.store(true);
                    cancel.store(true);
                }
                lock.lock();
            }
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
    if (options.progress) {
        options.progress(done.load());
    }
    return outcomes;
}

int AvailableProcessors() {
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

}  // namespace vellmar
