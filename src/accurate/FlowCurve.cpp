#include "accurate/FlowCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "kernels/Error.h"

namespace vellmar::accurate {

namespace {

// In ln τ: the quintic's error is below 1e-16 on a smooth law's transition (at twice the
// spacing it reaches 1e-14 there), and nothing on its plateaus and straight power-law parts.
constexpr double kTableSpacing = 1.0 / 64.0;
// Step in y of the differences that give the curvature: their truncation error (of the
// fourth order, about 1e-13) and round-off (about 1e-13) enter the interpolant multiplied by
// the square of the spacing.
constexpr double kCurvatureStep = 1e-3;
// How far the interpolant may lie from the law's own inversion at a check point, in units of
// round-off of the logarithms there, for its interval to count as exact. The law's inversion
// is itself only good to a unit or two.
constexpr double kExactUnits = 4.0;

std::string NonMonotonic(double g, double s) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The viscosity law's flow curve is not monotonic at the reduced shear rate "
                  "%.6g 1/s (d ln eta / d ln gamma = %.6g, not above -1): the shear rate "
                  "cannot be found from the shear stress",
                  g, s);
    return text;
}

std::string NotAStress(double x) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "The shear stress %.6g gf/cm2 is not a finite positive number: its shear rate "
                  "cannot be looked up in the inverse flow curve",
                  std::exp(x));
    return text;
}

}  // namespace

FlowCurveInverse::FlowCurveInverse(const ViscosityLaw& law, double tauLow, double tauHigh)
    : law_(&law) {
    // Quiet comparisons: a NaN or an infinity is refused without raising a flag of its own,
    // and the logarithms below are taken of positive, finite numbers only.
    if (!(std::isfinite(tauLow) && std::isfinite(tauHigh) && tauLow > 0.0 && tauLow < tauHigh)) {
        char text[240];
        std::snprintf(text, sizeof text,
                      "The range of shear stresses %.6g to %.6g gf/cm2 of the inverse flow curve "
                      "is not a range of positive, finite numbers: the material's parameters put "
                      "the tube's stresses beyond double precision",
                      tauLow, tauHigh);
        throw ComputationError(text);
    }
    for (double g : law.ReferenceKinks())
        kinks_.push_back(std::log(g * law.ReferenceViscosity(g)));
    const double xLow = std::log(tauLow);
    const double xHigh = std::log(tauHigh);
    // Positive finite doubles span less than e^1500, so the table has at most 48000 entries.
    const int entries =
        std::max(2, static_cast<int>(std::ceil((xHigh - xLow) / kTableSpacing)) + 1);
    step_ = kTableSpacing;
    inverseStep_ = 1.0 / step_;
    x0_ = xLow;
    last_ = entries - 1;
    y_.resize(entries);
    q_.resize(entries);
    // First entry from the Newtonian plateau (or any first guess), then each entry from the
    // straight continuation of the one before: Newton converges in two or three steps.
    double y = xLow;
    double q = 1.0;
    for (int k = 0; k < entries; ++k) {
        const double x = x0_ + k * step_;
        if (k > 0)
            y = y_[k - 1] + q_[k - 1] * step_;
        q = InverseSlope(y);
        y = Solve(x, y, q);
        y_[k] = y;
        q_[k] = InverseSlope(y);
        if (k > 0 && !(y_[k] > y_[k - 1])) {
            throw ComputationError(
                NonMonotonic(std::exp(y), law.ReferenceViscositySlope(std::exp(y))));
        }
    }
    // The curvature d²y/dx² = q dq/dy, dq/dy by fourth-order central differences; NaN where
    // the curve is not monotonic within the differences' reach (its intervals are then never
    // exact).
    auto slopeAt = [&](double at) {
        const double s = law_->ReferenceViscositySlope(std::exp(at));
        return s > -1.0 ? 1.0 / (1.0 + s) : std::numeric_limits<double>::quiet_NaN();
    };
    std::vector<double> curvature(entries);
    const double d = kCurvatureStep;
    for (int k = 0; k < entries; ++k) {
        const double yk = y_[k];
        const double dq = (8.0 * (slopeAt(yk + d) - slopeAt(yk - d)) -
                           (slopeAt(yk + 2.0 * d) - slopeAt(yk - 2.0 * d))) /
                          (12.0 * d);
        curvature[k] = q_[k] * dq;
    }
    poly_.resize(entries - 1);
    exact_.assign(entries - 1, 0);
    for (int k = 0; k + 1 < entries; ++k) {
        const double y0 = y_[k], y1 = y_[k + 1];
        const double d0 = q_[k] * step_, d1 = q_[k + 1] * step_;
        const bool curved = std::isfinite(curvature[k]) && std::isfinite(curvature[k + 1]);
        const double s0 = curved ? curvature[k] * step_ * step_ : 0.0;
        const double s1 = curved ? curvature[k + 1] * step_ * step_ : 0.0;
        const double dy = y1 - y0;
        poly_[k] = {y0,
                    d0,
                    0.5 * s0,
                    10.0 * dy - 6.0 * d0 - 4.0 * d1 - 1.5 * s0 + 0.5 * s1,
                    -15.0 * dy + 8.0 * d0 + 7.0 * d1 + 1.5 * s0 - s1,
                    6.0 * dy - 3.0 * (d0 + d1) + 0.5 * (s1 - s0)};
        if (!curved)
            continue;
        // The quintic's error is a bump over the interval (largest near its middle) on a
        // smooth curve; a kink inside shows at one of the quarter points at least.
        bool exact = true;
        for (const double t : {0.25, 0.5, 0.75}) {
            const double x = x0_ + (k + t) * step_;
            double guess = 0.0, slope = 0.0;
            Interpolate(x, guess, slope);
            const double solved = Solve(x, guess, slope);
            const double unit = std::numeric_limits<double>::epsilon() *
                                std::max({1.0, std::fabs(x), std::fabs(solved)});
            exact = exact && std::fabs(guess - solved) <= kExactUnits * unit;
        }
        exact_[k] = exact ? 1 : 0;
    }
}

int FlowCurveInverse::Outside(double x, double u, double& y, double& q) const {
    // A NaN fails both range tests and would become an index: no stress, no guess.
    if (!std::isfinite(u))
        throw ComputationError(NotAStress(x));
    const int last = static_cast<int>(y_.size()) - 1;
    if (u < 0.0) {
        y = y_[0] + q_[0] * (x - x0_);
        q = q_[0];
    } else {
        y = y_[last] + q_[last] * (x - (x0_ + last * step_));
        q = q_[last];
    }
    return -1;
}

void FlowCurveInverse::GuessNearKink(double x, int k, double& y, double& q) const {
    if (GuessAcrossKink(x, k, y, q))
        return;
    const double t = (x - x0_) * inverseStep_ - k;
    const double y0 = y_[k], y1 = y_[k + 1];
    const double m0 = q_[k] * step_, m1 = q_[k + 1] * step_;
    const double d = y1 - y0;
    const double b = 3.0 * d - 2.0 * m0 - m1;
    const double c = m0 + m1 - 2.0 * d;
    y = y0 + t * (m0 + t * (b + t * c));
    q = (m0 + t * (2.0 * b + t * 3.0 * c)) * inverseStep_;
}

bool FlowCurveInverse::GuessAcrossKink(double x, int k, double& y, double& q) const {
    const double x0 = x0_ + k * step_, x1 = x0 + step_;
    for (double kink : kinks_) {
        if (kink > x0 && kink < x1) {
            const int side = x < kink ? k : k + 1;
            y = y_[side] + q_[side] * (x - (x0_ + side * step_));
            q = q_[side];
            return true;
        }
    }
    return false;
}

double FlowCurveInverse::Residual(double x, double y) const {
    ++evaluations_;
    return y + std::log(law_->ReferenceViscosity(std::exp(y))) - x;
}

double FlowCurveInverse::InverseSlope(double y) const {
    const double g = std::exp(y);
    const double s = law_->ReferenceViscositySlope(g);
    if (!(s > -1.0))
        throw ComputationError(NonMonotonic(g, s));
    return 1.0 / (1.0 + s);
}

double FlowCurveInverse::Solve(double x, double y, double& q) const {
    // Newton on y + ln ηref(e^y) = x. A step below 1e-8 leaves an error of its square
    // times the curvature, below round-off, so the iteration stops after it.
    for (int it = 0; it < 100; ++it) {
        const double r = Residual(x, y);
        double step = -r * q;
        if (std::fabs(step) > 2.0)
            step = std::copysign(2.0, step);
        y += step;
        if (std::fabs(step) <= 1e-8 * std::max(1.0, std::fabs(y)))
            return y;
        q = InverseSlope(y);
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "The shear rate at the shear stress %.6g gf/cm2 could not be found from the "
                  "viscosity law",
                  std::exp(x));
    throw ComputationError(text);
}

}  // namespace vellmar::accurate
