#pragma once
// The Cross–WLF law of moulding-simulation databases:
//
//     η = η0(T) / (1 + (η0(T) γ / τ*)^(1−n)),
//     η0(T) = D1 · exp(−A1 (T − T*) / (A2 + T − T*)),   T* = D2 + D3 p,   A2 = Ã2 + D3 p,
//
// with T absolute [K]. The tube-flow model carries no absolute pressure, so the law is
// evaluated at p = 0: T* = D2 and A2 = Ã2, and D3 is kept only to be reported.
//
// The law is time–temperature superposable with aT = η0(T) / η0(T*) and the reference
// state T* = D2, where η0 = D1:
//
//     aT = exp(−A1 (T − D2) / (A2 + T − D2)),   ηref(g) = D1 / (1 + (D1 g / τ*)^(1−n)).
//
// At processing temperatures aT is small (about 1e-12 for polypropylene at 230 ℃ against a
// D2 near its glass transition) and g = aT γ with it; both stay far inside the double range.
// Below T = D2 − A2 the WLF form has passed its pole: ShiftFactor throws ComputationError.

#include "laws/ViscosityLaw.h"

namespace vellmar {

class CrossWlfLaw final : public ViscosityLaw {
  public:
    //! n [-], tau_star [gf/cm²], d1 [gf·s/cm²], d2 [K], d3 [K·cm²/gf], a1 [-], a2 [K].
    CrossWlfLaw(double n, double tau_star, double d1, double d2, double d3, double a1, double a2)
        : n_(n), tau_star_(tau_star), d1_(d1), d2_(d2), d3_(d3), a1_(a1), a2_(a2) {}

    std::string Name() const override { return "cross-wlf"; }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<ViscosityLaw> Clone() const override;

    double ShiftFactor(double temperature) const override;
    double LogShiftFactor(double temperature) const override;
    double ReferenceViscosity(double g) const override;
    double ReferenceViscositySlope(double g) const override;

    //! Zero-shear viscosity η0(T) [gf·s/cm²] at `temperature` [℃].
    double ZeroShearViscosity(double temperature) const;

    double N() const { return n_; }               //!< [-]
    double TauStar() const { return tau_star_; }  //!< [gf/cm²]
    double D1() const { return d1_; }             //!< [gf·s/cm²]
    double D2() const { return d2_; }             //!< [K]
    double D3() const { return d3_; }             //!< [K·cm²/gf]
    double A1() const { return a1_; }             //!< [-]
    double A2() const { return a2_; }             //!< [K]

  private:
    double n_;         //!< power-law index of the thinning branch [-]
    double tau_star_;  //!< stress of the transition to thinning [gf/cm²]
    double d1_;        //!< zero-shear viscosity at T* [gf·s/cm²]
    double d2_;        //!< reference temperature T* at zero pressure [K]
    double d3_;        //!< pressure dependence of T* [K·cm²/gf]; unused at p = 0
    double a1_;        //!< WLF constant [-]
    double a2_;        //!< WLF constant Ã2 [K]
};

}  // namespace vellmar
