/*
 * Draws the current answer and the pinned ones into a fixed array of plots and exports them as
 * pictures or text. A new answer, other units, a valid edit of the stations and a change of the
 * pins all end in Rebuild, which computes curves per answer, overlays them per plot in shown_,
 * then runs DrawPlot, MarkJoints and FitLegend before replotting. One index p links plots_,
 * shown_, joints_, home_ and moved_ and equals the AnswerPlot value. The flag settingRanges_ keeps
 * the panel's own range changes from counting as the user's zooming. Text exports read shown_;
 * pictures redraw the widgets.
 */
#include "studio/PlotsPanel.h"

#include <qcustomplot.h>

#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui/PlotFrame.h"
#include "gui/ResultPlots.h"
#include "kernels/Error.h"
#include "studio/PinnedAnswers.h"
#include "studio/StudioLocale.h"
#include "units/QuantityFormat.h"

namespace vellmar::studio {

namespace {

// One colour per curve of an answer (a station, or bulk and largest temperature).
const std::array<QColor, 8> kColours = {QColor(0x1f, 0x4e, 0xb4), QColor(0xd6, 0x27, 0x28),
                                        QColor(0x2c, 0xa0, 0x2c), QColor(0xf0, 0x8a, 0x0e),
                                        QColor(0x55, 0x3c, 0x9a), QColor(0x1a, 0x9c, 0xb0),
                                        QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2)};

//! The least width of a plot [px]: room for its axis titles and a legend's column.
constexpr int kPlotWidth = 360;
//! The least height of a plot [px] whose legend is one row.
constexpr int kPlotHeight = 280;
//! The most columns of a legend: the three stations of the profiles side by side.
constexpr int kLegendColumns = 3;

//! The most profile stations at once: each keeps a colour of its own.
constexpr int kMostStations = static_cast<int>(kColours.size());

QString AxisText(const std::string& label, const std::string& unit) {
    const QString text = QString::fromStdString(label);
    return unit.empty() ? text : QStringLiteral("%1 (%2)").arg(text, QString::fromStdString(unit));
}

//! [low, high] widened by a twentieth of its span, so that no curve runs along the frame;
//! a flat curve gets a span around its value. On a logarithmic axis the widening is a
//! factor.
std::pair<double, double> Padded(double low, double high, bool log) {
    // A factor keeps a positive lower end positive, which subtracting a share of the span would
    // not: 1 to 100 becomes 0.8 to 125.
    if (log) {
        return {low / 1.25, high * 1.25};
    }
    double pad = (high - low) * 0.05;
    // Written as a negation so that a NaN span lands here as well as a zero one. A flat curve at
    // 40 gets a pad of 2 and shows 38 to 42; one at 0 falls back to a pad of 1 and shows -1 to 1.
    if (!(pad > 0.0)) {
        pad = std::max(std::fabs(high) * 0.05, 1.0);
    }
    return {low - pad, high + pad};
}

}  // namespace

void FitLegend(QCustomPlot* plot, int height) {
    QCPLegend* legend = plot->legend;
    // The legend's grid may hold empty cells beside its entries.
    int count = 0;
    // The widest and tallest entries set the size of every cell, so the estimate holds whichever
    // entry lands in which column.
    int widest = 0;
    int tallest = 0;
    for (int i = 0; i < legend->itemCount(); ++i) {
        if (const QCPAbstractLegendItem* item = legend->item(i)) {
            const QSize wanted = item->minimumOuterSizeHint();
            widest = std::max(widest, wanted.width());
            tallest = std::max(tallest, wanted.height());
            ++count;
        }
    }
    const QMargins around = legend->margins() + plot->plotLayout()->margins();
    const int room = plot->width() - around.left() - around.right();
    const int spacing = legend->columnSpacing();
    // n columns take n widths but only n - 1 gaps, hence the spacing added to both sides of the
    // division. With 340 px of room, entries 100 px wide and gaps of 10 px, 350 / 110 gives 3
    // columns.
    const int fit = widest > 0 ? (room + spacing) / (widest + spacing) : kLegendColumns;
    // Never more columns than entries, and at least one even when the legend is empty or a single
    // entry is wider than the plot; the divisions below rely on that.
    const int columns = std::clamp(std::min(fit, count), 1, kLegendColumns);
    if (legend->wrap() != columns) {
        legend->setWrap(columns);
        // Setting the wrap alone leaves existing entries in their cells; the second argument makes
        // the grid place them again under the new wrap.
        legend->setFillOrder(QCPLegend::foColumnsFirst, true);
    }
    // Division rounded up: 7 entries in 3 columns take 3 rows, so the plot grows by two rows'
    // height.
    const int rows = count > 0 ? (count + columns - 1) / columns : 1;
    plot->setMinimumHeight(height + (rows - 1) * (tallest + legend->rowSpacing()));
}

// All or nothing: the first part that fails ends the parse, and no partial list is returned. Order
// and duplicates are kept as typed.
std::optional<std::vector<double>> ParseStations(const QString& text, QString* error) {
    const auto fail = [&](const QString& why) -> std::optional<std::vector<double>> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    QString list = text;
    // Has to run before the split, while the blank after a comma still tells a separator from a
    // decimal comma. "0, 0.5" gives two stations and "0,5; 1" gives 0.5 and 1, but "0,0.5" stays
    // one part, turns into "0.0.5" and is refused.
    list.replace(QRegularExpression(QStringLiteral(",\\s")), QStringLiteral(" "));
    const QStringList parts =
        list.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return fail(QObject::tr("name at least one station, as z/L from 0 (inlet) to 1 (outlet)"));
    }
    if (parts.size() > kMostStations) {
        return fail(QObject::tr("at most %1 stations at once").arg(kMostStations));
    }
    std::vector<double> stations;
    for (QString part : parts) {
        part.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        // The C locale reads the full stop put in above whatever the user's locale is.
        const double value = QLocale::c().toDouble(part, &ok);
        // The finiteness test is needed besides ok: a NaN would pass the range check below, since
        // both of its comparisons would be false.
        if (!ok || !std::isfinite(value)) {
            return fail(QObject::tr("“%1” is not a number").arg(part));
        }
        if (value < 0.0 || value > 1.0) {
            return fail(QObject::tr("%1 is outside the tube: z/L runs from 0 to 1").arg(part));
        }
        stations.push_back(value);
    }
    return stations;
}

PlotsPanel::PlotsPanel(PinnedAnswers* pins, QWidget* parent) : QWidget(parent), pins_(pins) {
    setObjectName(QStringLiteral("plots"));

    auto* stationsLabel = new QLabel(tr("Profiles at z/L ="), this);
    stationsEdit_ = new QLineEdit(QStringLiteral("0; 0.5; 1"), this);
    stationsEdit_->setObjectName(QStringLiteral("profile_stations"));
    stationsEdit_->setToolTip(
        tr("Where the velocity and temperature profiles are drawn: positions along the tube "
           "as fractions of its length, 0 the inlet and 1 the outlet, separated by "
           "semicolons or blanks"));
    stationsEdit_->setAccessibleName(tr("Profile stations, z/L"));
    stationsEdit_->setMaximumWidth(180);
    stationsLabel->setBuddy(stationsEdit_);
    stationsMessage_ = new QLabel(this);
    stationsMessage_->setObjectName(QStringLiteral("profile_stations_message"));
    stationsMessage_->setStyleSheet(QStringLiteral("color: #b00020;"));
    stationsMessage_->hide();

    auto* reset = new QPushButton(tr("&Reset view"), this);
    reset->setObjectName(QStringLiteral("plots_reset"));
    reset->setToolTip(
        tr("Show the whole of every curve of every plot again (a double-click "
           "on a plot does the same)"));

    auto* exportButton = new QToolButton(this);
    exportButton->setObjectName(QStringLiteral("plots_export"));
    exportButton->setText(tr("E&xport"));
    // InstantPopup opens the menu on a plain click, as the button has no action of its own.
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(exportButton);
    exportMenu->addAction(tr("Every plot as a PNG picture…"), this,
                          [this] { AskSavePicture(false); });
    exportMenu->addAction(tr("Every plot as a PDF page…"), this, [this] { AskSavePicture(true); });
    exportMenu->addSeparator();
    auto* copyButton = new QToolButton(this);
    copyButton->setObjectName(QStringLiteral("plots_copy"));
    copyButton->setText(tr("&Copy data"));
    copyButton->setToolTip(
        tr("Copy a plot's curves as tab-separated text, to paste into a "
           "spreadsheet"));
    copyButton->setPopupMode(QToolButton::InstantPopup);
    auto* copyMenu = new QMenu(copyButton);

    auto* bar = new QHBoxLayout;
    bar->addWidget(stationsLabel);
    bar->addWidget(stationsEdit_);
    bar->addWidget(stationsMessage_);
    bar->addStretch(1);
    bar->addWidget(reset);
    bar->addWidget(exportButton);
    bar->addWidget(copyButton);

    note_ = new QLabel(tr("The plots appear with the first answer."), this);
    note_->setObjectName(QStringLiteral("plots_note"));
    note_->setWordWrap(true);

    // Created without a parent; the scroll area takes ownership in setWidget below.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    // Kept for resizeEvent, which moves the plots between one and two columns.
    grid_ = grid;
    // The titles the plots have before any answer; an answer gives each its own.
    const std::vector<CurvePlot> blank = AnswerCurves(
        [] {
            // The smallest solution with a grid: two radii by two positions, so Temp and Velocity
            // hold four values and the arrays along the tube two. Its curves are not drawn; only
            // the titles and the logX flags are taken from it.
            CaseResult none;
            FlowSolution s;
            s.Radius = {0.0, 1.0};
            s.Z = {0.0, 1.0};
            s.Temp = s.Velocity = {0.0, 0.0, 0.0, 0.0};
            s.PressureDrop = s.BulkTemp = {0.0, 0.0};
            none.full = std::make_shared<const FlowSolution>(s);
            return none;
        }(),
        {});
    // The same p indexes blank and plots_ and is cast to AnswerPlot below, so the order
    // AnswerCurves returns its plots in must be that of the enumeration.
    for (std::size_t p = 0; p < plots_.size(); ++p) {
        const QString title = QString::fromStdString(blank[p].title);
        QCustomPlot* plot = MakeTitledPlot(page, title);
        plot->setObjectName(QStringLiteral("plot_%1").arg(p));
        plot->setAccessibleName(title);
        plot->setMinimumSize(kPlotWidth, kPlotHeight);
        // Lets eventFilter see a plot's resize before the plot handles it, in time to lay the
        // legend out again.
        plot->installEventFilter(this);
        plot->setLocale(PlotLocale());
        plots_[p] = plot;
        grid->addWidget(plot, static_cast<int>(p / 2), static_cast<int>(p % 2));
        if (blank[p].logX) {
            plot->xAxis->setScaleType(QCPAxis::stLogarithmic);
            // The scale type does not change the ticker, so the logarithmic one has to be set as
            // well for ticks at powers of the base.
            plot->xAxis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
        }
        for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
            // rangeChanged fires for dragging and zooming and also for setRange calls made in this
            // class; settingRanges_ tells the two apart. Changing either axis marks the whole plot
            // as moved.
            connect(axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this, p] {
                if (!settingRanges_) {
                    moved_[p] = true;
                }
            });
        }
        // Resets every plot, not only the one clicked.
        connect(plot, &QCustomPlot::mouseDoubleClick, this, [this] { ResetView(); });
        const AnswerPlot which = static_cast<AnswerPlot>(p);
        // Without this policy the widget does not emit customContextMenuRequested.
        plot->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(plot, &QWidget::customContextMenuRequested, this, [this, plot, which](QPoint at) {
            QMenu menu(plot);
            menu.addAction(tr("Copy data as text"), this, [this, which] { CopyText(which); });
            menu.addAction(tr("Save data as CSV…"), this, [this, which] { AskSaveCsv(which); });
            menu.addAction(tr("Reset view"), this, [this] { ResetView(); });
            menu.exec(plot->mapToGlobal(at));
        });
        // Both toolbar menus get one entry per plot here, which is why they are attached to their
        // buttons only after the loop.
        exportMenu->addAction(tr("Data of “%1” as CSV…").arg(title), this,
                              [this, which] { AskSaveCsv(which); });
        copyMenu->addAction(tr("“%1” as text").arg(title), this,
                            [this, which] { CopyText(which); });
    }
    exportButton->setMenu(exportMenu);
    copyButton->setMenu(copyMenu);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("plots_scroll"));
    scroll->setAccessibleName(tr("Plots"));
    scroll->setAccessibleDescription(tr("The plots of the answer: arrow keys scroll them"));
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(note_);
    layout->addWidget(scroll, 1);

    connect(reset, &QPushButton::clicked, this, &PlotsPanel::ResetView);
    connect(stationsEdit_, &QLineEdit::textEdited, this, &PlotsPanel::StationsEdited);
    // The panel also works without a pin list; Rebuild makes the same null check.
    if (pins_ != nullptr) {
        connect(pins_, &PinnedAnswers::Changed, this, &PlotsPanel::Rebuild);
    }
}

void PlotsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Beside the scroll bar and the margins, two plots need twice their width.
    const int columns = width() >= 2 * kPlotWidth + 60 ? 2 : 1;
    // Resizes that keep the column count leave the grid alone.
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    // All plots leave the grid before any is put back, so no cell holds two plots on the way. Plot
    // 3 sits in row 1, column 1 of two columns, and in row 3 of one.
    for (std::size_t p = 0; p < plots_.size(); ++p) {
        grid_->removeWidget(plots_[p]);
    }
    for (std::size_t p = 0; p < plots_.size(); ++p) {
        const int at = static_cast<int>(p);
        grid_->addWidget(plots_[p], at / columns, at % columns);
    }
}

bool PlotsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        auto* plot = qobject_cast<QCustomPlot*>(watched);
        const auto* resize = static_cast<QResizeEvent*>(event);
        // Only a change of width counts. FitLegend itself changes the minimum height, so reacting
        // to height as well would have it answer resizes it caused.
        if (plot != nullptr && resize->size().width() != resize->oldSize().width()) {
            // Before the plot's own handler, which draws it at its new size.
            FitLegend(plot, kPlotHeight);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A null answer is accepted: Rebuild then draws the pinned answers alone, or, with none pinned,
// leaves the last curves standing.
void PlotsPanel::ShowAnswer(std::shared_ptr<const LiveAnswer> answer) {
    answer_ = std::move(answer);
    Rebuild();
}

void PlotsPanel::SetUnits(UnitSystem units) {
    units_ = units;
    // Other units are other numbers: every view starts afresh.
    moved_.fill(false);
    // Comes after the flags are cleared, because DrawPlot leaves the ranges of a moved plot alone.
    Rebuild();
}

void PlotsPanel::StationsEdited() {
    QString error;
    const std::optional<std::vector<double>> stations =
        ParseStations(stationsEdit_->text(), &error);
    stationsMessage_->setText(error);
    stationsMessage_->setVisible(!stations);
    // While the text does not parse, the last valid stations stay in force and the plots are not
    // touched; only the message shows. An accepted text clears the message, since error is then
    // still empty.
    if (stations) {
        stations_ = *stations;
        Rebuild();
    }
}

// Works in two passes: first the curves of each answer, converted to the chosen units, then one
// overlay per plot. The vectors answers, names and curves run in parallel, so index k means the
// same answer in all three.
void PlotsPanel::Rebuild() {
    // The current answer first, then the pinned ones, in the order they were pinned.
    std::vector<std::shared_ptr<const LiveAnswer>> answers;
    std::vector<std::string> names;
    const bool pinned = pins_ != nullptr && pins_->Count() > 0;
    if (answer_) {
        answers.push_back(answer_);
        names.push_back(tr("current").toStdString());
    }
    if (pins_ != nullptr) {
        for (const PinnedAnswer& pin : pins_->All()) {
            answers.push_back(pin.answer);
            names.push_back(pin.name.toStdString());
        }
    }
    std::vector<std::vector<CurvePlot>> curves;
    QStringList failures;
    for (std::size_t k = 0; k < answers.size(); ++k) {
        const CaseResult& result = *answers[k]->result;
        // The stations are fractions of each answer's own length, taken from its last Z: 0.5 falls
        // at 50 in a tube of length 100 and at 100 in one of 200. Without a full solution the
        // length is 0 and every station falls at 0.
        const double length = result.full && !result.full->Z.empty() ? result.full->Z.back() : 0.0;
        std::vector<double> z;
        for (const double fraction : stations_) {
            z.push_back(std::min(fraction * length, length));
        }
        try {
            std::vector<CurvePlot> plots = AnswerCurves(result, z);
            for (CurvePlot& plot : plots) {
                plot = CurvesInUnits(plot, units_);
            }
            // Last in the try block, so an answer that throws in AnswerCurves or CurvesInUnits has
            // added nothing yet.
            curves.push_back(std::move(plots));
        } catch (const VellmarError& e) {
            failures << QStringLiteral("%1: %2").arg(QString::fromStdString(names[k]), e.what());
            // An empty entry holds the failed answer's place and keeps curves in step with names;
            // the other answers are still drawn.
            curves.emplace_back();
        }
    }
    // One message at a time, the most pressing first: nothing to plot, then answers that failed,
    // then missing design results of the current answer, then the key to the pinned line styles.
    if (answers.empty()) {
        note_->setText(tr("The plots appear with the first answer."));
    } else if (!failures.isEmpty()) {
        note_->setText(tr("Not plotted: %1").arg(failures.join(QStringLiteral("; "))));
    } else if (answer_ && !answer_->result->design) {
        note_->setText(tr("The wall heat flux, the wall shear stress and the residence times "
                          "are missing: %1")
                           .arg(QString::fromStdString(answer_->result->designFailure)));
    } else {
        note_->setText(pinned ? tr("The current answer in solid lines, each pinned answer in a "
                                   "line style and marker of its own.")
                              : QString());
    }
    note_->setVisible(!note_->text().isEmpty());
    for (std::size_t p = 0; p < plots_.size(); ++p) {
        std::vector<CurvePlot> ofPlot;
        std::vector<std::string> ofNames;
        for (std::size_t k = 0; k < curves.size(); ++k) {
            if (!curves[k].empty()) {
                ofPlot.push_back(curves[k][p]);
                ofNames.push_back(names[k]);
            }
        }
        if (ofPlot.empty()) {
            // Skipping the rest also keeps shown_, joints_ and home_ as they were, so exports and
            // ResetView still match the curves on screen.
            continue;  // the last curves stay
        }
        // Alone, the current answer's curves keep their own names.
        shown_[p] = pinned ? OverlaidCurves(ofPlot, ofNames)
                           : OverlaidCurves(ofPlot, std::span<const std::string>());
        // Needs shown_[p] filled in above, and creates the graphs that the loop below styles.
        DrawPlot(p);
        // Which answer each drawn curve belongs to is kept in the graphs' order.
        std::size_t graph = 0;
        // The counter runs on across answers: with three curves each, the second answer's first
        // curve is graph 3. This relies on the overlay listing the curves answer by answer, in the
        // order of ofPlot.
        for (std::size_t k = 0; k < ofPlot.size(); ++k) {
            // Answers beyond the last look share that one instead of reading past the array.
            const RunLook& look = RunLooks[std::min(k, RunLooks.size() - 1)];
            for (std::size_t c = 0; c < ofPlot[k].curves.size(); ++c, ++graph) {
                QCPGraph* g = plots_[p]->graph(static_cast<int>(graph));
                // Colour follows the curve's place within its answer, so the same station has the
                // same colour in every answer and only line and marker differ. A ninth curve
                // starts again with the first colour.
                const QColor colour = kColours[c % kColours.size()];
                QPen pen(colour, k == 0 ? 2.0 : 1.6, look.line);
                g->setPen(pen);
                if (pinned && ofPlot[k].curves[c].x.size() <= MostMarkedPoints) {
                    g->setScatterStyle(QCPScatterStyle(look.marker, colour, colour, 6));
                } else if (pinned && k > 0) {
                    // A dense curve: markers spaced out, so that the pinned answer can
                    // still be told apart where lines lie on one another.
                    QCPScatterStyle marker(look.marker, colour, colour, 6);
                    g->setScatterStyle(marker);
                    // The skip is the number of points left bare between two markers. For 240
                    // points it is 20, so every 21st point is marked, 12 in all.
                    g->setScatterSkip(static_cast<int>(ofPlot[k].curves[c].x.size() / 12));
                }
            }
        }
        MarkJoints(p);
        // Runs after the graphs exist, because their legend entries set the number of rows, and
        // before replot, so that the plot is drawn with the new layout.
        FitLegend(plots_[p], kPlotHeight);
        plots_[p]->replot();
    }
    // Emitted once per Rebuild, after the last plot, so a receiver finds shown_ and joints_ up to
    // date for all plots.
    emit Drawn();
}

void PlotsPanel::DrawPlot(std::size_t p) {
    QCustomPlot* plot = plots_[p];
    const CurvePlot& shown = shown_[p];
    // The old graphs take their legend entries with them; otherwise each rebuild would lengthen
    // the legend.
    plot->clearGraphs();
    StyleAxis(plot->xAxis, AxisText(shown.xLabel, shown.xUnit));
    StyleAxis(plot->yAxis, AxisText(shown.yLabel, shown.yUnit));
    // Started inside out, so the first point counted sets both ends, and low stays above high if
    // no point counts.
    double xLow = HUGE_VAL, xHigh = -HUGE_VAL, yLow = HUGE_VAL, yHigh = -HUGE_VAL;
    for (const Curve& curve : shown.curves) {
        QCPGraph* graph = plot->addGraph();
        graph->setName(QString::fromStdString(curve.name));
        QVector<double> keys(curve.x.begin(), curve.x.end());
        QVector<double> values(curve.y.begin(), curve.y.end());
        // A logarithmic axis shows positive times only.
        graph->setData(keys, values, true);
        for (std::size_t i = 0; i < std::min(curve.x.size(), curve.y.size()); ++i) {
            // Points at zero or below, and NaN, have no place on a logarithmic axis and must not
            // stretch either range.
            if (shown.logX && !(curve.x[i] > 0.0)) {
                continue;
            }
            xLow = std::min(xLow, curve.x[i]);
            xHigh = std::max(xHigh, curve.x[i]);
            yLow = std::min(yLow, curve.y[i]);
            yHigh = std::max(yHigh, curve.y[i]);
        }
    }
    if (!(xLow <= xHigh)) {
        xLow = shown.logX ? 1.0 : 0.0;
        xHigh = shown.logX ? 10.0 : 1.0;
        yLow = 0.0;
        yHigh = 1.0;
    }
    // The along-tube plots span the tube exactly; the others get a margin.
    // Along the tube and across the radius the axis spans the tube exactly; the residence
    // times get a margin.
    const bool span = shown.xKind == Quantity::Length && xHigh > xLow;
    // Stored even when the user has moved the plot, so that a later ResetView goes to the ranges
    // of the present curves and not to older ones.
    home_[p][0] = span ? std::pair{xLow, xHigh} : Padded(xLow, xHigh, shown.logX);
    home_[p][1] = Padded(yLow, yHigh, false);
    if (!moved_[p]) {
        // Without the flag, the handler on rangeChanged would take these calls for the user's
        // zooming, and the plot would stop following new answers.
        settingRanges_ = true;
        plot->xAxis->setRange(home_[p][0].first, home_[p][0].second);
        plot->yAxis->setRange(home_[p][1].first, home_[p][1].second);
        settingRanges_ = false;
    }
}

void PlotsPanel::MarkJoints(std::size_t p) {
    QCustomPlot* plot = plots_[p];
    // Cleared before any of the returns below, so a plot that no longer has joints does not keep
    // old lines and numbers.
    plot->clearItems();
    joints_[p].clear();
    const auto kind = static_cast<AnswerPlot>(p);
    const bool alongZ = kind == AnswerPlot::PressureDrop || kind == AnswerPlot::Temperatures ||
                        kind == AnswerPlot::WallHeatFlux || kind == AnswerPlot::WallShearStress;
    // Joints come from the current answer only; with pinned answers alone nothing is marked.
    if (!answer_ || !alongZ || shown_[p].curves.empty()) {
        return;
    }
    const CaseResult& result = *answer_->result;
    const FlowPath& path = result.inputs.sections;
    if (path.size() < 2) {
        return;
    }
    // The sections' ends along the path, entry first, in the unit the axis shows.
    std::vector<double> ends{0.0};
    double z = 0.0;  // [cm]
    // Without starts from the accurate result the lengths add up: sections of 10, 20 and 5 give
    // ends 0, 10, 30 and 35. Starts from that result are used only if it has as many sections as
    // the path, so that index k fits both.
    for (std::size_t k = 0; k < path.size(); ++k) {
        const bool started = result.accurate && result.accurate->sections.size() == path.size();
        const double start = started ? result.accurate->sections[k].start : z;
        // The first section's start is not added, because ends already opens with the entry at 0.
        if (k > 0) {
            ends.push_back(InUnitSystem(start, Quantity::Length, units_));
        }
        z = start + path[k].length;
    }
    ends.push_back(InUnitSystem(z, Quantity::Length, units_));
    QPen pen(QColor(0x70, 0x70, 0x70), 1.0, Qt::DashLine);
    // Leaves out the first and last end, the entry and the outlet: the example above draws lines
    // at 10 and 30 only.
    for (std::size_t k = 1; k + 1 < ends.size(); ++k) {
        auto* line = new QCPItemStraightLine(plot);
        // A straight line runs on without end through its two points, so equal x with any two
        // different y values gives a vertical line over the full height at every zoom. The plot
        // owns the item and deletes it in clearItems.
        line->point1->setCoords(ends[k], 0.0);
        line->point2->setCoords(ends[k], 1.0);
        line->setPen(pen);
        line->setSelectable(false);
        joints_[p].push_back(ends[k]);
    }
    for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
        auto* label = new QCPItemText(plot);
        // The x position is in plot coordinates, so the number stays over the middle of its
        // section when the user zooms; the y position is a share of the axis rectangle, so it
        // stays near the top.
        label->position->setTypeX(QCPItemPosition::ptPlotCoords);
        label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        label->position->setCoords((ends[k] + ends[k + 1]) / 2.0, 0.02);
        label->setPositionAlignment(Qt::AlignTop | Qt::AlignHCenter);
        label->setText(QString::number(k + 1));
        label->setColor(QColor(0x50, 0x50, 0x50));
        label->setSelectable(false);
        // Hides the number once its section is moved out of view, instead of drawing it over the
        // axis labels.
        label->setClipToAxisRect(true);
    }
}

void PlotsPanel::ResetView() {
    // Guards every setRange in the loop, as in DrawPlot. With moved_ cleared afterwards, the next
    // rebuild may set the ranges of all plots again.
    settingRanges_ = true;
    for (std::size_t p = 0; p < plots_.size(); ++p) {
        plots_[p]->xAxis->setRange(home_[p][0].first, home_[p][0].second);
        plots_[p]->yAxis->setRange(home_[p][1].first, home_[p][1].second);
        plots_[p]->replot();
    }
    settingRanges_ = false;
    moved_.fill(false);
}

QString PlotsPanel::PlotText(AnswerPlot plot, char delimiter) const {
    // A file keeps the full stop; text to paste takes the locale's separator, as the
    // spreadsheet it goes into reads numbers.
    const char decimal =
        delimiter == '\t' && QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
    // With a comma as the delimiter the decimal sign stays a full stop, since 1,5 would otherwise
    // read as two cells.
    return QString::fromStdString(CurvesTable(Shown(plot), delimiter, decimal));
}

void PlotsPanel::CopyText(AnswerPlot plot) const {
    QGuiApplication::clipboard()->setText(PlotText(plot, '\t'));
}

bool PlotsPanel::SaveCsv(AnswerPlot plot, const QString& path, QString* error) const {
    // Written aside and renamed into place: a failed write leaves an earlier file as it was.
    QSaveFile file(path);
    const QByteArray text = PlotText(plot, ',').toUtf8();
    // The order matters, as each step runs only if the one before succeeded. Nothing reaches path
    // before commit, so a short write leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error != nullptr) {
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        }
        return false;
    }
    return true;
}

void PlotsPanel::Paint(QCPPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // Rounded up, so an odd last plot gets a row of its own: seven plots take four rows, and an
    // area of 1000 by 1250 is split into cells of 500 by 312.
    const int rows = (PlotCount + 1) / 2;
    const int cellWidth = size.width() / 2;
    const int cellHeight = size.height() / rows;
    for (std::size_t p = 0; p < plots_.size(); ++p) {
        // Paired with restore below, so that each offset counts from the page's corner and not
        // from the previous plot.
        painter.save();
        painter.translate(static_cast<int>(p % 2) * cellWidth,
                          static_cast<int>(p / 2) * cellHeight);
        plots_[p]->toPainter(&painter, cellWidth, cellHeight);
        painter.restore();
    }
    // Drawing at another size has moved the axes inside each plot: the window's own layout
    // comes back.
    for (QCustomPlot* plot : plots_) {
        plot->replot();
    }
}

bool PlotsPanel::SavePng(const QString& path, QSize size) {
    // Laid out 1000 pixels wide and enlarged, so that text and lines grow with the picture.
    return SavePlotsPng(path, size, 1000,
                        [this](QCPPainter& painter, QSize area) { Paint(painter, area); });
}

bool PlotsPanel::SavePdf(const QString& path) {
    return SavePlotsPdf(path,
                        QPageLayout(ResultPlots::LocalePaperSize(), QPageLayout::Portrait,
                                    QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter),
                        tr("Vellmar Studio plots"), QStringLiteral("Vellmar Studio"),
                        [this](QCPPainter& painter, QSize area) { Paint(painter, area); });
}

void PlotsPanel::AskSaveCsv(AnswerPlot plot) {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save the plot's data"), QString(),
                                                      tr("CSV files (*.csv)"));
    QString error;
    // An empty path means the dialog was cancelled, which is not reported. A failure is shown in
    // the note, where it stays until the next Rebuild rewrites the text.
    if (!path.isEmpty() && !SaveCsv(plot, path, &error)) {
        note_->setText(tr("Not saved: %1").arg(error));
        note_->show();
    }
}

void PlotsPanel::AskSavePicture(bool pdf) {
    const QString path = QFileDialog::getSaveFileName(
        this, pdf ? tr("Save the plots as PDF") : tr("Save the plots as a picture"), QString(),
        pdf ? tr("PDF files (*.pdf)") : tr("PNG pictures (*.png)"));
    // Only the chosen format is written, and a cancelled dialog stops before either save is tried.
    if (!path.isEmpty() && !(pdf ? SavePdf(path) : SavePng(path))) {
        note_->setText(tr("Not saved: %1 cannot be written").arg(path));
        note_->show();
    }
}

}  // namespace vellmar::studio
