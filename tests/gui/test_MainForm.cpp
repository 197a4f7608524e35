// The main window's make-up: fields, texts, places, fonts, border, keys and tab order.

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>

#include "GuiTestSupport.h"
#include "gui/F_Form.h"
#include "gui/MainForm.h"

using namespace vellmar;

namespace {

//! What a component shows: a label's or button's caption, an edit's text, a group box's
//! or panel's caption.
QString CaptionOf(const QWidget* widget) {
    // The casts name Qt's base classes where there is one, so derived labels, buttons and edits
    // are covered too. A button's text comes back with its & marker still in it.
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    if (const auto* box = qobject_cast<const TGroupBox*>(widget)) {
        return box->Caption();
    }
    if (const auto* panel = qobject_cast<const TPanel*>(widget)) {
        return panel->Caption();
    }
    // A widget of another class reads as having an empty caption, so a new kind of widget in the
    // table needs its own branch above before its row can tell anything.
    return {};
}

//! The colour a component draws its text in.
QColor TextColorOf(const QWidget* widget) {
    // Edits, buttons and the rest draw their text in different palette roles. The group is fixed
    // to Active because a palette's current group changes with whether the widget is enabled and
    // its window active.
    if (qobject_cast<const QLineEdit*>(widget) != nullptr) {
        return widget->palette().color(QPalette::Active, QPalette::Text);
    }
    if (qobject_cast<const QAbstractButton*>(widget) != nullptr) {
        return widget->palette().color(QPalette::Active, QPalette::ButtonText);
    }
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
}

}  // namespace

// Each test works on a main form of its own, built by init() and destroyed by cleanup(). Tests
// that need focus or a final position show the window first; the others read the form as the
// constructor left it.
class TestMainForm : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and, for a table, before each row, so no row
    // sees the texts or focus another one left. The directory comes first, so that the form never
    // exists without it.
    void init() {
        cwd_ = std::make_unique<test::CurrentTempDir>();
        form_ = std::make_unique<TForm1>();
    }
    // Runs in the reverse order of init(): the form goes while its directory is still there. This
    // is also called when a check has failed and returned early.
    void cleanup() {
        form_.reset();
        cwd_.reset();
    }

    void defaultTextsAndEnabledFields_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("diameter") << "Edit2"
                                  << "0.4" << true;
        QTest::newRow("length") << "Edit3"
                                << "10.0" << true;
        QTest::newRow("flow rate") << "Edit4"
                                   << "2.5" << true;
        QTest::newRow("layers") << "Edit5"
                                << "20" << true;
        QTest::newRow("length divisions") << "Edit6"
                                          << "50" << true;
        // Edit7 to Edit11 are the five disabled fields; tabOrderSkipsTheDisabledFields() leaves
        // out the same five, so a change to one list calls for a change to the other.
        QTest::newRow("eta0") << "Edit7"
                              << "1.47" << false;
        QTest::newRow("A") << "Edit8"
                           << "0.24" << false;
        QTest::newRow("B") << "Edit9"
                           << "0.0156" << false;
        QTest::newRow("AA") << "Edit10"
                            << "13740.0" << false;
        QTest::newRow("BB") << "Edit11"
                            << "-24.86" << false;
        QTest::newRow("density") << "Edit12"
                                 << "1.2" << true;
        QTest::newRow("specific heat") << "Edit13"
                                       << "0.48" << true;
        // Texts are compared as strings, not as numbers: "0.00052" would fail here although its
        // value is the same.
        QTest::newRow("conductivity") << "Edit14"
                                      << ".00052" << true;
        QTest::newRow("wall temperature") << "Edit15"
                                          << "300.0" << true;
        QTest::newRow("inlet temperature") << "Edit16"
                                           << "280.0" << true;
        QTest::newRow("file name") << "Edit18"
                                   << "result.txt" << true;
    }
    void defaultTextsAndEnabledFields() {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        const auto* field = form_->findChild<TEdit*>(edit);
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(), text);
        QCOMPARE(field->isEnabled(), enabled);
        // A disabled field can take no focus, so the user cannot change it.
        QCOMPARE(field->focusPolicy() != Qt::NoFocus && field->isEnabled(), enabled);
    }

    void defaultTextsFollowTheDecimalSeparator() {
        // A second form, built with a comma as separator, stands beside the one from init(). The
        // samples cover a plain fraction, one with no digit before the separator, a negative
        // number, and a whole number that must stay as it is.
        TForm1 form(',');
        QCOMPARE(form.Edit2->text(), QStringLiteral("0,4"));
        QCOMPARE(form.Edit14->text(), QStringLiteral(",00052"));
        QCOMPARE(form.Edit11->text(), QStringLiteral("-24,86"));
        QCOMPARE(form.Edit5->text(), QStringLiteral("20"));
    }

    void windowSettings() {
        QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form_->windowTitle(), QStringLiteral("Vellmar"));
        QCOMPARE(form_->size(), QSize(686, 470));
        const Qt::WindowFlags flags = form_->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form_->font().pixelSize(), 12);
        // The family is checked only where that font is installed. QFontInfo reports the font
        // actually in use, whereas QFont would just repeat the name that was asked for.
        if (QFontDatabase::families().contains(QStringLiteral("IPAPGothic"))) {
            QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("IPAPGothic"));
        }

        form_->show();
        // The frame's place is read only once the window is exposed, because the frame belongs to
        // the window system and its margins may be unknown before that.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        const QPoint screenCentre = form_->screen()->availableGeometry().center();
        // The two offsets are added, so one pixel of rounding in each direction is accepted: (1,
        // 1) gives 2 and passes, (2, 1) gives 3 and fails.
        QVERIFY2((form_->frameGeometry().center() - screenCentre).manhattanLength() <= 2,
                 "the window is not centred on the screen");
    }

    void sizeIsFixed() {
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QCOMPARE(form_->minimumSize(), QSize(686, 470));
        QCOMPARE(form_->maximumSize(), QSize(686, 470));
        // QWidget::resize() keeps within the minimum and maximum sizes, and as both are 686 by 470
        // the request for 900 by 700 must change nothing.
        form_->resize(900, 700);
        QCOMPARE(form_->size(), QSize(686, 470));
        form_->showMaximized();
        // Maximizing goes through the window system, so the event loop runs for 20 ms to let a
        // change of size arrive before the check.
        QTest::qWait(20);
        QCOMPARE(form_->size(), QSize(686, 470));
    }

    // Places are relative to the parent named in the row. Edit2 at (252, 32) in GroupBox1, itself
    // at (18, 13) in Panel1, therefore lies at (270, 45) in the window; moving a container leaves
    // the rows of its children valid.
    void componentGeometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Panel1") << "Panel1"
                                << "Form1" << QRect(0, 0, 686, 470);
        QTest::newRow("Panel2") << "Panel2"
                                << "Panel1" << QRect(386, 23, 286, 187);
        // Image1 leaves an even margin of 4 pixels inside Panel2: 4 + 278 + 4 = 286 across and 4 +
        // 179 + 4 = 187 down.
        QTest::newRow("Image1") << "Image1"
                                << "Panel2" << QRect(4, 4, 278, 179);
        QTest::newRow("BitBtn2") << "BitBtn2"
                                 << "Panel1" << QRect(423, 428, 90, 32);
        QTest::newRow("BitBtn1") << "BitBtn1"
                                 << "Panel1" << QRect(561, 427, 90, 32);
        QTest::newRow("GroupBox1") << "GroupBox1"
                                   << "Panel1" << QRect(18, 13, 351, 435);
        QTest::newRow("DriveComboBox1") << "DriveComboBox1"
                                        << "Panel1" << QRect(386, 298, 139, 18);
        QTest::newRow("DirectoryListBox1") << "DirectoryListBox1"
                                           << "Panel1" << QRect(389, 321, 139, 90);
        QTest::newRow("FileListBox1") << "FileListBox1"
                                      << "Panel1" << QRect(543, 298, 129, 112);
        QTest::newRow("Panel3") << "Panel3"
                                << "Panel1" << QRect(387, 234, 286, 49);
        QTest::newRow("Edit18") << "Edit18"
                                << "Panel3" << QRect(153, 16, 113, 20);
        QTest::newRow("Edit2") << "Edit2"
                               << "GroupBox1" << QRect(252, 32, 80, 23);
        QTest::newRow("Edit9") << "Edit9"
                               << "GroupBox1" << QRect(252, 211, 80, 23);
        QTest::newRow("Edit12") << "Edit12"
                                << "GroupBox1" << QRect(252, 288, 80, 23);
        QTest::newRow("Edit16") << "Edit16"
                                << "GroupBox1" << QRect(252, 390, 80, 23);
    }
    void componentGeometry() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        const auto* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), geometry);
    }

    // Labels size themselves to their captions: placed by their top-left corner, one line
    // high, and never reaching into the edits beside them.
    void labelsSitAtTheirPlacesAndFitTheirCaptions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("Label2") << "Label2" << QPoint(10, 35);
        QTest::newRow("Label5") << "Label5" << QPoint(16, 112);
        QTest::newRow("Label12") << "Label12" << QPoint(16, 294);
        QTest::newRow("Label14") << "Label14" << QPoint(16, 342);
        QTest::newRow("Label16") << "Label16" << QPoint(19, 390);
        QTest::newRow("Label18") << "Label18" << QPoint(6, 16);
    }
    void labelsSitAtTheirPlacesAndFitTheirCaptions() {
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        const auto* label = form_->findChild<TLabel*>(name);
        QVERIFY(label != nullptr);
        QCOMPARE(label->pos(), position);
        // The expected size is measured with the label's own font, so the test holds for whatever
        // font the machine supplies; a caption wrapped onto a second line would fail on the
        // height.
        const QFontMetrics metrics(label->font());
        QCOMPARE(label->width(), metrics.horizontalAdvance(label->text()));
        QCOMPARE(label->height(), metrics.height());
        // These are the left edges of the edits: 252 in GroupBox1, and 153 for Edit18 in Panel3.
        // They must follow the edits if those move.
        const int nextControl = label->parentWidget() == form_->GroupBox1 ? 252 : 153;
        // right() is the last pixel column inside the label, x + width - 1. A label at x = 16 may
        // thus be up to 236 pixels wide: 16 + 236 - 1 = 251, just short of 252.
        QVERIFY(label->geometry().right() < nextControl);
    }

    void captionsAndFonts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QColor>("color");
        // Rows that expect no special colour use the application's WindowText. For edits and
        // buttons it is compared with Text and ButtonText, so those rows need a palette in which
        // the three roles agree.
        const QColor windowText = QApplication::palette().color(QPalette::WindowText);
        // Blanks at either end of a caption are part of it and count in the comparison.
        QTest::newRow("GroupBox1") << "GroupBox1"
                                   << " Input Data " << 16 << QColor(Qt::blue);
        QTest::newRow("Label2") << "Label2"
                                << " Tube Diameter (cm) " << 15 << QColor(Qt::black);
        QTest::newRow("Label6") << "Label6"
                                << "Number of Length Division" << 15 << QColor(Qt::black);
        // Qt Test decodes these literals as UTF-8, so the source has to stay in that encoding for
        // the Greek letter and the degree signs to match.
        QTest::newRow("Label7") << "Label7"
                                << "Sutterby Model Para. (ηo)" << 15 << QColor(Qt::black);
        QTest::newRow("Label13") << "Label13"
                                 << "Specific Heat (cal/g.℃)" << 15 << QColor(Qt::black);
        QTest::newRow("Label14") << "Label14"
                                 << "Thermal Conduct. (cal/cm.s.℃)" << 15 << QColor(Qt::black);
        QTest::newRow("Label16") << "Label16"
                                 << "Initial Temperature (℃)" << 15 << QColor(Qt::black);
        QTest::newRow("Label18") << "Label18"
                                 << " Save File Name " << 16 << QColor(Qt::blue);
        QTest::newRow("Edit3") << "Edit3"
                               << "10.0" << 15 << windowText;
        QTest::newRow("BitBtn2") << "BitBtn2"
                                 << "OK" << 15 << windowText;
        // The & marks C as the shortcut letter; it is not drawn as such, but text() returns it.
        QTest::newRow("BitBtn1") << "BitBtn1"
                                 << "&Close" << 15 << windowText;
        QTest::newRow("Edit18") << "Edit18"
                                << "result.txt" << 12 << windowText;
        QTest::newRow("Panel1") << "Panel1"
                                << "" << 12 << windowText;
    }
    void captionsAndFonts() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, pixelSize);
        QFETCH(QColor, color);
        const auto* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(CaptionOf(widget), caption);
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QCOMPARE(TextColorOf(widget), color);
    }

    void buttonsHaveTheirKinds() {
        // The numbering differs from the completion dialog's, where BitBtn1 is the OK button: here
        // BitBtn2 is OK and BitBtn1 is Close.
        QCOMPARE(form_->BitBtn2->Kind(), BitBtnKind::Ok);
        QCOMPARE(form_->BitBtn1->Kind(), BitBtnKind::Close);
        QVERIFY(form_->BitBtn2->isDefault());
        QVERIFY(!form_->BitBtn1->isDefault());
        // Only the presence of an icon is checked, not which picture it is.
        QVERIFY(!form_->BitBtn2->icon().isNull());
        QVERIFY(!form_->BitBtn1->icon().isNull());
    }

    void tabOrderSkipsTheDisabledFields() {
        form_->show();
        // QApplication::focusWidget() gives null while no window of the application is active, so
        // the window must be active before the focus is read or keys are sent to it.
        QApplication::setActiveWindow(form_.get());
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QCOMPARE(QApplication::focusWidget(), form_->BitBtn2);

        // The list begins with the stop after BitBtn2, which has the focus at the start, and ends
        // with BitBtn2 itself: the sixteenth Tab must close the ring.
        const QStringList expected = {"BitBtn1",
                                      "Edit2",
                                      "Edit3",
                                      "Edit4",
                                      "Edit5",
                                      "Edit6",
                                      "Edit12",
                                      "Edit13",
                                      "Edit14",
                                      "Edit15",
                                      "Edit16",
                                      "FileListBox1",
                                      "DirectoryListBox1",
                                      "DriveComboBox1",
                                      "Edit18",
                                      "BitBtn2"};
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // The focus widget is looked up anew on each turn, so each Tab is sent from where the
            // previous one landed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    void escapeDoesNothing() {
        form_->show();
        QApplication::setActiveWindow(form_.get());
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // Tried from a button and from an edit, as the focused widget sees the key first. The
        // casts give the braced list a single element type, which the loop needs.
        for (QWidget* focus :
             {static_cast<QWidget*>(form_->BitBtn2), static_cast<QWidget*>(form_->Edit3)}) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            QVERIFY(form_->isVisible());
        }
        QCOMPARE(form_->Edit3->text(), QStringLiteral("10.0"));
    }

    // Closing the main window, by its button or by the close box, ends the message loop
    // and so the program; the hidden completion dialog does not keep it alive.
    void closingTheWindowEndsTheProgram_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Close button") << true;
        QTest::newRow("close box") << false;
    }
    void closingTheWindowEndsTheProgram() {
        QFETCH(bool, byButton);
        // Never shown, so it must not count as an open window. This class leaves Qt's
        // quit-on-last-window-closed setting at its default, on which the test depends.
        TFinishForm finish;
        form_->SetFinishForm(&finish);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // The close must happen inside the message loop, since a quit requested before exec()
        // starts has no effect; a zero timer fires once the loop is running.
        QTimer::singleShot(0, form_.get(), [&] {
            if (byButton) {
                form_->BitBtn1->click();
            } else {
                form_->close();
            }
        });
        QTimer guard;  // never hang
        guard.setSingleShot(true);
        // If the window's closing does not end the loop within 5 seconds, exec() returns 1 and the
        // comparison with 0 fails. The guard is a local object, so it stops with the function and
        // cannot end a later loop.
        connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
        guard.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form_->isVisible());
    }

  private:
    // Declared before form_, so that even without cleanup() the form would be destroyed first.
    std::unique_ptr<test::CurrentTempDir> cwd_;
    std::unique_ptr<TForm1> form_;
};

// Creates the QApplication and runs the private slots as tests, except that init() and cleanup()
// surround each one and a slot ending in _data fills the table for its namesake.
QTEST_MAIN(TestMainForm)
#include "test_MainForm.moc"
