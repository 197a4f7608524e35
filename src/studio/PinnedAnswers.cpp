/*
 * Holds a short list of named answers that changes only in Pin and Unpin, each successful change
 * followed by one Changed signal so that listeners can redraw. A refused pin leaves the list as it
 * was and returns the reason as text.
 */
#include "studio/PinnedAnswers.h"

#include <algorithm>

namespace vellmar::studio {

QString PinnedAnswers::Pin(const QString& name, std::shared_ptr<const LiveAnswer> answer) {
    const QString trimmed = name.trimmed();
    if (!answer) {
        return tr("there is no answer to pin yet");
    }
    if (trimmed.isEmpty()) {
        return tr("a pin needs a name");
    }
    if (std::any_of(pinned_.begin(), pinned_.end(),
                    [&](const PinnedAnswer& p) { return p.name == trimmed; })) {
        return tr("“%1” is pinned already: choose another name").arg(trimmed);
    }
    if (Count() >= MostPinned) {
        return tr("at most %1 answers can be pinned: unpin one first").arg(MostPinned);
    }
    pinned_.push_back({trimmed, std::move(answer)});
    emit Changed();
    return {};
}

void PinnedAnswers::Unpin(int index) {
    if (index >= 0 && index < Count()) {
        pinned_.erase(pinned_.begin() + index);
        emit Changed();
    }
}

QString PinnedAnswers::NextName() const {
    // Ends because the list is finite. With "Pin 1" and "Pin 3" taken it returns "Pin 2", so a gap
    // is filled first.
    for (int n = 1;; ++n) {
        const QString name = tr("Pin %1").arg(n);
        if (std::none_of(pinned_.begin(), pinned_.end(),
                         [&](const PinnedAnswer& p) { return p.name == name; })) {
            return name;
        }
    }
}

}  // namespace vellmar::studio
