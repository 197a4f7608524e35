/*
 * Draws viscosity against shear rate in a QCustomPlot, with a line of notes beneath it. ShowCase,
 * SetSpan and SetUnits each store one ingredient and then call Redraw, which computes the curves
 * from the stored case, span and units and rebuilds the plot's contents, so the setters may come
 * in either order. The curves last computed stay in shown_, which the getter hands out. Redraw
 * ends by emitting Drawn, whether or not there was anything to draw.
 */
#include "studio/FlowCurveView.h"

#include <qcustomplot.h>

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <variant>

#include "gui/PlotFrame.h"
#include "kernels/Error.h"
#include "units/QuantityFormat.h"

namespace vellmar::studio {

namespace {

//! The inlet's melt in blue, the hotter or colder wall in red.
const QColor kInletColour(0x1f, 0x4e, 0xb4);
const QColor kWallColour(0xd6, 0x27, 0x28);
//! The band of valid shear rates: a pale green behind the curves.
const QColor kValidBand(0x2c, 0xa0, 0x2c, 40);

// The labels hold Greek letters in UTF-8, hence fromUtf8. Both places are filled by one arg call,
// so a percent sign in the label would not be taken for the unit's place.
QString AxisText(const char* label, const std::string& unit) {
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(label), QString::fromStdString(unit));
}

}  // namespace

FlowCurveView::FlowCurveView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("flow_curves"));
    plot_ = new QCustomPlot(this);
    plot_->setObjectName(QStringLiteral("flow_curve_plot"));
    plot_->setAccessibleName(tr("Flow curves: viscosity against shear rate"));
    plot_->setAccessibleDescription(
        tr("The material's viscosity against shear rate on logarithmic axes, at the inlet "
           "and wall temperatures; the shaded band is where the material is stated valid"));
    plot_->setToolTip(
        tr("Viscosity against shear rate at the case's inlet and wall temperatures, over "
           "the shear rates of the tube; shaded: the shear rates the material is stated "
           "valid for. Drag to pan, Ctrl+wheel to zoom, double-click to reset."));
    plot_->setMinimumSize(280, 220);
    plot_->setLocale(QLocale::c());
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        // A logarithmic scale needs the matching ticker as well: the default one spaces its ticks
        // evenly in value, which would crowd them at the upper end of each decade.
        axis->setScaleType(QCPAxis::stLogarithmic);
        auto ticker = QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog);
        axis->setTicker(ticker);
        // The b after g typesets an exponent as a power of ten instead of in the form 1e+05.
        axis->setNumberFormat(QStringLiteral("gb"));
    }
    // Inside the axes' lower left corner, beneath the Newtonian plateaus that flow curves
    // start from, in a small font: the narrow plot keeps its width for the curves.
    plot_->legend->setVisible(true);
    plot_->legend->setFont(PlotFont(11));
    plot_->legend->setBrush(QColor(255, 255, 255, 210));
    plot_->legend->setBorderPen(QPen(QColor(0xc0, 0xc0, 0xc0)));
    // Inset 0 of the axis rect is the plot's own legend.
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignLeft);
    // Dragging and zooming change only the axis ranges, and Redraw sets these afresh from the span
    // and the curves; that is the reset the tool tip promises.
    connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this] { Redraw(); });

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("flow_curve_note"));
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_);
    layout->addWidget(note_);
    Redraw();
}

// FlowCurveCaseOf gives either a case or the reason there is none. A reason goes to why_ and
// leaves case_ untouched, so Redraw goes on drawing the last case that could be read, with the
// reason noted beneath; the next readable case clears it.
void FlowCurveView::ShowCase(const CaseEntry& entry, char separator) {
    auto c = FlowCurveCaseOf(entry, separator);
    if (auto* curves = std::get_if<FlowCurveCase>(&c)) {
        case_ = std::move(*curves);
        why_.clear();
    } else {
        why_ = QString::fromStdString(std::get<std::string>(c));
    }
    Redraw();
}

void FlowCurveView::SetSpan(ShearRateSpan span) {
    // Written as a negated condition so that a NaN at either end fails it too. A low end of 0 has
    // no place on a logarithmic axis, so a span of 0 to 100 falls back to the default, as does one
    // whose ends are equal or reversed.
    if (!(span.low > 0.0 && span.high > span.low && std::isfinite(span.high))) {
        span = DefaultShearRateSpan;
    }
    span_ = span;
    Redraw();
}

void FlowCurveView::SetUnits(UnitSystem units) {
    units_ = units;
    Redraw();
}

QString FlowCurveView::Note() const {
    return note_->text();
}

void FlowCurveView::Redraw() {
    QStringList notes;
    if (!why_.isEmpty()) {
        notes << tr("Not redrawn: %1.").arg(why_);
    }
    // Computed again even while why_ is set, because the span or the units may have changed since
    // the last case was read.
    if (case_) {
        try {
            shown_ = FlowCurvesOf(*case_, span_, units_);
        } catch (const VellmarError& e) {
            // Without the reset, the curves of an earlier call would stay on the plot under a note
            // saying that nothing was drawn.
            shown_.reset();
            notes << tr("Not drawn: %1").arg(QString::fromStdString(e.what()));
        }
    }
    // The graphs and the band are made anew below; left in place, they would pile up with each
    // redraw.
    plot_->clearGraphs();
    plot_->clearItems();
    if (!shown_) {
        note_->setText(notes.join(QLatin1Char('\n')));
        note_->setVisible(!notes.isEmpty());
        // A queued replot waits for the event loop, so a case, a span and units set one after
        // another cost one painting rather than three.
        plot_->replot(QCustomPlot::rpQueuedReplot);
        emit Drawn();
        return;
    }
    const FlowCurves& shown = *shown_;
    StyleAxis(plot_->xAxis, AxisText("γ̇, shear rate", shown.shearRateUnit));
    StyleAxis(plot_->yAxis, AxisText("η, viscosity", shown.viscosityUnit));
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        // Set after StyleAxis, so that these smaller fonts are the ones that stand.
        axis->setLabelFont(PlotFont(12));
        axis->setTickLabelFont(PlotFont(11));
    }

    if (shown.validShearRates) {
        // Across the whole height of the axes, from the lowest valid shear rate to the
        // highest; clipped by the axes where it reaches beyond the span.
        auto* band = new QCPItemRect(plot_);
        band->setObjectName(QStringLiteral("valid_shear_rates"));
        band->setLayer(QStringLiteral("background"));
        band->setPen(Qt::NoPen);
        band->setBrush(kValidBand);
        // Horizontally the band is tied to shear rates and so moves with panning and zooming;
        // vertically it is tied to the axis rect, 0 being its top and 1 its bottom, so it fills
        // the height whatever the viscosity range.
        band->topLeft->setTypeX(QCPItemPosition::ptPlotCoords);
        band->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
        band->bottomRight->setTypeX(QCPItemPosition::ptPlotCoords);
        band->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
        band->topLeft->setCoords(shown.validShearRates->low, 0.0);
        band->bottomRight->setCoords(shown.validShearRates->high, 1.0);
        notes << tr("Shaded: the shear rates the material is stated valid for, %1 to %2 %3.")
                     .arg(QString::fromStdString(FormatNumber(shown.validShearRates->low, 6)),
                          QString::fromStdString(FormatNumber(shown.validShearRates->high, 6)),
                          QString::fromStdString(shown.shearRateUnit));
    }

    // Starting values that any finite positive viscosity replaces. If no curve has a point, low
    // stays above high and the viscosity axis keeps its range.
    double low = HUGE_VAL;
    double high = 0.0;
    for (std::size_t k = 0; k < shown.curves.size(); ++k) {
        const FlowCurve& curve = shown.curves[k];
        QCPGraph* graph = plot_->addGraph();
        // The inlet's curve first; a single curve is inlet and wall at once.
        const bool wall = k > 0;
        QPen pen(wall ? kWallColour : kInletColour, 2.0);
        QString name = QString::fromStdString(curve.name);
        if (curve.outsideValidTemperatures) {
            // Outside the material's stated temperatures: drawn, but dashed.
            pen.setStyle(Qt::DashLine);
            name += tr(" (not stated valid)");
        }
        graph->setPen(pen);
        graph->setName(name);
        // The final true tells QCustomPlot that the points are already sorted, so it does not sort
        // them: the shear rates must ascend.
        graph->setData(QVector<double>(curve.shearRate.begin(), curve.shearRate.end()),
                       QVector<double>(curve.viscosity.begin(), curve.viscosity.end()), true);
        for (const double eta : curve.viscosity) {
            low = std::min(low, eta);
            high = std::max(high, eta);
        }
    }
    for (const std::string& note : shown.notes) {
        notes << QString::fromStdString(note);
    }
    plot_->xAxis->setRange(shown.span.low, shown.span.high);
    if (low <= high) {
        // Room above and below of a tenth of the curves' spread (in log η); a flat curve gets
        // half a decade on each side.
        const double pad = high > low ? std::pow(high / low, 0.1) : std::sqrt(10.0);
        // Dividing and multiplying by the same factor gives equal room on a logarithmic axis.
        // Viscosities from 100 to 10000 give a pad of 100 to the power 0.1, about 1.58, and an
        // axis from about 63 to 15850; a flat curve at 1000 gets about 316 to 3162.
        plot_->yAxis->setRange(low / pad, high * pad);
    }
    note_->setText(notes.join(QLatin1Char('\n')));
    note_->setVisible(!notes.isEmpty());
    plot_->replot(QCustomPlot::rpQueuedReplot);
    emit Drawn();
}

}  // namespace vellmar::studio
