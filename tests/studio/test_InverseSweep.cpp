// The studio's Ask backwards and Sweep tabs: a solve gives the numbers vellmar-run's
// --solve-for prints for the same case, an unreachable target shows the core's message,
// "Use this value" puts the root into the case panel as one undo step, the sensitivity
// table ranks the inputs as vellmar-run's --sensitivities does, a sweep's CSV is the bytes
// of vellmar-run --sweep --csv, the plot draws one curve per value of the second axis, and
// Stop stops the work under way.

#include <qcustomplot.h>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include "StudioTestSupport.h"
#include "studio/BackgroundTask.h"
#include "studio/CaseDocument.h"
#include "studio/CasePanel.h"
#include "studio/InversePanel.h"
#include "studio/SweepPanel.h"

using namespace vellmar::studio;
using namespace vellmar::studio::test;

namespace {

// Holds one finished vellmar-run process. Both streams are kept apart because the tests compare a
// studio message with the error text alone and parse tables from the standard output alone.
struct RunOutput {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs vellmar-run to its end with `dir` as working directory, so a relative file argument such as
// run.csv lands there. The wait blocks for up to 120 s without running the event loop, so an open
// studio window handles no events meanwhile.
RunOutput RunVellmar(const QStringList& arguments, const QString& dir) {
    QProcess run;
    run.setWorkingDirectory(dir);
    run.start(QStringLiteral(VELLMAR_RUN_PATH), arguments);
    run.waitForFinished(120000);
    return {run.exitCode(), QString::fromUtf8(run.readAllStandardOutput()),
            QString::fromUtf8(run.readAllStandardError())};
}

// Chooses by the item's data, not by its shown text, so a changed label does not break the tests.
void Pick(QWidget* root, const QString& name, const QString& data) {
    QComboBox* box = Find<QComboBox>(root, name);
    const int index = box->findData(data);
    if (index < 0) {
        // qFatal ends the whole test program. A QVERIFY here would only return from this helper
        // and let the calling test go on with the wrong choice.
        qFatal("no choice %s in %s", qPrintable(data), qPrintable(name));
    }
    box->setCurrentIndex(index);
}

// Chooses by the shown text, which must match exactly, including case and special characters such
// as ℃.
void PickText(QWidget* root, const QString& name, const QString& text) {
    QComboBox* box = Find<QComboBox>(root, name);
    const int index = box->findText(text);
    if (index < 0) {
        qFatal("no unit %s in %s", qPrintable(text), qPrintable(name));
    }
    box->setCurrentIndex(index);
}

//! Asks the Ask backwards tab for `input` at `output` = `target` `unit`.
void Ask(StudioWindow& window, const QString& input, const QString& output, const QString& target,
         const QString& unit) {
    // The click only starts the question. Callers wait on Answer() themselves, or look at
    // SolveTask() when they expect a refusal or want to stop the work.
    Pick(&window, "inverse_input", input);
    Pick(&window, "inverse_output", output);
    Type(&window, "inverse_target", target);
    PickText(&window, "inverse_target_unit", unit);
    Find<QPushButton>(&window, "inverse_solve")->click();
}

InversePanel* Inverse(StudioWindow& window) {
    return Find<InversePanel>(&window, "inverse_panel");
}
SweepPanel* Sweep(StudioWindow& window) {
    return Find<SweepPanel>(&window, "sweep_panel");
}

//! The first number of a shown text ("27.642019 ± 0.000089 cm³/s" gives 27.642019).
double LeadingNumber(const QString& text) {
    return text.section(QLatin1Char(' '), 0, 0).toDouble();
}

}  // namespace

// Qt Test runs the slots one after another on a single object, so the two temporary directories
// are shared between tests while every test builds its own StudioWindow. The expected values come
// from running vellmar-run without naming a case, so a comparison holds only while a new window's
// case equals that program's default.
class InverseSweepTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls init before each test slot, so the scratch settings are in place before a
    // window is constructed.
    void init() { UseScratchSettings(settings_); }

    void solveGivesTheRunsNumbersAndUseThisValueIsOneStep() {
        StudioWindow window;
        window.show();
        QVERIFY(window.Case()->CurrentCase().has_value());
        // The QString copies the characters within this statement, so `before` stays valid after
        // the field changes.
        const QString before =
            window.Case()->Field(vellmar::EntryField::FlowRate)->Text().text.c_str();
        Ask(window, "flow-rate", "pressure-drop", "200", "bar");
        // qWaitFor keeps the event loop running, which lets the background solve deliver its
        // answer to the panel.
        QVERIFY(QTest::qWaitFor([&] { return Inverse(window)->Answer().has_value(); }, 60000));

        const QMap<QString, QString> expected = RunHeadline(
            {"--solve-for", "flow-rate", "--target", "pressure-drop=200 bar"}, scratch_.path());
        QVERIFY2(expected.contains("Flow rate"), "vellmar-run printed no flow rate");
        QTableWidget* roots = Find<QTableWidget>(&window, "inverse_roots");
        // The row count is checked first because item(0, n) gives null for a missing row, and the
        // lines below dereference it.
        QCOMPARE(roots->rowCount(), 1);
        QCOMPARE(roots->item(0, 0)->text(), expected["Flow rate"]);
        QCOMPARE(roots->item(0, 1)->text(), expected["Pressure drop reached"]);
        QCOMPARE(roots->item(0, 2)->text(), QString("rising"));
        QVERIFY(Find<QLabel>(&window, "inverse_status")->text().contains("searched from"));

        // The root goes into the flow rate's field: the case then runs at the printed value
        // to within the printed uncertainty.
        const int steps = window.Document()->History()->count();
        // The step count is taken just before this click, so whatever the solve itself did to the
        // history does not count.
        Find<QPushButton>(&window, "inverse_use_0")->click();
        const std::optional<vellmar::Case> used = window.Case()->CurrentCase();
        QVERIFY(used.has_value());
        const QString printed = expected["Flow rate"];
        const double value = LeadingNumber(printed);
        // Split at spaces, "27.642019 ± 0.000089 cm³/s" has the number in section 0, the sign in
        // section 1 and the uncertainty 0.000089 in section 2.
        const double uncertainty = printed.section(QLatin1Char(' '), 2, 2).toDouble();
        // The case's flow rate is compared with the printed number without conversion, so the
        // printed unit has to be the one the case stores.
        QVERIFY2(std::abs(used->flow.volumetricFlowRate - value) <= uncertainty,
                 qPrintable(QString::number(used->flow.volumetricFlowRate, 'g', 17)));
        QCOMPARE(window.Document()->History()->count(), steps + 1);
        // One undo step takes it back.
        window.Document()->Undo();
        // Compares the field's text rather than its value, so undo must also bring back the way
        // the number was written.
        QCOMPARE(QString::fromStdString(
                     window.Case()->Field(vellmar::EntryField::FlowRate)->Text().text),
                 before);
    }

    void anUnreachableTargetShowsTheReachableInterval() {
        StudioWindow window;
        window.show();
        Ask(window, "flow-rate", "pressure-drop", "1e6", "bar");
        // An answer is expected here too: it tells that the solve ended, not that a root was
        // found.
        QVERIFY(QTest::qWaitFor([&] { return Inverse(window)->Answer().has_value(); }, 60000));
        const RunOutput run = RunVellmar(
            {"--solve-for", "flow-rate", "--target", "pressure-drop=1e6 bar"}, scratch_.path());
        QCOMPARE(run.exitCode, 1);
        QLabel* message = Find<QLabel>(&window, "inverse_message");
        // isHidden looks at the label's own state only. isVisible would also be false when the
        // label sits on a tab that is not in front.
        QVERIFY(!message->isHidden());
        QCOMPARE(message->text(), run.err.trimmed());
        QVERIFY(message->text().contains("reaches"));
        QCOMPARE(Find<QTableWidget>(&window, "inverse_roots")->rowCount(), 0);
    }

    void aTargetThatDoesNotReadIsRefusedAtOnce() {
        StudioWindow window;
        Ask(window, "tube-length", "largest-melt-temperature", "abc", "℃");
        // No events are processed between the click and this check, so the refusal has to happen
        // inside the click itself.
        QVERIFY(!Inverse(window)->SolveTask()->Running());
        QLabel* message = Find<QLabel>(&window, "inverse_message");
        QVERIFY2(message->text().contains("abc"), qPrintable(message->text()));
    }

    void sensitivitiesRankAsTheRunDoes() {
        StudioWindow window;
        Find<QPushButton>(&window, "sensitivities_run")->click();
        QTableWidget* table = Find<QTableWidget>(&window, "sensitivities_table");
        QVERIFY(QTest::qWaitFor([&] { return table->rowCount() > 0; }, 120000));
        const RunOutput run = RunVellmar({"--sensitivities"}, scratch_.path());
        QCOMPARE(run.exitCode, 0);
        // The printed table's rows lie between its header ("Input  Value  dP ...") and the
        // outputs' legend: the input's name, its value, then the six elasticities, dP first.
        QStringList names;
        QList<double> pressure;
        bool inTable = false;
        for (const QString& line : run.out.split('\n')) {
            if (line.startsWith("Outputs:")) {
                break;
            }
            const QStringList words = line.split(' ', Qt::SkipEmptyParts);
            // A row has at least eight words: name, value and six elasticities. Counting from the
            // end finds dP even when the value carries a unit: with eight words it is index 2,
            // with nine it is index 3.
            if (inTable && words.size() >= 8) {
                names << words.front();
                pressure << words[words.size() - 6].toDouble();
            }
            // Set after the row check, so the header line itself is not taken for a row.
            inTable = inTable || line.startsWith("Input ");
        }
        // Guards the parser: if the header were not recognised, the list would be empty and the
        // loop below would compare nothing.
        QVERIFY(names.size() > 10);
        QCOMPARE(table->rowCount(), names.size());
        for (int r = 0; r < names.size(); ++r) {
            // Names are compared row by row, so this checks the order of the ranking and not just
            // its members.
            QCOMPARE(table->item(r, 0)->text(), names[r]);
            // The printed value has four decimals; the studio's shows its error estimate.
            const double shown = LeadingNumber(table->item(r, 2)->text());
            QVERIFY2(std::abs(shown - pressure[r]) <= 1e-3,
                     qPrintable(names[r] + ": " + table->item(r, 2)->text()));
        }
    }

    void stopEndsTheQuestionAndTheTable() {
        StudioWindow window;
        InversePanel* inverse = Inverse(window);
        Ask(window, "wall-temperature", "exit-bulk-temperature", "290", "℃");
        QVERIFY(inverse->SolveTask()->Running());
        Find<QPushButton>(&window, "inverse_stop")->click();
        // Read straight after the click, so the status must change at once, before the worker has
        // ended; Busy() is waited for separately.
        QCOMPARE(Find<QLabel>(&window, "inverse_status")->text(), QString("Stopped"));
        // The solve under way ended by the stop, not by finishing.
        QTRY_VERIFY_WITH_TIMEOUT(!inverse->SolveTask()->Busy(), 60000);
        QCOMPARE(inverse->SolveTask()->Cancelled(), 1);
        // Runs the event loop a little longer, so a late result still queued from the stopped
        // solve would arrive and fail the next check.
        QTest::qWait(50);
        QVERIFY(!inverse->Answer().has_value());

        // Run and stop follow with no event handling between them, which covers a stop that comes
        // right after the start.
        Find<QPushButton>(&window, "sensitivities_run")->click();
        Find<QPushButton>(&window, "sensitivities_stop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!inverse->SensitivityTask()->Busy(), 60000);
        QCOMPARE(inverse->SensitivityTask()->Cancelled(), 1);
        QCOMPARE(Find<QTableWidget>(&window, "sensitivities_table")->rowCount(), 0);
    }

    void theSweepsCsvIsTheRunsBytes() {
        StudioWindow window;
        Pick(&window, "sweep_axis1_input", "flow-rate");
        // Written as FIRST:LAST:COUNT: four flow rates from 1 to 4. With the two diameters of the
        // second axis this makes 4 × 2 = 8 cases.
        Type(&window, "sweep_axis1_values", "1:4:4");
        Find<QCheckBox>(&window, "sweep_axis2_on")->setChecked(true);
        Pick(&window, "sweep_axis2_input", "tube-diameter");
        Type(&window, "sweep_axis2_values", "3;5");
        PickUnit(&window, "sweep_axis2", "mm");
        SweepPanel* sweep = Sweep(window);
        // The spy records only signals sent after it is made, so it must exist before the run
        // button is clicked.
        QSignalSpy shown(sweep, &SweepPanel::Shown);
        Find<QPushButton>(&window, "sweep_run")->click();
        QVERIFY(shown.wait(120000));
        QCOMPARE(Find<QLabel>(&window, "sweep_status")->text(), QString("8 cases"));

        const QString ours = scratch_.filePath("studio.csv");
        QString error;
        QVERIFY2(sweep->ExportCsv(ours, &error), qPrintable(error));
        const RunOutput run = RunVellmar({"--accurate", "--sweep", "flow-rate=1:4:4", "--sweep",
                                          "tube-diameter=3 mm;5 mm", "--csv", "run.csv"},
                                         scratch_.path());
        QCOMPARE(run.exitCode, 0);
        QFile a(ours);
        QFile b(scratch_.filePath("run.csv"));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        QCOMPARE(bytes, b.readAll());
        // Equal bytes alone would also hold for two empty files; the header shows there is
        // content. It names cm although the diameters were entered in mm.
        QVERIFY(bytes.startsWith("flow_rate [cm3/s],tube_diameter [cm],"));

        // Eight rows; one curve per diameter, four points each.
        QCOMPARE(Find<QTableWidget>(&window, "sweep_table")->rowCount(), 8);
        QCustomPlot* plot = Find<QCustomPlot>(&window, "sweep_plot");
        QCOMPARE(plot->graphCount(), 2);
        for (int g = 0; g < 2; ++g) {
            QCOMPARE(plot->graph(g)->dataCount(), 4);
        }
    }

    void aWrongAxisIsRefusedAtOnce() {
        StudioWindow window;
        // Only two of the three parts are given, so the status is expected to show the wanted
        // form.
        Type(&window, "sweep_axis1_values", "1:10");
        Find<QPushButton>(&window, "sweep_run")->click();
        QVERIFY(!Sweep(window)->Task()->Running());
        QVERIFY2(Find<QLabel>(&window, "sweep_status")->text().contains("FIRST:LAST:COUNT"),
                 qPrintable(Find<QLabel>(&window, "sweep_status")->text()));
    }

    void stopEndsTheSweep() {
        StudioWindow window;
        Pick(&window, "sweep_axis1_input", "flow-rate");
        // 2000 cases make the sweep long enough for the stop to land before its end.
        Type(&window, "sweep_axis1_values", "1:10:2000");
        SweepPanel* sweep = Sweep(window);
        Find<QPushButton>(&window, "sweep_run")->click();
        // Waits for at least one finished case, so the stop hits a sweep that is truly under way.
        QTRY_VERIFY_WITH_TIMEOUT(sweep->Finished() > 0, 60000);
        Find<QPushButton>(&window, "sweep_stop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!sweep->Task()->Busy(), 300000);
        QVERIFY2(sweep->Finished() < sweep->Total(),
                 qPrintable(QString::number(sweep->Finished())));
        QVERIFY(Find<QLabel>(&window, "sweep_status")->text().startsWith("Stopped after"));
        // A stopped sweep offers no CSV, even though some of its cases have finished.
        QVERIFY(sweep->CsvText().empty());
    }

  private:
    QTemporaryDir settings_;
    QTemporaryDir scratch_;
};

// Supplies main with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(InverseSweepTest)
#include "test_InverseSweep.moc"
