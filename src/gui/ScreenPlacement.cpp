#include "gui/ScreenPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace vellmar {

QPoint CentredFramePosition(const QRect& area, QSize frameSize) {
    return {area.left() + (area.width() - frameSize.width()) / 2,
            area.top() + (area.height() - frameSize.height()) / 2};
}

bool PlaceOnScreen(QWidget& window, bool resizable, QSize preferred, bool overParent) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return false;
    }
    bool changed = false;
    const QWidget* parent =
        window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    const QRect area = overParent && parent != nullptr && parent->isVisible()
                           ? parent->frameGeometry()
                           : screen->availableGeometry();
    // The frame's parts around the client area: none before the window manager has
    // framed the window.
    const QRect frame = window.frameGeometry();
    const QSize border = frame.size() - window.size();
    if (resizable) {
        const QSize room = area.size() - border;
        const QSize client = preferred.boundedTo(room).expandedTo(window.minimumSize());
        if (client != window.size()) {
            window.resize(client);
            changed = true;
        }
    }
    const QPoint target = CentredFramePosition(area, window.size() + border);
    if (window.frameGeometry().topLeft() != target) {
        window.move(target);
        changed = true;
    }
    return changed;
}

ScreenPlacement::ScreenPlacement(QWidget* window, bool resizable, QSize preferred, bool overParent)
    : QObject(window),
      window_(window),
      resizable_(resizable),
      preferred_(preferred),
      overParent_(overParent) {
    window_->installEventFilter(this);
}

void ScreenPlacement::Correct() {
    // Only moves that were needed count against the bound.
    if (settling_ && corrections_ > 0 && window_->isVisible() &&
        PlaceOnScreen(*window_, resizable_, preferred_, overParent_)) {
        --corrections_;
    }
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Show: {
            // Before the window is mapped: it appears in its place.
            PlaceOnScreen(*window_, resizable_, preferred_, overParent_);
            settling_ = true;
            corrections_ = 8;
            // The window manager's framing shows as a move of the window, or only in the
            // frame's size once the window manager has published it: looked at again a
            // few times while the window settles.
            const auto correct = [this] { Correct(); };
            for (const int delay : {100, 250, 500, 1000, 1500}) {
                QTimer::singleShot(delay, this, correct);
            }
            QTimer::singleShot(2000, this, [this] { settling_ = false; });
            break;
        }
        case QEvent::Move:
        case QEvent::Resize:
            Correct();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace vellmar
