/*
 * Builds the common look of the plots: MakeTitledPlot arranges title, axes and legend in a
 * three-row grid, and StyleAxis and PlotFont supply matching text sizes.
 */
#include "gui/PlotFrame.h"

#include "gui/VclForms.h"

namespace vellmar {

QFont PlotFont(int pixelSize, bool bold) {
    QFont font = FormFont(pixelSize);
    font.setBold(bold);
    return font;
}

void StyleAxis(QCPAxis* axis, const QString& label) {
    axis->setLabel(label);
    axis->setLabelFont(PlotFont(14));
    axis->setTickLabelFont(PlotFont(12));
}

QCustomPlot* MakeTitledPlot(QWidget* parent, const QString& title) {
    auto* plot = new QCustomPlot(parent);
    // Room for the legend's three columns and for the axis titles.
    plot->setMinimumSize(470, 300);
    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);

    // The new row 0 pushes the axis rectangle down to row 1, leaving row 2 for the legend.
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, new QCPTextElement(plot, title, PlotFont(15, true)));

    plot->legend->setVisible(true);
    plot->legend->setFont(PlotFont(12));
    plot->legend->setBorderPen(Qt::NoPen);
    plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
    plot->legend->setWrap(3);
    // The legend starts inside the axis rectangle's inset layout and must leave it before another
    // layout takes it.
    plot->axisRect()->insetLayout()->take(plot->legend);
    plot->plotLayout()->addElement(2, 0, plot->legend);
    // A tiny stretch factor leaves nearly all spare height to the axes.
    plot->plotLayout()->setRowStretchFactor(2, 0.001);
    return plot;
}

}  // namespace vellmar
