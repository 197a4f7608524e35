// The plots of a result file: opened by a double-click in the main window's file list,
// four plots with the file's points and fitting axes, the values of a point under the
// pointer, and the exports.

#include <qcustomplot.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "GuiTestSupport.h"
#include "app/RunCommand.h"
#include "app/TestSupport.h"
#include "gui/DesignPlots.h"
#include "gui/MainForm.h"
#include "gui/PlotWindow.h"
#include "gui/ResultPlots.h"
#include "report/ResultCsv.h"

using namespace vellmar;

namespace {

// Stands in for the user interface when WriteResultFile runs a calculation without windows. A
// message from the run counts as a test failure, while the finish form and the file list refresh
// are ignored because no form takes part. QFAIL returns from ShowMessage alone, so the run itself
// carries on after the failure is recorded.
class QuietRunUi final : public RunUi {
  public:
    void ShowMessage(const std::string& text) override { QFAIL(text.c_str()); }
    void ShowFinishForm() override {}
    void RefreshFileList() override {}
};

//! A result file from a real run of `layers` layers and `divisions` divisions, in the
//! current directory.
void WriteResultFile(const QString& name, int layers, int divisions, RunParameters* ran = nullptr) {
    InputTexts texts = DefaultInputTexts();
    texts[InputField::Edit5] = std::to_string(layers);
    texts[InputField::Edit6] = std::to_string(divisions);
    texts[InputField::Edit18] = name.toStdString();
    RunParameters params;
    QuietRunUi ui;
    QVERIFY(RunCommand(texts, params, ui) == RunOutcome::Completed);
    if (ran != nullptr) {
        *ran = params;
    }
}

//! The "inputs" of a run summary as vellmar-run writes them for `params`.
QJsonObject SummaryInputs(const RunParameters& p) {
    return QJsonObject{{"tube_diameter", p.TubeDiameter},
                       {"tube_length", p.TubeLength},
                       {"flow_rate", p.FlowRate},
                       {"layers", p.NumLayers},
                       {"length_divisions", p.NumLengthDivisions},
                       {"eta0", p.Eta0},
                       {"sutterby_a", p.SutterbyA},
                       {"sutterby_b", p.SutterbyB},
                       {"shift_aa", p.ShiftAA},
                       {"shift_bb", p.ShiftBB},
                       {"density", p.Density},
                       {"specific_heat", p.SpecificHeat},
                       {"thermal_conductivity", p.ThermalConductivity},
                       {"wall_temperature", p.WallTemperature},
                       {"initial_temperature", p.InitialTemperature},
                       {"output", QString::fromStdString(p.SaveFileName)}};
}

// WriteOnly truncates, so an existing file is replaced whole. The file is closed when `file` goes
// out of scope, so the bytes are on disk before a caller lets the form or a plot window read them.
// A plain string literal passed as `bytes` ends at its first zero byte; data with zeros needs a
// QByteArray with an explicit length.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Finds the row whose whole text equals `name`, or gives nullptr. It sees what the list box holds
// now, so a file written after the form was created needs an Update() of the list first.
QListWidgetItem* FileItem(TFileListBox* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

// Looks at direct children alone, so a window counts just when `owner` itself is its parent. The
// tests use the size of this list to tell whether a window was opened, reused or refused.
QList<PlotWindow*> PlotWindows(QWidget* owner) {
    return owner->findChildren<PlotWindow*>(Qt::FindDirectChildrenOnly);
}

// `values` must not be empty: for an empty vector minmax_element returns the end iterator twice,
// and that must not be dereferenced.
QCPRange DataRange(const std::vector<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return QCPRange(*low, *high);
}

//! The axis shows every value, with no more than a tenth of the span to spare on a side.
void CheckFits(const QCPAxis* axis, const std::vector<double>& values) {
    // The margin has a floor of 1.0 so that a flat or nearly flat curve passes too. Values from
    // 280 to 300 span 20, which allows max(2, 1) = 2, so the axis may start anywhere from 278 to
    // 280. Values that are all 280 span 0 and still allow 1 on each side.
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
    // QCustomPlot keeps a graph's points sorted by key, so the values come out in order of z or
    // r/R. That matches the row order of the tables, which run from the inlet to the outlet and
    // from the axis to the wall, and lets a caller compare whole vectors.
    std::vector<double> values;
    for (auto it = plot->graph(g)->data()->constBegin(); it != plot->graph(g)->data()->constEnd();
         ++it) {
        values.push_back(it->value);
    }
    return values;
}

//! Where the point `index` of graph `g` is drawn, in the plot's pixels.
QPoint PointPosition(QCustomPlot* plot, int g, int index) {
    // The graph's own axes are used rather than the plot's default ones, so this also works for
    // the exit velocity, which hangs on the right-hand axis. The result holds for the present
    // ranges and widget size: take it after the window is laid out, and again after a zoom or pan.
    // Rounding to whole pixels moves it by up to half a pixel.
    const QCPGraph* graph = plot->graph(g);
    const auto point = graph->data()->at(index);
    return QPointF(graph->keyAxis()->coordToPixel(point->key),
                   graph->valueAxis()->coordToPixel(point->value))
        .toPoint();
}

//! The pointer moves over `plot` to `position`, no button pressed.
void Hover(QCustomPlot* plot, QPoint position) {
    // sendEvent delivers the event before it returns, so a test can read PointText() on the next
    // line without running the event loop.
    QMouseEvent move(QEvent::MouseMove, position, plot->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
}

//! The wheel turned by `delta` (120 a notch, positive away from the user) with the pointer
//! at `position` over `plot`.
void Wheel(QCustomPlot* plot, QPoint position, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(position, plot->mapToGlobal(position), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // As from the window system: only such an event goes on to the parents of a widget
    // that leaves it.
    // (sendEvent would mark it as the program's own.)
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(plot, &wheel);
}

//! A mouse event of `type` at `position` over `plot`.
void Mouse(QCustomPlot* plot, QEvent::Type type, QPoint position, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    // Qt's convention for the two button arguments must be kept by callers. `button` is the one
    // that caused the event, and `buttons` is what is held down afterwards: a press passes left
    // and left, a drag move passes none and left, and a release passes left and none.
    QMouseEvent event(type, position, plot->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(plot, &event);
}

//! The height of the dark ink in the band [top, bottom) of `image`, looked for at the left,
//! where the headline starts and no plot title reaches.
int InkRows(const QImage& image, int top, int bottom) {
    // The result is the distance from the first to the last row with a dark pixel, both included,
    // so light rows between them count too. Ink in rows 10 to 21 gives 21 - 10 + 1 = 12, and a
    // band without ink gives 0. The columns searched scale with the picture: 150 at a width of
    // 1000, 240 at 1600. `bottom` must not exceed the image height.
    int first = -1;
    int last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width() * 3 / 20; ++x) {
            // One dark pixel settles the row, so the inner loop stops there. `first` is set just
            // once because it stays negative until then, while `last` moves down with each further
            // inked row.
            if (qGray(image.pixel(x, y)) < 100) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

//! The first bytes of the file at `path`.
QByteArray Head(const QString& path, int bytes) {
    // Returns fewer bytes when the file is shorter, and an empty array when it cannot be opened. A
    // limit far above the file size, such as the 1 << 20 used for the tables, therefore reads the
    // whole file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

//! A run summary written by hand: three stations, the second without its wall heat flux,
//! and a Brinkman number that does not exist for the run.
const char* const kSummary = R"({
  "solution": "accurate",
  "units": {"length": "cm", "time": "s", "force": "gf", "heat": "cal", "temperature": "degC"},
  "inputs": {"tube_diameter": 0.4},
  "exit": {"pressure_drop": 34000.5, "bulk_temperature": 283.7, "profile": []},
  "stations": [
    {"z": 0, "pressure_drop": 0, "bulk_temperature": 280, "wall_shear_stress": 120.5,
     "wall_shear_rate": 300, "max_temperature": 280, "max_temperature_r": 0.2,
     "wall_heat_flux": 0.05, "wall_heat": 0, "dissipation": 0},
    {"z": 5, "pressure_drop": 17000, "bulk_temperature": 282, "wall_shear_stress": 110.25,
     "wall_shear_rate": 280, "max_temperature": 300.5, "max_temperature_r": 0.19,
     "wall_heat_flux": null, "wall_heat": 0.1, "dissipation": 0.2},
    {"z": 10, "pressure_drop": 34000.5, "bulk_temperature": 283.7, "wall_shear_stress": 100,
     "wall_shear_rate": 260, "max_temperature": 300.25, "max_temperature_r": 0.18,
     "wall_heat_flux": 0.01, "wall_heat": 0.15, "dissipation": 0.4}
  ],
  "design": {"max_temperature": 300.5, "max_temperature_z": 5, "max_temperature_r": 0.19,
             "energy_balance_error": 0.0012, "model_energy_balance_error": 0.000125,
             "profile_reshaping_heat": -0.05, "min_residence_time": 0.3,
             "mean_residence_time": 0.6,
             "residence_time_distribution": [{"t": 0.3, "F": 0}, {"t": 0.6, "F": 0.75},
                                             {"t": 1.2, "F": 0.9375}],
             "reynolds": 0.00125, "peclet": 1234.5, "graetz": 49.38, "brinkman": null,
             "nahme": 2.5}
})";

//! A result file STEM.txt of a real run of 10 layers and 2 divisions, its stations at
//! z = 0, 5 and 10 cm as kSummary's, and beside it (as `summaryName`, STEM.json unless
//! given) kSummary with the run's inputs, `changes` put over them (a null takes the input
//! away).
void WriteDesignRun(const QString& stem, const QJsonObject& changes = {},
                    const QString& summaryName = QString()) {
    RunParameters params;
    WriteResultFile(stem + QStringLiteral(".txt"), 10, 2, &params);
    QJsonObject summary = QJsonDocument::fromJson(kSummary).object();
    QJsonObject inputs = SummaryInputs(params);
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isNull()) {
            inputs.remove(it.key());
        } else {
            inputs.insert(it.key(), it.value());
        }
    }
    summary.insert(QStringLiteral("inputs"), inputs);
    WriteBytes(summaryName.isEmpty() ? stem + QStringLiteral(".json") : summaryName,
               QJsonDocument(summary).toJson());
}

//! The keys and the values of graph `g` of `plot`.
QList<QPointF> Points(QCustomPlot* plot, int g) {
    // Unlike Values, this keeps the keys, so a test can tell a point that was left out from one
    // drawn at another place. QPointF compares with a small tolerance, which absorbs rounding in
    // the parsed numbers.
    QList<QPointF> points;
    for (auto it = plot->graph(g)->data()->constBegin(); it != plot->graph(g)->data()->constEnd();
         ++it) {
        points << QPointF(it->key, it->value);
    }
    return points;
}

}  // namespace

class TestPlotWindow : public QObject {
    Q_OBJECT

  private slots:
    // Each cleanup() closes the last window. Without this setting, that could ask the application
    // to quit while later tests still have to run their event loops.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The order matters. The directory comes first because the result file is written under a bare
    // name. The recorder exists before the form so that boxes raised while the form starts are
    // caught. The result file precedes the form so that the form's file list shows it without an
    // Update(). Ten layers and twenty divisions give 11 nodes and 21 stations, the numbers the
    // tests below count on.
    void init() {
        cwd_ = std::make_unique<test::CurrentTempDir>();
        messages_ = std::make_unique<test::MessageRecorder>();
        WriteResultFile(QStringLiteral("result.txt"), 10, 20);
        form_ = std::make_unique<TForm1>();
        form_->show();
        // Clicks and item rectangles are meaningful just after the form has been laid out and
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    // Takes things down in reverse order. The form goes first and, as a Qt parent, deletes the
    // plot windows that are its children, so none of them outlives the recorder or the directory
    // its files are in.
    void cleanup() {
        form_.reset();
        messages_.reset();
        cwd_.reset();
    }

    // Follows one window from the click in the list to the contents of its four plots. The
    // expected numbers come from reading the same file again with ReadResultFile, so a curve is
    // compared with the file and not with what the window keeps.
    void doubleClickOpensTheFourPlots() {
        QListWidgetItem* item = FileItem(form_->FileListBox1, QStringLiteral("result.txt"));
        QVERIFY(item != nullptr);
        // Edit18 names the file that the next run writes. Looking at a result must not change it,
        // so the text is kept here and compared after each double-click.
        const QString fileName = form_->Edit18->text();

        // A single click only selects.
        const QPoint centre = form_->FileListBox1->visualItemRect(item).center();
        // visualItemRect gives coordinates inside the list's viewport, so the click has to go to
        // the viewport and not to the list box itself.
        QTest::mouseClick(form_->FileListBox1->viewport(), Qt::LeftButton, {}, centre);
        QVERIFY(PlotWindows(form_.get()).isEmpty());
        QCOMPARE(form_->FileListBox1->currentItem(), item);

        test::DoubleClick(form_->FileListBox1, item);
        QCOMPARE(PlotWindows(form_.get()).size(), 1);
        PlotWindow* window = PlotWindows(form_.get()).front();
        QVERIFY(window->isVisible());
        // The plot window is a child of the form and yet a window of its own. Being a child gives
        // it an owner; being a window keeps it from being drawn inside the form.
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
        // One curve for each of the five reported radial positions, one for the pressure drop, and
        // two for the exit profile: temperature and velocity.
        QCOMPARE(temperature->graphCount(), 5);
        QCOMPARE(velocity->graphCount(), 5);
        QCOMPARE(pressure->graphCount(), 1);
        QCOMPARE(exit->graphCount(), 2);

        // Along the tube: one point per station at every reported position, from the inlet
        // to the outlet; the values are the table's.
        std::vector<double> temps;
        // The loop compares each curve with its own column, and meanwhile gathers all five
        // columns. The gathered vectors are needed for the axis check further down, as one value
        // axis has to fit all the curves together.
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
        // Twenty divisions have 21 stations, as both ends count. Nodes are numbered from 1, so
        // with ten layers r/R = 0.5 is node 0.5 × 10 + 1 = 6, and r/R = 0.2 is node 3.
        QCOMPARE(temperature->graph(0)->dataCount(), 21);
        QCOMPARE(temperature->graph(2)->name(), QStringLiteral("r/R = 0.5 (node 6)"));
        QCOMPARE(velocity->graph(1)->name(), QStringLiteral("r/R = 0.2 (node 3)"));
        for (QCustomPlot* plot : {temperature, velocity, pressure}) {
            // The length axis has to end exactly at the tube's ends, without the margin that
            // CheckFits allows for the values. Index 20 is the last of the 21 stations and lies at
            // the full length of 10 cm.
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
        // Eleven nodes lie 0.1 apart, so index 4 has the key 4 / 10 = 0.4.
        QCOMPARE(exit->graph(0)->dataCount(), 11);
        QCOMPARE(exit->graph(0)->data()->at(4)->key, 0.4);
        // Temperature and velocity differ in unit and size, so each has its own value axis. The
        // fit is therefore checked once per axis, against that axis's values alone.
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
        // Still a single window: the path decides, so a file that is already shown does not get a
        // second one.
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
        // The length is given because the bytes contain zeros, at which a plain literal would end.
        // The literal is split after \x7f because a hexadecimal escape takes in as many hex digits
        // as follow, and the E of ELF would be one of them.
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
        // The list was filled when the form was created, before notes.txt existed, so it has to be
        // read again before the item can be found.
        form_->FileListBox1->Update();
        QListWidgetItem* item = FileItem(form_->FileListBox1, QStringLiteral("notes.txt"));
        QVERIFY(item != nullptr);
        test::DoubleClick(form_->FileListBox1, item);
        // Exactly one box, of the plain message kind: a refused file must neither ask the user
        // something nor report the same fault twice.
        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(messages_->boxes.front().kind, MessageBox::Kind::Message);
        QVERIFY2(messages_->boxes.front().text.startsWith(message),
                 qPrintable(messages_->boxes.front().text));
        QVERIFY(PlotWindows(form_.get()).isEmpty());
    }

    // Checks that the message counts lines and stations correctly when a file ends too early, and
    // that no window with half the data appears.
    void aResultFileCutShortNamesItsLine() {
        QFile full(cwd_->FilePath(QStringLiteral("result.txt")));
        QVERIFY(full.open(QIODevice::ReadOnly));
        // Splitting at the line feeds and joining again keeps the rest of each line as it was. The
        // final line feed is added back because join() puts it just between lines; with it the
        // file has 24 complete lines, and the fault falls on the line after them.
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

    // Covers points at different places: inside a plot, on the right-hand axis of the exit plot,
    // and at the very end of a curve. Each expected text uses CsvNumber, so the pointer must show
    // a number just as the table writes it.
    void pointingAtACurveTellsItsValues() {
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Lets pending layout and painting finish, so that the pixel positions computed below are
        // those of the plots as they are on screen.
        QApplication::processEvents();
        ResultPlots* plots = window->Plots();
        const ResultData& data = plots->Result();

        QCustomPlot* temperature = plots->PlotWidget(ResultPlots::TemperaturePlot);
        // Graph 4 is the wall, r/R = 1. Index 7 is station 8 when counted from 1, and with
        // stations 10 / 20 = 0.5 cm apart it lies at 7 × 0.5 = 3.5 cm.
        Hover(temperature, PointPosition(temperature, 4, 7));
        const QString wall = QStringLiteral(
                                 "Station 8 of 21, z = 3.5 cm: T100 = %1 ℃ (r/R = 1, "
                                 "node 11)")
                                 .arg(QString::fromStdString(CsvNumber(data.Stations[7].Temp[4])));
        QCOMPARE(plots->PointText(), wall);
        QCOMPARE(window->statusBar()->currentMessage(), wall);

        // Away from every curve the mark goes.
        Hover(temperature, QPoint(2, 2));
        // The text must become empty again, or the values of the last point would stay on show
        // while the pointer is elsewhere.
        QCOMPARE(plots->PointText(), QString());

        QCustomPlot* exit = plots->PlotWidget(ResultPlots::ExitPlot);
        // A click has to tell the values just as hovering does. Graph 1 is the velocity on the
        // right-hand axis, so this also fails if the search measures the distance with the left
        // axis. Index 3 is node 4, at r/R = 0.3.
        QTest::mouseClick(exit, Qt::LeftButton, {}, PointPosition(exit, 1, 3));
        QCOMPARE(plots->PointText(),
                 QStringLiteral("Exit, node 4 of 11 (r/R = 0.3): V = %1 cm/s")
                     .arg(QString::fromStdString(CsvNumber(data.ExitProfile[3].Velocity))));

        QCustomPlot* pressure = plots->PlotWidget(ResultPlots::PressurePlot);
        // The last station sits on the right edge of the axis, since the range ends at 10 cm. A
        // point on the border has to be found like those inside.
        Hover(pressure, PointPosition(pressure, 0, 20));
        QCOMPARE(plots->PointText(),
                 QStringLiteral("Station 21 of 21, z = 10 cm: pressure drop = %1 gf/cm²")
                     .arg(QString::fromStdString(CsvNumber(data.Stations[20].PressureDrop))));

        // Saving a picture draws the plots at another size; the pointer still finds the
        // points where the window shows them.
        const QPoint inlet = PointPosition(temperature, 0, 0);
        // `inlet` was taken before the export on purpose. If saving left the axes at the export's
        // size, the same screen position would no longer hit station 1 and the check below would
        // fail.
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

        // The clipboard gets the tables with tabs between the columns, for a spreadsheet.
        window->CopyStationTable();
        QString csv = QString::fromStdString(StationTableCsv(data));
        QCOMPARE(QApplication::clipboard()->text(), csv.replace(',', '\t'));
        window->CopyExitProfile();
        csv = QString::fromStdString(ExitProfileCsv(data));
        QCOMPARE(QApplication::clipboard()->text(), csv.replace(',', '\t'));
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

        // A picture whose write fails part way (the file-size limit standing in for a full
        // disk) leaves the earlier file of that name as it was.
        for (const QString& name : {QStringLiteral("earlier.png"), QStringLiteral("earlier.pdf")}) {
            const QString path = cwd_->FilePath(name);
            {
                QFile earlier(path);
                QVERIFY(earlier.open(QIODevice::WriteOnly));
                earlier.write("an earlier picture");
            }
            bool saved = true;
            {
                const test::FileSizeLimit limit(256);
                saved = name.endsWith(".png") ? window->SavePng(path) : window->SavePdf(path);
            }
            QVERIFY2(!saved, qPrintable(name));
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("an earlier picture"));
        }
    }

    // With a decimal comma in the locale, the headline, the legends, the tick labels and
    // the values of a point are written with it; the tables on the clipboard too.
    void numbersFollowTheLocaleSeparator() {
        // The last argument is the decimal separator. The file itself still has decimal points, so
        // this shows that the separator for display does not depend on the one in the file.
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"), ',');
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        ResultPlots* plots = window->Plots();
        const ResultData& data = plots->Result();
        QVERIFY2(plots->Headline().contains(QStringLiteral("tube 0,4 cm × 10 cm, flow rate 2,5 "
                                                           "cm³/s")),
                 qPrintable(plots->Headline()));
        // The part before the first dash is the file name, whose own dot must stay. Just the text
        // after it is searched for a leftover decimal point.
        QVERIFY(!plots->Headline().section(QStringLiteral(" — "), 1).contains('.'));

        QCustomPlot* temperature = plots->PlotWidget(ResultPlots::TemperaturePlot);
        QCOMPARE(temperature->graph(2)->name(), QStringLiteral("r/R = 0,5 (node 6)"));
        Hover(temperature, PointPosition(temperature, 4, 7));
        // The expected text takes the number as the table writes it and swaps the separator, so
        // the digits have to be the same as with a decimal point.
        const QString value =
            QString::fromStdString(CsvNumber(data.Stations[7].Temp[4])).replace('.', ',');
        QCOMPARE(plots->PointText(),
                 QStringLiteral("Station 8 of 21, z = 3,5 cm: T100 = %1 ℃ (r/R = 1, node 11)")
                     .arg(value));
        QCOMPARE(window->statusBar()->currentMessage(), plots->PointText());

        QCustomPlot* exit = plots->PlotWidget(ResultPlots::ExitPlot);
        // Tick labels are worked out while the plot is drawn, so it is drawn once more before they
        // are read. Which ticks appear depends on the size of the plot; the check therefore
        // accepts any one of three likely labels.
        exit->replot();
        const QVector<QString> ticks = exit->xAxis->tickVectorLabels();
        QVERIFY2(ticks.contains(QStringLiteral("0,2")) || ticks.contains(QStringLiteral("0,4")) ||
                     ticks.contains(QStringLiteral("0,5")),
                 qPrintable(QStringList(ticks.begin(), ticks.end()).join(' ')));
        for (const QString& tick : ticks) {
            QVERIFY(!tick.contains('.'));
        }

        window->CopyExitProfile();
        const QStringList lines = QApplication::clipboard()->text().split('\n');
        QCOMPARE(lines[0], QStringLiteral("node\tr/R (-)\tT (degC)\tV (cm/s)"));
        QCOMPARE(
            lines[2],
            QStringLiteral("2\t0,1\t%1\t%2")
                .arg(QString::fromStdString(CsvNumber(data.ExitProfile[1].Temp)).replace('.', ','),
                     QString::fromStdString(CsvNumber(data.ExitProfile[1].Velocity))
                         .replace('.', ',')));
    }

    // The wheel over a plot scrolls the page of plots; Ctrl+wheel zooms about the pointer,
    // a drag pans, and a reset (the View menu or a double-click) shows every curve whole
    // again.
    void zoomPanAndReset() {
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(window != nullptr);
        // Lower than the plots, as on a small screen, so that the page scrolls.
        window->PlotArea()->setMaximumHeight(400);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        ResultPlots* plots = window->Plots();
        QScrollBar* page = window->PlotArea()->verticalScrollBar();
        QVERIFY(page->maximum() > 0);
        QCOMPARE(page->value(), 0);
        QCustomPlot* temperature = plots->PlotWidget(ResultPlots::TemperaturePlot);
        const QCPRange x = temperature->xAxis->range();
        const QCPRange y = temperature->yAxis->range();
        const QPoint centre = temperature->axisRect()->rect().center();

        // Turned towards the user: the page moves down, the plot stays as it was.
        Wheel(temperature, centre, -120, Qt::NoModifier);
        QVERIFY2(page->value() > 0, "the wheel does not scroll the page");
        QCOMPARE(temperature->xAxis->range(), x);
        QCOMPARE(temperature->yAxis->range(), y);
        page->setValue(0);
        QApplication::processEvents();

        Wheel(temperature, centre, 120, Qt::ControlModifier);
        QVERIFY2(temperature->xAxis->range().size() < 0.95 * x.size(), "no zoom in z");
        QVERIFY2(temperature->yAxis->range().size() < 0.95 * y.size(), "no zoom in T");
        QCOMPARE(page->value(), 0);
        // About the pointer: the middle stays where it was.
        QVERIFY(std::abs(temperature->xAxis->range().center() - x.center()) < 0.05 * x.size());

        const QCPRange zoomed = temperature->xAxis->range();
        Mouse(temperature, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        Mouse(temperature, QEvent::MouseMove, centre + QPoint(60, 0), Qt::NoButton, Qt::LeftButton);
        Mouse(temperature, QEvent::MouseButtonRelease, centre + QPoint(60, 0), Qt::LeftButton,
              Qt::NoButton);
        QVERIFY2(temperature->xAxis->range().lower < zoomed.lower - 0.01 * zoomed.size(),
                 "a drag to the right does not show more of the inlet");
        QVERIFY(std::abs(temperature->xAxis->range().size() - zoomed.size()) < 1e-9 * x.size());

        // The exit plot moves both of its value axes.
        QCustomPlot* exit = plots->PlotWidget(ResultPlots::ExitPlot);
        const QCPRange velocities = exit->yAxis2->range();
        const QPoint middle = exit->axisRect()->rect().center();
        Wheel(exit, middle, 240, Qt::ControlModifier);
        QVERIFY(exit->yAxis2->range().size() < 0.95 * velocities.size());

        QAction* reset = window->findChild<QAction*>(QStringLiteral("ResetZoom"));
        QVERIFY(reset != nullptr);
        QCOMPARE(reset->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        reset->trigger();
        QCOMPARE(temperature->xAxis->range(), x);
        QCOMPARE(temperature->yAxis->range(), y);
        QCOMPARE(exit->yAxis2->range(), velocities);

        Wheel(temperature, centre, 120, Qt::ControlModifier);
        QVERIFY(temperature->xAxis->range() != x);
        Mouse(temperature, QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(temperature->xAxis->range(), x);
    }

    // With a summary, Reset Zoom and a double-click show the design plots whole again too;
    // their wheel scrolls the page as well.
    void resetShowsTheDesignPlotsWhole() {
        WriteDesignRun(QStringLiteral("design"));
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("design.txt"));
        QVERIFY(window != nullptr);
        QVERIFY(messages_->boxes.isEmpty());
        window->PlotArea()->setMaximumHeight(400);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        DesignPlots* design = window->Plots()->Design();
        QVERIFY(design != nullptr && !design->Empty());
        QAction* reset = window->findChild<QAction*>(QStringLiteral("ResetZoom"));
        QVERIFY(reset != nullptr);
        QScrollBar* page = window->PlotArea()->verticalScrollBar();
        for (const bool byDoubleClick : {false, true}) {
            for (int p = 0; p < DesignPlots::PlotCount; ++p) {
                QCustomPlot* plot = design->PlotWidget(static_cast<DesignPlots::Plot>(p));
                const QCPRange x = plot->xAxis->range();
                const QCPRange y = plot->yAxis->range();
                // Every curve lies inside the whole view.
                for (const QPointF& point : Points(plot, 0)) {
                    QVERIFY(x.contains(point.x()) && y.contains(point.y()));
                }
                const QPoint centre = plot->axisRect()->rect().center();
                const int scrolled = page->value();
                Wheel(plot, centre, page->value() > 0 ? 120 : -120, Qt::NoModifier);
                QVERIFY(page->value() != scrolled);
                QCOMPARE(plot->xAxis->range(), x);
                Wheel(plot, centre, 240, Qt::ControlModifier);
                Mouse(plot, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
                Mouse(plot, QEvent::MouseMove, centre + QPoint(40, 30), Qt::NoButton,
                      Qt::LeftButton);
                Mouse(plot, QEvent::MouseButtonRelease, centre + QPoint(40, 30), Qt::LeftButton,
                      Qt::NoButton);
                QVERIFY(plot->xAxis->range() != x);
                QVERIFY(plot->yAxis->range() != y);
                if (byDoubleClick) {
                    Mouse(plot, QEvent::MouseButtonDblClick, centre, Qt::LeftButton,
                          Qt::LeftButton);
                } else {
                    reset->trigger();
                }
                QCOMPARE(plot->xAxis->range(), x);
                QCOMPARE(plot->yAxis->range(), y);
            }
        }
    }

    // A typed name gets the export's extension; another kind's extension is asked about,
    // and so is replacing a file under a name the asking changed.
    void exportNamesGetTheirExtension_data() {
        // Each row gives a typed name and the user's answer, with the name the file should end up
        // with and the question that should be asked. An empty `question` requires that no box
        // appears at all.
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<QString>("saved");     // "" when nothing may be saved
        QTest::addColumn<QString>("question");  // the start of the question, "" for none
        QTest::addColumn<QByteArray>("magic");  // the saved file's first bytes
        // The kinds are passed as int, which QTest can store in a column without registering the
        // enum as a type; the test casts them back.
        const int png = static_cast<int>(PlotWindow::Export::Png);
        const int pdf = static_cast<int>(PlotWindow::Export::Pdf);
        const int csv = static_cast<int>(PlotWindow::Export::StationTable);
        const QByteArray pngMagic("\x89PNG");
        QTest::newRow("no extension") << png << "plots" << true << "plots.png"
                                      << "" << pngMagic;
        // The extension is recognised whatever its case, and the typed spelling is kept instead of
        // becoming plots.PNG.png.
        QTest::newRow("right one in capitals") << png << "plots.PNG" << true << "plots.PNG"
                                               << "" << pngMagic;
        QTest::newRow("dot at the end") << pdf << "plots." << true << "plots.pdf"
                                        << "" << QByteArray("%PDF");
        // The part after the dot is no known file type, so it belongs to the name and is kept:
        // run.v2 becomes run.v2.pdf and not run.pdf.
        QTest::newRow("unknown extension") << pdf << "run.v2" << true << "run.v2.pdf"
                                           << "" << QByteArray("%PDF");
        QTest::newRow("JPEG name, yes")
            << png << "plots.jpg" << true << "plots.png"
            << "\u201cplots.jpg\u201d is the name of a JPEG picture, but this saves a PNG "
               "picture. Save it as \u201cplots.png\u201d instead?"
            << pngMagic;
        // Declining has to end the export: SaveAs returns false and no file is written under
        // either name.
        QTest::newRow("JPEG name, no")
            << png << "plots.jpg" << false << ""
            << "\u201cplots.jpg\u201d is the name of a JPEG" << QByteArray();
        QTest::newRow("spreadsheet name for a table")
            << csv << "table.xlsx" << true << "table.csv"
            << "\u201ctable.xlsx\u201d is the name of a Excel workbook" << QByteArray("z (cm)");
        QTest::newRow("PDF name for a picture")
            << png << "plots.pdf" << true << "plots.png"
            << "\u201cplots.pdf\u201d is the name of a PDF" << pngMagic;
    }
    void exportNamesGetTheirExtension() {
        QFETCH(int, what);
        QFETCH(QString, typed);
        QFETCH(bool, reply);
        QFETCH(QString, saved);
        QFETCH(QString, question);
        QFETCH(QByteArray, magic);
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(window != nullptr);
        // The answer is set before SaveAs, because the question is asked and answered inside that
        // call.
        messages_->reply = reply;
        const bool done =
            window->SaveAs(static_cast<PlotWindow::Export>(what), cwd_->FilePath(typed));
        QCOMPARE(done, !saved.isEmpty());
        if (question.isEmpty()) {
            QVERIFY(messages_->boxes.isEmpty());
        } else {
            QCOMPARE(messages_->boxes.size(), 1);
            QCOMPARE(messages_->boxes.front().kind, MessageBox::Kind::Question);
            QVERIFY2(messages_->boxes.front().text.startsWith(question),
                     qPrintable(messages_->boxes.front().text));
        }
        // Nothing lands under the typed name unless it was kept.
        QCOMPARE(QFile::exists(cwd_->FilePath(typed)), saved == typed);
        if (!saved.isEmpty()) {
            // Reads just as many bytes as the row expects, so the content is checked to be of the
            // promised kind and not merely to carry the right extension.
            QCOMPARE(Head(cwd_->FilePath(saved), magic.size()), magic);
        }
    }

    // A file dialog can ask about replacing just the name that was typed. Here `plots` does not
    // exist but becomes `plots.png`, which does, so SaveAs has to ask for itself.
    void replacingUnderAChangedNameIsAsked() {
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(window != nullptr);
        WriteBytes(cwd_->FilePath("plots.png"), "keep");
        messages_->reply = false;
        QVERIFY(!window->SaveAs(PlotWindow::Export::Png, cwd_->FilePath("plots")));
        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(messages_->boxes.front().text,
                 QStringLiteral("\u201cplots.png\u201d already exists. Replace it?"));
        // Reads more bytes than the file should have, so that anything added behind the old
        // content would show as well.
        QCOMPARE(Head(cwd_->FilePath("plots.png"), 10), QByteArray("keep"));
        messages_->reply = true;
        QVERIFY(window->SaveAs(PlotWindow::Export::Png, cwd_->FilePath("plots")));
        QCOMPARE(Head(cwd_->FilePath("plots.png"), 4), QByteArray("\x89PNG"));
    }

    // The File menu's dialog: a name typed without an extension is saved with it.
    void theSaveDialogAddsTheExtension() {
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(window != nullptr);
        QAction* save = nullptr;
        // The File menu is taken as the first in the menu bar, and the entry is found by its full
        // text, with the ampersand that marks its shortcut letter.
        for (QAction* action : window->menuBar()->actions().front()->menu()->actions()) {
            if (action->text() == QStringLiteral("Save Plots as P&DF...")) {
                save = action;
            }
        }
        QVERIFY(save != nullptr);
        // trigger() does not return while the dialog is open, so the watcher must be in place
        // beforehand and fills in the dialog from inside that call. A failed QVERIFY in the lambda
        // leaves the lambda alone, and the code after trigger() still runs.
        test::ModalWatcher watcher([this](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files != nullptr);
            QCOMPARE(files->defaultSuffix(), QStringLiteral("pdf"));
            // fileNameEdit is the name field of Qt's own file dialog. The lookup therefore depends
            // on that dialog being used and not the platform's native one.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(cwd_->FilePath("report"));
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The
            // function is virtual, so the file dialog's own version still runs and adds the
            // suffix.
            static_cast<QDialog*>(files)->accept();
        });
        save->trigger();
        QCOMPARE(watcher.stuck, 0);
        QCOMPARE(Head(cwd_->FilePath("report.pdf"), 4), QByteArray("%PDF"));
        QVERIFY(!QFile::exists(cwd_->FilePath("report")));
    }

    // The PDF is one landscape page of the locale's paper (A4 in the C locale) or of the
    // paper asked for, with the plots drawn across it.
    void thePdfPageIsLandscapePaper_data() {
        QTest::addColumn<int>("paper");      // a QPageSize::PageSizeId, -1 for the locale's
        QTest::addColumn<double>("width");   // [pt]
        QTest::addColumn<double>("height");  // [pt]
        // Sizes are in points, 72 to the inch, with the long side first for landscape. A4 is 297
        // mm wide, and 297 / 25.4 × 72 = 841.89; Letter is 11 by 8.5 inches, so 792 by 612.
        QTest::newRow("locale: A4") << -1 << 841.89 << 595.28;
        QTest::newRow("Letter") << static_cast<int>(QPageSize::Letter) << 792.0 << 612.0;
    }
    void thePdfPageIsLandscapePaper() {
        QFETCH(int, paper);
        QFETCH(double, width);
        QFETCH(double, height);
        // The plots are used on their own, without a window and without being shown, so the export
        // must not depend on a layout on screen.
        ResultPlots plots;
        plots.SetResult(ReadResultFile("result.txt"), QStringLiteral("result.txt"));
        const QString path = cwd_->FilePath("plots.pdf");
        QVERIFY(paper < 0
                    ? plots.SavePdf(path)
                    : plots.SavePdf(path, QPageSize(static_cast<QPageSize::PageSizeId>(paper))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Latin-1 turns each byte into exactly one character, so the regular expressions can
        // search the file even though parts of it are binary.
        const QString pdf = QString::fromLatin1(file.readAll());
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                .match(pdf);
        QVERIFY(box.hasMatch());
        QVERIFY2(std::abs(box.captured(1).toDouble() - width) < 1.0, qPrintable(box.captured(0)));
        QVERIFY2(std::abs(box.captured(2).toDouble() - height) < 1.0, qPrintable(box.captured(0)));
        // The lookahead leaves out /Type /Pages, the node that holds the page list. Without it a
        // document of one page would be counted as two.
        QCOMPARE(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 1);
    }

    // A large picture is the window's layout enlarged: its text grows with it.
    void thePngTextGrowsWithThePicture() {
        ResultPlots plots;
        plots.SetResult(ReadResultFile("result.txt"), QStringLiteral("result.txt"));
        const QImage small = plots.Render(QSize(1000, 750));
        const QImage large = plots.Render(ResultPlots::ExportSize());
        // The band searched grows with the picture: 36 rows at a width of 1000 become 36 × 16 / 10
        // = 57 rows at 1600, so it covers the same part of the layout.
        const int smallText = InkRows(small, 0, 36);
        const int largeText = InkRows(large, 0, 36 * 16 / 10);
        // The first limit makes sure a headline was found at all, since two empty bands would
        // satisfy the second. Exact scaling gives 1.6 times the height; 1.4 leaves room for
        // rounding to whole pixels. With 10 rows in the small picture, the large one needs at
        // least 14.
        QVERIFY(smallText >= 8);
        QVERIFY2(largeText >= smallText * 14 / 10,
                 qPrintable(QStringLiteral("headline %1 px high at 1000 px, %2 px at 1600 px")
                                .arg(smallText)
                                .arg(largeText)));
    }

    // Two runs of the same case on different grids, overlaid: every curve of both, the
    // legend naming each file once, the axes showing both, the point values naming their
    // file, and one table per file.
    void severalFilesAreOverlaid() {
        // Twice as fine in both directions: 41 stations 0.25 cm apart and 21 nodes. The differing
        // lengths show at once if curves of the two files are mixed up.
        WriteResultFile(QStringLiteral("fine.txt"), 20, 40);
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(window != nullptr);
        // The return value is the number of result files taken in by this call, not the total
        // shown. It is 0 for a file that is refused, and 1 for a file that was already there and
        // is read again.
        QCOMPARE(window->AddResultFiles({cwd_->FilePath("fine.txt")}), 1);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        QCOMPARE(window->Paths(),
                 (QStringList{cwd_->FilePath("result.txt"), cwd_->FilePath("fine.txt")}));
        QCOMPARE(window->windowTitle(), QStringLiteral("result.txt + fine.txt - Vellmar plots"));
        ResultPlots* plots = window->Plots();
        QVERIFY(plots->Overlaid());
        QCOMPARE(plots->Headline().count('\n'), 1);
        QVERIFY(plots->Headline().section('\n', 1).startsWith(QStringLiteral("fine.txt — ")));
        const ResultData coarse = ReadResultFile("result.txt");
        const ResultData fine = ReadResultFile("fine.txt");

        // What each plot should hold for two files. `curvesPerFile` is also the distance between
        // matching curves, as the graphs of the second file follow those of the first.
        // `colourKeys` counts the legend entries beyond the one for each file.
        struct Expect {
            ResultPlots::Plot plot;
            int curvesPerFile;
            int colourKeys;
        };
        for (const Expect& expect :
             {Expect{ResultPlots::TemperaturePlot, 5, 5}, Expect{ResultPlots::VelocityPlot, 5, 5},
              Expect{ResultPlots::PressurePlot, 1, 0}, Expect{ResultPlots::ExitPlot, 2, 2}}) {
            QCustomPlot* plot = plots->PlotWidget(expect.plot);
            // Graphs without points are left out of the count, because a plot may hold some that
            // serve as legend entries. For the temperatures this has to give 2 × 5 = 10 curves.
            int withPoints = 0;
            for (int g = 0; g < plot->graphCount(); ++g) {
                withPoints += plot->graph(g)->dataCount() > 0 ? 1 : 0;
            }
            QCOMPARE(withPoints, 2 * expect.curvesPerFile);
            QStringList entries;
            for (int g = 0; g < plot->graphCount(); ++g) {
                if (plot->legend->hasItemWithPlottable(plot->graph(g))) {
                    entries << plot->graph(g)->name();
                }
            }
            // The legend's grid may hold empty cells; its entries are those that are there.
            int shown = 0;
            for (int i = 0; i < plot->legend->itemCount(); ++i) {
                shown += plot->legend->item(i) != nullptr ? 1 : 0;
            }
            // Every item in the legend must belong to one of the plot's graphs. The expected size
            // is two file entries plus the colour keys: 7 for the temperatures, 2 for the pressure
            // drop and 4 for the exit.
            QCOMPARE(shown, entries.size());
            QCOMPARE(entries.count(QStringLiteral("result.txt")), 1);
            QCOMPARE(entries.count(QStringLiteral("fine.txt")), 1);
            QCOMPARE(entries.size(), 2 + expect.colourKeys);
            // The two files' curves are told apart by their lines.
            QVERIFY(plot->graph(0)->pen().style() !=
                    plot->graph(expect.curvesPerFile)->pen().style());
            // The same quantity keeps its colour in both files, and just the line style tells the
            // files apart. Both checks are needed to keep the legend readable, since it explains
            // colours and files separately.
            QCOMPARE(plot->graph(0)->pen().color(),
                     plot->graph(expect.curvesPerFile)->pen().color());
        }

        // The second file's curves hold its numbers; the axes reach both files' extremes.
        QCustomPlot* temperature = plots->PlotWidget(ResultPlots::TemperaturePlot);
        std::vector<double> fineWall;
        std::vector<double> all;
        for (const StationRow& row : fine.Stations) {
            // Index 3 is the fourth reported position. In the plot it is graph 5 + 3 = 8, after
            // the five curves of the first file.
            fineWall.push_back(row.Temp[3]);
        }
        QCOMPARE(Values(temperature, 5 + 3), fineWall);
        QCOMPARE(temperature->graph(5)->dataCount(), 41);
        for (const ResultData* data : {&coarse, &fine}) {
            for (const StationRow& row : data->Stations) {
                all.insert(all.end(), row.Temp.begin(), row.Temp.end());
            }
        }
        CheckFits(temperature->yAxis, all);

        // Index 10 of the finer file is station 11 at 10 × 0.25 = 2.5 cm. The text starts with the
        // file name, which the text for a single file does not have.
        Hover(temperature, PointPosition(temperature, 5 + 3, 10));
        QVERIFY2(plots->PointText().startsWith(QStringLiteral("fine.txt: Station 11 of 41, "
                                                              "z = 2.5 cm: T75 = ")),
                 qPrintable(plots->PointText()));

        // One table per file.
        QVERIFY(window->SaveStationTable(cwd_->FilePath("stations.csv")));
        // With several files the given name is just a pattern: the base name of each result file
        // is added before the extension, and nothing is written under the plain name.
        QVERIFY(!QFile::exists(cwd_->FilePath("stations.csv")));
        QCOMPARE(Head(cwd_->FilePath("stations-result.csv"), 1 << 20).toStdString(),
                 StationTableCsv(coarse));
        QCOMPARE(Head(cwd_->FilePath("stations-fine.csv"), 1 << 20).toStdString(),
                 StationTableCsv(fine));
        window->CopyExitProfile();
        // Each table stands under its file's name. A table ends with a line feed, so the one in
        // front of fine.txt makes an empty line between the two.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("result.txt\n") + TabSeparated(ExitProfileCsv(coarse), '.') +
                     QStringLiteral("\nfine.txt\n") + TabSeparated(ExitProfileCsv(fine), '.'));

        // A file that is no result file is reported, and the others stay.
        WriteBytes(cwd_->FilePath(QStringLiteral("notes.txt")), "Shopping list\r\n");
        QCOMPARE(window->AddResultFiles({cwd_->FilePath("notes.txt")}), 0);
        QCOMPARE(messages_->boxes.size(), 1);
        QVERIFY(messages_->boxes.front().text.startsWith(QStringLiteral("notes.txt line 1:")));
        // The refused file must leave no trace: the earlier two stay, and no empty entry is added
        // for it.
        QCOMPARE(plots->ResultCount(), 2);

        // Adding a file shown already brings it up to date in its place.
        QCOMPARE(window->AddResultFiles({cwd_->FilePath("result.txt")}), 1);
        // The file is recognised by its path, so its data are replaced at the same index. The
        // order, and with it the line style of each file, stays as it was.
        QCOMPARE(plots->ResultCount(), 2);
        QCOMPARE(plots->ResultName(0), QStringLiteral("result.txt"));
        // The picture has both.
        QVERIFY(window->SavePng(cwd_->FilePath("both.png")));
    }

    // A run's summary beside its result file (same name, .json) brings the design panel and
    // plots, and the pictures carry them.
    void aSummaryBesideTheResultFileIsShown() {
        WriteDesignRun(QStringLiteral("design"));
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("design.txt"));
        QVERIFY(window != nullptr);
        QVERIFY(messages_->boxes.isEmpty());
        DesignPlots* design = window->Plots()->Design();
        QVERIFY(design != nullptr && !design->Empty());
        QVERIFY(design->isVisibleTo(window));
        const QString nb(QChar(0x00a0));
        const QString panel = design->PanelText();
        for (const QString& line :
             {QStringLiteral("design.txt (accurate solution)"),
              "Largest temperature 300.5" + nb + "℃ at z = 5" + nb + "cm, r = 0.19" + nb + "cm\n",
              // The model's own balance first; the mixing cup's with what it leaves out.
              "Energy balance error 0.000125 (model); mixing cup 0.0012, which leaves out the "
              "profile-reshaping heat of -0.05" +
                  nb + "cal/s\n",
              "Residence time: shortest 0.3" + nb + "s, flow-weighted mean 0.6" + nb + "s",
              QStringLiteral("Reynolds 0.00125 · Péclet 1234.5 · Graetz 49.38 · Brinkman absent "
                             "· Nahme–Griffith 2.5")}) {
            QVERIFY2(panel.contains(line), qPrintable(panel));
        }
        QCOMPARE(Points(design->PlotWidget(DesignPlots::WallShearPlot), 0),
                 (QList<QPointF>{{0, 120.5}, {5, 110.25}, {10, 100}}));
        QCOMPARE(Points(design->PlotWidget(DesignPlots::MaxTemperaturePlot), 0),
                 (QList<QPointF>{{0, 280}, {5, 300.5}, {10, 300.25}}));
        // The station without a heat flux is left out, not drawn as zero.
        QCOMPARE(Points(design->PlotWidget(DesignPlots::WallHeatFluxPlot), 0),
                 (QList<QPointF>{{0, 0.05}, {10, 0.01}}));
        QCOMPARE(Points(design->PlotWidget(DesignPlots::ResidencePlot), 0),
                 (QList<QPointF>{{0.3, 0}, {0.6, 0.75}, {1.2, 0.9375}}));
        for (int p = 0; p < DesignPlots::PlotCount; ++p) {
            QCustomPlot* plot = design->PlotWidget(static_cast<DesignPlots::Plot>(p));
            QCOMPARE(plot->graph(0)->name(), QStringLiteral("design.txt"));
            for (const QPointF& point : Points(plot, 0)) {
                QVERIFY(plot->xAxis->range().contains(point.x()));
                QVERIFY(plot->yAxis->range().contains(point.y()));
            }
        }
        // The result plots are those of the file, as without a summary.
        QCOMPARE(window->Plots()->PlotWidget(ResultPlots::TemperaturePlot)->graphCount(), 5);
        QCOMPARE(window->Plots()->SummaryNotes(), QString());
        QVERIFY(!window->findChild<QLabel*>(QStringLiteral("SummaryNote"))->isVisibleTo(window));

        QCOMPARE(window->Plots()->PictureSize(), QSize(1600, 2400));
        QVERIFY(window->SavePng(cwd_->FilePath("plots.png")));
        QCOMPARE(QImage(cwd_->FilePath("plots.png")).size(), QSize(1600, 2400));
        QVERIFY(window->SavePdf(cwd_->FilePath("plots.pdf")));
        QFile pdf(cwd_->FilePath("plots.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(pdf.readAll())
                     .count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))),
                 2);
    }

    // No summary, or one with no stations and no design numbers (inputs and exit only):
    // the window is as it always was.
    void withoutASummaryTheWindowIsAsBefore_data() {
        QTest::addColumn<QByteArray>("summary");  // beside the result file; none when empty
        QTest::newRow("no summary") << QByteArray();
        // This is accepted as a summary because it has the fields that identify one, but it holds
        // nothing to draw. It must therefore raise no message and bring no design panel, unlike
        // the broken files of the next test.
        QTest::newRow("exit only") << QByteArray(
            R"({"solution": "standard", "units": {}, "inputs": {}, "exit": {"pressure_drop": 1}})");
    }
    void withoutASummaryTheWindowIsAsBefore() {
        QFETCH(QByteArray, summary);
        // An empty value means that no file is written, which is a different case from an empty
        // file: that one would exist and could not be parsed.
        if (!summary.isEmpty()) {
            WriteBytes(cwd_->FilePath("result.json"), summary);
        }
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(messages_->boxes.isEmpty());
        QVERIFY(window != nullptr);
        QCOMPARE(window->Plots()->Design(), nullptr);
        QCOMPARE(window->findChildren<QCustomPlot*>().size(), 4);
        QCOMPARE(window->Plots()->PictureSize(), ResultPlots::ExportSize());
    }

    // A summary that is no summary is reported by name; the plots still show.
    void aBrokenSummaryIsReported_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The three rows fail at successive steps: the text does not parse, it parses but is no
        // object, and it is an object without the fields that identify a summary.
        QTest::newRow("not JSON") << QByteArray("{\"solution\": ") << "result.json: not JSON: ";
        QTest::newRow("an array") << QByteArray("[1, 2]")
                                  << "result.json: not a run summary: the top level is no object";
        QTest::newRow("another JSON file")
            << QByteArray("{\"name\": \"vellmar\"}")
            << "result.json: not a run summary: no \"solution\" or \"exit\"";
    }
    void aBrokenSummaryIsReported() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        WriteBytes(cwd_->FilePath("result.json"), bytes);
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        // A bad summary must not cost the user the plots. The window is still returned, with its
        // five temperature curves and without a design part.
        QVERIFY(window != nullptr);
        QCOMPARE(messages_->boxes.size(), 1);
        QVERIFY2(messages_->boxes.front().text.startsWith(message),
                 qPrintable(messages_->boxes.front().text));
        QCOMPARE(window->Plots()->Design(), nullptr);
        QCOMPARE(window->Plots()->PlotWidget(ResultPlots::TemperaturePlot)->graphCount(), 5);
    }

    // A summary opened directly goes with the result file shown last; numbers take the
    // locale's separator.
    void aSummaryOpenedDirectly() {
        WriteDesignRun(QStringLiteral("design"), {}, QStringLiteral("run-summary.json"));
        auto* window = new PlotWindow(form_.get(), ',');
        QCOMPARE(window->AddResultFiles({cwd_->FilePath("run-summary.json")}), 0);
        QCOMPARE(messages_->boxes.size(), 1);
        QVERIFY(messages_->boxes.front().text.startsWith(
            QStringLiteral("run-summary.json: a summary is shown with its result file")));
        QCOMPARE(window->AddResultFiles(
                     {cwd_->FilePath("design.txt"), cwd_->FilePath("run-summary.json")}),
                 1);
        QCOMPARE(messages_->boxes.size(), 1);
        QVERIFY(window->Plots()->HasDesign());
        QVERIFY2(
            window->Plots()->Design()->PanelText().contains(QStringLiteral("Reynolds 0,00125")),
            qPrintable(window->Plots()->Design()->PanelText()));
        window->close();
    }

    // However it is closed, a plot window goes through the event loop and is deleted once.
    void closingDeletesTheWindow_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+W") << "Ctrl+W";
        QTest::newRow("File > Close") << "menu";
        QTest::newRow("window manager (Alt+F4)") << "window";
    }
    void closingDeletesTheWindow() {
        QFETCH(QString, how);
        QPointer<PlotWindow> window = OpenResultPlots(form_.get(), cwd_->FilePath("result.txt"));
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (how == QLatin1String("Ctrl+W")) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        } else if (how == QLatin1String("menu")) {
            QAction* close = nullptr;
            for (QAction* action : window->menuBar()->actions().front()->menu()->actions()) {
                close = action->text() == QStringLiteral("&Close") ? action : close;
            }
            QVERIFY(close != nullptr);
            close->trigger();
        } else {
            // What a window manager's close button or Alt+F4 asks of the window.
            window->windowHandle()->close();
        }
        QTRY_VERIFY(window.isNull());
        QVERIFY(PlotWindows(form_.get()).isEmpty());
        QVERIFY(form_->isVisible());
    }

    // A summary beside its result file but of another run (a summary left from an earlier
    // run of other inputs, or a result file written again without one) is not shown; the
    // window says why above the plots and in the status bar, without a message box. One
    // opened by the user is reported in a message box.
    void aSummaryOfAnotherRunIsLeftOut_data() {
        QTest::addColumn<QJsonObject>("changes");  // to the run's inputs
        QTest::addColumn<int>("divisions");        // of the result file
        QTest::addColumn<QString>("why");          // "" when the summary is shown
        QTest::newRow("its own run") << QJsonObject() << 2 << "";
        QTest::newRow("within the printed digit")
            << QJsonObject{{"wall_temperature", 300.04}} << 2 << "";
        QTest::newRow("another wall temperature")
            << QJsonObject{{"wall_temperature", 250}} << 2
            << "wall_temperature is 250 in the summary, 300.0 in the result file";
        QTest::newRow("beyond the printed digit")
            << QJsonObject{{"wall_temperature", 300.06}} << 2
            << "wall_temperature is 300.06 in the summary, 300.0 in the result file";
        QTest::newRow("another flow rate")
            << QJsonObject{{"flow_rate", 5}} << 2
            << "flow_rate is 5 in the summary, 2.500 in the result file";
        QTest::newRow("inputs missing")
            << QJsonObject{{"density", QJsonValue::Null}} << 2 << "the summary has no density";
        QTest::newRow("other stations")
            << QJsonObject() << 4 << "length_divisions is 2 in the summary, 4 in the result file";
    }
    void aSummaryOfAnotherRunIsLeftOut() {
        QFETCH(QJsonObject, changes);
        QFETCH(int, divisions);
        QFETCH(QString, why);
        WriteDesignRun(QStringLiteral("design"), changes);
        if (divisions != 2) {
            // The result file written again on another grid; the summary stays.
            WriteResultFile(QStringLiteral("design.txt"), 10, divisions);
        }
        PlotWindow* window = OpenResultPlots(form_.get(), cwd_->FilePath("design.txt"));
        QVERIFY(window != nullptr);
        QVERIFY(messages_->boxes.isEmpty());
        ResultPlots* plots = window->Plots();
        auto* note = window->findChild<QLabel*>(QStringLiteral("SummaryNote"));
        QVERIFY(note != nullptr);
        if (why.isEmpty()) {
            QVERIFY(plots->HasDesign());
            QCOMPARE(plots->SummaryNotes(), QString());
            QVERIFY(!note->isVisibleTo(window));
            return;
        }
        const QString expected =
            QStringLiteral("design.json is not shown: it is not the summary of design.txt (%1).")
                .arg(why);
        QVERIFY(!plots->HasDesign());
        QCOMPARE(plots->SummaryNotes(), expected);
        QCOMPARE(note->text(), expected);
        QVERIFY(note->isVisibleTo(window));
        QCOMPARE(window->statusBar()->currentMessage(), expected);
        // Without the design plots the pictures are those of the result file alone.
        QCOMPARE(plots->PictureSize(), ResultPlots::ExportSize());

        // Opened by the user, the same summary is reported in a message box.
        QCOMPARE(window->AddResultFiles({cwd_->FilePath("design.json")}), 0);
        QCOMPARE(messages_->boxes.size(), 1);
        QCOMPARE(messages_->boxes.front().text, expected);
        QVERIFY(!plots->HasDesign());
    }

    // The second argument is the decimal separator wanted. The commas between columns must become
    // tabs before the points become commas, or the new decimal commas would be split as well:
    // 0,280.5 has to give two cells, 0 and 280,5.
    void tabSeparatedTables() {
        QCOMPARE(TabSeparated("z (cm),T0 (degC)\n0,280.5\n2.5,281\n", '.'),
                 QStringLiteral("z (cm)\tT0 (degC)\n0\t280.5\n2.5\t281\n"));
        QCOMPARE(TabSeparated("z (cm),T0 (degC)\n0,280.5\n2.5,281\n", ','),
                 QStringLiteral("z (cm)\tT0 (degC)\n0\t280,5\n2,5\t281\n"));
    }

  private:
    // Members are destroyed in reverse order of declaration, so the form goes before the recorder
    // and the recorder before the directory, the same order as in cleanup().
    std::unique_ptr<test::CurrentTempDir> cwd_;
    std::unique_ptr<test::MessageRecorder> messages_;
    std::unique_ptr<TForm1> form_;
};

// Supplies main() with the application object and runs the private slots one after another. The
// include below it is needed because a class with Q_OBJECT defined in a .cpp file has its
// generated code compiled in here.
QTEST_MAIN(TestPlotWindow)
#include "test_PlotWindow.moc"
