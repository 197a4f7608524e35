// Starting the window program where no window can be shown: a message that says what is
// missing and a non-zero exit status, never Qt's abort.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include "gui/DisplayCheck.h"

namespace {

//! The environment of the test without any display or platform named.
QProcessEnvironment NoDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    return env;
}

}  // namespace

class TestStart : public QObject {
    Q_OBJECT

  private slots:
    void noDisplayEndsWithAMessage_data() {
        QTest::addColumn<QStringList>("settings");  // NAME=VALUE added to the environment
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing set")
            << QStringList{} << QStringList{} << "vellmar: no display to show the window on";
        QTest::newRow("X11 asked for") << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList{}
                                       << "vellmar: no X display to show the window on";
        QTest::newRow("X11 asked for on the command line")
            << QStringList{} << QStringList{"-platform", "xcb"}
            << "vellmar: no X display to show the window on";
        QTest::newRow("Wayland asked for")
            << QStringList{"QT_QPA_PLATFORM=wayland"} << QStringList{}
            << "vellmar: no Wayland display to show the window on";
        // A display that is named but not there, and a platform that does not exist: Qt
        // itself gives up, and says why.
        QTest::newRow("display not there")
            << QStringList{"DISPLAY=:97"} << QStringList{} << "vellmar: cannot show the window: ";
        QTest::newRow("no such platform") << QStringList{"QT_QPA_PLATFORM=nosuchplatform"}
                                          << QStringList{} << "vellmar: cannot show the window: ";
    }
    void noDisplayEndsWithAMessage() {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QProcessEnvironment env = NoDisplay();
        for (const QString& setting : settings) {
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        }
        // Where Qt would leave a core dump, it is left in a directory of its own.
        QTemporaryDir dir;
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELLMAR_PATH), args);
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);  // not an abort
        QCOMPARE(process.exitCode(), vellmar::NoDisplayStatus);
        QVERIFY2(err.startsWith(message), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("vellmar-run")), qPrintable(err));
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());  // no result file, no core
    }
};

QTEST_GUILESS_MAIN(TestStart)
#include "test_Start.moc"
