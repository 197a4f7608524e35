#include "gui/VclForms.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>

#include "gui/Artwork.h"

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
