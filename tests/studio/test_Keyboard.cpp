// The studio by keyboard and by assistive tools: Tab walks the case panel group by group,
// each field followed by its unit selector, then into the answer and the views; every
// widget that takes focus has an accessible name; the group boxes' and buttons' mnemonics
// do not clash.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include "StudioTestSupport.h"
#include "studio/CasePanel.h"

using namespace vellmar::studio;
using namespace vellmar::studio::test;

namespace {

//! The widgets Tab reaches from `start`, in order, once round the window.
QList<QWidget*> TabChain(QWidget* start) {
    // The focus chain is a ring through every widget of the window, including those that take no
    // focus, so the walk has to filter it and can stop when it is back at `start`.
    QList<QWidget*> chain;
    QWidget* w = start;
    // `start` is tested first and only once. The cap of 1000 counts accepted widgets, so a ring
    // that never comes back to `start` still ends while it keeps yielding fields.
    do {
        // isVisibleTo asks whether the widget or a parent below the window is hidden, which leaves
        // out the pages of tabs not in front. A widget with a focus proxy hands its focus on, so
        // only the proxy is listed and nothing appears twice.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window()) && w->isEnabled() &&
            w->focusProxy() == nullptr) {
            chain << w;
        }
        w = w->nextInFocusChain();
    } while (w != start && chain.size() < 1000);
    return chain;
}

// Labels a failed check with class, object name and accessible name, so a widget whose names are
// both empty can still be told by its class.
QString Describe(const QWidget* w) {
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->accessibleName());
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this before each test function, so the scratch settings are in place before a
    // test builds its window.
    void init() { UseScratchSettings(settings_); }

    void tabWalksTheCaseThenTheAnswerAndTheViews() {
        StudioWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList names;
        // The chain is a ring, so the start only decides where the list begins: a widget placed
        // before tube_diameter would turn up at the end.
        for (QWidget* w : TabChain(Find<QLineEdit>(&window, "tube_diameter"))) {
            names << w->objectName();
        }
        // The page from top to bottom: each field, then its unit selector where it has one.
        const QStringList expected = {"tube_diameter",
                                      "tube_diameter_unit",
                                      "tube_length",
                                      "tube_length_unit",
                                      "flow_path_group",
                                      "flow_rate",
                                      "flow_rate_unit",
                                      "material_by_fields",
                                      "eta0",
                                      "eta0_unit",
                                      "sutterby_a",
                                      "sutterby_b",
                                      "sutterby_b_unit",
                                      "shift_aa",
                                      "shift_aa_unit",
                                      "shift_bb",
                                      "material_file",
                                      "material_choose",
                                      "material_library",
                                      "density",
                                      "density_unit",
                                      "specific_heat",
                                      "specific_heat_unit",
                                      "thermal_conductivity",
                                      "thermal_conductivity_unit",
                                      "wall_temperature",
                                      "wall_temperature_unit",
                                      "initial_temperature",
                                      "initial_temperature_unit",
                                      "solution_accurate",
                                      "solution_standard",
                                      "tolerance",
                                      "layers",
                                      "length_divisions",
                                      "answer_scroll",
                                      "display_units",
                                      "qt_tabwidget_tabbar",
                                      "profile_stations",
                                      "plots_reset",
                                      "plots_export",
                                      "plots_copy",
                                      "plots_scroll"};
        // The whole list is compared, order included, so a new widget that takes Tab must be added
        // to `expected` at its place on the page.
        QCOMPARE(names, expected);

        // Tab itself, as the user presses it, goes the same way through the case.
        Find<QLineEdit>(&window, "tube_diameter")->setFocus();
        // Index 0 has the focus already, so the seven presses reach indices 1 to 7, from
        // tube_diameter_unit to material_by_fields.
        for (int i = 1; i < 8; ++i) {
            // The key goes to whichever widget holds the focus now, since each press moves it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), expected[i]);
        }
    }

    void everyFocusableWidgetIsNamedAndDescribed() {
        StudioWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int fields = 0;
        // Unlike TabChain, this also takes in hidden and disabled widgets, so fields on a page not
        // in front need names too.
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() != nullptr) {
                continue;
            }
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(face != nullptr, qPrintable(Describe(w)));
            // The name is asked of the accessible interface, as a screen reader does, because Qt
            // can supply one from a button's text or a buddy label when none was set. A name of
            // blanks counts as missing.
            QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(Describe(w)));
            // Only direct children of a QuantityField match; for other parents, or none, the cast
            // gives null and the general checks above suffice.
            if (auto* field = qobject_cast<QuantityField*>(w->parentWidget())) {
                ++fields;
                // A field says its label and its unit, its selector which field it serves;
                // both are described by the field's meaning.
                const QString label = QString::fromUtf8(InfoOf(field->Field()).label.data());
                // This is the name set on the widget itself. Only its start is fixed, which leaves
                // room for the unit after the label, as in "Tube diameter, in mm".
                QVERIFY2(w->accessibleName().startsWith(label), qPrintable(Describe(w)));
                QVERIFY2(!face->text(QAccessible::Description).isEmpty(), qPrintable(Describe(w)));
            }
        }
        QCOMPARE(fields, 2 * vellmar::EntryFieldCount);  // each edit and each unit selector

        // The name follows the unit picked.
        PickUnit(&window, "tube_diameter", "mm");
        // Nothing is typed in between: picking the unit alone has to renew the name.
        QCOMPARE(Find<QLineEdit>(&window, "tube_diameter")->accessibleName(),
                 QString("Tube diameter, in mm"));
    }

    void mnemonicsDoNotClash() {
        StudioWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // From lower-case key to the text that took it first. The four loops below share the map,
        // so a menu and a button can clash as well as two buttons.
        QMap<QChar, QString> taken;
        // On a clash the check returns from this lambda only: the failure is recorded, the first
        // owner keeps the key and the walk goes on.
        const auto take = [&](const QString& text, const QString& owner) {
            const int at = text.indexOf(QRegularExpression("&[^&]"));
            if (at < 0) {
                return;
            }
            // Alt shortcuts ignore case, so "&Tube" and "&tolerance" would both claim 't'.
            const QChar key = text.at(at + 1).toLower();
            QVERIFY2(
                !taken.contains(key),
                qPrintable(
                    QStringLiteral("%1 and %2 share Alt+%3").arg(taken.value(key), owner, key)));
            taken.insert(key, owner);
        };
        // Only the menu bar's own titles are taken; the entries inside a menu answer to their
        // letters only while it is open.
        for (QAction* menu : window.menuBar()->actions()) {
            take(menu->text(), menu->text());
        }
        for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
            take(box->title(), box->title());
        }
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            take(button->text(), button->text());
        }
        for (QLabel* label : window.findChildren<QLabel*>()) {
            // In a QLabel the ampersand marks a shortcut only when the label has a buddy to pass
            // the focus to; otherwise it is plain text.
            if (label->buddy() != nullptr) {
                take(label->text(), label->text());
            }
        }
        // Every group of the case has one.
        for (const char* group : {"tube_group", "flow_group", "material_group", "thermal_group",
                                  "temperature_group", "solution_group"}) {
            // The loops above accept a title without a mnemonic, so its presence is checked here
            // by object name.
            QGroupBox* box = window.findChild<QGroupBox*>(group);
            QVERIFY2(box != nullptr, group);
            QVERIFY2(box->title().contains('&'), group);
        }
    }

  private:
    // A member, so the directory outlives every window built in the tests; it is deleted with the
    // test object.
    QTemporaryDir settings_;
};

QTEST_MAIN(KeyboardTest)
#include "test_Keyboard.moc"
