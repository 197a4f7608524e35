#pragma once
// Where a top-level window appears: centred on the available area of its screen (the area
// without panels and docks), frame and title bar included, and, for a window that may be
// resized, no larger than that area.
//
// A window manager frames a window only once it is shown, so the frame's size is unknown
// at the first showing. The window is placed with the best knowledge when it is shown and
// placed again as soon as the window manager has framed it.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace vellmar {

//! The top-left corner of a frame of `frameSize` centred on `area`.
QPoint CentredFramePosition(const QRect& area, QSize frameSize);

//! Places `window` on the screen it is on: a `resizable` window is first given
//! `preferred` client size, or less where its frame would not fit the screen's available
//! area; then its frame is centred on that area, or, `overParent`, on the frame of the
//! window it belongs to. Returns whether the window was moved or resized.
bool PlaceOnScreen(QWidget& window, bool resizable, QSize preferred, bool overParent = false);

//! Places its window each time it is shown, and again when the window manager has framed
//! it (at the window's moves and a few moments within two seconds of its showing).
class ScreenPlacement : public QObject {
    Q_OBJECT
  public:
    //! Watches `window`, whose child it becomes.
    ScreenPlacement(QWidget* window, bool resizable, QSize preferred = QSize(),
                    bool overParent = false);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Correct();

    QWidget* window_;
    bool resizable_;
    QSize preferred_;
    bool overParent_;
    //! Within two seconds of a showing, while the window manager frames the window.
    bool settling_ = false;
    //! Corrections left in this showing; bounded, so that a window manager with its own
    //! ideas is not fought.
    int corrections_ = 0;
};

}  // namespace vellmar
