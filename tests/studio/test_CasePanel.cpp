// The case panel alone: a unit switch keeps the quantity and is remembered, a wrong value
// is named beside its field and nowhere else, tooltips say quantity, unit and meaning, and
// a material file shows its law, parameters, source and ranges.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "StudioTestSupport.h"
#include "studio/CasePanel.h"

using namespace vellmar::studio;
using namespace vellmar::studio::test;

// Checks the case panel through its widgets, with no main window around it. Each test builds its
// own CasePanel, finds widgets by object name (a field's name, with "_unit" or "_message" added
// for its unit box and message label), acts as a user would, and compares the texts shown with
// CurrentCase(), which is empty while a field is wrong. The panels share the settings kept in
// settings_, through which a chosen unit passes from one panel to the next.
class CasePanelTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and each data row, so the scratch settings are
    // in place before a panel reads its remembered units.
    void init() { UseScratchSettings(settings_); }

    // Each row gives the unit to switch to, the exact text expected then, and the text expected
    // after switching back.
    void unitSwitchKeepsTheQuantity_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("back");
        // The window's defaults rewritten by hand: 0.4 cm = 4 mm, 300 ℃ = 573.15 K,
        // 2.5 cm³/s × 1.2 g/cm³ = 3 g/s = 10.8 kg/h, 1.47 gf·s/cm² × 98.0665 Pa per gf/cm².
        QTest::newRow("diameter") << "tube_diameter"
                                  << "mm"
                                  << "4"
                                  << "0.4";
        QTest::newRow("length") << "tube_length"
                                << "m"
                                << "0.1"
                                << "10";
        // Temperature is the one row with an offset rather than a factor: 300 + 273.15 = 573.15.
        QTest::newRow("wall") << "wall_temperature"
                              << "K"
                              << "573.15"
                              << "300";
        // This conversion also needs another field, the density, because the unit changes from
        // volume to mass per time.
        QTest::newRow("flow by mass") << "flow_rate"
                                      << "kg/h"
                                      << "10.8"
                                      << "2.5";
        QTest::newRow("eta0") << "eta0"
                              << "Pa·s"
                              << "144.157755"
                              << "1.47";
    }
    void unitSwitchKeepsTheQuantity() {
        QFETCH(QString, field);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QFETCH(QString, back);
        CasePanel panel;
        // The starting unit is read from the box, so the way back does not depend on a unit
        // written into the rows.
        const QString cgs = Find<QComboBox>(&panel, field + "_unit")->currentText();
        PickUnit(&panel, field, unit);
        QCOMPARE(Find<QLineEdit>(&panel, field)->text(), text);
        PickUnit(&panel, field, cgs);
        // The texts are compared as strings, so rounding left over from the round trip would show,
        // for example 2.5 coming back as 2.4999999.
        QCOMPARE(Find<QLineEdit>(&panel, field)->text(), back);
        QVERIFY(panel.CurrentCase().has_value());
    }

    void unitChoiceIsRemembered() {
        {
            // The inner scope destroys the first panel before the second is built, so the unit can
            // reach the second only by way of the settings.
            CasePanel panel;
            PickUnit(&panel, "tube_diameter", "mm");
        }
        CasePanel next;
        QCOMPARE(Find<QComboBox>(&next, "tube_diameter_unit")->currentText(), QString("mm"));
        // The default quantity is rewritten in the remembered unit: 0.4 cm shows as 4 in mm, while
        // the case below still holds 0.4.
        QCOMPARE(Find<QLineEdit>(&next, "tube_diameter")->text(), QString("4"));
        QCOMPARE(next.CurrentCase()->tube.diameter, 0.4);
    }

    // Each message is a fragment that the label must contain, not its whole text.
    void wrongValueIsNamedBesideItsField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << "tube_diameter"
                                   << "abc"
                                   << "not a number";
        QTest::newRow("zero") << "tube_length"
                              << "0"
                              << "must be greater than 0";
        QTest::newRow("wrong unit") << "tube_length"
                                    << "4 bar"
                                    << "unit of pressure";
        QTest::newRow("layers") << "layers"
                                << "1"
                                << "whole number from 2 to 100";
        QTest::newRow("exponent") << "sutterby_a"
                                  << "1.5"
                                  << "physical range 0 <= A < 1";
        QTest::newRow("inlet") << "initial_temperature"
                               << "-5"
                               << "above 0";
        QTest::newRow("tolerance") << "tolerance"
                                   << "0.5"
                                   << "from 1e-09 to 0.01";
        QTest::newRow("density") << "density"
                                 << "-1"
                                 << "must be greater than 0";
    }
    void wrongValueIsNamedBesideItsField() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        CasePanel panel;
        // isVisible() is false for every child of a hidden panel. Without show() the field's own
        // message would fail its check and the check of the other labels would prove nothing.
        panel.show();
        // Starts as true, so the test fails below if the panel does not emit Changed(false) at
        // all.
        bool lastValid = true;
        connect(&panel, &CasePanel::Changed, this, [&](bool valid) { lastValid = valid; });
        const QString before = Find<QLineEdit>(&panel, field)->text();
        Type(&panel, field, text);
        QVERIFY(!lastValid);
        QVERIFY(!panel.CurrentCase());
        QLabel* label = Find<QLabel>(&panel, field + "_message");
        QVERIFY(label->isVisible());
        QVERIFY2(label->text().contains(message), qPrintable(label->text()));
        // No other field has a message.
        for (QLabel* other : panel.findChildren<QLabel*>()) {
            // Message labels are told from the panel's other labels by the end of their object
            // name.
            if (other != label && other->objectName().endsWith("_message")) {
                QVERIFY2(!other->isVisible(), qPrintable(other->objectName()));
            }
        }
        // Putting the old text back must emit Changed again, now with true, and hide the message.
        Type(&panel, field, before);
        QVERIFY(lastValid);
        QVERIFY(!label->isVisible());
    }

    // A mass flow becomes a volume flow by dividing by the density, so a wrong density leaves the
    // flow without a value, and the flow's message has to name the density as the cause.
    void massFlowWaitsForTheDensity() {
        CasePanel panel;
        panel.show();
        PickUnit(&panel, "flow_rate", "kg/h");
        Type(&panel, "density", "x");
        QLabel* flow = Find<QLabel>(&panel, "flow_rate_message");
        QVERIFY(flow->isVisible());
        QVERIFY2(flow->text().contains("density"), qPrintable(flow->text()));
        // Only the density is retyped. The flow's message goes because the flow is judged again
        // when the density changes.
        Type(&panel, "density", "1.2");
        QVERIFY(!flow->isVisible());
    }

    void tooltipsSayQuantityUnitAndMeaning() {
        CasePanel panel;
        QLineEdit* diameter = Find<QLineEdit>(&panel, "tube_diameter");
        QVERIFY2(diameter->toolTip().contains("length, in cm"), qPrintable(diameter->toolTip()));
        QVERIFY(diameter->toolTip().contains("inner diameter"));
        // The tooltip is read again from the same widget, since it has to follow the unit box and
        // not stay as first built.
        PickUnit(&panel, "tube_diameter", "mm");
        QVERIFY2(diameter->toolTip().contains("length, in mm"), qPrintable(diameter->toolTip()));
        QVERIFY(Find<QLineEdit>(&panel, "layers")->toolTip().contains("whole number"));
    }

    void libraryMaterialIsChosenByName() {
        CasePanel panel;
        auto* library = Find<QComboBox>(&panel, "material_library");
        const int index = library->findText(QStringLiteral("ps-styron-678e"));
        // findText gives -1 for a missing name, and entry 0 is the one the box returns to after a
        // choice, so a material must lie above 0.
        QVERIFY2(index > 0, "the library's polystyrene is offered");
        // activated is the signal of a choice made by the user. Setting the index from code would
        // not emit it, so the test emits it itself.
        emit library->activated(index);
        QVERIFY2(Find<QLineEdit>(&panel, "material_file")->text().endsWith("ps-styron-678e.toml"),
                 qPrintable(Find<QLineEdit>(&panel, "material_file")->text()));
        QCOMPARE(library->currentIndex(), 0);
        const std::optional<vellmar::Case> c = panel.CurrentCase();
        QVERIFY(c && c->material.material);
        QCOMPARE(c->material.material->name, std::string("PS Styron 678E (Cross-WLF)"));
    }

    void materialFileShowsItsLaw() {
        CasePanel panel;
        QVERIFY(panel.Material()->LoadFile(kExamples + "/materials/hdpe-cross-wlf.toml"));
        const QString info = Find<QLabel>(&panel, "material_info")->text();
        QVERIFY2(info.contains("Law: cross-wlf"), qPrintable(info));
        QVERIFY(info.contains("Source: published Cross-WLF example set for a high-density polyethylene"));
        QVERIFY(info.contains("tau_star = 658.421 gf/cm2"));
        QVERIFY(info.contains("Valid temperatures: 200 to 280 ℃"));
        QVERIFY(info.contains("Valid shear rates: 1 to 10000 1/s"));
        // While a material file is in use, the panel's own constants are disabled.
        QVERIFY(!Find<QLineEdit>(&panel, "eta0")->isEnabled());
        const std::optional<vellmar::Case> c = panel.CurrentCase();
        QVERIFY(c && c->material.material);
        QCOMPARE(c->material.material->law->Name(), std::string("cross-wlf"));

        // A file that cannot be read keeps the material and says why beside the file.
        QVERIFY(!panel.Material()->LoadFile(kExamples + "/no-such-material.toml"));
        QLabel* message = Find<QLabel>(&panel, "material_message");
        // This panel is not shown, so isVisible() would be false in either case. isHidden() tells
        // whether the label itself is hidden.
        QVERIFY(!message->isHidden());
        QVERIFY2(message->text().contains("no-such-material.toml"), qPrintable(message->text()));
        QCOMPARE(panel.CurrentCase()->material.material->law->Name(), std::string("cross-wlf"));

        // Going back to the fields enables them again and takes the file's material out of the
        // case.
        Find<QRadioButton>(&panel, "material_by_fields")->click();
        QVERIFY(Find<QLineEdit>(&panel, "eta0")->isEnabled());
        QVERIFY(!panel.CurrentCase()->material.material);
    }

  private:
    QTemporaryDir settings_;
};

// The class is declared in a source file, so the moc output has to be included below for its
// Q_OBJECT code to be built.
QTEST_MAIN(CasePanelTest)
#include "test_CasePanel.moc"
