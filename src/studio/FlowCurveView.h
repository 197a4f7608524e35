#pragma once
// The material's flow curves beside its parameters: viscosity against shear rate on
// log–log axes at the case's inlet and wall temperatures, over the shear rates of the last
// answer's tube (a rheometer's range before the first), with the shear rates in which the
// material is stated valid shaded. Drawn from the law alone, as the case is typed.

#include <QWidget>
#include <optional>

#include "app/FlowCurves.h"

class QCustomPlot;
class QLabel;

namespace vellmar::studio {

class FlowCurveView : public QWidget {
    Q_OBJECT

  public:
    explicit FlowCurveView(QWidget* parent = nullptr);

    //! Draws the flow curves of `entry`'s material at its temperatures; a field they need
    //! that is wrong leaves the last curves, saying why.
    void ShowCase(const CaseEntry& entry, char separator = '.');
    //! The shear rates to span [1/s], from the last answer.
    void SetSpan(ShearRateSpan span);
    void SetUnits(UnitSystem units);

    QCustomPlot* Plot() const { return plot_; }
    //! The curves drawn, in the units shown; nothing before the first case that can be drawn.
    const std::optional<FlowCurves>& Shown() const { return shown_; }
    //! Why the curves are not the case's, or what lies outside the material's ranges.
    QString Note() const;

  signals:
    void Drawn();

  private:
    void Redraw();

    QCustomPlot* plot_ = nullptr;
    QLabel* note_ = nullptr;
    std::optional<FlowCurveCase> case_;
    QString why_;
    ShearRateSpan span_ = DefaultShearRateSpan;
    UnitSystem units_ = UnitSystem::Cgs;
    std::optional<FlowCurves> shown_;
};

}  // namespace vellmar::studio
