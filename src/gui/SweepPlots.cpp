/*
 * Turns a sweep table into a grid of line plots and draws that same grid again for PNG and PDF
 * output. The constructor makes one plot for each output column that is not an error estimate, and
 * attaches the matching estimate column as error bars. Both save methods hand Paint to a helper as
 * a callback, so a picture and a page share one arrangement. Paint works on the live plot widgets,
 * not on copies.
 */
#include "gui/SweepPlots.h"

#include <qcustomplot.h>

#include <QGridLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "gui/PlotFrame.h"

namespace vellmar {

namespace {

constexpr int kTitleHeight = 40;  // [px]
// Shared by the window's grid and by Paint, so a plot has the same place in both.
constexpr int kColumns = 3;
// The width the plots are laid out at for a picture; a wider one is the same enlarged.
constexpr int kLayoutWidth = 1200;  // [px]

// The colour changes with every curve, the line and marker style only after all seven colours are
// used.
const QColor kColours[] = {QColor(0, 90, 181),  QColor(220, 50, 32),  QColor(0, 140, 70),
                           QColor(230, 140, 0), QColor(120, 60, 160), QColor(0, 150, 160),
                           QColor(90, 90, 90)};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

//! "pressure_drop [gf/cm2]" as a title: "pressure drop [gf/cm2]".
QString Title(const std::string& header) {
    QString title = Text(header);
    title.replace(QLatin1Char('_'), QLatin1Char(' '));
    return title;
}

//! The column of the estimate of output `name` ("pressure_drop_error [..]"), if any.
std::optional<std::size_t> ErrorColumn(const SweepTableData& table, const std::string& name) {
    // Cuts the unit off; a name without one is kept whole, since find then gives npos. For
    // "pressure_drop [gf/cm2]" the column sought is "pressure_drop_error", whatever its own unit.
    const std::string stem = name.substr(0, name.find(" ["));
    for (std::size_t o = 0; o < table.outputs.size(); ++o) {
        if (table.outputs[o].substr(0, table.outputs[o].find(" [")) == stem + "_error") {
            return o;
        }
    }
    return std::nullopt;
}

bool IsError(const std::string& name) {
    const std::string stem = name.substr(0, name.find(" ["));
    // The length test keeps size() - 6 from wrapping below zero, and a column called just "_error"
    // counts as an ordinary output.
    return stem.size() > 6 && stem.compare(stem.size() - 6, 6, "_error") == 0;
}

}  // namespace

SweepPlots::SweepPlots(const SweepTableData& table, const QString& name, QWidget* parent)
    : QWidget(parent), title_(name) {
    auto* grid = new QGridLayout(this);
    // The legends give the values of the second axis (and any after it): the title names it.
    for (std::size_t a = 1; a < table.axes.size(); ++a) {
        // With axes a, b and c the title becomes "name: one curve per b and c"; with a single axis
        // it stays the name alone.
        title_ += a == 1 ? QStringLiteral(": one curve per ") : QStringLiteral(" and ");
        title_ += Title(table.axes[a]);
    }
    const QString xLabel = table.axes.empty() ? QString() : Title(table.axes.front());
    for (std::size_t o = 0; o < table.outputs.size(); ++o) {
        if (IsError(table.outputs[o])) {
            continue;
        }
        QCustomPlot* plot = MakeTitledPlot(this, Title(table.outputs[o]));
        StyleAxis(plot->xAxis, xLabel);
        StyleAxis(plot->yAxis, Title(table.outputs[o]));
        const std::vector<SweepCurve> curves = SweepCurves(table, o);
        const std::optional<std::size_t> errorColumn = ErrorColumn(table, table.outputs[o]);
        // Stays empty when the table has no estimate column, which makes the index test below fail
        // for every curve.
        std::vector<SweepCurve> errors;
        if (errorColumn) {
            errors = SweepCurves(table, *errorColumn);
        }
        for (std::size_t c = 0; c < curves.size(); ++c) {
            const QColor colour = kColours[c % std::size(kColours)];
            // Curve index 8 gives colour 8 % 7 = 1 and look 8 / 7 = 1, the second of each. Pairs
            // repeat only after seven times the number of looks.
            const RunLook look = RunLooks[(c / std::size(kColours)) % RunLooks.size()];
            QCPGraph* graph = plot->addGraph();
            graph->setName(curves[c].label.empty() ? Title(table.outputs[o])
                                                   : Text(curves[c].label));
            graph->setPen(QPen(colour, 2, look.line));
            graph->setScatterStyle(QCPScatterStyle(look.marker, colour, colour, 6));
            const QVector<double> x(curves[c].x.begin(), curves[c].x.end());
            const QVector<double> y(curves[c].y.begin(), curves[c].y.end());
            graph->setData(x, y);
            // The accurate solution's estimate as a bar about each point, where the table
            // has it for every point of the curve.
            if (c < errors.size() && errors[c].x == curves[c].x) {
                // The plot that owns the axes takes ownership of the bars.
                auto* bars = new QCPErrorBars(plot->xAxis, plot->yAxis);
                // Otherwise each curve would have a second legend entry for its bars.
                bars->removeFromLegend();
                // The bars hold sizes only and take their positions from the graph by index, which
                // is why the x values must agree first.
                bars->setDataPlottable(graph);
                bars->setData(QVector<double>(errors[c].y.begin(), errors[c].y.end()));
                bars->setPen(QPen(colour, 1));
            }
        }
        plot->legend->setVisible(curves.size() > 1);
        // Has to follow the adding of all curves and precede the widening below, which it would
        // undo. An x range of 0 to 100 then becomes -2.5 to 102.5.
        plot->rescaleAxes();
        // A little room about the points, so that markers at the ends are seen whole.
        plot->xAxis->scaleRange(1.05);
        plot->yAxis->scaleRange(1.1);
        // Counts the plots made so far, not table columns, so skipped estimates leave no gaps in
        // the grid: index 4 goes to row 1, column 1.
        const int index = static_cast<int>(plots_.size());
        grid->addWidget(plot, index / kColumns, index % kColumns);
        // The layout makes each plot a child of this widget, which deletes it; these pointers do
        // not own.
        plots_.push_back(plot);
        // Pushed together with plots_, so that one index serves both vectors.
        errorBars_.push_back(errorColumn.has_value());
        plot->replot();
    }
}

// Draws the title band and below it the plots in equal cells, scaled to whatever `size` the caller
// gives.
void SweepPlots::Paint(QCPPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setFont(PlotFont(15, true));
    painter.setPen(Qt::black);
    painter.drawText(QRect(12, 0, size.width() - 24, kTitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title_);
    const int count = static_cast<int>(plots_.size());
    // Rounds up, so 7 plots take 3 rows; the minimum of 1 avoids a division by zero when there are
    // no plots.
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    const int cellWidth = size.width() / kColumns;
    // For 1200 by 900 and two rows a cell is 400 by 430; remainders of the divisions stay white at
    // the right and bottom.
    const int cellHeight = (size.height() - kTitleHeight) / rows;
    for (int p = 0; p < count; ++p) {
        // Each plot draws from its own origin; without the restore the shifts would add up from
        // cell to cell.
        painter.save();
        painter.translate((p % kColumns) * cellWidth, kTitleHeight + (p / kColumns) * cellHeight);
        plots_[static_cast<std::size_t>(p)]->toPainter(&painter, cellWidth, cellHeight);
        painter.restore();
    }
    // Drawing at the cell size lays the plots out anew, so they are replotted for their size in
    // the window.
    for (QCustomPlot* plot : plots_) {
        plot->replot();
    }
}

bool SweepPlots::SavePng(const QString& path) {
    return SavePlotsPng(path, ExportSize(), kLayoutWidth,
                        [this](QCPPainter& painter, QSize size) { Paint(painter, size); });
}

// The margins leave 277 by 190 mm of the page for the plots.
bool SweepPlots::SavePdf(const QString& path) {
    return SavePlotsPdf(path,
                        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter),
                        title_, QStringLiteral("Vellmar"),
                        [this](QCPPainter& painter, QSize size) { Paint(painter, size); });
}

}  // namespace vellmar
