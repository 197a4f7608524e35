#include "gui/VclDialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "gui/ScreenPlacement.h"

namespace vellmar {

namespace {

MessageBox::Answer& TestAnswer() {
    static MessageBox::Answer answer;
    return answer;
}

}  // namespace

int MessageBox::TitleRoom(const QString& caption) {
    // Window managers draw titles in a bold face about the size of the application's; the
    // icon and the close, maximise and minimise buttons take about 120 pixels more.
    QFont title = QApplication::font();
    title.setBold(true);
    if (title.pointSizeF() > 0) {
        title.setPointSizeF(title.pointSizeF() * 1.2);
    } else {
        title.setPixelSize(title.pixelSize() * 6 / 5);
    }
    return QFontMetrics(title).horizontalAdvance(caption) + 120;
}

void MessageBox::ShowMessage(QWidget* parent, const QString& text) {
    Show(Kind::Message, parent, text);
}

void MessageBox::ShowError(QWidget* parent, const QString& text) {
    Show(Kind::Error, parent, text);
}

bool MessageBox::Ask(QWidget* parent, const QString& text) {
    return Show(Kind::Question, parent, text);
}

void MessageBox::SetTestAnswer(Answer answer) {
    TestAnswer() = std::move(answer);
}

bool MessageBox::Show(Kind kind, QWidget* parent, const QString& text) {
    if (TestAnswer()) {
        return TestAnswer()(kind, text);
    }
    // The caption is the application's name, as for every box of the toolkit.
    const QString caption = QApplication::applicationDisplayName();
    const QMessageBox::Icon icon = kind == Kind::Error      ? QMessageBox::Critical
                                   : kind == Kind::Question ? QMessageBox::Question
                                                            : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text,
                    kind == Kind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    parent);
    if (kind == Kind::Question) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    box.setObjectName(QStringLiteral("MessageBox"));
    // A box sizes itself to its text, and a short text such as "File can not open!" leaves
    // too little room for the title bar to show the caption: a blank row as wide as the
    // title needs widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(
            new QSpacerItem(TitleRoom(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Centred over its window, the window manager's frames included.
    new ScreenPlacement(&box, false, QSize(), true);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace vellmar
