/*
 * Sets up the process-wide state the window tests depend on, the current directory and the answer
 * function for message boxes, and puts it back when each helper is destroyed. A timer deals with
 * modal windows from inside their own event loops, and two functions click on widgets.
 */
#include "GuiTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace vellmar::test {

CurrentTempDir::CurrentTempDir() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
}

CurrentTempDir::~CurrentTempDir() {
    // The body runs before the members are destroyed, so the process has left the temporary
    // directory by the time dir_ removes it.
    QDir::setCurrent(previous_);
}

QString CurrentTempDir::Path() const {
    return QDir(dir_.path()).canonicalPath();
}

MessageRecorder::MessageRecorder() {
    MessageBox::SetTestAnswer([this](MessageBox::Kind kind, const QString& text) {
        boxes.append({kind, text});
        return reply;
    });
}

MessageRecorder::~MessageRecorder() {
    // The installed function captured a pointer to this recorder, so it must not outlive it.
    MessageBox::SetTestAnswer({});
}

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::Poll);
    timer_.start(10);
}

void ModalWatcher::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    seen.append(modal);
    act_(modal);
    if (modal->isVisible()) {
        ++stuck;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->hide();
        }
    }
}

void ClickOk(QWidget* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isDefault()) {
            button->click();
            return;
        }
    }
}

void DoubleClick(QListWidget* list, QListWidgetItem* item) {
    // An item scrolled out of view has its rectangle outside the viewport, where the clicks would
    // miss it.
    list->scrollToItem(item);
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

}  // namespace vellmar::test
