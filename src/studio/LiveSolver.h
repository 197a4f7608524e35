#pragma once
// Solves cases on a worker thread, the newest first: a case handed in while another runs
// stops that run at its next step (through the case runner's progress callback), and only
// the answer of the newest case is delivered, on the thread that owns the solver.

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/CaseHeadline.h"
#include "app/CaseRunner.h"

namespace vellmar::studio {

//! One answer: the solved case and its headline.
struct LiveAnswer {
    std::shared_ptr<const CaseResult> result;
    CaseHeadline headline;
};

class LiveSolver : public QObject {
    Q_OBJECT

  public:
    explicit LiveSolver(QObject* parent = nullptr);
    ~LiveSolver() override;

    //! Solves `c` in place of anything submitted before.
    void Submit(Case c);
    //! Drops the case waiting and stops the one running; nothing is delivered for them.
    void Cancel();

    //! Cases submitted so far.
    int Submitted() const { return submitted_; }
    //! Whether the worker is solving a case now.
    bool Running() const { return running_.load(); }
    //! Runs the worker stopped because a newer case came or Cancel was called.
    int Stopped() const { return stopped_.load(); }

  signals:
    void Solved(std::shared_ptr<const LiveAnswer> answer);
    //! The newest case could not be solved: the message says why.
    void Failed(const QString& message);

  private:
    void Work();
    void Deliver(std::uint64_t generation, std::shared_ptr<const LiveAnswer> answer,
                 const QString& failure);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Case> pending_;
    bool stop_ = false;
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<int> stopped_{0};
    std::atomic<bool> running_{false};
    int submitted_ = 0;
    std::thread worker_;
};

}  // namespace vellmar::studio
