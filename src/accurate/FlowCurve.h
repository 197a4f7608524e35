#pragma once
// The inverse of a law's reference flow curve: the reduced shear rate g whose reference
// stress τref(g) = g·ηref(g) equals a given stress.
//
// In logarithms, y = ln g solves y + ln ηref(e^y) = x = ln τ, whose derivative 1 + s
// (s = d ln ηref / d ln g) is positive exactly where the flow curve rises. A table of y at
// equal steps of x, with the slopes dy/dx = 1/(1 + s), gives a cubic Hermite first guess
// good to about 1e-9; one Newton step with the law itself then lands on round-off. Outside
// the table the guess is the straight continuation of its end and Newton runs to
// convergence.

#include <vector>

#include "laws/ViscosityLaw.h"

namespace vellmar::accurate {

class FlowCurveInverse {
  public:
    //! Tabulates the inverse for stresses from `tauLow` to `tauHigh` [gf/cm²]. Throws
    //! ComputationError where the flow curve is not monotonic.
    FlowCurveInverse(const ViscosityLaw& law, double tauLow, double tauHigh);

    //! First guess from the table: y ≈ ln g and q ≈ dy/dx at x = ln τ.
    void Guess(double x, double& y, double& q) const;
    //! ln g at x = ln τ to round-off, starting from the guess (y, q); q is updated to the
    //! slope at the solution when the law is consulted for it.
    double Solve(double x, double y, double& q) const;

    const ViscosityLaw& Law() const { return *law_; }
    long long LawEvaluations() const { return evaluations_; }

  private:
    //! The guess between entries k and k + 1 that hold a kink of the flow curve: the straight
    //! continuation of the entry on x's side of it, since the cubic through both would round
    //! the corner off. False when no kink lies between them.
    bool GuessAcrossKink(double x, int k, double& y, double& q) const;
    double Residual(double x, double y) const;  //!< y + ln ηref(e^y) - x
    double InverseSlope(double y) const;        //!< 1/(1 + s) at g = e^y, checked

    const ViscosityLaw* law_;
    double x0_ = 0.0;    //!< ln τ of the first table entry
    double step_ = 0.0;  //!< spacing of the table in ln τ
    double inverseStep_ = 0.0;
    std::vector<double> y_;      //!< ln g at each entry
    std::vector<double> q_;      //!< dy/dx at each entry
    std::vector<double> kinks_;  //!< ln τ of the flow curve's kinks, ascending
    mutable long long evaluations_ = 0;
};

}  // namespace vellmar::accurate
