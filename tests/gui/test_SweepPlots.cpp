// The plots of a sweep's table: one plot per output with a curve per value of the second
// axis and the estimates as error bars, and vellmar-plot drawing a table written by
// vellmar-run into its pictures.

#include <qcustomplot.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

#include "GuiTestSupport.h"
#include "app/SweepTableFile.h"
#include "gui/SweepPlots.h"

using namespace vellmar;

namespace {

constexpr const char* kTable =
    "flow_rate [cm3/s],wall_temperature [degC],pressure_drop [gf/cm2],pressure_drop_error "
    "[gf/cm2],exit_bulk_temperature [degC],status,message\n"
    "1,260,100,0.5,270,completed,\n"
    "1,280,80,0.25,275,completed,\n"
    "2,260,150,0.1,272.5,completed,\n"
    "2,280,,,,failed,\"The march failed, at z = 3 cm\"\n";

struct Outcome {
    int status = -1;
    QString err;
};

// The status stays -1, with empty err, when the program does not start, crashes or outlasts 120 s,
// so no expected exit code matches. The child inherits the current directory, which lets relative
// file names serve both sides.
Outcome Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    Outcome outcome;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return outcome;
    }
    outcome.status = process.exitCode();
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

}  // namespace

class TestSweepPlots : public QObject {
    Q_OBJECT
  private slots:
    void oneCurvePerValueOfTheSecondAxis() {
        const SweepTableData table = ParseSweepTable(kTable, "t.csv");
        SweepPlots plots(table, QStringLiteral("t.csv"));
        // The estimate is no plot of its own: pressure drop and exit temperature.
        QCOMPARE(plots.Plots().size(), std::size_t{2});
        QCustomPlot* pressure = plots.Plots()[0];
        QCOMPARE(pressure->graphCount(), 2);
        QCOMPARE(pressure->graph(0)->name(), QStringLiteral("260 degC"));
        QCOMPARE(pressure->graph(0)->data()->size(), 2);
        // Keys are flow rates: the 260 degC curve holds (1, 100) and (2, 150), so index 1 is the
        // table's third row.
        QCOMPARE(pressure->graph(0)->data()->at(1)->key, 2.0);
        QCOMPARE(pressure->graph(0)->data()->at(1)->value, 150.0);
        QCOMPARE(pressure->graph(1)->data()->size(), 1);  // the failed row left out
        QCOMPARE(pressure->graph(1)->data()->at(0)->value, 80.0);
        QCOMPARE(pressure->xAxis->label(), QStringLiteral("flow rate [cm3/s]"));
        QVERIFY(plots.HasErrorBars(0));
        QVERIFY(!plots.HasErrorBars(1));
        // The bars hold the estimates of the points.
        QCPErrorBars* bars = nullptr;
        // Error bars are plottables of their own, listed beside the graphs, so the cast picks them
        // out and dataPlottable() tells whose curve they belong to.
        for (int k = 0; k < pressure->plottableCount(); ++k) {
            auto* candidate = qobject_cast<QCPErrorBars*>(pressure->plottable(k));
            if (candidate != nullptr && candidate->dataPlottable() == pressure->graph(0)) {
                bars = candidate;
            }
        }
        QVERIFY(bars != nullptr);
        QCOMPARE(bars->data()->size(), 2);
        // Flow rates 1 and 2 at 260 degC have the estimates 0.5 and 0.1; the 0.25 between them in
        // the table belongs to the 280 degC curve.
        QCOMPARE(bars->data()->at(0).errorPlus, 0.5);
        QCOMPARE(bars->data()->at(1).errorMinus, 0.1);
    }

    void vellmarPlotDrawsTheTableOfASweep() {
        test::CurrentTempDir dir;
        const Outcome sweep =
            Run(QStringLiteral(VELLMAR_RUN_PATH),
                {"--accurate", "--tolerance", "1e-4", "--sweep", "flow-rate=1:4:3", "--sweep",
                 "wall-temperature=260,300", "--csv", "table.csv"});
        QCOMPARE(sweep.status, 0);
        const Outcome plot =
            Run(QStringLiteral(VELLMAR_PLOT_PATH), {"table.csv", "--png", "t.png", "--pdf=t.pdf"});
        QCOMPARE(plot.status, 0);
        // Other text on stderr is let through; only a message bearing the program's name fails the
        // test.
        QVERIFY2(!plot.err.contains("vellmar-plot"), qPrintable(plot.err));
        const QImage picture(QStringLiteral("t.png"));
        // A picture that is absent or unreadable loads as a null image of size 0 x 0 and fails
        // here.
        QCOMPARE(picture.size(), QSize(1600, 1200));
        QSet<QRgb> colours;
        // Every seventh pixel each way gives 229 x 172 samples; a blank picture would yield a
        // single colour.
        for (int y = 0; y < picture.height(); y += 7) {
            for (int x = 0; x < picture.width(); x += 7) {
                colours.insert(picture.pixel(x, y));
            }
        }
        QVERIFY(colours.size() > 20);
        QFile pdf(QStringLiteral("t.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF-"));
    }

    void aTableIsPlottedAloneAndAFaultNamesItsLine() {
        test::CurrentTempDir dir;
        QFile file(QStringLiteral("t.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kTable);
        file.write("3,260,1x,,,completed,\n");
        file.close();
        const QString plot = QStringLiteral(VELLMAR_PLOT_PATH);
        Outcome outcome = Run(plot, {"t.csv", "--png", "t.png"});
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.err, QStringLiteral("vellmar-plot: t.csv:6: \"1x\" is not a number\n"));
        QVERIFY(!QFile::exists(QStringLiteral("t.png")));
        // The faulty row is still in the file, yet the status is 64 and not 1: the wrong option is
        // reported ahead of the bad cell.
        outcome = Run(plot, {"t.csv", "--csv", "-"});
        QCOMPARE(outcome.status, 64);
        QVERIFY(outcome.err.startsWith(
            "vellmar-plot: --csv takes a result file; a sweep's table is CSV already\n"));
        outcome = Run(plot, {"t.csv", "t.csv", "--png", "t.png"});
        QCOMPARE(outcome.status, 64);
        QVERIFY(outcome.err.startsWith("vellmar-plot: a sweep's table is plotted alone"));
    }
};

// Plots are widgets and need the application object this main creates.
QTEST_MAIN(TestSweepPlots)
#include "test_SweepPlots.moc"
