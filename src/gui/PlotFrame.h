#pragma once
// What every plot of the plot window shares: its fonts, its frame (a title row, the legend
// below the axes, drag and zoom) and how the curves of several runs are told apart.

#include <qcustomplot.h>

#include <QFont>
#include <QPageLayout>
#include <QSize>
#include <QString>
#include <array>
#include <functional>

class QWidget;

namespace vellmar {

//! The plots' font at `pixelSize`, bold if asked.
QFont PlotFont(int pixelSize, bool bold = false);

//! Labels `axis` with `label` in the plots' fonts.
void StyleAxis(QCPAxis* axis, const QString& label);

//! A plot with `title` above the axes and the legend below them, where it hides no curve;
//! drag pans and Ctrl+wheel zooms about the pointer, both axes at once. The wheel alone
//! scrolls whatever the plot lies in.
QCustomPlot* MakeTitledPlot(QWidget* parent, const QString& title);

//! How the curves of overlaid runs are told apart: a line style and a marker each, in the
//! order the runs were opened.
struct RunLook {
    Qt::PenStyle line;
    QCPScatterStyle::ScatterShape marker;
};
inline constexpr std::array<RunLook, 5> RunLooks = {{
    {Qt::SolidLine, QCPScatterStyle::ssDisc},
    {Qt::DashLine, QCPScatterStyle::ssSquare},
    {Qt::DotLine, QCPScatterStyle::ssTriangle},
    {Qt::DashDotLine, QCPScatterStyle::ssDiamond},
    {Qt::DashDotDotLine, QCPScatterStyle::ssCross},
}};

//! Markers are drawn while they still stand apart; a longer table is a line.
inline constexpr int MostMarkedPoints = 60;

//! What draws a picture of plots: into `painter`, over a rectangle of `size` pixels.
using PlotPainter = std::function<void(QCPPainter& painter, QSize size)>;

//! Writes the picture `paint` draws as a PNG of `size` pixels at `path`, replaced whole (a
//! failed write leaves an earlier file as it was). The picture is laid out `layoutWidth`
//! pixels wide and enlarged, so that text and lines grow with it. Returns whether it was
//! written.
bool SavePlotsPng(const QString& path, QSize size, int layoutWidth, const PlotPainter& paint);

//! Writes the picture `paint` draws as one vector PDF page of `layout` at `path`, replaced
//! whole, with `title` and `creator` in its properties. Returns whether it was written.
bool SavePlotsPdf(const QString& path, const QPageLayout& layout, const QString& title,
                  const QString& creator, const PlotPainter& paint);

}  // namespace vellmar
