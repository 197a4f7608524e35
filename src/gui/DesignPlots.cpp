/*
 * Shows the design numbers of one or more runs as a text panel above four plots, on screen or
 * painted into a picture. SetSummaries is the one entry for data: it stores the runs and the
 * decimal separator, rebuilds the text and the graphs, and records the padded axis ranges.
 * ResetView returns to those recorded ranges, and Paint draws the stored text and the same plot
 * widgets, so both rely on what the last SetSummaries left behind. The widget is hidden while
 * there are no runs.
 */
#include "gui/DesignPlots.h"

#include <qcustomplot.h>

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/PlotFrame.h"

namespace vellmar {

namespace {

// One colour per run, in the order the runs were opened; line and marker as in the other
// plots.
const std::array<QColor, 5> kRunColours = {{
    QColor(0xd6, 0x27, 0x28),
    QColor(0x1f, 0x4e, 0xb4),
    QColor(0x2c, 0xa0, 0x2c),
    QColor(0xf0, 0x8a, 0x0e),
    QColor(0x55, 0x3c, 0x9a),
}};

constexpr int kPanelHeight = 150;  // [px] of a saved picture's panel, at most

QCustomPlot* MakePlot(QWidget* parent, const QString& title, const QString& x, const QString& y) {
    QCustomPlot* plot = MakeTitledPlot(parent, title);
    StyleAxis(plot->xAxis, x);
    StyleAxis(plot->yAxis, y);
    return plot;
}

}  // namespace

DesignPlots::DesignPlots(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DesignPlots"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new QLabel(this);
    panel_->setObjectName(QStringLiteral("DesignPanel"));
    panel_->setFont(PlotFont(14));
    // Plain text keeps Qt from reading a run name that contains markup characters as rich text.
    panel_->setTextFormat(Qt::PlainText);
    panel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel_->setWordWrap(true);
    layout->addWidget(panel_);
    auto* grid = new QGridLayout;
    const QString z = QStringLiteral("z, distance from the inlet (cm)");
    // The array is indexed by the Plot enumerators, so the loops up to PlotCount reach every plot
    // only while that constant matches the enumeration.
    plots_[WallShearPlot] = MakePlot(this, QStringLiteral("Wall shear stress along the tube"), z,
                                     QStringLiteral("Wall shear stress (gf/cm²)"));
    plots_[MaxTemperaturePlot] =
        MakePlot(this, QStringLiteral("Largest temperature along the tube"), z,
                 QStringLiteral("Largest temperature (℃)"));
    plots_[WallHeatFluxPlot] = MakePlot(this, QStringLiteral("Wall heat flux into the fluid"), z,
                                        QStringLiteral("Wall heat flux (cal/(cm²·s))"));
    plots_[ResidencePlot] = MakePlot(this, QStringLiteral("Residence-time distribution"),
                                     QStringLiteral("t, residence time (s)"),
                                     QStringLiteral("F(t), outlet flow fraction (–)"));
    for (int p = 0; p < PlotCount; ++p) {
        plots_[p]->setObjectName(QStringLiteral("DesignPlot%1").arg(p + 1));
        // Plots fill a two-column grid row by row: index 2 goes to row 1, column 0. Paint uses the
        // same arrangement.
        grid->addWidget(plots_[p], p / 2, p % 2);
        connect(plots_[p], &QCustomPlot::mouseDoubleClick, this, [this] { ResetView(); });
    }
    // The stretch of 1 gives spare height to the plots rather than to the panel.
    layout->addLayout(grid, 1);
    setVisible(false);
}

// Six significant digits, switching to an exponent for large or small values: 1234567 gives
// 1.23457e+06, or 1,23457e+06 with a comma as separator.
QString DesignPlots::Number(double value) const {
    QString text = QString::number(value, 'g', 6);
    if (separator_ != '.') {
        text.replace(QLatin1Char('.'), QLatin1Char(separator_));
    }
    return text;
}

QString DesignPlots::Number(const DesignSummary::Number& value, const QString& unit) const {
    // This tests whether a number is present, not whether it is zero, so a stored 0 prints as 0.
    if (!value) {
        return QStringLiteral("absent");
    }
    // The no-break space keeps a number and its unit on one line when the panel wraps.
    return unit.isEmpty() ? Number(*value) : Number(*value) + QChar(0x00a0) + unit;
}

void DesignPlots::SetSummaries(const std::vector<Shown>& shown, char separator) {
    shown_ = shown;
    // Must be set before the text is built, because Number reads it.
    separator_ = separator;
    QStringList blocks;
    for (const Shown& run : shown_) {
        const DesignSummary::Design& d = run.Summary.Run;
        // The model's balance judges the solution. The mixing-cup balance cannot close for
        // this model even when solved exactly: its flow has no radial velocity, so the heat
        // the velocity profile's reshaping carries is missing from it.
        blocks << QStringLiteral(
                      "%1 (%2 solution)\n"
                      "Largest temperature %3 at z = %4, r = %5\n"
                      "Energy balance error %6 (model); mixing cup %7, which leaves out the "
                      "profile-reshaping heat of %8\n"
                      "Residence time: shortest %9, flow-weighted mean %10\n")
                          .arg(run.Name,
                               run.Summary.Solution.isEmpty() ? QStringLiteral("unnamed")
                                                              : run.Summary.Solution,
                               Number(d.MaxTemperature, QStringLiteral("℃")),
                               Number(d.MaxTemperatureZ, QStringLiteral("cm")),
                               Number(d.MaxTemperatureR, QStringLiteral("cm")),
                               Number(d.ModelEnergyBalanceError), Number(d.EnergyBalanceError),
                               Number(d.ProfileReshapingHeat, QStringLiteral("cal/s")),
                               Number(d.MinResidenceTime, "s"))
                          .arg(Number(d.MeanResidenceTime, "s")) +
                      QStringLiteral(
                          "Reynolds %1 · Péclet %2 · Graetz %3 · Brinkman %4 · Nahme–Griffith %5")
                          .arg(Number(d.Reynolds), Number(d.Peclet), Number(d.Graetz),
                               Number(d.Brinkman), Number(d.Nahme));
    }
    // Kept as a member because Paint draws this string itself instead of rendering the label.
    panelText_ = blocks.join(QStringLiteral("\n\n"));
    panel_->setText(panelText_);

    for (QCustomPlot* plot : plots_) {
        // Old graphs go first, so that graph r on each plot belongs to run r after the loop below.
        plot->clearGraphs();
        // The locale sets the decimal sign of the tick labels to match the panel; without group
        // separators, 1000 cannot appear as 1.000.
        QLocale locale = separator == ',' ? QLocale(QLocale::German) : QLocale::c();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        plot->setLocale(locale);
    }
    for (std::size_t r = 0; r < shown_.size(); ++r) {
        const DesignSummary& summary = shown_[r].Summary;
        // Looks and colours wrap around independently, each by its own length: the sixth run takes
        // the first colour again.
        const RunLook& look = RunLooks[r % RunLooks.size()];
        const QColor& colour = kRunColours[r % kRunColours.size()];
        const auto add = [&](Plot which, const QVector<double>& keys,
                             const QVector<double>& values) {
            QCPGraph* graph = plots_[which]->addGraph();
            graph->setName(shown_[r].Name);
            graph->setPen(QPen(colour, 2, look.line));
            // Markers are drawn only on curves with few enough points; longer ones show as a plain
            // line.
            if (keys.size() <= MostMarkedPoints) {
                graph->setScatterStyle(QCPScatterStyle(look.marker, colour, colour, 5));
            }
            graph->setData(keys, values);
        };
        // A station lacking a number is left out of that plot only.
        const auto along = [&](Plot which, DesignSummary::Number DesignSummary::Station::*field) {
            // The member pointer selects which number of a station to plot. The line joins the
            // neighbours of a station that was left out, and a run with no usable station still
            // gets an empty graph, which keeps the graph order equal to the run order.
            QVector<double> keys;
            QVector<double> values;
            for (const DesignSummary::Station& station : summary.Stations) {
                if (station.Z && station.*field) {
                    keys.push_back(*station.Z);
                    values.push_back(*(station.*field));
                }
            }
            add(which, keys, values);
        };
        along(WallShearPlot, &DesignSummary::Station::WallShearStress);
        along(MaxTemperaturePlot, &DesignSummary::Station::MaxTemperature);
        along(WallHeatFluxPlot, &DesignSummary::Station::WallHeatFlux);
        QVector<double> t;
        QVector<double> f;
        for (const auto& [time, fraction] : summary.Run.ResidenceTimeDistribution) {
            t.push_back(time);
            f.push_back(fraction);
        }
        add(ResidencePlot, t, f);
    }
    for (int p = 0; p < PlotCount; ++p) {
        QCustomPlot* plot = plots_[p];
        plot->rescaleAxes();
        // A margin so that no curve runs along the frame.
        const std::array<QCPAxis*, 2> axes = {plot->xAxis, plot->yAxis};
        for (std::size_t a = 0; a < axes.size(); ++a) {
            const QCPRange range = axes[a]->range();
            // Five percent on each side: 0 to 40 becomes -2 to 42. A range without width gets 1 on
            // each side, as a percentage of nothing would leave the axis with no extent.
            const double pad = range.size() > 0 ? range.size() * 0.05 : 1.0;
            // Stored before the user can zoom or pan, so ResetView can return here without looking
            // at the data again.
            home_[p][a] = {range.lower - pad, range.upper + pad};
            axes[a]->setRange(home_[p][a].first, home_[p][a].second);
        }
        plot->replot();
    }
    setVisible(!shown_.empty());
}

void DesignPlots::ResetView() {
    for (int p = 0; p < PlotCount; ++p) {
        QCustomPlot* plot = plots_[p];
        plot->xAxis->setRange(home_[p][0].first, home_[p][0].second);
        plot->yAxis->setRange(home_[p][1].first, home_[p][1].second);
        plot->replot();
    }
}

void DesignPlots::Paint(QCPPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setFont(PlotFont(13));
    painter.setPen(Qt::black);
    // Leaves a margin of 12 pixels on the left and on the right of the text.
    const int textWidth = size.width() - 24;
    const QRect needed = painter.fontMetrics().boundingRect(
        QRect(0, 0, textWidth, size.height()), Qt::AlignLeft | Qt::TextWordWrap, panelText_);
    // The panel takes the wrapped text's height plus 8 pixels above and below, but at least 40 and
    // at most a third of the picture plus the constant. In a picture 1200 high, text of 200 gives
    // 216, and the limit is 550.
    const int panelHeight =
        std::min(std::max(needed.height() + 16, 40), size.height() / 3 + kPanelHeight);
    painter.drawText(QRect(12, 8, textWidth, panelHeight - 8),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, panelText_);
    const int cellWidth = size.width() / 2;
    const int cellHeight = (size.height() - panelHeight) / 2;
    for (int p = 0; p < PlotCount; ++p) {
        // Without save and restore the translations would add up from plot to plot. Index 3 lands
        // one cell right and one cell down from the panel's lower left corner.
        painter.save();
        painter.translate((p % 2) * cellWidth, panelHeight + (p / 2) * cellHeight);
        plots_[p]->toPainter(&painter, cellWidth, cellHeight);
        painter.restore();
    }
    for (QCustomPlot* plot : plots_) {
        // The plots were just laid out for the picture's cell size; replotting lays them out for
        // their size on the screen again.
        plot->replot();
    }
}

}  // namespace vellmar
