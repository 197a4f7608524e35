/*
 * A single worker thread takes the waiting case, runs it and queues the outcome to the solver's
 * own thread. The number generation_ ties the steps together: Submit, Cancel and the destructor
 * raise it, a run compares it with its own at each progress callback, and the queued delivery
 * compares once more before it emits. The mutex guards pending_ and stop_, which the worker waits
 * on.
 */
#include "studio/LiveSolver.h"

#include <QMetaObject>
#include <QPointer>

namespace vellmar::studio {

LiveSolver::LiveSolver(QObject* parent) : QObject(parent) {
    worker_ = std::thread([this] { Work(); });
}

LiveSolver::~LiveSolver() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        pending_.reset();
        // Raising the number makes a run in progress end at its next callback, so join need not
        // wait for a whole solution.
        ++generation_;
    }
    wake_.notify_all();
    worker_.join();
}

void LiveSolver::Submit(Case c) {
    {
        const std::lock_guard lock(mutex_);
        // There is one slot and no queue, so a case still waiting is overwritten.
        pending_ = std::move(c);
        ++generation_;
    }
    ++submitted_;
    wake_.notify_all();
}

void LiveSolver::Cancel() {
    const std::lock_guard lock(mutex_);
    pending_.reset();
    ++generation_;
}

void LiveSolver::Work() {
    for (;;) {
        Case c;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
            if (stop_) {
                return;
            }
            c = std::move(*pending_);
            pending_.reset();
            // Read under the lock that took the case, so the two belong together. If this run
            // holds 1 and a Submit makes it 2, the callback returns false.
            generation = generation_.load();
            running_ = true;
        }
        CaseRunOptions options;
        options.progress = [this, generation](const AccurateProgress&) {
            return generation_.load() == generation;
        };
        try {
            auto answer = std::make_shared<LiveAnswer>();
            answer->result = std::make_shared<const CaseResult>(RunCase(c, options));
            answer->headline = HeadlineOf(*answer->result);
            Deliver(generation, std::move(answer), QString());
        } catch (const RunCancelled&) {
            ++stopped_;
        } catch (const std::exception& e) {
            Deliver(generation, nullptr, QString::fromStdString(e.what()));
        }
        running_ = false;
    }
}

void LiveSolver::Deliver(std::uint64_t generation, std::shared_ptr<const LiveAnswer> answer,
                         const QString& failure) {
    // Queued to the solver's own thread; the check there drops an answer overtaken on the
    // way, and Qt drops the call altogether once the solver is gone.
    QMetaObject::invokeMethod(
        this,
        [this, generation, answer = std::move(answer), failure] {
            if (generation != generation_.load()) {
                return;
            }
            if (answer) {
                emit Solved(answer);
            } else {
                emit Failed(failure.isEmpty() ? tr("the case could not be solved") : failure);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace vellmar::studio
