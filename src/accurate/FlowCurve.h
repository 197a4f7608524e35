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
    void Guess(double x, double& y, double& q) const {
        const int k = Interpolate(x, y, q);
        if (k >= 0 && exact_[static_cast<std::size_t>(k)] == 0 && !kinks_.empty())
            GuessNearKink(x, k, y, q);
    }
    //! ln g at x = ln τ to round-off, starting from the guess (y, q); q is updated to the
    //! slope at the solution when the law is consulted for it.
    double Solve(double x, double y, double& q) const;
    //! ln g at x = ln τ to round-off and its slope dy/dx into q: the table's interpolant
    //! where it was found to hold round-off, else Solve from the table's guess.
    double Exact(double x, double& q) const {
        double y = 0.0;
        const int k = Interpolate(x, y, q);
        if (k >= 0 && exact_[static_cast<std::size_t>(k)] != 0)
            return y;
        if (k >= 0 && !kinks_.empty())
            GuessNearKink(x, k, y, q);
        return Solve(x, y, q);
    }

    const ViscosityLaw& Law() const { return *law_; }
    long long LawEvaluations() const { return evaluations_; }

  private:
    //! The guess between entries k and k + 1 that hold a kink of the flow curve: the straight
    //! continuation of the entry on x's side of it, since the cubic through both would round
    //! the corner off. False when no kink lies between them.
    bool GuessAcrossKink(double x, int k, double& y, double& q) const;
    //! The guess in an interval k whose quintic does not hold round-off, for a law with kinks:
    //! across a kink as GuessAcrossKink, else the cubic Hermite through the two entries'
    //! values and slopes. Beside a kink the entries' curvatures, differenced across it, are
    //! wrong, and the quintic built on them a poor guess; the cubic needs none of them.
    void GuessNearKink(double x, int k, double& y, double& q) const;
    double Residual(double x, double y) const;  //!< y + ln ηref(e^y) - x
    double InverseSlope(double y) const;        //!< 1/(1 + s) at g = e^y, checked
    //! The interpolant at x into (y, q) and its interval, or -1 outside the table (y and q
    //! then the continuation of its end). Inline: it runs for every node of every flow
    //! solution.
    int Interpolate(double x, double& y, double& q) const {
        const double u = (x - x0_) * inverseStep_;
        // False for a NaN as well, which Outside refuses.
        if (!(u >= 0.0 && u < last_))
            return Outside(x, u, y, q);
        const int k = static_cast<int>(u);
        const double t = u - k;
        const std::array<double, 6>& a = poly_[k];
        y = a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * (a[4] + t * a[5]))));
        q = (a[1] + t * (2.0 * a[2] + t * (3.0 * a[3] + t * (4.0 * a[4] + t * 5.0 * a[5])))) *
            inverseStep_;
        return k;
    }
    //! Interpolate's continuation beyond the table's ends, u = (x - x0)/step; -1.
    int Outside(double x, double u, double& y, double& q) const;

    const ViscosityLaw* law_;
    double x0_ = 0.0;    //!< ln τ of the first table entry
    double step_ = 0.0;  //!< spacing of the table in ln τ
    double inverseStep_ = 0.0;
    double last_ = 0.0;      //!< index of the last entry, as a double
    std::vector<double> y_;  //!< ln g at each entry
    std::vector<double> q_;  //!< dy/dx at each entry
    //! Per interval, the quintic in t = (x - x_k)/step: coefficients of t^0 .. t^5.
    std::vector<std::array<double, 6>> poly_;
    //! Per interval, whether the quintic holds the inversion to round-off.
    std::vector<char> exact_;
    std::vector<double> kinks_;  //!< ln τ of the flow curve's kinks, ascending
    mutable long long evaluations_ = 0;
};

}  // namespace vellmar::accurate
