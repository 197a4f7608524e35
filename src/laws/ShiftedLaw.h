#pragma once
// A law made of any reference flow curve and any temperature shift:
//
//     η(T, γ) = aT(T) · ηref(aT(T) · γ),
//
// the one rule every law here obeys. The law's name is the curve's and the shift's kind
// joined by a slash ("cross/arrhenius", "carreau-yasuda/wlf", "ellis/none"), so that it
// cannot be taken for one of the fixed combinations ("sutterby", "cross-wlf", ...), and its
// parameters are the curve's followed by the shift's, named "shift.…".

#include <memory>

#include "laws/FlowCurve.h"
#include "laws/TemperatureShift.h"
#include "laws/ViscosityLaw.h"

namespace vellmar {

class ShiftedLaw final : public ViscosityLaw {
  public:
    ShiftedLaw(std::unique_ptr<FlowCurve> curve, TemperatureShift shift)
        : curve_(std::move(curve)), shift_(shift) {}
    ShiftedLaw(const ShiftedLaw& other) : curve_(other.curve_->Clone()), shift_(other.shift_) {}

    std::string Name() const override { return curve_->Name() + "/" + shift_.KindName(); }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<ViscosityLaw> Clone() const override;

    double ShiftFactor(double temperature) const override { return shift_.Factor(temperature); }
    double LogShiftFactor(double temperature) const override {
        return shift_.LogFactor(temperature);
    }
    double ReferenceViscosity(double g) const override { return curve_->Viscosity(g); }
    double ReferenceViscositySlope(double g) const override { return curve_->Slope(g); }
    double ReferenceShearRate(double stress) const override { return curve_->ShearRate(stress); }
    std::vector<double> ReferenceKinks() const override { return curve_->Kinks(); }

    const FlowCurve& Curve() const { return *curve_; }
    const TemperatureShift& Shift() const { return shift_; }

  private:
    std::unique_ptr<FlowCurve> curve_;
    TemperatureShift shift_;
};

}  // namespace vellmar
