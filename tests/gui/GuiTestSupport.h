#pragma once
// Helpers shared by the window tests: a temporary current directory, an answering machine
// for message boxes, and a watcher that deals with modal windows as they appear.

#include <QDir>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "gui/VclDialogs.h"

namespace vellmar::test {

//! A fresh temporary directory made the process's current directory for the helper's
//! lifetime; the previous current directory is restored afterwards.
class CurrentTempDir {
  public:
    CurrentTempDir();
    ~CurrentTempDir();
    CurrentTempDir(const CurrentTempDir&) = delete;
    CurrentTempDir& operator=(const CurrentTempDir&) = delete;

    //! The directory's canonical path, as the process's current directory reports it.
    QString Path() const;
    QString FilePath(const QString& name) const { return QDir(Path()).filePath(name); }

  private:
    QString previous_;
    QTemporaryDir dir_;
};

//! Answers every message box without showing it, and keeps what was asked.
class MessageRecorder {
  public:
    struct Box {
        MessageBox::Kind kind;
        QString text;
    };

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QList<Box> boxes;
    //! The reply to every question: true for Yes.
    bool reply = true;
};

//! Watches for modal windows: each one that appears is handed to `act`, which is expected
//! to close it. Create the watcher before the action that opens the window; the modal loop
//! runs the watcher's timer. A window that `act` leaves open is rejected, so that a broken
//! close never hangs a test, and counted as stuck.
class ModalWatcher : public QObject {
    Q_OBJECT
  public:
    explicit ModalWatcher(std::function<void(QWidget*)> act);

    //! The modal windows seen, in order.
    QList<QPointer<QWidget>> seen;
    //! How many of them `act` failed to close.
    int stuck = 0;

  private:
    void Poll();

    std::function<void(QWidget*)> act_;
    QTimer timer_;
};

//! Clicks the default button of a dialog.
void ClickOk(QWidget* dialog);

//! Double-clicks `item` as a user does: press, release, and the double click.
void DoubleClick(QListWidget* list, QListWidgetItem* item);

}  // namespace vellmar::test
