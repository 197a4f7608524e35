/*
 * Runs one work at a time on a worker thread and tells stale outcomes from current ones by a
 * generation number. Start and Stop raise the number; keepGoing, the queued outcome and Post each
 * compare it with the one they were given. The outcome crosses to the owner's thread as a queued
 * call, where the delivery runs before Finished is emitted.
 */
#include "studio/BackgroundTask.h"

#include <QMetaObject>
#include <exception>

#include "kernels/Error.h"

namespace vellmar::studio {

BackgroundTask::BackgroundTask(QObject* parent) : QObject(parent) {}

BackgroundTask::~BackgroundTask() {
    // Raised before the join, or keepGoing would stay true and the join would wait for the whole
    // work.
    ++generation_;
    Join();
}

void BackgroundTask::Join() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

void BackgroundTask::Start(Work work) {
    // The work under way stops at its next step; a step of a solve is short.
    const std::uint64_t generation = ++generation_;
    // The old worker clears busy_ as it ends, so it is joined before busy_ is set here; nor may a
    // std::thread still joinable be assigned to.
    Join();
    running_ = true;
    busy_ = true;
    emit Started();
    worker_ = std::thread([this, generation, work = std::move(work)] {
        const std::function<bool()> keepGoing = [this, generation] {
            return generation_.load() == generation;
        };
        Delivery delivery;
        QString failure;
        bool stopped = false;
        try {
            delivery = work(keepGoing);
            stopped = !keepGoing();
        } catch (const RunCancelled&) {
            stopped = true;
            ++cancelled_;
        } catch (const std::exception& e) {
            failure = QString::fromStdString(e.what());
        }
        busy_ = false;
        // Queued to the owner's thread; Qt drops the call once the task is gone.
        QMetaObject::invokeMethod(
            this,
            [this, generation, stopped, failure, delivery = std::move(delivery)] {
                if (generation != generation_.load()) {
                    return;  // stopped, or a newer work has started; Stop said so
                }
                running_ = false;
                if (stopped) {
                    emit Stopped();
                } else if (!failure.isEmpty()) {
                    emit Failed(failure);
                } else {
                    if (delivery) {
                        delivery();
                    }
                    emit Finished();
                }
            },
            Qt::QueuedConnection);
    });
}

void BackgroundTask::Stop() {
    if (!running_.load()) {
        return;
    }
    // This cuts off an outcome already queued, too: with 4 queued and 5 current, the queued call
    // returns without delivering.
    ++generation_;
    running_ = false;
    emit Stopped();
}

void BackgroundTask::Post(std::uint64_t generation, std::function<void()> call) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, call = std::move(call)] {
            if (generation == generation_.load()) {
                call();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace vellmar::studio
