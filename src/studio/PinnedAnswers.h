#pragma once
// The answers the user has pinned for comparison, each under a name of its own, in the
// order they were pinned. The plots overlay them and the comparison lists them.

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "studio/LiveSolver.h"

namespace vellmar::studio {

struct PinnedAnswer {
    QString name;
    std::shared_ptr<const LiveAnswer> answer;
};

class PinnedAnswers : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    //! The most answers pinned at once: each keeps its own look on the plots.
    static constexpr int MostPinned = 4;

    //! Pins `answer` as `name` (blanks trimmed). Returns why it cannot be pinned (no answer,
    //! an empty or a taken name, too many pinned), or "" when it is.
    QString Pin(const QString& name, std::shared_ptr<const LiveAnswer> answer);
    void Unpin(int index);
    //! The name the next pin gets unless the user names it: "Pin 1", "Pin 2", … not taken.
    QString NextName() const;

    int Count() const { return static_cast<int>(pinned_.size()); }
    const std::vector<PinnedAnswer>& All() const { return pinned_; }

  signals:
    void Changed();

  private:
    std::vector<PinnedAnswer> pinned_;
};

}  // namespace vellmar::studio
