// What screen readers and keyboard users find in the main window: every field named after
// its label's caption, and every label the buddy of its field.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "GuiTestSupport.h"
#include "gui/Accessibility.h"
#include "gui/F_Form.h"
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

  private:
    std::unique_ptr<test::CurrentTempDir> cwd_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(TestAccessibility)
#include "test_Accessibility.moc"
