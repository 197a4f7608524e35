#pragma once
// The power law with a lower shear-rate cut-off, optionally shifted in temperature:
//
//     ηref(g) = K · max(g, γc)^(n−1),   η(T, γ) = aT · ηref(aT γ).
//
// Below the cut-off γc the pure power law would rise without bound (to infinity at the
// tube's axis); the cut-off holds the viscosity at its value there, a Newtonian plateau
// K γc^(n−1). With a shift, K and γc are the values at the shift's reference temperature.

#include "laws/TemperatureShift.h"
#include "laws/ViscosityLaw.h"

namespace vellmar {

class PowerLaw final : public ViscosityLaw {
  public:
    //! k [gf·sⁿ/cm²] consistency, n [-] index, cutoff [1/s] lowest shear rate.
    PowerLaw(double k, double n, double cutoff, TemperatureShift shift = {})
        : k_(k), n_(n), cutoff_(cutoff), shift_(shift) {}

    std::string Name() const override { return "power-law"; }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<ViscosityLaw> Clone() const override;

    double ShiftFactor(double temperature) const override { return shift_.Factor(temperature); }
    double LogShiftFactor(double temperature) const override {
        return shift_.LogFactor(temperature);
    }
    double ReferenceViscosity(double g) const override;
    //! n − 1 above the cut-off, 0 at and below it.
    double ReferenceViscositySlope(double g) const override;
    //! Closed: τ / ηref(γc) on the plateau, (τ / K)^(1/n) above it.
    double ReferenceShearRate(double stress) const override;
    //! The cut-off, where the plateau meets the power law (none when n = 1).
    std::vector<double> ReferenceKinks() const override;

    double K() const { return k_; }            //!< [gf·sⁿ/cm²]
    double N() const { return n_; }            //!< [-]
    double Cutoff() const { return cutoff_; }  //!< [1/s]
    const TemperatureShift& Shift() const { return shift_; }

  private:
    double k_;       //!< consistency [gf·sⁿ/cm²]
    double n_;       //!< power-law index [-]
    double cutoff_;  //!< shear rate below which η stays constant [1/s]
    TemperatureShift shift_;
};

}  // namespace vellmar
