// Runs from the window: Enter, the messages of refused inputs, the completion dialog, the
// directory that receives the file, the file list, and errors nothing else handles.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <memory>

#include "GuiTestSupport.h"
#include "gui/F_Form.h"
#include "gui/MainForm.h"

using namespace vellmar;

namespace {

// Drives the main window with simulated keys and clicks and checks what each run leaves behind:
// message boxes, the completion dialog, the file on disk and the rows of the file list. init gives
// every test its own current directory, message recorder, window and completion dialog, and
// cleanup takes them down again. A run started by a key or click shows its dialog before that call
// returns, so a ModalWatcher has to exist first to answer it. The checks afterwards compare the
// recorded boxes and dialogs with the directory's contents.
QStringList Entries(const QListWidget* list) {
    QStringList entries;
    for (int row = 0; row < list->count(); ++row) {
        entries << list->item(row)->text();
    }
    return entries;
}

}  // namespace

class TestRun : public QObject {
    Q_OBJECT

  private slots:
    // Tests close or destroy the last visible window; by default Qt would then ask the application
    // to quit, which could disturb the tests that follow.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Qt Test calls this before every test function and every data row, so no row sees another's
    // files or boxes. The directory comes first, so that the form is built with it as the current
    // directory.
    void init() {
        cwd_ = std::make_unique<test::CurrentTempDir>();
        messages_ = std::make_unique<test::MessageRecorder>();
        form_ = std::make_unique<TForm1>();
        finish_ = std::make_unique<TFinishForm>();
        form_->SetFinishForm(finish_.get());
        form_->show();
        QApplication::setActiveWindow(form_.get());
        // Keyboard focus is only reported for an active window; without this wait the focus check
        // in the Enter test could fail.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    // The form was handed a raw pointer to the completion dialog, so it goes before the dialog.
    // The directory goes last, when no window is left to use it.
    void cleanup() {
        form_.reset();
        finish_.reset();
        messages_.reset();
        cwd_.reset();
    }

    // Enter runs the calculation from anywhere but another button.
    void enterWithTheDefaultsWritesTheResult_data() {
        // Each row holds an object name, which the test looks up with findChild.
        QTest::addColumn<QString>("focus");
        QTest::newRow("run button") << "BitBtn2";
        QTest::newRow("an edit") << "Edit5";
        QTest::newRow("file name") << "Edit18";
        QTest::newRow("file list") << "FileListBox1";
        QTest::newRow("directory list") << "DirectoryListBox1";
        QTest::newRow("drive box") << "DriveComboBox1";
    }
    void enterWithTheDefaultsWritesTheResult() {
        QFETCH(QString, focus);
        auto* target = form_->findChild<QWidget*>(focus);
        QVERIFY(target != nullptr);
        target->setFocus();
        // Proves that the row really tests the named widget and that the focus did not stay
        // elsewhere.
        QCOMPARE(QApplication::focusWidget(), target);

        test::ModalWatcher watcher(test::ClickOk);
        QTest::keyClick(target, Qt::Key_Return);

        QCOMPARE(watcher.seen.size(), 1);
        // The dialog shown must be the very object given to SetFinishForm, not a new one.
        QCOMPARE(watcher.seen.front().data(), finish_.get());
        QCOMPARE(watcher.stuck, 0);
        QVERIFY(messages_->boxes.isEmpty());
        QFile result(cwd_->FilePath("result.txt"));
        QVERIFY(result.exists());
        QVERIFY(result.size() > 0);
        // The list holds the new file without any call to Update here, so the run itself re-reads
        // the directory.
        QCOMPARE(Entries(form_->FileListBox1), QStringList{"result.txt"});
        QVERIFY(form_->isVisible());
    }

    void enterOnTheCloseButtonClosesWithoutRunning() {
        // With the focus on this button, Enter presses it instead of starting the run.
        form_->BitBtn1->setFocus();
        test::ModalWatcher watcher(test::ClickOk);
        QTest::keyClick(form_->BitBtn1, Qt::Key_Return);
        QVERIFY(!form_->isVisible());
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(!QFile::exists(cwd_->FilePath("result.txt")));
    }

    // The fields are read with the separator the window was given.
    void theRunReadsWithTheLocaleSeparator_data() {
        QTest::addColumn<char>("separator");
        QTest::newRow("full stop") << '.';
        QTest::newRow("comma") << ',';
    }
    void theRunReadsWithTheLocaleSeparator() {
        QFETCH(char, separator);
        // The separator is a constructor argument, so the test builds its own form rather than
        // using form_. It is never shown, and click() works all the same.
        TForm1 form(separator);
        form.SetFinishForm(finish_.get());
        test::ModalWatcher watcher(test::ClickOk);
        form.BitBtn2->click();
        QVERIFY(messages_->boxes.isEmpty());
        QCOMPARE(watcher.seen.size(), 1);
        // No field is set here, so the form's own default texts must parse with the given
        // separator. Qt compares doubles with a tiny relative tolerance, so 0.4 read as 0 or 4
        // fails.
        QCOMPARE(RunParams.TubeDiameter, 0.4);
        QCOMPARE(RunParams.ThermalConductivity, 0.00052);
        QCOMPARE(RunParams.ShiftBB, -24.86);
        QCOMPARE(RunParams.NumLayers, 20);
        QCOMPARE(RunParams.SaveFileName, std::string("result.txt"));
    }

    // A refused input shows its message, writes nothing and shows no completion dialog.
    void aRefusedInputShowsItsMessage_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "Edit12"
                                 << "abc"
                                 << "Input value is not correct!";
        QTest::newRow("empty field") << "Edit3"
                                     << ""
                                     << "Input value is not correct!";
        // Here and in the next three rows the text is a number but its value is refused, so the
        // message names the quantity instead of using the general wording.
        QTest::newRow("diameter") << "Edit2"
                                  << "0"
                                  << "Value of Tube Diameter is not correct";
        QTest::newRow("layers") << "Edit5"
                                << "1"
                                << "Value of No. of Layers is not correct";
        QTest::newRow("divisions") << "Edit6"
                                   << "1001"
                                   << "Number of Length Division is too large";
        QTest::newRow("wall") << "Edit15"
                              << "0"
                              << "Value of Wall Temp. is not correct";
        QTest::newRow("no file name") << "Edit18"
                                      << ""
                                      << "Save File Name is not correct";
    }
    void aRefusedInputShowsItsMessage() {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // All other fields keep their defaults, so this one is the sole cause of the refusal.
        form_->findChild<TEdit*>(edit)->setText(text);

        test::ModalWatcher watcher(test::ClickOk);
        QTest::keyClick(form_->BitBtn2, Qt::Key_Return);

        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(messages_->boxes.front().kind, MessageBox::Kind::Message);
        QCOMPARE(messages_->boxes.front().text, message);
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(QDir(cwd_->Path()).entryList(QDir::Files).isEmpty());
        QVERIFY(form_->FileListBox1->count() == 0);
    }

    void aFileThatCannotBeCreatedIsReported() {
        // The name is not empty and passes the input check; the run fails only when it opens the
        // file, because the directory does not exist.
        form_->Edit18->setText(QStringLiteral("no-such-directory/result.txt"));
        test::ModalWatcher watcher(test::ClickOk);
        form_->BitBtn2->click();
        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(messages_->boxes.front().kind, MessageBox::Kind::Message);
        QCOMPARE(messages_->boxes.front().text, QStringLiteral("File can not open!"));
        QVERIFY(watcher.seen.isEmpty());
    }

    // The box is wide enough for a window manager's title bar to show its caption whole:
    // the caption in a bold title face with room for the bar's icon and three buttons.
    void theMessageBoxShowsItsWholeTitle() {
        // While the recorder lives it collects the messages in its list; without it a real box
        // appears, which the watcher can measure.
        messages_.reset();  // the real box this time
        const QString before = QApplication::applicationDisplayName();
        QApplication::setApplicationDisplayName(QStringLiteral("Vellmar heated tube"));
        form_->Edit18->setText(QStringLiteral("no-such-directory/result.txt"));
        QString text;
        int width = 0;
        QString title;
        // Text, width and title are copied while the box is open, because it need not exist any
        // more once the click returns.
        test::ModalWatcher watcher([&](QWidget* box) {
            // This is the object name Qt gives the text label inside a QMessageBox.
            text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            width = box->width();
            title = box->windowTitle();
            test::ClickOk(box);
        });
        form_->BitBtn2->click();
        // The display name belongs to the whole application. It is restored before the checks,
        // since a failing QCOMPARE leaves the function at once.
        QApplication::setApplicationDisplayName(before);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(text, QStringLiteral("File can not open!"));
        QCOMPARE(title, QStringLiteral("Vellmar heated tube"));
        QFont bold = QApplication::font();
        bold.setBold(true);
        // A 10 point application font, for example, is measured here at 12 points bold.
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + 100;
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    void aRunWritesIntoTheOpenedDirectory() {
        QVERIFY(QDir(cwd_->Path()).mkdir(QStringLiteral("study")));
        form_->DirectoryListBox1->SetDirectory(cwd_->Path());  // lists the new directory
        const QList<QListWidgetItem*> found =
            form_->DirectoryListBox1->findItems(QStringLiteral("study"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        test::DoubleClick(form_->DirectoryListBox1, found.front());
        const QString study = cwd_->FilePath("study");
        // The double-click changes the current directory of the process as well as the list, and
        // this is what sends the relative name result.txt into study.
        QCOMPARE(QDir::currentPath(), study);
        QCOMPARE(form_->FileListBox1->Directory(), study);

        // While the dialog is up the file is written but the list not yet re-read.
        QStringList listedDuringDialog;
        bool writtenDuringDialog = false;
        test::ModalWatcher watcher([&](QWidget* dialog) {
            listedDuringDialog = Entries(form_->FileListBox1);
            writtenDuringDialog = QFile::exists(study + "/result.txt");
            test::ClickOk(dialog);
        });
        QTest::keyClick(form_->Edit2, Qt::Key_Return);

        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY(writtenDuringDialog);
        QVERIFY(listedDuringDialog.isEmpty());
        QCOMPARE(Entries(form_->FileListBox1), QStringList{"result.txt"});
        QVERIFY(!QFile::exists(cwd_->FilePath("result.txt")));
    }

    void selectingAFileLeavesTheFileNameAlone() {
        QFile other(cwd_->FilePath("other.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // The file was created without the window's knowledge, so the list has to be re-read to
        // show it.
        form_->FileListBox1->Update();
        QListWidget* list = form_->FileListBox1;
        QCOMPARE(list->count(), 1);
        test::DoubleClick(list, list->item(0));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(form_->Edit18->text(), QStringLiteral("result.txt"));
        QCOMPARE(QDir::currentPath(), cwd_->Path());
    }

    // B = 0 makes the viscosity law divide zero by zero: the run ends with an error report,
    // no completion dialog, and the next run works.
    void anUnhandledErrorIsReportedAndTheWindowStaysUsable() {
        // Zero passes the input checks here: the box that follows is of kind Error, not the
        // Message kind of a refused input.
        form_->Edit9->setText(QStringLiteral("0"));
        test::ModalWatcher watcher(test::ClickOk);
        QTest::keyClick(form_->Edit2, Qt::Key_Return);
        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(messages_->boxes.front().kind, MessageBox::Kind::Error);
        QVERIFY(!messages_->boxes.front().text.isEmpty());
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY(form_->isEnabled());

        form_->Edit9->setText(QStringLiteral("0.0156"));
        QTest::keyClick(form_->Edit2, Qt::Key_Return);
        // The recorder keeps the first run's box, so a count still at 1 means that the second run
        // added none.
        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(Entries(form_->FileListBox1), QStringList{"result.txt"});
    }

    // A run that completes and a march that then fails: the failed one leaves the first
    // run's file byte for byte, and no temporary beside it for the file list to show.
    void aFailedMarchLeavesThePreviousFileAsItWas() {
        test::ModalWatcher watcher(test::ClickOk);
        form_->BitBtn2->click();
        QCOMPARE(watcher.seen.size(), 1);
        QFile written(QStringLiteral("result.txt"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray first = written.readAll();
        written.close();
        // Guards the later comparison, which would prove little if the first run had left an empty
        // or tiny file.
        QVERIFY(first.size() > 1000);

        form_->Edit9->setText(QStringLiteral("0"));
        form_->BitBtn2->click();
        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(messages_->boxes.front().kind, MessageBox::Kind::Error);
        QCOMPARE(watcher.seen.size(), 1);  // no second completion dialog
        // Opening again starts at the beginning, so the same QFile object reads the whole file a
        // second time.
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), first);
        // Hidden entries are included so that a temporary with a leading dot would be found too.
        QCOMPARE(QDir(cwd_->Path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"result.txt"});
        QCOMPARE(Entries(form_->FileListBox1), QStringList{"result.txt"});
    }

    // The dialog must survive being closed: the second run shows the same object again, its
    // caption intact.
    void twoRunsShowTheSameDialog() {
        test::ModalWatcher watcher(test::ClickOk);
        form_->BitBtn2->click();
        form_->BitBtn2->click();
        QCOMPARE(watcher.seen.size(), 2);
        QCOMPARE(watcher.seen[0].data(), finish_.get());
        QCOMPARE(watcher.seen[1].data(), finish_.get());
        QCOMPARE(finish_->Panel2->Caption(),
                 QStringLiteral("Calculation is successfully finished !"));
    }

  private:
    std::unique_ptr<test::CurrentTempDir> cwd_;
    std::unique_ptr<test::MessageRecorder> messages_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TFinishForm> finish_;
};

// Creates the QApplication that widgets need, then runs the private slots. The moc file is
// included below because a Q_OBJECT class defined in a source file needs its generated code there.
QTEST_MAIN(TestRun)
#include "test_Run.moc"
