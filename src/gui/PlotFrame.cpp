#include "gui/PlotFrame.h"

#include "gui/VclForms.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPdfWriter>
#include <QSaveFile>
#include <QWheelEvent>
#include <algorithm>

namespace vellmar {

namespace {

//! The wheel over a plot scrolls the page the plot lies on, as it does over any other part
//! of a page; with Ctrl held it zooms the plot about the pointer. A page of plots taller than
//! the window would otherwise be stuck wherever the pointer rests on a plot.
class WheelZoomsWithCtrl : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) {
            return false;
        }
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            return false;  // the plot zooms
        }
        // A plot keeps mouse events from its parents, so the wheel is handed to the
        // scrolled area around it; without one it does nothing.
        for (QWidget* up = static_cast<QWidget*>(watched)->parentWidget(); up != nullptr;
             up = up->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
                QWidget* viewport = area->viewport();
                QWheelEvent scroll(
                    viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                    wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                    wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
                QCoreApplication::sendEvent(viewport, &scroll);
                break;
            }
        }
        return true;
    }
};

}  // namespace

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
    plot->installEventFilter(new WheelZoomsWithCtrl(plot));

    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0, new QCPTextElement(plot, title, PlotFont(15, true)));

    plot->legend->setVisible(true);
    plot->legend->setFont(PlotFont(12));
    plot->legend->setBorderPen(Qt::NoPen);
    plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
    plot->legend->setWrap(3);
    plot->axisRect()->insetLayout()->take(plot->legend);
    plot->plotLayout()->addElement(2, 0, plot->legend);
    plot->plotLayout()->setRowStretchFactor(2, 0.001);
    return plot;
}

bool SavePlotsPng(const QString& path, QSize size, int layoutWidth, const PlotPainter& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QCPPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const double scale = std::max(1.0, static_cast<double>(size.width()) / layoutWidth);
        if (scale > 1.0) {
            painter.setMode(QCPPainter::pmNonCosmetic);
            painter.scale(scale, scale);
        }
        paint(painter, QSize(static_cast<int>(size.width() / scale),
                             static_cast<int>(size.height() / scale)));
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

bool SavePlotsPdf(const QString& path, const QPageLayout& layout, const QString& title,
                  const QString& creator, const PlotPainter& paint) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QPdfWriter writer(&file);
    writer.setResolution(96);
    writer.setPageLayout(layout);
    writer.setTitle(title);
    writer.setCreator(creator);
    QCPPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, writer.pageLayout().paintRectPixels(writer.resolution()).size());
    return painter.end() && file.size() > 0 && file.commit();
}

}  // namespace vellmar
