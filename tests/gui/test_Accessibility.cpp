// What screen readers and keyboard users find in the main window: every field named after
// its label's caption, and every label the buddy of its field; help on every field and
// label, the same text as the field's description; the keyboard focus visible on every
// control that takes it.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "GuiTestSupport.h"
#include "gui/Accessibility.h"
#include "gui/F_Form.h"
#include "gui/FieldHelp.h"
#include "gui/MainForm.h"

using namespace vellmar;

class TestAccessibility : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        cwd_ = std::make_unique<test::CurrentTempDir>();
        form_ = std::make_unique<TForm1>();
    }
    void cleanup() {
        form_.reset();
        cwd_.reset();
    }

    void fieldIsNamedAfterItsLabel_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("caption");  // as the window shows it
        QTest::addColumn<QString>("name");     // as a screen reader reads it
        const struct {
            const char* number;
            const char* caption;
            const char* name;
        } rows[] = {
            {"2", " Tube Diameter (cm) ", "Tube Diameter (cm)"},
            {"3", " Tube Length (cm) ", "Tube Length (cm)"},
            {"4", " Flow Rate (cm3/s) ", "Flow Rate (cm3/s)"},
            {"5", "Number of Layers", "Number of Layers"},
            {"6", "Number of Length Division", "Number of Length Division"},
            {"7", "Sutterby Model Para. (ηo)", "Sutterby Model Para. (ηo)"},
            {"8", "Sutterby Model Para. (A)", "Sutterby Model Para. (A)"},
            {"9", "Sutterby Model Para. (B)", "Sutterby Model Para. (B)"},
            {"10", "Shift Factor Para. (AA)", "Shift Factor Para. (AA)"},
            {"11", "Shift Factor Para. (BB)", "Shift Factor Para. (BB)"},
            {"12", "Density (g/cm3)", "Density (g/cm3)"},
            {"13", "Specific Heat (cal/g.℃)", "Specific Heat (cal/g.℃)"},
            {"14", "Thermal Conduct. (cal/cm.s.℃)", "Thermal Conduct. (cal/cm.s.℃)"},
            {"15", "Wall Temperature (℃)", "Wall Temperature (℃)"},
            {"16", "Initial Temperature (℃)", "Initial Temperature (℃)"},
            {"18", " Save File Name ", "Save File Name"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.number)
                << QString::fromUtf8(row.number) << QString::fromUtf8(row.caption)
                << QString::fromUtf8(row.name);
        }
    }
    void fieldIsNamedAfterItsLabel() {
        QFETCH(QString, number);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        auto* label = form_->findChild<QLabel*>(QStringLiteral("Label") + number);
        auto* edit = form_->findChild<QLineEdit*>(QStringLiteral("Edit") + number);
        QVERIFY(label != nullptr);
        QVERIFY(edit != nullptr);

        QCOMPARE(edit->accessibleName(), name);
        QCOMPARE(label->buddy(), edit);
        // The caption on the screen keeps its blanks, and no mnemonic comes with the buddy.
        QCOMPARE(label->text(), caption);
        QVERIFY(!label->text().contains(QLatin1Char('&')));

        // What assistive technology is told: the name, and the label that labels the field.
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(QAccessible::Name), name);
        bool labelled = false;
        for (const auto& relation : field->relations(QAccessible::Label)) {
            labelled = labelled || relation.first->object() == label;
        }
        QVERIFY2(labelled, "the field's label is not reported as labelling it");
    }

    void everyEditOfTheWindowHasALabel() {
        // A field added later without a label of its number would go unnamed.
        const QList<QLineEdit*> edits = form_->findChildren<QLineEdit*>();
        QCOMPARE(edits.size(), 16);
        for (const QLineEdit* edit : edits) {
            QVERIFY2(!edit->accessibleName().isEmpty(), qPrintable(edit->objectName()));
        }
        // Naming again changes nothing.
        QCOMPARE(NameFieldsAfterLabels(*form_), 16);
        QCOMPARE(form_->Edit2->accessibleName(), QStringLiteral("Tube Diameter (cm)"));
    }

    void labelsWithoutFieldsAreLeftAlone() {
        TFinishForm finishForm;
        QCOMPARE(NameFieldsAfterLabels(finishForm), 0);
        QCOMPARE(finishForm.Label1->buddy(), nullptr);
        QCOMPARE(finishForm.Label3->buddy(), nullptr);
    }

    // Each field's help names the quantity and its unit; the label shows the same help,
    // and a screen reader reads it as the field's description. The captions stay.
    void everyFieldHasHelp_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("words");  // that the help must hold
        QTest::addColumn<bool>("fixed");
        QTest::newRow("diameter") << 2 << " Tube Diameter (cm) " << QStringList{"diameter", "cm"}
                                  << false;
        QTest::newRow("length") << 3 << " Tube Length (cm) " << QStringList{"length", "cm"}
                                << false;
        QTest::newRow("flow rate")
            << 4 << " Flow Rate (cm3/s) " << QStringList{"Flow rate", "cm³/s"} << false;
        QTest::newRow("layers") << 5 << "Number of Layers" << QStringList{"layers", "2 to 100"}
                                << false;
        QTest::newRow("divisions")
            << 6 << "Number of Length Division" << QStringList{"divisions", "2 to 1000"} << false;
        QTest::newRow("eta0") << 7 << "Sutterby Model Para. (ηo)"
                              << QStringList{"viscosity η0", "gf·s/cm²", "--eta0"} << true;
        QTest::newRow("A") << 8 << "Sutterby Model Para. (A)"
                           << QStringList{"Exponent A", "no unit", "--sutterby-a"} << true;
        QTest::newRow("B") << 9 << "Sutterby Model Para. (B)"
                           << QStringList{"Time constant B", "in s", "--sutterby-b"} << true;
        QTest::newRow("AA") << 10 << "Shift Factor Para. (AA)"
                            << QStringList{"AA", "in K", "--shift-aa"} << true;
        QTest::newRow("BB") << 11 << "Shift Factor Para. (BB)"
                            << QStringList{"BB", "no unit", "--shift-bb"} << true;
        QTest::newRow("density") << 12 << "Density (g/cm3)" << QStringList{"Density", "g/cm³"}
                                 << false;
        QTest::newRow("specific heat") << 13 << "Specific Heat (cal/g.℃)"
                                       << QStringList{"Specific heat", "cal/(g·℃)"} << false;
        QTest::newRow("conductivity") << 14 << "Thermal Conduct. (cal/cm.s.℃)"
                                      << QStringList{"conductivity", "cal/(cm·s·℃)"} << false;
        QTest::newRow("wall") << 15 << "Wall Temperature (℃)"
                              << QStringList{"Wall temperature", "℃"} << false;
        QTest::newRow("inlet") << 16 << "Initial Temperature (℃)"
                               << QStringList{"entering the tube", "℃"} << false;
        QTest::newRow("file") << 18 << " Save File Name " << QStringList{"result file", "Shift_JIS"}
                              << false;
    }
    void everyFieldHasHelp() {
        QFETCH(int, number);
        QFETCH(QString, caption);
        QFETCH(QStringList, words);
        QFETCH(bool, fixed);
        auto* edit = form_->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(number));
        auto* label = form_->findChild<QLabel*>(QStringLiteral("Label%1").arg(number));
        QVERIFY(edit != nullptr && label != nullptr);
        const QString help = edit->toolTip();
        for (const QString& word : words) {
            QVERIFY2(help.contains(word), qPrintable(help));
        }
        QCOMPARE(help.contains(QStringLiteral("Fixed in the window")), fixed);
        QCOMPARE(help.contains(QStringLiteral("vellmar-run")), fixed);
        QCOMPARE(label->toolTip(), help);
        QCOMPARE(edit->accessibleDescription(), help);
        QCOMPARE(label->text(), caption);
        if (QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(edit)) {
            QCOMPARE(reader->text(QAccessible::Description), help);
        }
    }

    // Every control the focus can reach shows that it has it, however it came there: the
    // buttons, each enabled field, the lists (empty or not) and the drive box.
    void theFocusShowsOnEveryControl() {
        form_->show();
        QApplication::setActiveWindow(form_.get());
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // The file list of an empty temporary directory is empty.
        QCOMPARE(form_->FileListBox1->count(), 0);
        QList<QWidget*> controls = {form_->BitBtn2, form_->BitBtn1};
        for (QLineEdit* edit : form_->findChildren<QLineEdit*>()) {
            if (edit->isEnabled()) {
                controls << edit;
            }
        }
        controls << form_->FileListBox1 << form_->DirectoryListBox1 << form_->DriveComboBox1;
        QCOMPARE(controls.size(), 2 + 11 + 3);
        for (QWidget* control : controls) {
            // The picture without the focus: the focus on another control.
            QWidget* other = control == form_->Edit18 ? form_->Edit2 : form_->Edit18;
            other->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            QVERIFY(!control->hasFocus());
            const QImage before = control->grab().toImage();
            control->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            QVERIFY(control->hasFocus());
            const QImage after = control->grab().toImage();
            int changed = 0;
            for (int y = 0; y < before.height(); ++y) {
                for (int x = 0; x < before.width(); ++x) {
                    changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
                }
            }
            // A mark runs along at least a side of the control.
            QVERIFY2(changed >= std::min(control->width(), control->height()),
                     qPrintable(QStringLiteral("%1: %2 pixels change with the focus")
                                    .arg(control->objectName())
                                    .arg(changed)));
        }
    }

  private:
    std::unique_ptr<test::CurrentTempDir> cwd_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(TestAccessibility)
#include "test_Accessibility.moc"
