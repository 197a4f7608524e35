// The studio's files and habits: a case opened, changed, saved and opened again is the same
// case; undo and redo restore the fields and units and solve again; the title shows the
// file and the modified mark; the result file saved is byte for byte vellmar-run's for the
// same case; a save that cannot be written says so and leaves the old file; closing with
// changes asks; dropped files are opened by what they hold; recent files and the window's
// size are remembered.

#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QUndoStack>
#include <csignal>

#include "StudioTestSupport.h"
#include "case/Case.h"
#include "files/OutputFile.h"
#include "studio/CaseDocument.h"
#include "studio/CasePanel.h"
#include "studio/StudioActions.h"

using namespace vellmar;
using namespace vellmar::studio;
using namespace vellmar::studio::test;

namespace {

// Built at run time from kExamples, which has to be defined earlier in this translation unit, as
// the include above ensures.
const QString kDie = kExamples + "/cases/die.toml";

//! Waits until the headline shows the answer of the case in the panel.
bool AwaitAnswer(StudioWindow& window) {
    HeadlinePanel* headline = window.Headline();
    return QTest::qWaitFor(
        [&] {
            const std::optional<Case> c = window.Case()->CurrentCase();
            // Only the tube length and the flow rate are compared with the inputs of the answer.
            // After a change to another field the wait rests on the stale mark alone, so a test
            // that edits, say, the density needs a comparison of its own here.
            return c && headline->Answer() && !headline->IsStale() &&
                   headline->FailureText().isEmpty() &&
                   headline->Answer()->result->inputs.tube.length == c->tube.length &&
                   headline->Answer()->result->inputs.flow.volumetricFlowRate ==
                       c->flow.volumetricFlowRate;
        },
        60000);
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller comparing
// two results has to rule out emptiness first.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this helper only: the failure is recorded, but the calling test runs on.
// The QFile closes at the end of the scope, so the bytes are written out before the caller goes
// on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

//! Types `text` into the field named `name` and confirms it with Return.
void Enter(QWidget* root, const QString& name, const QString& text) {
    // Type leaves the edit open; the Return key ends it. Tests that need a half-typed field call
    // Type alone.
    Type(root, name, text);
    QTest::keyClick(Find<QLineEdit>(root, name), Qt::Key_Return);
}

// Find ends the program when the name is unknown, so the result is never null and can be used
// directly.
QAction* ActionNamed(StudioWindow& window, const QString& name) {
    return Find<QAction>(&window, name);
}

// Both cases are turned into solver parameters first, so what is compared is the quantities the
// solver gets, not how they were written. QCOMPARE allows doubles a relative difference of about
// 1e-12, which leaves room for rounding in unit conversions. A mismatch ends this helper, not the
// test that called it.
void ExpectSameCase(const Case& a, const Case& b) {
    const RunParameters p = ParametersOf(a);
    const RunParameters q = ParametersOf(b);
    QCOMPARE(p.TubeDiameter, q.TubeDiameter);
    QCOMPARE(p.TubeLength, q.TubeLength);
    QCOMPARE(p.FlowRate, q.FlowRate);
    QCOMPARE(p.NumLayers, q.NumLayers);
    QCOMPARE(p.NumLengthDivisions, q.NumLengthDivisions);
    QCOMPARE(p.Eta0, q.Eta0);
    QCOMPARE(p.SutterbyA, q.SutterbyA);
    QCOMPARE(p.SutterbyB, q.SutterbyB);
    QCOMPARE(p.ShiftAA, q.ShiftAA);
    QCOMPARE(p.ShiftBB, q.ShiftBB);
    QCOMPARE(p.Density, q.Density);
    QCOMPARE(p.SpecificHeat, q.SpecificHeat);
    QCOMPARE(p.ThermalConductivity, q.ThermalConductivity);
    QCOMPARE(p.WallTemperature, q.WallTemperature);
    QCOMPARE(p.InitialTemperature, q.InitialTemperature);
    QCOMPARE(p.SaveFileName, q.SaveFileName);
    QCOMPARE(a.solution.kind, b.solution.kind);
    QCOMPARE(a.solution.tolerance, b.solution.tolerance);
    // Only the presence of a material is compared here, not its law or its constants.
    QCOMPARE(a.material.material != nullptr, b.material.material != nullptr);
    QCOMPARE(a.material.file.has_value(), b.material.file.has_value());
    if (a.material.file) {
        // The comparison above returns on a mismatch, so b names a file whenever a does. SameFile
        // is used instead of comparing text, because a case saved in another directory may spell
        // the path differently.
        QVERIFY2(SameFile(*a.material.file, *b.material.file), b.material.file->c_str());
    }
}

//! The case of `window` as it would be saved: with the output names of its file.
Case SavedCaseOf(StudioWindow& window) {
    const std::optional<Case> c = window.Case()->CurrentCase();
    if (!c) {
        // QVERIFY cannot be used in a function that returns a value, so an invalid case ends the
        // whole program.
        qFatal("the window's case is not valid");
    }
    return window.Document()->WithOutputNames(*c);
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. The scratch directory lasts for
// the whole run, so files left by one test are still there for the next; tests that share a name
// have to write the file anew.
class CaseFilesTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and each data row. It has to come before the
    // first StudioWindow of a test, or recent files and a window size left by an earlier test
    // would show up in it.
    void init() { UseScratchSettings(settings_); }

    void openChangeSaveReopenGivesTheSameCase() {
        StudioWindow window;
        window.show();
        QVERIFY(window.OpenCase(kDie));
        // windowTitle() returns the text with Qt's [*] placeholder still in it, whether or not the
        // window is modified. The mark itself is therefore checked through isWindowModified().
        QCOMPARE(window.windowTitle(), QString("die.toml[*] - Vellmar Studio"));
        QVERIFY(!window.isWindowModified());
        Enter(&window, "tube_length", "7.25");
        QVERIFY(window.isWindowModified());
        const QString saved = scratch_.filePath("saved.toml");
        QVERIFY(window.Actions()->SaveCaseAs(saved));
        QVERIFY(!window.isWindowModified());
        QCOMPARE(window.windowTitle(), QString("saved.toml[*] - Vellmar Studio"));
        QCOMPARE(window.Actions()->RecentFiles().front(), QFileInfo(saved).absoluteFilePath());

        StudioWindow reopened;
        QVERIFY(reopened.OpenCase(saved));
        QCOMPARE(reopened.Case()->CurrentCase()->tube.length, 7.25);
        // Both sides go through SavedCaseOf, because the output names come from the document and
        // not from the fields in the panel.
        ExpectSameCase(SavedCaseOf(reopened), SavedCaseOf(window));
        // The output the case file named stays with it.
        QCOMPARE(SavedCaseOf(reopened).output.resultFile, std::string("die.txt"));
        QVERIFY(reopened.Case()->CurrentCase()->material.file);
    }

    void undoRestoresTheFieldAndSolvesAgain() {
        StudioWindow window;
        window.show();
        // Key shortcuts reach only an active window, and the Ctrl+Z presses further down depend on
        // that.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(AwaitAnswer(window));
        const QString drop = window.Headline()->ValueText("Pressure drop");
        QLineEdit* flow = Find<QLineEdit>(&window, "flow_rate");
        const QString before = flow->text();
        Enter(&window, "flow_rate", "3.5");
        // The old text has to be gone as well as the stale mark, so a headline still showing the
        // first answer does not end the wait.
        QTRY_VERIFY_WITH_TIMEOUT(
            !window.Headline()->IsStale() && window.Headline()->ValueText("Pressure drop") != drop,
            60000);
        QVERIFY(window.isWindowModified());

        ActionNamed(window, "action_undo")->trigger();
        QCOMPARE(flow->text(), before);
        QTRY_COMPARE_WITH_TIMEOUT(window.Headline()->ValueText("Pressure drop"), drop, 60000);
        QVERIFY(!window.Headline()->IsStale());
        // Undo has led back to the state the window started with, so the modified mark must go
        // too, not just the field's text.
        QVERIFY(!window.isWindowModified());

        ActionNamed(window, "action_redo")->trigger();
        QCOMPARE(flow->text(), QString("3.5"));
        QVERIFY(window.isWindowModified());

        // Ctrl+Z in a field being typed undoes the case's step, not the field's keys: the
        // typing so far is a step of its own, undone first.
        Type(&window, "flow_rate", "4");
        QTest::keyClick(flow, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(flow->text(), QString("3.5"));
        // The steps were from the first value to 3.5 and from 3.5 to 4. The key press before took
        // back the second, this one takes back the first, and the redo after it returns to 3.5.
        QTest::keyClick(flow, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(flow->text(), before);
        QTest::keyClick(flow, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(flow->text(), QString("3.5"));
    }

    void undoOfAUnitSwitchRestoresTheUnit() {
        StudioWindow window;
        QLineEdit* diameter = Find<QLineEdit>(&window, "tube_diameter");
        QComboBox* unit = Find<QComboBox>(&window, "tube_diameter_unit");
        QCOMPARE(unit->currentText(), QString("cm"));
        const QString before = diameter->text();
        PickUnit(&window, "tube_diameter", "mm");
        QCOMPARE(diameter->text(), QString("4"));  // 0.4 cm
        // The switch changes both the unit and the number shown, yet counts as one step. With two
        // steps, the single Undo below would leave the field half restored.
        QCOMPARE(window.Document()->History()->count(), 1);
        window.Document()->Undo();
        QCOMPARE(unit->currentText(), QString("cm"));
        QCOMPARE(diameter->text(), before);
        window.Document()->Redo();
        QCOMPARE(unit->currentText(), QString("mm"));
        QCOMPARE(diameter->text(), QString("4"));
    }

    void savedResultFileIsVellmarRunsFile() {
        StudioWindow window;
        window.show();
        QVERIFY(window.OpenCase(kDie));
        // The result file is written from the answer, so the solver has to finish before the save.
        QVERIFY(AwaitAnswer(window));
        const QString studio = scratch_.filePath("studio.txt");
        QVERIFY(window.Actions()->SaveResultFile(studio));
        QProcess run;
        // The case names its output die.txt, and the run puts it in its working directory. Running
        // in the scratch directory keeps the source tree clean and is where the file is read from
        // below.
        run.setWorkingDirectory(scratch_.path());
        run.start(QStringLiteral(VELLMAR_RUN_PATH), {"--case", kDie, "--quiet"});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);
        const QByteArray expected = Bytes(scratch_.filePath("die.txt"));
        // Bytes returns an empty array for a missing file, so without this check two missing files
        // would compare equal.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(Bytes(studio), expected);

        // The summary is vellmar-run's JSON too, with the same inputs.
        const QString summary = scratch_.filePath("studio.json");
        QVERIFY(window.Actions()->SaveSummary(summary));
        // The summary names the output of the case file, not studio.txt, under which the result
        // was just saved.
        QVERIFY(Bytes(summary).contains("\"output\": \"die.txt\""));
        // And the report is a PDF.
        const QString report = scratch_.filePath("studio.pdf");
        QVERIFY2(window.Actions()->SaveReport(report), qPrintable(window.Actions()->LastMessage()));
        QVERIFY(Bytes(report).startsWith("%PDF-"));
    }

    void failedSaveShowsAMessageAndKeepsTheOldFile_data() {
        QTest::addColumn<bool>("readOnlyDirectory");
        QTest::newRow("directory that cannot be written") << true;
        QTest::newRow("disk that refuses the bytes") << false;
    }

    // Each row makes both saves fail in a different way: the first forbids changes to the
    // directory, the second lets the files be created but not filled. The checks after the
    // branches are the same for both.
    void failedSaveShowsAMessageAndKeepsTheOldFile() {
        QFETCH(bool, readOnlyDirectory);
        // Permission bits do not stop root, so the saves would succeed. Only this row is skipped;
        // the size limit of the other one holds for root as well.
        if (readOnlyDirectory && ::geteuid() == 0) {
            QSKIP("the root user writes into any directory");
        }
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        QDir dir(scratch_.path());
        QVERIFY(dir.mkpath("locked"));
        const QString locked = dir.filePath("locked");
        const QByteArray old = "# the case saved before\n";
        WriteFile(locked + "/case.toml", old);
        WriteFile(locked + "/result.txt", old);
        Enter(&window, "tube_length", "8");
        // Both start as true, so the checks below pass only if the saves really returned false.
        bool savedCase = true;
        bool savedResult = true;
        if (readOnlyDirectory) {
            // Without write permission on the directory no entry can be created, renamed or
            // removed in it, though the two files keep their own permissions.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
            savedCase = window.Actions()->SaveCaseAs(locked + "/case.toml");
            savedResult = window.Actions()->SaveResultFile(locked + "/result.txt");
            // Restored before any check, since a failing check returns at once and would leave a
            // directory that the next row cannot write and the scratch directory cannot clean up.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            // Files may hold 8 bytes: each write beyond them fails, as on a full disk.
            QVERIFY(AwaitAnswer(window));
            // By default SIGXFSZ ends the process. While it is ignored, a write past the limit
            // fails with an error the saving code can report.
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            rlimit saved{};
            ::getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can
            // raise the soft one again afterwards.
            small.rlim_cur = 8;
            ::setrlimit(RLIMIT_FSIZE, &small);
            savedCase = window.Actions()->SaveCaseAs(locked + "/case.toml");
            savedResult = window.Actions()->SaveResultFile(locked + "/result.txt");
            ::setrlimit(RLIMIT_FSIZE, &saved);
            // The signal is restored after the limit, so no write in between can hit the small
            // limit with the default action in force.
            std::signal(SIGXFSZ, previous);
        }
        QVERIFY(!savedCase);
        QVERIFY(!savedResult);
        QCOMPARE(Bytes(locked + "/case.toml"), old);
        QCOMPARE(Bytes(locked + "/result.txt"), old);
        // Hidden files are listed too, so a leftover temporary with a leading dot would be
        // counted. The two expected entries are case.toml and result.txt.
        QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary
        auto* box = Find<QMessageBox>(&window, "file_message");
        QTRY_VERIFY(box->isVisible());
        // The result was saved last, so its failure is the one the message has to name.
        QVERIFY2(box->text().contains("result.txt"), qPrintable(box->text()));
        // Still a changed case without a file of its own.
        QVERIFY(window.isWindowModified());
        // A failed save must not take over the path it was given, or the next plain save would go
        // there.
        QCOMPARE(window.windowTitle(), QString("untitled[*] - Vellmar Studio"));
    }

    void closingWithChangesAsks() {
        struct Row {
            UnsavedChoice choice;
            bool closes;
        };
        for (const Row row : {Row{UnsavedChoice::Cancel, false}, Row{UnsavedChoice::Discard, true},
                              Row{UnsavedChoice::Save, true}}) {
            StudioWindow window;
            window.show();
            QVERIFY(window.OpenCase(kDie));
            const QString copy = scratch_.filePath("closing.toml");
            // The window now belongs to the copy, so the Save row writes there and not into the
            // example. Saving anew for each row also resets the copy to the original length.
            QVERIFY(window.Actions()->SaveCaseAs(copy));
            int asked = 0;
            // The callback stands in for the dialog, which would wait for a user, and counts how
            // often it is asked.
            window.Actions()->SetUnsavedQuestion([&] {
                ++asked;
                return row.choice;
            });
            QVERIFY(window.close());  // unchanged: closes without asking
            QCOMPARE(asked, 0);
            // Closing only hid the window, so the same object can be shown again for the second
            // half.
            window.show();
            Type(&window, "tube_length", "6.5");  // not yet confirmed: still a change
            QCOMPARE(window.close(), row.closes);
            QCOMPARE(asked, 1);
            QCOMPARE(window.isVisible(), !row.closes);
            // Cancel and Discard must leave the copy without the new length; only Save may write
            // it.
            QCOMPARE(Bytes(copy).contains("tube_length = 6.5"), row.choice == UnsavedChoice::Save);
        }
    }

    void filesAreOpenedByWhatTheyHold() {
        QCOMPARE(KindOfFile(kDie), FileKind::Case);
        QCOMPARE(KindOfFile(kExamples + "/materials/hdpe-cross-wlf.toml"), FileKind::Material);
        QCOMPARE(KindOfFile(QStringLiteral(VELLMAR_SOURCE_DIR "/tests/data/run_2x2.txt")),
                 FileKind::Result);
        QCOMPARE(KindOfFile(QStringLiteral(VELLMAR_SOURCE_DIR "/README.md")), FileKind::Unknown);

        StudioWindow window;
        // Opening the material changes the case, so opening die.toml later would raise the
        // question about unsaved changes; the answer is fixed here.
        window.Actions()->SetUnsavedQuestion([] { return UnsavedChoice::Discard; });
        QString opened;
        // The opener only records the path, so the test sees that a result file is handed on
        // without showing it.
        window.Actions()->SetResultOpener([&](const QString& path) {
            opened = path;
            return true;
        });
        QVERIFY(window.Actions()->OpenFile(kExamples + "/materials/hdpe-cross-wlf.toml"));
        QVERIFY(Find<QRadioButton>(&window, "material_by_file")->isChecked());
        QCOMPARE(window.Case()->CurrentCase()->material.material->law->Name(),
                 std::string("cross-wlf"));
        QCOMPARE(window.Document()->History()->count(), 1);  // a step to undo
        const QString result = QStringLiteral(VELLMAR_SOURCE_DIR "/tests/data/run_2x2.txt");
        QVERIFY(window.Actions()->OpenFile(result));
        QCOMPARE(opened, result);
        QVERIFY(window.Actions()->OpenFile(kDie));
        QCOMPARE(window.Document()->Path(), kDie);
    }

    void shortcutsAndGeometryAreTheUsualOnes() {
        QSize size;
        {
            StudioWindow window;
            QCOMPARE(ActionNamed(window, "action_open")->shortcut(),
                     QKeySequence(QKeySequence::Open));
            QCOMPARE(ActionNamed(window, "action_save")->shortcut(),
                     QKeySequence(QKeySequence::Save));
            QCOMPARE(ActionNamed(window, "action_save_as")->shortcut(),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
            QCOMPARE(ActionNamed(window, "action_undo")->shortcut(),
                     QKeySequence(QKeySequence::Undo));
            // Redo may carry several key sequences, and the platform's standard one may differ, so
            // the test looks for Ctrl+Shift+Z among them.
            QVERIFY(ActionNamed(window, "action_redo")
                        ->shortcuts()
                        .contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
            QCOMPARE(ActionNamed(window, "action_quit")->shortcut(),
                     QKeySequence(QKeySequence::Quit));
            window.show();
            window.resize(1010, 640);
            // The size is read back instead of assumed, since the window's minimum size may not
            // allow 1010 by 640.
            size = window.size();
            QVERIFY(window.close());
        }
        // The second window is built in the same test because init() clears the settings between
        // tests. The first one is closed and destroyed by now, so the size can only come from what
        // was stored.
        StudioWindow again;
        QCOMPARE(again.size(), size);
    }

  private:
    QTemporaryDir settings_;
    QTemporaryDir scratch_;
};

QTEST_MAIN(CaseFilesTest)
#include "test_CaseFiles.moc"
