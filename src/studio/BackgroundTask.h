#pragma once
// One long piece of work at a time (an inverse question, a sensitivity table, a sweep) on a
// worker thread of its own, so that the window never waits for it. The work asks the
// `keepGoing` it is given between its steps; Stop makes that answer false and the work
// ends at its next step. What the work hands back is run on the owner's thread, unless the
// work was stopped or a newer one started meanwhile.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace vellmar::studio {

class BackgroundTask : public QObject {
    Q_OBJECT

  public:
    //! What the window does with the work's outcome, on the owner's thread.
    using Delivery = std::function<void()>;
    //! The work, on the worker thread: it asks `keepGoing` often and returns its delivery.
    //! Throwing RunCancelled means it was stopped; any other exception is a failure.
    using Work = std::function<Delivery(const std::function<bool()>& keepGoing)>;

    explicit BackgroundTask(QObject* parent = nullptr);
    ~BackgroundTask() override;

    //! Starts `work`, stopping the work under way first.
    void Start(Work work);
    //! Stops the work under way; nothing is delivered for it and Stopped is emitted.
    void Stop();
    bool Running() const { return running_.load(); }
    //! Whether the worker thread is still inside a work (a stopped one until its next step).
    bool Busy() const { return busy_.load(); }
    //! Works that ended early because they were stopped, rather than by finishing [count].
    int Cancelled() const { return cancelled_.load(); }

    //! Runs `call` on the owner's thread if the work of `generation` is still the newest
    //! and not stopped; for a progress report from within the work.
    void Post(std::uint64_t generation, std::function<void()> call);
    //! The generation of the work under way, for Post.
    std::uint64_t Generation() const { return generation_.load(); }

  signals:
    void Started();
    //! The work delivered its outcome (after the delivery ran).
    void Finished();
    void Stopped();
    void Failed(const QString& message);

  private:
    void Join();

    std::thread worker_;
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<bool> running_{false};
    std::atomic<bool> busy_{false};
    std::atomic<int> cancelled_{0};
};

}  // namespace vellmar::studio
