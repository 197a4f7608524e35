#include "gui/ResultPlots.h"

#include <qcustomplot.h>

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#ifdef __GLIBC__
#include <langinfo.h>
#endif
#include <cmath>
#include <limits>

#include "gui/DesignPlots.h"
#include "gui/PlotFrame.h"
#include "gui/SummaryMatch.h"
#include "gui/VclForms.h"
#include "report/ResultCsv.h"

namespace vellmar {

namespace {

// One colour per reported position, from the cool axis to the hot wall.
const std::array<QColor, 5> kPositionColours = {QColor(0x1f, 0x4e, 0xb4), QColor(0x1a, 0x9c, 0xb0),
                                                QColor(0x2c, 0xa0, 0x2c), QColor(0xf0, 0x8a, 0x0e),
                                                QColor(0xd6, 0x27, 0x28)};
const QColor kTemperatureColour(0xd6, 0x27, 0x28);
const QColor kVelocityColour(0x1f, 0x4e, 0xb4);
const QColor kPressureColour(0x55, 0x3c, 0x9a);

// How near the pointer must come to a data point to mark it [px].
constexpr double kReach = 12.0;
// The least height of the headline above the plots in a saved picture [px].
constexpr int kHeadlineHeight = 36;

const QString kCelsius = QStringLiteral("℃");

//! `text` with its full stops, which C-locale conversions give, as `separator`.
QString WithSeparator(QString text, char separator) {
    if (separator != '.') {
        text.replace(QLatin1Char('.'), QLatin1Char(separator));
    }
    return text;
}

//! r/R of a node, short: 0, 0.25, 0.333.
QString RadiusFraction(int node, int layers, char separator) {
    // Nodes count from 1 at the axis, so with 4 layers node 2 lies at 1/4 = 0.25 and node 5 at 4/4
    // = 1. Without layers there is nothing to divide by, and the answer is 0.
    return WithSeparator(
        QString::number(layers > 0 ? static_cast<double>(node - 1) / layers : 0.0, 'g', 3),
        separator);
}

//! The locale whose tick labels have `separator` as decimal separator: the user's when it
//! agrees, else a locale with that separator; no digit grouping either way.
QLocale TickLocale(char separator) {
    // With ',' asked for and a system locale that uses '.', the German locale stands in; for a
    // separator other than ',' that the system does not share, the C locale does.
    QLocale locale = QLocale::system();
    if (locale.decimalPoint() != QLatin1Char(separator)) {
        locale = separator == ',' ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    }
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

//! The range [low, high] widened by a twentieth of its span on both sides, so that no
//! curve runs along the frame; a flat curve gets a span around its value.
QCPRange Padded(double low, double high) {
    // A range of 20 to 80 has a pad of 3 and becomes 17 to 83. A flat 100 gets 5 and becomes 95 to
    // 105; a flat 0 gets the least pad of 1 and becomes -1 to 1.
    double pad = (high - low) * 0.05;
    if (!(pad > 0.0)) {
        pad = std::max(std::fabs(high) * 0.05, 1.0);
    }
    return QCPRange(low - pad, high + pad);
}

// Reads the smallest and largest element, so `values` must not be empty. Rebuild calls this once
// at least one result has been drawn, which puts values in each of its lists.
template <typename Values>
QCPRange PaddedRange(const Values& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return Padded(*low, *high);
}

// Mouse tracking makes the plot report moves with no button held, which pointing at a curve
// depends on. Tick labels use a full stop until SetDecimalSeparator changes them.
QCustomPlot* MakePlot(QWidget* parent, const QString& title) {
    QCustomPlot* plot = MakeTitledPlot(parent, title);
    plot->setMouseTracking(true);
    plot->setLocale(TickLocale('.'));
    return plot;
}

// The ring that marks the point under the pointer. The plot owns it, and it stays hidden until
// ShowPointNear places it.
QCPItemTracer* MakeTracer(QCustomPlot* plot) {
    auto* tracer = new QCPItemTracer(plot);
    tracer->setStyle(QCPItemTracer::tsCircle);
    tracer->setSize(11);
    tracer->setPen(QPen(Qt::black, 1.5));
    tracer->setBrush(Qt::NoBrush);
    tracer->setVisible(false);
    return tracer;
}

QCPGraph* AddCurve(QCustomPlot* plot, QCPAxis* valueAxis, const QString& name, const QColor& colour,
                   const QVector<double>& keys, const QVector<double>& values) {
    QCPGraph* graph = plot->addGraph(plot->xAxis, valueAxis);
    graph->setName(name);
    graph->setPen(QPen(colour, 2));
    if (keys.size() <= MostMarkedPoints) {
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 5));
    }
    // The keys are sorted already: the stations run down the tube, the nodes outwards.
    graph->setData(keys, values, true);
    return graph;
}

}  // namespace

ResultPlots::ResultPlots(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ResultPlots"));
    auto* layout = new QVBoxLayout(this);
    headlineLabel_ = new QLabel(this);
    headlineLabel_->setObjectName(QStringLiteral("Headline"));
    headlineLabel_->setFont(PlotFont(14));
    headlineLabel_->setWordWrap(true);
    headlineLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(headlineLabel_);
    // Why a summary at hand is not shown: where the design panel would be looked for.
    noteLabel_ = new QLabel(this);
    noteLabel_->setObjectName(QStringLiteral("SummaryNote"));
    noteLabel_->setFont(PlotFont(13));
    noteLabel_->setWordWrap(true);
    noteLabel_->setTextFormat(Qt::PlainText);
    noteLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    noteLabel_->setVisible(false);
    layout->addWidget(noteLabel_);

    auto* grid = new QGridLayout;
    const std::array<QString, PlotCount> titles = {
        QStringLiteral("Temperature along the tube"), QStringLiteral("Velocity along the tube"),
        QStringLiteral("Pressure drop along the tube"),
        QStringLiteral("Exit profiles across the radius")};
    for (int p = 0; p < PlotCount; ++p) {
        QCustomPlot* plot = MakePlot(this, titles[p]);
        plot->setObjectName(QStringLiteral("Plot%1").arg(p + 1));
        plots_[p] = plot;
        tracers_[p] = MakeTracer(plot);
        grid->addWidget(plot, p / 2, p % 2);
        const Plot which = static_cast<Plot>(p);
        // Pointing shows a point's values; a click does the same where no pointer hovers
        // (a touch screen) and keeps the mark until the pointer moves on.
        connect(plot, &QCustomPlot::mouseMove, this,
                [this, which](QMouseEvent* event) { ShowPointNear(which, event->position()); });
        connect(plot, &QCustomPlot::mousePress, this,
                [this, which](QMouseEvent* event) { ShowPointNear(which, event->position()); });
        connect(plot, &QCustomPlot::mouseDoubleClick, this, [this] { ResetView(); });
    }
    layout->addLayout(grid, 1);
    layout_ = layout;

    const QString zLabel = QStringLiteral("z, distance from the inlet (cm)");
    StyleAxis(plots_[TemperaturePlot]->xAxis, zLabel);
    StyleAxis(plots_[TemperaturePlot]->yAxis, QStringLiteral("Temperature (%1)").arg(kCelsius));
    StyleAxis(plots_[VelocityPlot]->xAxis, zLabel);
    StyleAxis(plots_[VelocityPlot]->yAxis, QStringLiteral("Axial velocity (cm/s)"));
    StyleAxis(plots_[PressurePlot]->xAxis, zLabel);
    StyleAxis(plots_[PressurePlot]->yAxis, QStringLiteral("Pressure drop (gf/cm²)"));
    QCustomPlot* exit = plots_[ExitPlot];
    StyleAxis(exit->xAxis, QStringLiteral("r/R, radial position / tube radius (–)"));
    StyleAxis(exit->yAxis, QStringLiteral("Temperature (%1)").arg(kCelsius));
    StyleAxis(exit->yAxis2, QStringLiteral("Velocity (cm/s)"));
    exit->yAxis2->setVisible(true);
    exit->yAxis->setLabelColor(kTemperatureColour);
    exit->yAxis2->setLabelColor(kVelocityColour);
    exit->axisRect()->setRangeDragAxes({exit->xAxis}, {exit->yAxis, exit->yAxis2});
    exit->axisRect()->setRangeZoomAxes({exit->xAxis}, {exit->yAxis, exit->yAxis2});
}

// Tick labels follow the plots' locale, but headline and legend are text made in Rebuild, so they
// are made again. That also takes a zoomed plot back to its full view.
void ResultPlots::SetDecimalSeparator(char separator) {
    separator_ = separator;
    for (QCustomPlot* plot : plots_) {
        plot->setLocale(TickLocale(separator));
    }
    if (!results_.empty()) {
        Rebuild();
    }
}

QString ResultPlots::Number(double value) const {
    return WithSeparator(QString::fromStdString(CsvNumber(value)), separator_);
}

void ResultPlots::ResetView() {
    for (int p = 0; p < PlotCount; ++p) {
        QCustomPlot* plot = plots_[p];
        const std::array<QCPAxis*, 3> axes = {plot->xAxis, plot->yAxis, plot->yAxis2};
        for (std::size_t a = 0; a < axes.size(); ++a) {
            axes[a]->setRange(home_[p][a].first, home_[p][a].second);
        }
        plot->replot();
    }
    if (design_ != nullptr) {
        design_->ResetView();
    }
}

// The old results go before the new one is copied, so `result` must not be a reference obtained
// from Result.
void ResultPlots::SetResult(const ResultData& result, const QString& name) {
    results_.clear();
    AddResult(result, name);
}

// Copies the result and works out where its stations lie. A result whose tables do not match its
// counts keeps empty Positions: it stays in the list, so that the caller's indices still agree,
// and has its line in the headline, but Rebuild draws no curve for it.
void ResultPlots::AddResult(const ResultData& result, const QString& name) {
    PlottedResult plotted;
    plotted.Data = result;
    plotted.Name = name;
    const RunParameters& in = result.Inputs;
    // The reader never returns tables that disagree with the summary's counts; tables made
    // some other way are not drawn.
    const std::size_t stations = result.Stations.size();
    // N divisions have N + 1 stations and M layers have M + 1 nodes. Asking for at least 1 of both
    // also keeps the later divisions by these counts from dividing by 0.
    if (in.NumLayers >= 1 && in.NumLengthDivisions >= 1 &&
        stations == static_cast<std::size_t>(in.NumLengthDivisions) + 1 &&
        result.ExitProfile.size() == static_cast<std::size_t>(in.NumLayers) + 1) {
        // Station j lies at (j - 1) steps of L / N from the inlet. The table prints z to
        // one decimal only, which for a fine grid gives runs of equal positions; the step
        // from the summary's tube length places every station where the march had it.
        plotted.Positions.assign(stations, 0.0);
        for (std::size_t j = 0; j < stations; ++j) {
            // With a tube of 100 cm and 4 divisions the stations stand at 0, 25, 50, 75 and 100.
            // The product is taken in double before the division, so no whole-number division cuts
            // it off.
            plotted.Positions[j] = in.TubeLength * static_cast<double>(j) / in.NumLengthDivisions;
        }
    }
    results_.push_back(std::move(plotted));
    Rebuild();
}

// An index outside the list is ignored. A second summary for the same result replaces the first.
void ResultPlots::SetSummary(int index, const DesignSummary& summary) {
    if (index >= 0 && index < ResultCount()) {
        results_[static_cast<std::size_t>(index)].Summary = summary;
        Rebuild();
    }
}

SummaryLoad ResultPlots::LoadSummary(int index, const QString& path) {
    QString error;
    const std::optional<DesignSummary> summary = ReadRunSummary(path, &error);
    if (!summary) {
        return {SummaryLoad::Outcome::Unreadable, error};
    }
    if (index < 0 || index >= ResultCount()) {
        return {};
    }
    PlottedResult& shown = results_[static_cast<std::size_t>(index)];
    // A summary of no design numbers shows nothing either way.
    const QString why = summary->HasDesign ? SummaryMismatch(*summary, shown.Data) : QString();
    if (!why.isEmpty()) {
        shown.SummaryNote = QStringLiteral("%1 is not shown: it is not the summary of %2 (%3).")
                                .arg(QFileInfo(path).fileName(), shown.Name, why);
        Rebuild();
        return {SummaryLoad::Outcome::LeftOut, shown.SummaryNote};
    }
    shown.SummaryNote.clear();
    SetSummary(index, *summary);
    return {SummaryLoad::Outcome::Attached, QString()};
}

SummaryLoad ResultPlots::LoadSummaryBeside(int index, const QString& resultPath) {
    const QString path = SummaryPathFor(resultPath);
    return QFileInfo::exists(path) && !IsSummaryPath(resultPath) ? LoadSummary(index, path)
                                                                 : SummaryLoad();
}

QString ResultPlots::SummaryNote(int index) const {
    return index >= 0 && index < ResultCount()
               ? results_[static_cast<std::size_t>(index)].SummaryNote
               : QString();
}

QString ResultPlots::SummaryNotes() const {
    QStringList notes;
    for (const PlottedResult& shown : results_) {
        if (!shown.SummaryNote.isEmpty()) {
            notes << shown.SummaryNote;
        }
    }
    return notes.join(QLatin1Char('\n'));
}

// design_ is made with the first design summary and then kept, so it may be there yet empty. The
// exports ask this method and not the pointer.
bool ResultPlots::HasDesign() const {
    return design_ != nullptr && !design_->Empty();
}

// The reference points into results_ and holds until the list changes; whoever needs the data
// longer copies it, as PlotWindow::AddResult does. An index outside the list gives an empty
// result.
const ResultData& ResultPlots::Result(int index) const {
    static const ResultData none;
    return index >= 0 && index < ResultCount() ? results_[static_cast<std::size_t>(index)].Data
                                               : none;
}

QString ResultPlots::ResultName(int index) const {
    return index >= 0 && index < ResultCount() ? results_[static_cast<std::size_t>(index)].Name
                                               : QString();
}

bool ResultPlots::Overlaid() const {
    return results_.size() > 1;
}

void ResultPlots::Rebuild() {
    QStringList lines;
    for (const PlottedResult& shown : results_) {
        const RunParameters& in = shown.Data.Inputs;
        lines << QStringLiteral(
                     "%1 — tube %2 cm × %3 cm, flow rate %4 cm³/s, %5 layers, %6 "
                     "divisions, wall %7\u00a0%10, inlet %8\u00a0%10; mean temperature "
                     "at the exit %9\u00a0%10")
                     .arg(shown.Name, Number(in.TubeDiameter), Number(in.TubeLength),
                          Number(in.FlowRate), QString::number(in.NumLayers),
                          QString::number(in.NumLengthDivisions), Number(in.WallTemperature),
                          Number(in.InitialTemperature), Number(shown.Data.ExitMeanTemp))
                     .arg(kCelsius);
    }
    headline_ = lines.join(QLatin1Char('\n'));
    headlineLabel_->setText(headline_);
    const QString notes = SummaryNotes();
    noteLabel_->setText(notes);
    noteLabel_->setVisible(!notes.isEmpty());
    std::vector<DesignPlots::Shown> summaries;
    for (const PlottedResult& shown : results_) {
        if (shown.Summary && shown.Summary->HasDesign) {
            summaries.push_back({shown.Name, *shown.Summary});
        }
    }
    // The design numbers and plots of the runs whose summaries are at hand, made when the
    // first summary comes: without any, the window is as it always was.
    if (!summaries.empty() && design_ == nullptr) {
        design_ = new DesignPlots(this);
        layout_->addWidget(design_, 1);
    }
    if (design_ != nullptr) {
        design_->SetSummaries(summaries, separator_);
    }

    for (int p = 0; p < PlotCount; ++p) {
        plots_[p]->clearGraphs();
        curves_[p].clear();
        tracers_[p]->setVisible(false);
    }
    pointText_.clear();
    std::vector<double> lengths;
    std::array<std::vector<double>, PlotCount> left;
    std::vector<double> right;
    for (std::size_t r = 0; r < results_.size(); ++r) {
        if (results_[r].Positions.empty()) {
            continue;
        }
        BuildAlongTube(TemperaturePlot, static_cast<int>(r), left[TemperaturePlot]);
        BuildAlongTube(VelocityPlot, static_cast<int>(r), left[VelocityPlot]);
        BuildAlongTube(PressurePlot, static_cast<int>(r), left[PressurePlot]);
        BuildExitPlot(static_cast<int>(r), left[ExitPlot], right);
        lengths.push_back(results_[r].Positions.front());
        lengths.push_back(results_[r].Positions.back());
    }
    if (!lengths.empty()) {
        if (Overlaid()) {
            AddLegendKeys();
        }
        // A tube shorter than the summary's two decimals prints as 0.00 long: its stations
        // all stand at 0, around which the axis is widened like any flat range.
        const auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
        const QCPRange along =
            *longest > *shortest ? QCPRange(*shortest, *longest) : Padded(*shortest, *longest);
        for (const Plot which : {TemperaturePlot, VelocityPlot, PressurePlot}) {
            plots_[which]->xAxis->setRange(along);
            plots_[which]->yAxis->setRange(PaddedRange(left[which]));
        }
        plots_[ExitPlot]->xAxis->setRange(0.0, 1.0);
        plots_[ExitPlot]->yAxis->setRange(PaddedRange(left[ExitPlot]));
        plots_[ExitPlot]->yAxis2->setRange(PaddedRange(right));
    }
    for (int p = 0; p < PlotCount; ++p) {
        QCustomPlot* plot = plots_[p];
        const std::array<QCPAxis*, 3> axes = {plot->xAxis, plot->yAxis, plot->yAxis2};
        for (std::size_t a = 0; a < axes.size(); ++a) {
            home_[p][a] = {axes[a]->range().lower, axes[a]->range().upper};
        }
        plot->replot();
    }
}

// Adds one curve and its entry in curves_; the two must stay paired, or Describe would read
// another curve's data.
QCPGraph* ResultPlots::AddResultCurve(Plot which, QCPAxis* valueAxis, int result, int column,
                                      const QString& name, const QColor& colour,
                                      const QVector<double>& keys, const QVector<double>& values) {
    QCustomPlot* plot = plots_[which];
    QCPGraph* graph = AddCurve(plot, valueAxis, name, colour, keys, values);
    if (Overlaid()) {
        // Each file has its own line and marker; the colours keep their meaning (position,
        // quantity), and the legend names each file once.
        const RunLook& look = RunLooks[static_cast<std::size_t>(result) % RunLooks.size()];
        // The look is picked modulo the number of looks, so with more results than looks they
        // repeat from the first.
        QPen pen = graph->pen();
        pen.setStyle(look.line);
        graph->setPen(pen);
        if (keys.size() <= MostMarkedPoints) {
            graph->setScatterStyle(QCPScatterStyle(look.marker, colour, colour, 6));
        }
        graph->removeFromLegend();
    }
    curves_[which].push_back({result, column});
    return graph;
}

// Gives each plot a black line and marker sample per result, then broad colour samples for
// positions or quantities. These graphs hold no points, so they cannot win the search for the
// nearest point.
void ResultPlots::AddLegendKeys() {
    // Graphs without points stand in the legend for what the colours and lines mean.
    const auto key = [this](Plot which, QCPAxis* axis, const QString& name, const QPen& pen,
                            const QCPScatterStyle& marker) {
        QCPGraph* graph = plots_[which]->addGraph(plots_[which]->xAxis, axis);
        graph->setName(name);
        graph->setPen(pen);
        graph->setScatterStyle(marker);
        // No result and no column; the entry keeps curves_ as long as the plot's list of graphs.
        curves_[which].push_back({-1, -1});
    };
    for (int p = 0; p < PlotCount; ++p) {
        const Plot which = static_cast<Plot>(p);
        for (std::size_t r = 0; r < results_.size(); ++r) {
            const RunLook& look = RunLooks[r % RunLooks.size()];
            key(which, plots_[p]->yAxis, results_[r].Name, QPen(Qt::black, 2, look.line),
                QCPScatterStyle(look.marker, Qt::black, Qt::black, 6));
        }
    }
    for (const Plot which : {TemperaturePlot, VelocityPlot}) {
        for (std::size_t k = 0; k < kPositionColours.size(); ++k) {
            // k = 1 reads as 0.25. The value is approximate because the node drawn depends on a
            // file's number of layers, and overlaid files may differ in it.
            key(which, plots_[which]->yAxis,
                QStringLiteral("r/R ≈ %1")
                    .arg(WithSeparator(QString::number(static_cast<double>(k) / 4.0, 'g', 3),
                                       separator_)),
                QPen(kPositionColours[k], 6), QCPScatterStyle());
        }
    }
    key(ExitPlot, plots_[ExitPlot]->yAxis, QStringLiteral("temperature (left axis)"),
        QPen(kTemperatureColour, 6), QCPScatterStyle());
    key(ExitPlot, plots_[ExitPlot]->yAxis2, QStringLiteral("velocity (right axis)"),
        QPen(kVelocityColour, 6), QCPScatterStyle());
}

// Draws one curve for the pressure plot, and five for temperature or velocity, one per reported
// node, and appends their values to `all` for the axis range. Needs a result with Positions, which
// are as many as its stations, so that keys and values match.
void ResultPlots::BuildAlongTube(Plot which, int result, std::vector<double>& all) {
    const PlottedResult& shown = results_[static_cast<std::size_t>(result)];
    QCustomPlot* plot = plots_[which];
    const QVector<double> keys(shown.Positions.begin(), shown.Positions.end());
    if (which == PressurePlot) {
        QVector<double> values;
        for (const StationRow& row : shown.Data.Stations) {
            values.push_back(row.PressureDrop);
        }
        AddResultCurve(which, plot->yAxis, result, 0,
                       QStringLiteral("pressure drop from the inlet"), kPressureColour, keys,
                       values);
        all.insert(all.end(), values.begin(), values.end());
        return;
    }
    const bool temperature = which == TemperaturePlot;
    const int layers = shown.Data.Inputs.NumLayers;
    // ReportedNodes takes the number of nodes, one more than the layers. Its entry k goes with
    // column k of the table and with colour k.
    const std::array<int, 5> nodes = ReportedNodes(layers + 1);
    for (int k = 0; k < 5; ++k) {
        QVector<double> values;
        for (const StationRow& row : shown.Data.Stations) {
            values.push_back(temperature ? row.Temp[k] : row.Velocity[k]);
        }
        // The axis already names the quantity; the legend tells the positions apart.
        const QString name = QStringLiteral("r/R = %1 (node %2)")
                                 .arg(RadiusFraction(nodes[k], layers, separator_))
                                 .arg(nodes[k]);
        AddResultCurve(which, plot->yAxis, result, k, name, kPositionColours[k], keys, values);
        all.insert(all.end(), values.begin(), values.end());
    }
}

// The two curves use different value axes, so their values go into separate lists. Column 0 stands
// for temperature and 1 for velocity, which Describe relies on.
void ResultPlots::BuildExitPlot(int result, std::vector<double>& temps,
                                std::vector<double>& velocities) {
    const PlottedResult& shown = results_[static_cast<std::size_t>(result)];
    QCustomPlot* plot = plots_[ExitPlot];
    QVector<double> radii;
    QVector<double> t;
    QVector<double> v;
    for (const ExitRow& row : shown.Data.ExitProfile) {
        // With 4 layers, node 3 lies at 2 / 4 = 0.5. NumLayers is at least 1 here, as Rebuild
        // skips a result without Positions.
        radii.push_back(static_cast<double>(row.Node - 1) / shown.Data.Inputs.NumLayers);
        t.push_back(row.Temp);
        v.push_back(row.Velocity);
    }
    AddResultCurve(ExitPlot, plot->yAxis, result, 0, QStringLiteral("temperature (left axis)"),
                   kTemperatureColour, radii, t);
    AddResultCurve(ExitPlot, plot->yAxis2, result, 1, QStringLiteral("velocity (right axis)"),
                   kVelocityColour, radii, v);
    temps.insert(temps.end(), t.begin(), t.end());
    velocities.insert(velocities.end(), v.begin(), v.end());
}

// `point` is the index in the graph and also the row of the table, because the curves were filled
// row by row in the order of their keys. Must not be called for a legend key, whose result is -1.
QString ResultPlots::Describe(Plot which, int graph, int point) const {
    const Curve curve = curves_[which][static_cast<std::size_t>(graph)];
    const PlottedResult& shown = results_[static_cast<std::size_t>(curve.result)];
    const ResultData& data = shown.Data;
    // Overlaid files are told apart by name.
    const QString file = Overlaid() ? shown.Name + QStringLiteral(": ") : QString();
    if (which == ExitPlot) {
        const ExitRow& row = data.ExitProfile[static_cast<std::size_t>(point)];
        // The file name is joined on after the arg calls have run, so a % in it is not taken for a
        // place marker.
        const QString where =
            file + QStringLiteral("Exit, node %1 of %2 (r/R = %3): ")
                       .arg(row.Node)
                       .arg(data.ExitProfile.size())
                       .arg(RadiusFraction(row.Node, data.Inputs.NumLayers, separator_));
        return curve.column == 0
                   ? where + QStringLiteral("T = %1 %2").arg(Number(row.Temp), kCelsius)
                   : where + QStringLiteral("V = %1 cm/s").arg(Number(row.Velocity));
    }
    const StationRow& row = data.Stations[static_cast<std::size_t>(point)];
    const QString where =
        file + QStringLiteral("Station %1 of %2, z = %3 cm: ")
                   .arg(point + 1)
                   .arg(data.Stations.size())
                   .arg(WithSeparator(
                       QString::number(shown.Positions[static_cast<std::size_t>(point)], 'g', 6),
                       separator_));
    if (which == PressurePlot) {
        return where + QStringLiteral("pressure drop = %1 gf/cm²").arg(Number(row.PressureDrop));
    }
    // Column k of the two profile plots is column k of the table: T0 .. T100, V0 .. V100.
    const std::size_t k = static_cast<std::size_t>(curve.column);
    const int node = ReportedNodes(data.Inputs.NumLayers + 1)[k];
    const QString column = QString::fromLatin1(
        ReportedColumnNames[k].data(), static_cast<qsizetype>(ReportedColumnNames[k].size()));
    const QString position = QStringLiteral("(r/R = %1, node %2)")
                                 .arg(RadiusFraction(node, data.Inputs.NumLayers, separator_))
                                 .arg(node);
    return which == TemperaturePlot
               ? where + QStringLiteral("T%1 = %2 %3 %4")
                             .arg(column, Number(row.Temp[k]), kCelsius, position)
               : where + QStringLiteral("V%1 = %2 cm/s %3")
                             .arg(column, Number(row.Velocity[k]), position);
}

// Measures the distance to the plot's points in pixels, so nearness is what the eye sees at the
// current zoom. Moves the mark to the nearest, shows its values as a tool tip, emits PointShown on
// a change and returns the text, which is empty when no point is near.
QString ResultPlots::ShowPointNear(Plot which, QPointF position) {
    QCustomPlot* plot = plots_[which];
    QCPItemTracer* tracer = tracers_[which];
    // Squares are compared, which spares the root: 12 px gives 144. A point 6 px across and 8 px
    // down gives 100 and qualifies; 9 and 9 give 162 and do not. On a tie the point found first
    // stays.
    double best = kReach * kReach;
    int bestGraph = -1;
    int bestPoint = -1;
    for (int g = 0; g < plot->graphCount(); ++g) {
        const QCPGraph* graph = plot->graph(g);
        int index = 0;
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd();
             ++it, ++index) {
            const double dx = graph->keyAxis()->coordToPixel(it->key) - position.x();
            const double dy = graph->valueAxis()->coordToPixel(it->value) - position.y();
            const double distance = dx * dx + dy * dy;
            if (distance < best) {
                best = distance;
                bestGraph = g;
                bestPoint = index;
            }
        }
    }
    const QString text = bestGraph < 0 ? QString() : Describe(which, bestGraph, bestPoint);
    if (bestGraph >= 0) {
        const QCPGraph* graph = plot->graph(bestGraph);
        const auto point = graph->data()->at(bestPoint);
        tracer->position->setAxes(graph->keyAxis(), graph->valueAxis());
        tracer->position->setCoords(point->key, point->value);
        tracer->setPen(QPen(graph->pen().color(), 2));
        QToolTip::showText(plot->mapToGlobal(position.toPoint()), text, plot);
    } else if (tracer->visible()) {
        QToolTip::hideText();
    }
    // Compared before the tracer's visibility and pointText_ are updated below. Small moves near
    // the same point change neither, and so cause no redraw and no signal.
    const bool changed = text != pointText_ || tracer->visible() != (bestGraph >= 0);
    tracer->setVisible(bestGraph >= 0);
    pointText_ = text;
    if (changed) {
        plot->replot(QCustomPlot::rpQueuedReplot);
        emit PointShown(text);
    }
    return text;
}

// Draws headline and plots into an area of `size` at the painter's origin, for both Render and
// SavePdf. In 1200 by 836 with the least headline of 36, each plot gets 600 by 400.
void ResultPlots::Paint(QCPPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setFont(PlotFont(15));
    painter.setPen(Qt::black);
    // The headline wraps rather than lose its end (the exit temperature); the plots share
    // what is left.
    const int textWidth = size.width() - 24;
    const QRect needed = painter.fontMetrics().boundingRect(
        QRect(0, 0, textWidth, size.height()), Qt::AlignLeft | Qt::TextWordWrap, headline_);
    const int headlineHeight = std::max(kHeadlineHeight, needed.height() + 12);
    painter.drawText(QRect(12, 0, textWidth, headlineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, headline_);
    const int cellWidth = size.width() / 2;
    const int cellHeight = (size.height() - headlineHeight) / 2;
    for (int p = 0; p < PlotCount; ++p) {
        // A saved picture shows no pointer, so no marked point either.
        const bool marked = tracers_[p]->visible();
        tracers_[p]->setVisible(false);
        painter.save();
        // toPainter draws at the origin, so the origin is moved to the plot's cell; restore takes
        // that back before the next plot.
        painter.translate((p % 2) * cellWidth, headlineHeight + (p / 2) * cellHeight);
        plots_[p]->toPainter(&painter, cellWidth, cellHeight);
        painter.restore();
        tracers_[p]->setVisible(marked);
    }
    // Drawing at another size has moved the axes inside each plot; the window's own
    // layout comes back before the pointer is matched against the curves again.
    for (QCustomPlot* plot : plots_) {
        plot->replot();
    }
}

// A picture twice as wide as ExportLayoutWidth is laid out at half its size and drawn at scale 2.
// One narrower than that width is not scaled down: its scale stays 1.
QImage ResultPlots::Render(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QCPPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Laid out at the export width and enlarged: text, markers and lines grow with the
    // picture instead of staying at their pixel sizes in an ever larger field.
    const double scale = std::max(1.0, static_cast<double>(size.width()) / ExportLayoutWidth);
    if (scale > 1.0) {
        // Cosmetic pens ignore the scale and would stay hair-thin in a large picture; this mode
        // gives them a width.
        painter.setMode(QCPPainter::pmNonCosmetic);
        painter.scale(scale, scale);
    }
    const QSize layout(static_cast<int>(size.width() / scale),
                       static_cast<int>(size.height() / scale));
    if (!HasDesign()) {
        Paint(painter, layout);
    } else {
        // The result plots above, the design plots below, each on half the picture.
        const QSize half(layout.width(), layout.height() / 2);
        Paint(painter, half);
        painter.translate(0, half.height());
        design_->Paint(painter, half);
    }
    painter.end();
    return image;
}

// With design plots the picture is twice as high, since Render gives each set one half: the result
// plots keep the room they have in a picture without design.
QSize ResultPlots::PictureSize() const {
    const QSize page = ExportSize();
    return HasDesign() ? QSize(page.width(), 2 * page.height()) : page;
}

bool ResultPlots::SavePng(const QString& path, QSize size) {
    // Written aside and renamed into place, so that a failed write leaves an earlier
    // picture as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           Render(size.isValid() ? size : PictureSize()).save(&file, "PNG") && file.commit();
}

QPageSize ResultPlots::LocalePaperSize() {
#ifdef __GLIBC__
    // glibc tells the locale's paper in millimetres (LC_PAPER: A4 in most of the world,
    // Letter in North America).
    union {
        char* string;
        unsigned int word;
    } width{}, height{};
    // For these items nl_langinfo returns a number in place of a pointer; the union reads it out,
    // and `string` must not be followed as an address.
    width.string = nl_langinfo(_NL_PAPER_WIDTH);
    height.string = nl_langinfo(_NL_PAPER_HEIGHT);
    if (width.word > 0 && height.word > 0 && width.word < 10000 && height.word < 10000) {
        const QSizeF millimetres(width.word, height.word);
        // The numbers are whole millimetres, so 216 by 279 must be matched loosely to be known as
        // Letter, which is 215.9 by 279.4. A size that matches no known paper is used as it is.
        const QPageSize::PageSizeId id =
            QPageSize::id(millimetres, QPageSize::Millimeter, QPageSize::FuzzyMatch);
        return id != QPageSize::Custom ? QPageSize(id)
                                       : QPageSize(millimetres, QPageSize::Millimeter);
    }
#endif
    return QPageSize(QPageSize::A4);
}

bool ResultPlots::SavePdf(const QString& path, const QPageSize& page) {
    // As the picture: a page that cannot be finished leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QPdfWriter writer(&file);
    // 96 units to the inch: the page is laid out in the same pixels as the window.
    writer.setResolution(96);
    writer.setPageLayout(QPageLayout(page, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    writer.setTitle(headline_);
    writer.setCreator(QStringLiteral("Vellmar"));
    QCPPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize area = writer.pageLayout().paintRectPixels(writer.resolution()).size();
    Paint(painter, area);
    // The design plots on a page of their own.
    if (HasDesign()) {
        if (!writer.newPage()) {
            return false;
        }
        design_->Paint(painter, area);
    }
    return painter.end() && file.size() > 0 && file.commit();
}

}  // namespace vellmar
