#pragma once
// The inverse of a law's reference flow curve: the reduced shear rate g whose reference
// stress τref(g) = g·ηref(g) equals a given stress.
//
// In logarithms, y = ln g solves y + ln ηref(e^y) = x = ln τ, whose derivative 1 + s
// (s = d ln ηref / d ln g) is positive exactly where the flow curve rises. A table of y at
// equal steps of x, with the slopes dy/dx = 1/(1 + s) and the curvatures d²y/dx² (by
// differences of the slopes), gives a quintic Hermite interpolant per interval, sixth order
// in the spacing. Each interval is checked when the table is built: where the interpolant
// agrees with the law's own inversion at its quarter points to a few units of round-off, its
// values are the answer (Exact); elsewhere (an interval holding a kink of the flow curve, or
// a curve too sharp for the spacing) it is a first guess from which one or more Newton
// steps with the law land on round-off. Outside the table the guess is the straight
// continuation of its end and Newton runs to convergence.

#include <array>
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
    //! ln g at x = ln τ to round-off and its slope dy/dx into q: the table's interpolant
    //! where it was found to hold round-off, else Solve from the table's guess.
    double Exact(double x, double& q) const;

    const ViscosityLaw& Law() const { return *law_; }
    long long LawEvaluations() const { return evaluations_; }

  private:
    double Residual(double x, double y) const;  //!< y + ln ηref(e^y) - x
    double InverseSlope(double y) const;        //!< 1/(1 + s) at g = e^y, checked
    //! The interpolant at x into (y, q) and its interval, or -1 outside the table (y and q
    //! then the continuation of its end).
    int Interpolate(double x, double& y, double& q) const;

    const ViscosityLaw* law_;
    double x0_ = 0.0;    //!< ln τ of the first table entry
    double step_ = 0.0;  //!< spacing of the table in ln τ
    double inverseStep_ = 0.0;
    std::vector<double> y_;  //!< ln g at each entry
    std::vector<double> q_;  //!< dy/dx at each entry
    //! Per interval, the quintic in t = (x - x_k)/step: coefficients of t^0 .. t^5.
    std::vector<std::array<double, 6>> poly_;
    //! Per interval, whether the quintic holds the inversion to round-off.
    std::vector<char> exact_;
    mutable long long evaluations_ = 0;
};

}  // namespace vellmar::accurate
