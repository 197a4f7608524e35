#pragma once
// What the studio's tests share: settings of their own in a scratch directory, typing into
// a field found by its object name, waiting for the answer, and the headline that the
// built vellmar-run prints for the same case.

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "studio/HeadlinePanel.h"
#include "studio/StudioWindow.h"

namespace vellmar::studio::test {

inline const QString kExamples = QStringLiteral(VELLMAR_SOURCE_DIR "/examples");

//! Settings written under a scratch directory of their own, none remembered from before.
inline void UseScratchSettings(const QTemporaryDir& dir) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QSettings().clear();
}

template <typename T>
T* Find(QWidget* root, const QString& name) {
    T* widget = root->findChild<T*>(name);
    if (widget == nullptr) {
        qFatal("no widget named %s", qPrintable(name));
    }
    return widget;
}

//! Replaces the text of the line edit named `name` by typing `text`, as a user does.
inline void Type(QWidget* root, const QString& name, const QString& text) {
    QLineEdit* edit = Find<QLineEdit>(root, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

//! Picks `unit` in the unit selector of the field named `name`.
inline void PickUnit(QWidget* root, const QString& name, const QString& unit) {
    QComboBox* box = Find<QComboBox>(root, name + QStringLiteral("_unit"));
    const int index = box->findText(unit);
    if (index < 0) {
        qFatal("no unit %s for %s", qPrintable(unit), qPrintable(name));
    }
    box->setCurrentIndex(index);
}

//! The headline vellmar-run prints after a run with `arguments`, run in `dir`: each label
//! with its value's text; empty, with the reason in `failure`, when it did not finish.
inline QMap<QString, QString> RunHeadline(const QStringList& arguments, const QString& dir,
                                          QString* failure = nullptr) {
    QProcess run;
    run.setWorkingDirectory(dir);
    run.start(QStringLiteral(VELLMAR_RUN_PATH), arguments);
    run.waitForFinished(120000);
    QMap<QString, QString> items;
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        if (failure != nullptr) {
            *failure = QString::fromUtf8(run.readAllStandardError());
        }
        return items;
    }
    const QStringList lines =
        QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // "Label", two or more blanks, "value"; the completion line has no such gap.
        const int gap = line.indexOf(QStringLiteral("  "));
        if (gap > 0) {
            items.insert(line.left(gap), line.mid(gap).trimmed());
        }
    }
    return items;
}

}  // namespace vellmar::studio::test
