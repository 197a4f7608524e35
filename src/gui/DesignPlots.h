#pragma once
// What a designer reads off a run, from its JSON summary: a panel with the design numbers
// (the largest temperature and where, the energy balance, the residence times, the
// dimensionless numbers) and four plots: the wall shear stress, the largest temperature
// over the cross-section and the wall heat flux along the tube, and the residence-time
// distribution F(t). Several runs are overlaid as in the result plots.

#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "gui/DesignSummary.h"

class QCPPainter;
class QCustomPlot;
class QLabel;

namespace vellmar {

class DesignPlots : public QWidget {
    Q_OBJECT
  public:
    enum Plot {
        WallShearPlot,       //!< wall shear stress against z
        MaxTemperaturePlot,  //!< largest temperature over the cross-section against z
        WallHeatFluxPlot,    //!< wall heat flux into the fluid against z
        ResidencePlot,       //!< F(t) against t
    };
    static constexpr int PlotCount = 4;

    struct Shown {
        QString Name;  //!< the result file's name
        DesignSummary Summary;
    };

    explicit DesignPlots(QWidget* parent = nullptr);

    //! Shows `shown`, one curve per run on each plot; empty shows nothing.
    void SetSummaries(const std::vector<Shown>& shown, char separator);
    bool Empty() const { return shown_.empty(); }

    QCustomPlot* PlotWidget(Plot plot) const { return plots_[plot]; }
    //! The panel's text: per run, its design numbers; an absent number reads "absent".
    QString PanelText() const { return panelText_; }

    //! Draws the panel and the four plots into `painter`'s device of `size` pixels.
    void Paint(QCPPainter& painter, QSize size);

    //! Shows the whole of every curve again after zooming or panning (also a double-click
    //! on a plot).
    void ResetView();

  private:
    QString Number(double value) const;
    QString Number(const DesignSummary::Number& value, const QString& unit = QString()) const;

    std::array<QCustomPlot*, PlotCount> plots_{};
    QLabel* panel_ = nullptr;
    //! The ranges that show every curve, per plot: x and y.
    std::array<std::array<std::pair<double, double>, 2>, PlotCount> home_{};
    std::vector<Shown> shown_;
    QString panelText_;
    char separator_ = '.';
};

}  // namespace vellmar
