#pragma once
// The four plots of a result file, side by side: the temperature and the velocity along
// the tube at the five radial positions the station table reports, the pressure drop along
// the tube, and the exit profiles of temperature and velocity across the radius. Pointing
// at a curve (or clicking it) marks the nearest data point and tells its values.

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "report/ResultReader.h"

class QCPItemTracer;
class QCPPainter;
class QCustomPlot;
class QLabel;

namespace vellmar {

class ResultPlots : public QWidget {
    Q_OBJECT
  public:
    enum Plot {
        TemperaturePlot,  //!< temperature against z, one curve per reported node
        VelocityPlot,     //!< velocity against z, one curve per reported node
        PressurePlot,     //!< pressure drop against z
        ExitPlot,         //!< temperature (left axis) and velocity (right axis) against r/R
    };
    static constexpr int PlotCount = 4;

    //! The size of the pictures that SavePng and SavePdf make, in pixels at 96 dpi.
    static QSize ExportSize() { return {1600, 1200}; }

    explicit ResultPlots(QWidget* parent = nullptr);

    //! Draws the plots of `result`; `name` is the file's name for the headline.
    void SetResult(const ResultData& result, const QString& name);
    const ResultData& Result() const { return result_; }

    QCustomPlot* PlotWidget(Plot plot) const { return plots_[plot]; }
    //! The file's name, the main inputs and the exit mean temperature, in one line.
    QString Headline() const { return headline_; }

    //! The headline above the four plots in a 2 × 2 grid, as one picture of `size` pixels.
    QImage Render(QSize size);
    //! Render as a PNG file. False when the file cannot be written.
    bool SavePng(const QString& path, QSize size = ExportSize());
    //! The same layout as a one-page vector PDF whose page has `size` pixels at 96 dpi.
    //! False when the file cannot be written.
    bool SavePdf(const QString& path, QSize size = ExportSize());

    //! Marks the data point of `plot` nearest to `position` (in the plot's pixels) when one
    //! lies within a few pixels, and returns what it shows ("" and no mark otherwise).
    QString ShowPointNear(Plot plot, QPointF position);
    //! What the marked point shows, or "" when no point is marked.
    QString PointText() const { return pointText_; }

  signals:
    //! A point was marked (`text` says what it shows) or the mark was taken away ("").
    void PointShown(const QString& text);

  private:
    void BuildAlongTube(Plot plot);
    void BuildExitPlot();
    QString Describe(Plot plot, int graph, int point) const;
    //! Draws the headline and the four plots into `painter`'s device of `size` pixels.
    void Paint(QCPPainter& painter, QSize size);

    std::array<QCustomPlot*, PlotCount> plots_{};
    std::array<QCPItemTracer*, PlotCount> tracers_{};
    QLabel* headlineLabel_ = nullptr;
    ResultData result_;
    QString name_;
    QString headline_;
    //! Axial position of each station [cm], station 1 first.
    std::vector<double> positions_;
    QString pointText_;
};

}  // namespace vellmar
