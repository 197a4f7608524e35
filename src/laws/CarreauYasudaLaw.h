#pragma once
// The Carreau–Yasuda law of rheometer software, moved along the temperature axis by an
// Arrhenius or WLF shift (TemperatureShift) applied to the shear rate and to the result:
//
//     ηref(g) = η∞ + (η0 − η∞) (1 + (λ g)^a)^((n−1)/a),   η(T, γ) = aT · ηref(aT γ),
//
// with η0, η∞ and λ the values at the shift's reference temperature. a = 2 is the Carreau
// law, n = 1 or λ = 0 a Newtonian fluid of viscosity η0.

#include "laws/TemperatureShift.h"
#include "laws/ViscosityLaw.h"

namespace vellmar {

class CarreauYasudaLaw final : public ViscosityLaw {
  public:
    //! eta0, eta_inf [gf·s/cm²], lambda [s], a [-], n [-].
    CarreauYasudaLaw(double eta0, double eta_inf, double lambda, double a, double n,
                     TemperatureShift shift)
        : eta0_(eta0), eta_inf_(eta_inf), lambda_(lambda), a_(a), n_(n), shift_(shift) {}

    std::string Name() const override { return "carreau-yasuda"; }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<ViscosityLaw> Clone() const override;

    double ShiftFactor(double temperature) const override { return shift_.Factor(temperature); }
    double LogShiftFactor(double temperature) const override {
        return shift_.LogFactor(temperature);
    }
    double ReferenceViscosity(double g) const override;
    double ReferenceViscositySlope(double g) const override;

    double Eta0() const { return eta0_; }       //!< [gf·s/cm²]
    double EtaInf() const { return eta_inf_; }  //!< [gf·s/cm²]
    double Lambda() const { return lambda_; }   //!< [s]
    double A() const { return a_; }             //!< [-]
    double N() const { return n_; }             //!< [-]
    const TemperatureShift& Shift() const { return shift_; }

  private:
    double eta0_;     //!< zero-shear viscosity at Tref [gf·s/cm²]
    double eta_inf_;  //!< infinite-shear viscosity at Tref [gf·s/cm²]
    double lambda_;   //!< time constant at Tref [s]
    double a_;        //!< Yasuda exponent, width of the transition [-]
    double n_;        //!< power-law index [-]
    TemperatureShift shift_;
};

}  // namespace vellmar
