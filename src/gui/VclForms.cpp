#include "gui/VclForms.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "gui/Artwork.h"
#include "gui/ScreenPlacement.h"

namespace vellmar {

QFont FormFont(int pixelSize) {
    QFont font;
    // The generic family is the fallback when the face is missing.
    font.setFamilies({QString::fromLatin1(FormFontFamily), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

void SetControlFont(QWidget* control, int pixelSize, const QColor& color) {
    control->setFont(FormFont(pixelSize));
    if (color.isValid()) {
        // A disabled control keeps the greyed text of its palette.
        QPalette palette = control->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, color);
            palette.setColor(group, QPalette::Text, color);
            palette.setColor(group, QPalette::ButtonText, color);
        }
        control->setPalette(palette);
    }
}

QColor WindowTextColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

void DrawFocusMark(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 1, Qt::DotLine));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

TForm::TForm(Kind kind, const QString& name, const QString& caption, QSize clientSize)
    : QDialog(nullptr, (kind == Kind::MainWindow ? Qt::Window : Qt::Dialog) |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setSizeGripEnabled(false);
    setFont(FormFont(12));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setWindowIcon(ApplicationIcon());
    // Centred on the screen at every showing, the first included (where QDialog would
    // guess the window manager's frame as 10 by 40 pixels).
    new ScreenPlacement(this, false);
}

int TForm::ShowModal() {
    inModalLoop_ = true;
    const int result = exec();
    inModalLoop_ = false;
    return result;
}

void TForm::SetModalResult(int result) {
    if (inModalLoop_) {
        done(result);
    }
}

void TForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The size hints already tell the window manager that the size is fixed; a platform
    // that maximises regardless is overruled.
    constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & enlarged)) {
        setWindowState(windowState() & ~enlarged);
    }
}

}  // namespace vellmar
