// The completion dialog: its make-up and the ways to close it.

#include <QApplication>
#include <QTest>
#include <functional>

#include "GuiTestSupport.h"
#include "gui/F_Form.h"

using namespace vellmar;

using CloseAction = std::function<void(TFinishForm&)>;
// Makes the std::function type known to Qt's meta-type system, so that a test table can hold a
// closure in a column and QFETCH can take it out again.
Q_DECLARE_METATYPE(CloseAction)

class TestFinishForm : public QObject {
    Q_OBJECT

  private slots:
    // Closing the dialog closes the last visible window, and Qt by default then asks the
    // application to quit; that request could cut short the modal loop of a later show.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void windowSettings() {
        TFinishForm form;
        QCOMPARE(form.objectName(), QStringLiteral("FinishForm"));
        QCOMPARE(form.windowTitle(), QStringLiteral("FinishForm"));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.minimumSize(), QSize(367, 230));
        QCOMPARE(form.maximumSize(), QSize(367, 230));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.font().pixelSize(), 12);
        QCOMPARE(form.Panel1->geometry(), QRect(0, 0, 367, 230));
        QCOMPARE(form.Panel1->BevelInner(), Bevel::Lowered);
        QCOMPARE(form.Panel2->BevelOuter(), Bevel::Raised);
        QCOMPARE(form.Panel2->BevelInner(), Bevel::None);
        QCOMPARE(form.BitBtn1->Kind(), BitBtnKind::Ok);
        QVERIFY(form.BitBtn1->isDefault());
    }

    void components_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("size");  // empty for a label, which sizes itself
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QColor>("color");
        const QColor windowText = QApplication::palette().color(QPalette::WindowText);
        QTest::newRow("Panel2") << "Panel2"
                                << "Calculation is successfully finished !" << QPoint(22, 19)
                                << QSize(328, 50) << 19 << QColor(Qt::blue);
        QTest::newRow("Label3") << "Label3"
                                << "Ver. 1.2" << QPoint(143, 80) << QSize() << 16
                                << QColor(Qt::blue);
        QTest::newRow("Label1") << "Label1"
                                << "2008.8.3" << QPoint(139, 146) << QSize() << 16 << windowText;
        QTest::newRow("BitBtn1") << "BitBtn1"
                                 << "OK" << QPoint(126, 178) << QSize(100, 29) << 13
                                 << QColor(Qt::black);
    }
    void components() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QPoint, position);
        QFETCH(QSize, size);
        QFETCH(int, pixelSize);
        QFETCH(QColor, color);
        TFinishForm form;
        QWidget* widget = form.findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->parentWidget(), form.Panel1);
        QCOMPARE(widget->pos(), position);
        // A default QSize() is -1 by -1 and so invalid, which skips this check for the two label
        // rows; Panel2 is compared with 328 by 50 and BitBtn1 with 100 by 29.
        if (size.isValid()) {
            QCOMPARE(widget->size(), size);
        }
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        // Starts as an invalid colour, so a widget that matches none of the three casts fails the
        // final comparison instead of passing unchecked.
        QColor shown;
        if (auto* panel = qobject_cast<TPanel*>(widget)) {
            QCOMPARE(panel->Caption(), caption);
            shown = panel->palette().color(QPalette::WindowText);
        } else if (auto* label = qobject_cast<TLabel*>(widget)) {
            QCOMPARE(label->text(), caption);
            shown = label->palette().color(QPalette::WindowText);
        } else if (auto* button = qobject_cast<TBitBtn*>(widget)) {
            QCOMPARE(button->text(), caption);
            shown = button->palette().color(QPalette::ButtonText);
        }
        QCOMPARE(shown, color);
    }

    // However it is closed, the modal show returns; the button has the focus on every show.
    void closingWays_data() {
        QTest::addColumn<CloseAction>("close");
        QTest::newRow("OK clicked") << CloseAction(
            [](TFinishForm& form) { QTest::mouseClick(form.BitBtn1, Qt::LeftButton); });
        // The key goes to whichever widget has the focus, not to BitBtn1 by name, so this row also
        // depends on the focus being set when the dialog appears.
        QTest::newRow("Enter") << CloseAction([](TFinishForm& form) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Q_UNUSED(form);
        });
        QTest::newRow("Space on OK")
            << CloseAction([](TFinishForm& form) { QTest::keyClick(form.BitBtn1, Qt::Key_Space); });
        QTest::newRow("close box") << CloseAction([](TFinishForm& form) { form.close(); });
    }
    void closingWays() {
        QFETCH(CloseAction, close);
        TFinishForm form;
        QList<QWidget*> focused;
        // The watcher has to exist before ShowModal, which does not return until the dialog is
        // closed: the callback does the closing from inside that call. It notes the focus first,
        // since closing takes it away.
        test::ModalWatcher watcher([&](QWidget*) {
            focused << QApplication::focusWidget();
            close(form);
        });
        // The same form is shown twice, so the second pass proves that a closed form can be shown
        // again and that the focus is back on the button.
        for (int show = 0; show < 2; ++show) {
            form.ShowModal();
            QVERIFY(!form.isVisible());
        }
        QCOMPARE(watcher.seen.size(), 2);
        QCOMPARE(watcher.stuck, 0);
        // The extra parentheses keep the preprocessor from splitting the braced list at its comma
        // into further macro arguments.
        QCOMPARE(focused, (QList<QWidget*>{form.BitBtn1, form.BitBtn1}));
    }

    void escapeLeavesItOpen() {
        TFinishForm form;
        bool openAfterEscape = false;
        test::ModalWatcher watcher([&](QWidget*) {
            // Qt passes a key that the button ignores up to its parents, so the form gets its
            // chance to react. Visibility is stored before the click, because the click hides the
            // form whatever Escape did.
            QTest::keyClick(form.BitBtn1, Qt::Key_Escape);
            openAfterEscape = form.isVisible();
            form.BitBtn1->click();
        });
        form.ShowModal();
        QVERIFY(openAfterEscape);
        QCOMPARE(watcher.stuck, 0);
    }
};

QTEST_MAIN(TestFinishForm)
#include "test_FinishForm.moc"
