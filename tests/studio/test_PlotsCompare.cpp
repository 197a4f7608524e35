// The plots and the comparison of answers: pinned answers of two flow rates side by side
// with their differences, a pinned standard solution beside the accurate one, the plots'
// curves against the run's own numbers and vellmar-run's summary, their CSV and text, and
// a reset after zooming. Expected numbers come from vellmar-run's JSON summary of the same
// case or from the case runner itself, never from the panels' own formatting.

#include <qcustomplot.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "StudioTestSupport.h"
#include "app/CaseRunner.h"
#include "studio/CasePanel.h"
#include "studio/ComparePanel.h"
#include "studio/PlotsPanel.h"

using namespace vellmar;
using namespace vellmar::studio;
using namespace vellmar::studio::test;

namespace {

//! Waits until the headline shows a fresh answer other than `before`.
bool AwaitAnswer(StudioWindow& window, const LiveAnswer* before = nullptr) {
    // The wait ends only when three things hold together: there is an answer, it is not stale, and
    // it is not `before`. Passing the old answer matters after a change of the case. Without it,
    // an answer still on show could end the wait too early.
    HeadlinePanel* headline = window.Headline();
    return QTest::qWaitFor(
        [&] {
            // Answers are told apart by address, not by content, so a new answer with the same
            // numbers still counts as another one.
            return headline->Answer() && headline->Answer().get() != before && !headline->IsStale();
        },
        60000);
}

//! vellmar-run's JSON summary of a run with `arguments`.
QJsonObject RunSummary(QStringList arguments, const QString& dir) {
    // Each call writes the same path in `dir`, so a caller gets the parsed object back and must
    // not go to the file for an earlier run.
    const QString path = dir + QStringLiteral("/summary.json");
    // The old summary goes first. Otherwise a run that fails would leave the previous call's
    // numbers to be read as its own.
    QFile::remove(path);
    arguments << QStringLiteral("--summary") << path;
    QString failure;
    RunHeadline(arguments, dir, &failure);
    QFile file(path);
    // A missing file gives a warning with the run's failure text and an empty object. Lookups in
    // an empty object yield 0, not an error, so a caller that needs to know must ask isEmpty().
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("vellmar-run wrote no summary: %s", qPrintable(failure));
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The key is looked up under the summary's "exit" object. A key that is not there reads as 0.0, so
// a misspelt key shows up as a wrong number and not as a failure to read.
double Exit(const QJsonObject& summary, const char* key) {
    return summary[QStringLiteral("exit")].toObject()[QLatin1String(key)].toDouble();
}
double Design(const QJsonObject& summary, const char* key) {
    return summary[QStringLiteral("design")].toObject()[QLatin1String(key)].toDouble();
}
// The outlet is taken to be the last entry of "stations", which therefore have to run from the
// inlet to the outlet.
double OutletStation(const QJsonObject& summary, const char* key) {
    const QJsonArray stations = summary[QStringLiteral("stations")].toArray();
    return stations.last().toObject()[QLatin1String(key)].toDouble();
}

// The tolerance scales with the larger magnitude: at 1e-12, 1000 and 1000.0000000005 agree, since
// they differ by 5e-10 and 1e-9 is allowed. Against an expected 0 only values up to about 1e-300
// pass, so zero is in effect compared exactly. A NaN on either side fails.
bool Near(double a, double b, double relative = 1e-12) {
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b)) + 1e-300;
}

//! The row of the comparison labelled `label`, or -1.
int RowOf(QTableWidget* table, const QString& label) {
    for (int r = 0; r < table->rowCount(); ++r) {
        // QTableWidget::item returns null for a cell that was never filled, so the pointer is
        // checked before its text is read.
        if (table->item(r, 0) != nullptr && table->item(r, 0)->text() == label) {
            return r;
        }
    }
    return -1;
}

// Reads the number stored in the cell under Qt::UserRole, not the text shown, so a comparison is
// not limited to the digits on display. The cell has to exist: a row of -1 from RowOf must be
// caught before this is called.
double Number(QTableWidget* table, int row, int column) {
    return table->item(row, column)->data(Qt::UserRole).toDouble();
}

// Goes through the widgets as a user would: the name has to be in its field before the button is
// clicked. Callers first wait for a fresh answer, so that it is clear which one is pinned.
void Pin(StudioWindow& window, const QString& name) {
    Type(&window, "pin_name", name);
    Find<QPushButton>(&window, "pin_button")->click();
}

// QCustomPlot keeps a graph's points sorted by key, so the keys come out ascending and
// Keys(graph)[k] belongs to Values(graph)[k]. The result is a copy and stays as it was when the
// plot is redrawn.
QVector<double> Keys(QCPGraph* graph) {
    QVector<double> keys;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
        keys << it->key;
    }
    return keys;
}
QVector<double> Values(QCPGraph* graph) {
    QVector<double> values;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
        values << it->value;
    }
    return values;
}

PlotsPanel* Plots(StudioWindow& window) {
    return Find<PlotsPanel>(&window, "plots");
}

}  // namespace

// Each test opens a window of its own, waits for its answer, and solves the same case apart from
// the window, with vellmar-run or RunCase. The tests rely on the window's starting case being the
// one vellmar-run solves when no case arguments are given.
class PlotsCompareTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test slot, so the scratch settings are set up before that
    // test creates its window.
    void init() { UseScratchSettings(settings_); }

    // Columns in the comparison: 0 the label, 1 the current answer, 2 the pinned one, 3 pinned
    // minus current. The two cases differ in the flow rate alone, which is 3 for the current
    // answer.
    void pinnedFlowRatesShowTheirNumbersAndDifferences() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        Pin(window, "at 2.5");
        // Kept only to recognise the old answer by its address, and taken before the flow rate is
        // typed, while it is still the headline's answer.
        const LiveAnswer* first = window.Headline()->Answer().get();
        Type(&window, "flow_rate", "3");
        QVERIFY(AwaitAnswer(window, first));

        const QJsonObject pinned = RunSummary({"--accurate"}, scratch_.path());
        const QJsonObject current = RunSummary({"--accurate", "--flow-rate", "3"}, scratch_.path());
        QVERIFY(!pinned.isEmpty() && !current.isEmpty());
        QTableWidget* table = Find<QTableWidget>(&window, "compare_table");
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Current (accurate)"));
        QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("at 2.5 (accurate)"));
        struct Expected {
            const char* label;
            double pinned;
            double current;
        };
        // The expected numbers sit in three parts of the summary: the exit values, the last
        // station and the design figures. Each row names the label it must be found under.
        const std::vector<Expected> rows = {
            {"Pressure drop", Exit(pinned, "pressure_drop"), Exit(current, "pressure_drop")},
            {"Exit bulk temperature", Exit(pinned, "bulk_temperature"),
             Exit(current, "bulk_temperature")},
            {"Wall shear stress, outlet", OutletStation(pinned, "wall_shear_stress"),
             OutletStation(current, "wall_shear_stress")},
            {"Mean residence time", Design(pinned, "mean_residence_time"),
             Design(current, "mean_residence_time")},
            {"Reynolds number", Design(pinned, "reynolds"), Design(current, "reynolds")},
        };
        for (const Expected& e : rows) {
            const int row = RowOf(table, e.label);
            QVERIFY2(row >= 0, e.label);
            QVERIFY2(Near(Number(table, row, 1), e.current), e.label);
            QVERIFY2(Near(Number(table, row, 2), e.pinned), e.label);
            // The difference gets the looser 1e-9, because subtracting two numbers of similar size
            // magnifies their rounding error relative to the result.
            QVERIFY2(Near(Number(table, row, 3), e.pinned - e.current, 1e-9), e.label);
            // Equal values would make the row prove nothing about which column holds which answer.
            // This also catches a key missing from both summaries, which would read as 0 twice.
            QVERIFY2(e.pinned != e.current, e.label);
        }
        // The texts are those vellmar-run prints for each case.
        const QMap<QString, QString> printed = RunHeadline({"--accurate"}, scratch_.path());
        const int pressure = RowOf(table, "Pressure drop");
        QCOMPARE(table->item(pressure, 2)->text(), printed.value("Pressure drop"));
        QCOMPARE(table->item(pressure, 1)->text(),
                 RunHeadline({"--accurate", "--flow-rate", "3"}, scratch_.path())
                     .value("Pressure drop"));
        // The relative difference: less flow, less pressure drop.
        QVERIFY(table->item(pressure, 3)->text().startsWith('-'));
        // The percentage is relative to the current answer, not the pinned one: 80 pinned against
        // 100 current would read -20.00.
        QVERIFY(table->item(pressure, 3)
                    ->text()
                    .contains(QString::number(
                        100.0 * (Exit(pinned, "pressure_drop") - Exit(current, "pressure_drop")) /
                            Exit(current, "pressure_drop"),
                        'f', 2)));

        // A name taken is told beside the name, and nothing is pinned.
        Pin(window, "at 2.5");
        // isHidden() asks whether the label itself was hidden, whatever the state of its parents,
        // so the check does not depend on which tab is in front.
        QVERIFY(!Find<QLabel>(&window, "pin_message")->isHidden());
        QVERIFY(Find<QLabel>(&window, "pin_message")->text().contains("pinned already"));
        QCOMPARE(Find<QListWidget>(&window, "pinned_list")->count(), 1);
        // Unpinned, only the current answer is left.
        Find<QListWidget>(&window, "pinned_list")->setCurrentRow(0);
        // The button needs a selected row, hence the setCurrentRow before it. The pin's column and
        // its difference column go together, which leaves the label and the current answer.
        Find<QPushButton>(&window, "unpin_button")->click();
        QCOMPARE(table->columnCount(), 2);
    }

    void pinnedStandardShowsItsError() {
        StudioWindow window;
        window.show();
        Find<QRadioButton>(&window, "solution_standard")->click();
        // AwaitAnswer would not do here: it could accept an accurate answer that arrives first.
        // The wait therefore also asks that the result is not an accurate one.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto answer = window.Headline()->Answer();
                return answer && !answer->result->accurate && !window.Headline()->IsStale();
            },
            60000));
        // Pinned by the shortcut, under the next free name.
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Find<QListWidget>(&window, "pinned_list")->count(), 1);
        const LiveAnswer* standard = window.Headline()->Answer().get();
        Find<QRadioButton>(&window, "solution_accurate")->click();
        QVERIFY(AwaitAnswer(window, standard));

        const QJsonObject march = RunSummary({}, scratch_.path());
        const QJsonObject accurate = RunSummary({"--accurate"}, scratch_.path());
        QTableWidget* table = Find<QTableWidget>(&window, "compare_table");
        QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("Pin 1 (standard)"));
        for (const char* key : {"pressure_drop", "bulk_temperature"}) {
            const int row =
                RowOf(table, key == std::string("pressure_drop") ? "Pressure drop"
                                                                 : "Exit bulk temperature");
            // Standard minus accurate, the same sign as the table's pinned minus current, since
            // the standard answer is the pinned one.
            const double error = Exit(march, key) - Exit(accurate, key);
            QVERIFY2(Near(Number(table, row, 3), error, 1e-9), key);
            // The standard solution's error is far beyond the accurate one's error bar,
            // and the difference says so.
            QVERIFY2(
                std::fabs(error) > 10.0 * Exit(accurate, (std::string(key) + "_error").c_str()),
                key);
            QVERIFY2(table->item(row, 3)->font().bold(), key);
        }
    }

    void plotsHoldTheAnswersNumbers() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        PlotsPanel* plots = Plots(window);
        const QJsonObject summary = RunSummary({"--accurate"}, scratch_.path());
        // The run itself, solved again here from the case the panel holds.
        const CaseResult run = RunCase(*window.Case()->CurrentCase());
        // A reference into `run`, which must therefore stay alive as long as `full` is used.
        const FlowSolution& full = *run.full;

        // The pressure drop at the reported stations: the summary's table.
        QCPGraph* pressure = plots->PlotWidget(AnswerPlot::PressureDrop)->graph(0);
        const QJsonArray stations = summary["stations"].toArray();
        // The sizes are compared first, so that the loop below cannot index past the end of the
        // curve.
        QCOMPARE(Values(pressure).size(), stations.size());
        for (qsizetype k = 0; k < stations.size(); ++k) {
            QVERIFY(Near(Keys(pressure)[k], stations[k].toObject()["z"].toDouble()));
            QVERIFY(Near(Values(pressure)[k], stations[k].toObject()["pressure_drop"].toDouble()));
        }
        QVERIFY(Near(Values(pressure).last(), Exit(summary, "pressure_drop")));
        // QCOMPARE on doubles is itself a relative comparison, to about 1e-12, so the exact bits
        // are not required here.
        QCOMPARE(Keys(pressure).last(), summary["inputs"].toObject()["tube_length"].toDouble());

        // The outlet profile is the third curve (z/L = 1) of the profile plots.
        QCPGraph* outlet = plots->PlotWidget(AnswerPlot::VelocityProfiles)->graph(2);
        QCOMPARE(outlet->name(), QString("z/L = 1 (outlet)"));
        const QVector<double> u = Values(outlet);
        QCOMPARE(u.size(), static_cast<qsizetype>(full.NodeCount()));
        for (std::size_t i = 0; i < full.NodeCount(); ++i) {
            QCOMPARE(u[static_cast<qsizetype>(i)], full.U(full.StationCount() - 1, i));
        }
        const QJsonArray exitProfile = summary["exit"].toObject()["profile"].toArray();
        // The solver's own grid and the reported nodes agree within the error estimate.
        const QJsonObject axis = exitProfile.first().toObject();
        // Only the first node of each is compared. Both lie on the axis, so nothing has to be
        // interpolated between the two grids.
        QVERIFY(std::fabs(u.first() - axis["velocity"].toDouble()) <=
                axis["velocity_error"].toDouble());

        const QJsonArray rtd =
            summary["design"].toObject()["residence_time_distribution"].toArray();
        QCPGraph* f = plots->PlotWidget(AnswerPlot::ResidenceTime)->graph(0);
        QCOMPARE(Values(f).size(), rtd.size());
        for (qsizetype k = 0; k < rtd.size(); ++k) {
            QVERIFY(Near(Keys(f)[k], rtd[k].toObject()["t"].toDouble()));
            QVERIFY(Near(Values(f)[k], rtd[k].toObject()["F"].toDouble()));
        }
        QCOMPARE(plots->PlotWidget(AnswerPlot::ResidenceTime)->xAxis->scaleType(),
                 QCPAxis::stLogarithmic);
        QCPGraph* shear = plots->PlotWidget(AnswerPlot::WallShearStress)->graph(0);
        QVERIFY(Near(Values(shear).last(), OutletStation(summary, "wall_shear_stress"), 1e-9));

        // In plant units the pressure drop is in bar: 1 gf/cm² = 98.0665 Pa.
        QComboBox* units = Find<QComboBox>(&window, "display_units");
        units->setCurrentIndex(units->findData("plant"));
        // The graph is fetched again after the change of units, so the test does not depend on the
        // old pointer outliving a redraw.
        pressure = plots->PlotWidget(AnswerPlot::PressureDrop)->graph(0);
        // 98.0665 Pa is 98.0665e-5 bar, as 1 bar is 1e5 Pa: 1000 gf/cm² becomes 0.980665 bar.
        QVERIFY(Near(Values(pressure).last(), Exit(summary, "pressure_drop") * 98.0665e-5, 1e-9));
        QVERIFY(plots->PlotWidget(AnswerPlot::PressureDrop)->yAxis->label().contains("(bar)"));
        // The lengths change too, from cm to mm: the default tube of 10 cm ends at 100.
        QCOMPARE(Keys(pressure).last(),
                 10.0 * summary["inputs"].toObject()["tube_length"].toDouble());

        // Other stations, typed: the middle alone; a wrong list is told and changes nothing.
        Type(&window, "profile_stations", "0.5");
        QCOMPARE(plots->PlotWidget(AnswerPlot::TemperatureProfiles)->graphCount(), 1);
        // Stations are fractions z/L, so 2 lies beyond the outlet at 1, and the list is refused.
        Type(&window, "profile_stations", "0.5; 2");
        QVERIFY(!Find<QLabel>(&window, "profile_stations_message")->isHidden());
        QCOMPARE(plots->PlotWidget(AnswerPlot::TemperatureProfiles)->graphCount(), 1);

        // A pinned answer is drawn over the current one in a line style of its own.
        Find<QPushButton>(&window, "pin_button")->click();
        QCustomPlot* along = plots->PlotWidget(AnswerPlot::PressureDrop);
        QCOMPARE(along->graphCount(), 2);
        QCOMPARE(along->graph(1)->name(), QString("Pin 1: pressure drop from the inlet"));
        QCOMPARE(along->graph(0)->pen().style(), Qt::SolidLine);
        QCOMPARE(along->graph(1)->pen().style(), Qt::DashLine);
    }

    void csvAndCopiedTextHoldTheCurves() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        const QJsonObject summary = RunSummary({"--accurate"}, scratch_.path());
        const QString path = scratch_.path() + "/pressure.csv";
        QString error;
        QVERIFY2(Plots(window)->SaveCsv(AnswerPlot::PressureDrop, path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // Each curve gives two columns, x then y, headed by its name and the axis label. The
        // headings are quoted because they contain commas themselves.
        QCOMPARE(lines.first(),
                 QString("\"pressure drop from the inlet: z, distance from the inlet (cm)\","
                         "\"pressure drop from the inlet: P, pressure drop (gf/cm²)\""));
        const CaseResult run = RunCase(*window.Case()->CurrentCase());
        QCOMPARE(lines.size() - 1, static_cast<qsizetype>(run.output.StationCount()));
        QCOMPARE(lines[1], QString("0,0"));
        const QStringList last = lines.last().split(',');
        QCOMPARE(last.size(), 2);
        QCOMPARE(last[0].toDouble(), summary["inputs"].toObject()["tube_length"].toDouble());
        QVERIFY(Near(last[1].toDouble(), Exit(summary, "pressure_drop")));
        // Every number reads back as the plotted double.
        const QVector<double> drawn =
            Values(Plots(window)->PlotWidget(AnswerPlot::PressureDrop)->graph(0));
        for (qsizetype k = 1; k < lines.size(); ++k) {
            QCOMPARE(lines[k].split(',')[1].toDouble(), drawn[k - 1]);
        }

        Plots(window)->CopyText(AnswerPlot::Temperatures);
        const QStringList copied = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(copied.first().split('\t').size(), 4);  // bulk and largest: x and y each
        QCOMPARE(copied.first().split('\t')[1], QString("bulk temperature: T, temperature (℃)"));
        QCOMPARE(copied[1].split('\t')[1].toDouble(), 280.0);  // the inlet's bulk temperature
    }

    void resetAfterZoomShowsEveryCurveAgain() {
        StudioWindow window;
        window.resize(1280, 1024);
        window.show();
        QVERIFY(AwaitAnswer(window));
        const double length = 10.0;  // the default tube [cm]
        PlotsPanel* plots = Plots(window);
        // The pages of a tab widget that are not in front are hidden and need not have their final
        // size. The wheel events below are aimed by the plots' own rectangles.
        Find<QTabWidget>(&window, "views")->setCurrentWidget(plots);
        std::vector<QCustomPlot*> zoomed = {plots->PlotWidget(AnswerPlot::PressureDrop),
                                            plots->PlotWidget(AnswerPlot::ResidenceTime)};
        std::vector<QCPRange> before;
        for (QCustomPlot* plot : zoomed) {
            before.push_back(plot->xAxis->range());
            // Ctrl and the wheel zoom about the pointer.
            const QPointF centre = plot->rect().center();
            // Qt counts 120 for one notch of a usual wheel, so 480 stands for four notches.
            QWheelEvent wheel(centre, plot->mapToGlobal(centre), QPoint(), QPoint(0, 480),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(plot, &wheel);
            QVERIFY(plot->xAxis->range().size() < 0.9 * before.back().size());
        }
        QCOMPARE(before[0].lower, 0.0);
        QCOMPARE(before[0].upper, length);
        // A new answer keeps a zoomed view as the user left it.
        const QCPRange kept = zoomed[0]->xAxis->range();
        const LiveAnswer* first = window.Headline()->Answer().get();
        Type(&window, "flow_rate", "3");
        QVERIFY(AwaitAnswer(window, first));
        // Compared with the zoomed range and not with `before`: the new flow rate must not rescale
        // a view that was zoomed.
        QCOMPARE(zoomed[0]->xAxis->range(), kept);

        Find<QPushButton>(&window, "plots_reset")->click();
        QCOMPARE(zoomed[0]->xAxis->range().lower, 0.0);
        QCOMPARE(zoomed[0]->xAxis->range().upper, length);
        // Every curve lies inside its plot again.
        for (int p = 0; p < PlotsPanel::PlotCount; ++p) {
            QCustomPlot* plot = plots->PlotWidget(static_cast<AnswerPlot>(p));
            for (int g = 0; g < plot->graphCount(); ++g) {
                bool found = false;
                const QCPRange keys = plot->graph(g)->getKeyRange(found);
                const QCPRange values = plot->graph(g)->getValueRange(found);
                // QCPRange::contains includes both ends, so a curve that stops right at the edge
                // of the axis still passes, as the pressure drop does at z = 10 on an axis from 0
                // to 10.
                QVERIFY2(plot->xAxis->range().contains(keys.lower) &&
                             plot->xAxis->range().contains(keys.upper),
                         qPrintable(QString("plot %1 graph %2 keys").arg(p).arg(g)));
                QVERIFY2(plot->yAxis->range().contains(values.lower) &&
                             plot->yAxis->range().contains(values.upper),
                         qPrintable(QString("plot %1 graph %2 values").arg(p).arg(g)));
            }
        }
    }

  private:
    QTemporaryDir settings_;
    // Working directory of the vellmar-run calls and the place of the summary and the CSV file. It
    // is shared by the tests of the class and removed with the test object.
    QTemporaryDir scratch_;
};

QTEST_MAIN(PlotsCompareTest)
#include "test_PlotsCompare.moc"
