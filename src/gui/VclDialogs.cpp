#include "gui/VclDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace vellmar {

namespace {

MessageBox::Answer& TestAnswer() {
    static MessageBox::Answer answer;
    return answer;
}

}  // namespace

void MessageBox::ShowMessage(QWidget* parent, const QString& text) {
    Show(Kind::Message, parent, text);
}

void MessageBox::ShowError(QWidget* parent, const QString& text) {
    Show(Kind::Error, parent, text);
}

void MessageBox::SetTestAnswer(Answer answer) {
    TestAnswer() = std::move(answer);
}

void MessageBox::Show(Kind kind, QWidget* parent, const QString& text) {
    if (TestAnswer()) {
        TestAnswer()(kind, text);
        return;
    }
    // The caption is the application's name, as for every box of the toolkit.
    const QString caption = QApplication::applicationDisplayName();
    switch (kind) {
        case Kind::Message: {
            QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
            box.exec();
            break;
        }
        case Kind::Error:
            QMessageBox::critical(parent, caption, text);
            break;
    }
}

}  // namespace vellmar
