#pragma once
// The Sutterby law with its exponential shift factor as a ViscosityLaw:
//
//     aT = exp(AA / (T + 273) + BB),   ηref(g) = η0 · (asinh(B g) / (B g))^A.
//
// Evaluated in plain double precision with a series near g = 0, and without the standard
// march's shear-rate floor (which changes η by less than 1e-10 relative). The standard
// march keeps using SutterbyViscosity, whose extended-precision arithmetic its result
// files depend on.

#include "laws/ViscosityLaw.h"

namespace vellmar {

//! ln(asinh(x) / x) [-] for x ≥ 0: the logarithm of the law's shape factor, so that
//! ln ηref(g) = ln η0 + A · SutterbyLogShape(B g). Exact to round-off near x = 0.
double SutterbyLogShape(double x);
//! d ln(asinh(x) / x) / d ln x [-] for x ≥ 0; 0 at x = 0, towards −1 for large x.
double SutterbyShapeSlope(double x);

class SutterbyLaw final : public ViscosityLaw {
  public:
    SutterbyLaw(double eta0, double a, double b, double aa, double bb)
        : eta0_(eta0), a_(a), b_(b), aa_(aa), bb_(bb) {}

    std::string Name() const override { return "sutterby"; }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<ViscosityLaw> Clone() const override;

    double ShiftFactor(double temperature) const override;
    double LogShiftFactor(double temperature) const override;
    double ReferenceViscosity(double g) const override;
    double ReferenceViscositySlope(double g) const override;

    double Eta0() const { return eta0_; }  //!< [gf·s/cm²]
    double A() const { return a_; }        //!< [-]
    double B() const { return b_; }        //!< [s]
    double AA() const { return aa_; }      //!< [K]
    double BB() const { return bb_; }      //!< [-]

  private:
    double eta0_;  //!< zero-shear viscosity [gf·s/cm²]
    double a_;     //!< exponent [-]
    double b_;     //!< time constant [s]
    double aa_;    //!< coefficient of 1/(T + 273) in ln aT [K]
    double bb_;    //!< constant of ln aT [-]
};

}  // namespace vellmar
