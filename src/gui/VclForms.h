#pragma once
// Forms with the dialog border, and the fonts and colours every control of the window uses.
//
// The calculator's windows were laid out in pixels at 96 dpi with one Japanese proportional
// face; the controls keep those pixel positions and sizes, and fonts are given by their
// character height in pixels.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QSize>
#include <QString>

class QEvent;
class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

namespace vellmar {

//! The face every control uses: IPA P Gothic, a proportional Japanese Gothic face; when it
//! is not installed, the system's sans-serif face.
inline constexpr const char* FormFontFamily = "IPAPGothic";

//! The window font at `pixelSize` pixels of character height.
QFont FormFont(int pixelSize);

//! Gives a control its own font: the window face at `pixelSize` pixels, and, when `color`
//! is valid, the colour of every text the control draws (caption, typed text, button text).
void SetControlFont(QWidget* control, int pixelSize, const QColor& color = QColor());

//! The system's colour for text in windows.
QColor WindowTextColor();

//! The mark of the control that has the keyboard focus: a dotted rectangle along `rect`
//! (its edges included) in `color`. Every focusable control of the window draws it
//! whenever it has the focus, however the focus came there, so that a keyboard user always
//! sees where keys go.
void DrawFocusMark(QPainter& painter, const QRect& rect, const QColor& color);

//! A top-level form with a dialog border: fixed client size, a close box and no minimise
//! or maximise button (a request to maximise it anyway is undone), button-face background,
//! the window font at 12 pixels and the application's icon; centred on the screen when
//! shown. A form has no cancel button, so Escape does nothing. Enter clicks the focused
//! button, or else the default button.
class TForm : public QDialog {
    Q_OBJECT
  public:
    enum class Kind {
        MainWindow,  //!< an ordinary window with its own task-bar entry
        Dialog,      //!< a secondary window
    };

    TForm(Kind kind, const QString& name, const QString& caption, QSize clientSize);

    //! Shows the form modally and returns its modal result once it has been closed.
    int ShowModal();

    //! What a button with a modal result does: a form shown modally closes with `result`;
    //! a form shown normally is not affected.
    void SetModalResult(int result);

    bool InModalLoop() const { return inModalLoop_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool inModalLoop_ = false;
};

}  // namespace vellmar
