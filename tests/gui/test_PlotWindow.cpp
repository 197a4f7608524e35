// The plots of a result file: opened by a double-click in the main window's file list,
// four plots with the file's points and fitting axes, the values of a point under the
// pointer, and the exports.

#include <qcustomplot.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <memory>

#include "GuiTestSupport.h"
#include "app/RunCommand.h"
#include "gui/MainForm.h"
#include "gui/PlotWindow.h"
#include "gui/ResultPlots.h"
#include "report/ResultCsv.h"

using namespace vellmar;

namespace {

class QuietRunUi final : public RunUi {
  public:
    void ShowMessage(const std::string& text) override { QFAIL(text.c_str()); }
    void ShowFinishForm() override {}
    void RefreshFileList() override {}
};

//! A result file from a real run of `layers` layers and `divisions` divisions, in the
//! current directory.
void WriteResultFile(const QString& name, int layers, int divisions) {
    InputTexts texts = DefaultInputTexts();
    texts[InputField::Edit5] = std::to_string(layers);
    texts[InputField::Edit6] = std::to_string(divisions);
    texts[InputField::Edit18] = name.toStdString();
    RunParameters params;
    QuietRunUi ui;
    QVERIFY(RunCommand(texts, params, ui) == RunOutcome::Completed);
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QListWidgetItem* FileItem(TFileListBox* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

QList<PlotWindow*> PlotWindows(QWidget* owner) {
    return owner->findChildren<PlotWindow*>(Qt::FindDirectChildrenOnly);
}

QCPRange DataRange(const std::vector<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QCPRange(*low, *high);
}

//! The axis shows every value, with no more than a tenth of the span to spare on a side.
void CheckFits(const QCPAxis* axis, const std::vector<double>& values) {
    const QCPRange data = DataRange(values);
    const QCPRange shown = axis->range();
    const double spare = std::max(data.size() * 0.1, 1.0);
    QVERIFY2(shown.lower <= data.lower && shown.lower >= data.lower - spare,
             qPrintable(QStringLiteral("%1 %2").arg(shown.lower).arg(data.lower)));
    QVERIFY2(shown.upper >= data.upper && shown.upper <= data.upper + spare,
             qPrintable(QStringLiteral("%1 %2").arg(shown.upper).arg(data.upper)));
}

//! The values of graph `g` of `plot`, point by point.
std::vector<double> Values(QCustomPlot* plot, int g) {
    std::vector<double> values;
    for (auto it = plot->graph(g)->data()->constBegin(); it != plot->graph(g)->data()->constEnd();
         ++it) {
        values.push_back(it->value);
    }
    return values;
}

//! Where the point `index` of graph `g` is drawn, in the plot's pixels.
QPoint PointPosition(QCustomPlot* plot, int g, int index) {
    const QCPGraph* graph = plot->graph(g);
    const auto point = graph->data()->at(index);
    return QPointF(graph->keyAxis()->coordToPixel(point->key),
                   graph->valueAxis()->coordToPixel(point->value))
        .toPoint();
}

//! The pointer moves over `plot` to `position`, no button pressed.
void Hover(QCustomPlot* plot, QPoint position) {
    QMouseEvent move(QEvent::MouseMove, position, plot->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
}

}  // namespace

class TestPlotWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init() {
        cwd_ = std::make_unique<test::CurrentTempDir>();
        messages_ = std::make_unique<test::MessageRecorder>();
        WriteResultFile(QStringLiteral("result.txt"), 10, 20);
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup() {
        form_.reset();
        messages_.reset();
        cwd_.reset();
    }

    void doubleClickOpensTheFourPlots() {
        QListWidgetItem* item = FileItem(form_->FileListBox1, QStringLiteral("result.txt"));
        QVERIFY(item != nullptr);
        const QString fileName = form_->Edit18->text();

        // A single click only selects.
        const QPoint centre = form_->FileListBox1->visualItemRect(item).center();
        QTest::mouseClick(form_->FileListBox1->viewport(), Qt::LeftButton, {}, centre);
        QVERIFY(PlotWindows(form_.get()).isEmpty());
        QCOMPARE(form_->FileListBox1->currentItem(), item);

        test::DoubleClick(form_->FileListBox1, item);
        QCOMPARE(PlotWindows(form_.get()).size(), 1);
        PlotWindow* window = PlotWindows(form_.get()).front();
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QCOMPARE(window->Path(), cwd_->FilePath(QStringLiteral("result.txt")));
        QVERIFY(messages_->boxes.isEmpty());
        QCOMPARE(form_->Edit18->text(), fileName);

        const ResultData data = ReadResultFile("result.txt");
        ResultPlots* plots = window->Plots();
        QCustomPlot* temperature = plots->PlotWidget(ResultPlots::TemperaturePlot);
        QCustomPlot* velocity = plots->PlotWidget(ResultPlots::VelocityPlot);
        QCustomPlot* pressure = plots->PlotWidget(ResultPlots::PressurePlot);
        QCustomPlot* exit = plots->PlotWidget(ResultPlots::ExitPlot);
        QCOMPARE(window->findChildren<QCustomPlot*>().size(), 4);
        QCOMPARE(temperature->graphCount(), 5);
        QCOMPARE(velocity->graphCount(), 5);
        QCOMPARE(pressure->graphCount(), 1);
        QCOMPARE(exit->graphCount(), 2);

        // Along the tube: one point per station at every reported position, from the inlet
        // to the outlet; the values are the table's.
        std::vector<double> temps;
        std::vector<double> velocities;
        for (int k = 0; k < 5; ++k) {
            std::vector<double> column;
            std::vector<double> velocityColumn;
            for (const StationRow& row : data.Stations) {
                column.push_back(row.Temp[k]);
                velocityColumn.push_back(row.Velocity[k]);
            }
            QCOMPARE(Values(temperature, k), column);
            QCOMPARE(Values(velocity, k), velocityColumn);
            temps.insert(temps.end(), column.begin(), column.end());
            velocities.insert(velocities.end(), velocityColumn.begin(), velocityColumn.end());
        }
        std::vector<double> drops;
        for (const StationRow& row : data.Stations) {
            drops.push_back(row.PressureDrop);
        }
        QCOMPARE(Values(pressure, 0), drops);
        QCOMPARE(temperature->graph(0)->dataCount(), 21);
        QCOMPARE(temperature->graph(2)->name(), QStringLiteral("r/R = 0.5 (node 6)"));
        QCOMPARE(velocity->graph(1)->name(), QStringLiteral("r/R = 0.2 (node 3)"));
        for (QCustomPlot* plot : {temperature, velocity, pressure}) {
            QCOMPARE(plot->xAxis->range().lower, 0.0);
            QCOMPARE(plot->xAxis->range().upper, 10.0);
            QCOMPARE(plot->graph(0)->data()->at(20)->key, 10.0);
            QVERIFY(plot->xAxis->label().contains(QStringLiteral("(cm)")));
        }
        CheckFits(temperature->yAxis, temps);
        CheckFits(velocity->yAxis, velocities);
        CheckFits(pressure->yAxis, drops);
        QCOMPARE(temperature->yAxis->label(), QStringLiteral("Temperature (℃)"));
        QVERIFY(velocity->yAxis->label().contains(QStringLiteral("(cm/s)")));
        QVERIFY(pressure->yAxis->label().contains(QStringLiteral("(gf/cm²)")));

        // Across the radius: one point per node at r/R = 0 .. 1, temperature on the left
        // axis, velocity on the right.
        std::vector<double> exitTemps;
        std::vector<double> exitVelocities;
        for (const ExitRow& row : data.ExitProfile) {
            exitTemps.push_back(row.Temp);
            exitVelocities.push_back(row.Velocity);
        }
        QCOMPARE(Values(exit, 0), exitTemps);
        QCOMPARE(Values(exit, 1), exitVelocities);
        QCOMPARE(exit->graph(0)->dataCount(), 11);
        QCOMPARE(exit->graph(0)->data()->at(4)->key, 0.4);
        QCOMPARE(exit->graph(1)->valueAxis(), exit->yAxis2);
        QCOMPARE(exit->xAxis->range().lower, 0.0);
        QCOMPARE(exit->xAxis->range().upper, 1.0);
        QVERIFY(exit->xAxis->label().startsWith(QStringLiteral("r/R")));
        CheckFits(exit->yAxis, exitTemps);
        CheckFits(exit->yAxis2, exitVelocities);
        for (QCustomPlot* plot : {temperature, velocity, pressure, exit}) {
            QVERIFY(plot->legend->visible());
            for (int g = 0; g < plot->graphCount(); ++g) {
                QVERIFY(plot->legend->hasItemWithPlottable(plot->graph(g)));
            }
        }

        // A second double-click brings the same window up to date.
        test::DoubleClick(form_->FileListBox1, item);
        QCOMPARE(PlotWindows(form_.get()).size(), 1);
        QCOMPARE(form_->Edit18->text(), fileName);
    }

    // Files that are no result files give a message that names the line at fault, and no
    // window.
    void otherFilesGiveAMessage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "notes.txt line 1: expected the line";
        QTest::newRow("text") << QByteArray("Shopping list\r\n") << "notes.txt line 1: expected";
        QTest::newRow("binary") << QByteArray(
                                       "\x7f"
                                       "ELF\x02\x01\x01\0\0\0",
                                       10)
                                << "notes.txt line 1: expected";
    }
    void otherFilesGiveAMessage() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        WriteBytes(cwd_->FilePath(QStringLiteral("notes.txt")), bytes);
        form_->FileListBox1->Update();
        QListWidgetItem* item = FileItem(form_->FileListBox1, QStringLiteral("notes.txt"));
        QVERIFY(item != nullptr);
        test::DoubleClick(form_->FileListBox1, item);
        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(messages_->boxes.front().kind, MessageBox::Kind::Message);
        QVERIFY2(messages_->boxes.front().text.startsWith(message),
                 qPrintable(messages_->boxes.front().text));
        QVERIFY(PlotWindows(form_.get()).isEmpty());
    }

    void aResultFileCutShortNamesItsLine() {
        QFile full(cwd_->FilePath(QStringLiteral("result.txt")));
        QVERIFY(full.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = full.readAll().split('\n');
        // The summary (19 lines) and 5 of the 21 station rows.
        WriteBytes(cwd_->FilePath(QStringLiteral("cut.txt")), lines.mid(0, 24).join('\n') + '\n');
        form_->FileListBox1->Update();
        test::DoubleClick(form_->FileListBox1,
                          FileItem(form_->FileListBox1, QStringLiteral("cut.txt")));
        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(messages_->boxes.front().text,
                 QStringLiteral("cut.txt line 25: expected a station row (station 6 of 21), "
                                "found the end of the file"));
        QVERIFY(PlotWindows(form_.get()).isEmpty());
    }

    void pointingAtACurveTellsItsValues() {
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        ResultPlots* plots = window->Plots();
        const ResultData& data = plots->Result();

        QCustomPlot* temperature = plots->PlotWidget(ResultPlots::TemperaturePlot);
        Hover(temperature, PointPosition(temperature, 4, 7));
        const QString wall = QStringLiteral(
                                 "Station 8 of 21, z = 3.5 cm: T100 = %1 ℃ (r/R = 1, "
                                 "node 11)")
                                 .arg(QString::fromStdString(CsvNumber(data.Stations[7].Temp[4])));
        QCOMPARE(plots->PointText(), wall);
        QCOMPARE(window->statusBar()->currentMessage(), wall);

        // Away from every curve the mark goes.
        Hover(temperature, QPoint(2, 2));
        QCOMPARE(plots->PointText(), QString());

        QCustomPlot* exit = plots->PlotWidget(ResultPlots::ExitPlot);
        QTest::mouseClick(exit, Qt::LeftButton, {}, PointPosition(exit, 1, 3));
        QCOMPARE(plots->PointText(),
                 QStringLiteral("Exit, node 4 of 11 (r/R = 0.3): V = %1 cm/s")
                     .arg(QString::fromStdString(CsvNumber(data.ExitProfile[3].Velocity))));

        QCustomPlot* pressure = plots->PlotWidget(ResultPlots::PressurePlot);
        Hover(pressure, PointPosition(pressure, 0, 20));
        QCOMPARE(plots->PointText(),
                 QStringLiteral("Station 21 of 21, z = 10 cm: pressure drop = %1 gf/cm²")
                     .arg(QString::fromStdString(CsvNumber(data.Stations[20].PressureDrop))));

        // Saving a picture draws the plots at another size; the pointer still finds the
        // points where the window shows them.
        const QPoint inlet = PointPosition(temperature, 0, 0);
        QVERIFY(window->SavePng(cwd_->FilePath("plots.png")));
        Hover(temperature, inlet);
        QVERIFY(plots->PointText().startsWith(QStringLiteral("Station 1 of 21, z = 0 cm: T0 =")));
    }

    void exportsWriteThePicturesAndTheTables() {
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(window != nullptr);
        const ResultData data = ReadResultFile("result.txt");

        QVERIFY(window->SavePng(cwd_->FilePath("plots.png")));
        const QImage picture(cwd_->FilePath("plots.png"));
        QCOMPARE(picture.size(), ResultPlots::ExportSize());
        QVERIFY(window->SavePdf(cwd_->FilePath("plots.pdf")));
        QFile pdf(cwd_->FilePath("plots.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 10000);

        QVERIFY(window->SaveStationTable(cwd_->FilePath("stations.csv")));
        QVERIFY(window->SaveExitProfile(cwd_->FilePath("exit.csv")));
        QFile stations(cwd_->FilePath("stations.csv"));
        QVERIFY(stations.open(QIODevice::ReadOnly));
        QCOMPARE(stations.readAll().toStdString(), StationTableCsv(data));
        QFile exit(cwd_->FilePath("exit.csv"));
        QVERIFY(exit.open(QIODevice::ReadOnly));
        QCOMPARE(exit.readAll().toStdString(), ExitProfileCsv(data));

        window->CopyStationTable();
        QCOMPARE(QApplication::clipboard()->text().toStdString(), StationTableCsv(data));
        window->CopyExitProfile();
        QCOMPARE(QApplication::clipboard()->text().toStdString(), ExitProfileCsv(data));
        QVERIFY(messages_->boxes.isEmpty());

        // A place that cannot be written is reported, and nothing is left behind.
        for (const QString& path :
             {cwd_->FilePath("missing/plots.png"), cwd_->FilePath("missing/plots.pdf"),
              cwd_->FilePath("missing/stations.csv")}) {
            messages_->boxes.clear();
            const bool saved = path.endsWith(".png")   ? window->SavePng(path)
                               : path.endsWith(".pdf") ? window->SavePdf(path)
                                                       : window->SaveStationTable(path);
            QVERIFY(!saved);
            QCOMPARE(messages_->boxes.size(), 1);
            QVERIFY2(messages_->boxes.front().text.startsWith("Cannot write " + path),
                     qPrintable(messages_->boxes.front().text));
        }
        QVERIFY(!QFile::exists(cwd_->FilePath("missing")));
    }

  private:
    std::unique_ptr<test::CurrentTempDir> cwd_;
    std::unique_ptr<test::MessageRecorder> messages_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(TestPlotWindow)
#include "test_PlotWindow.moc"
