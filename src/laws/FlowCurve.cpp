#include "laws/FlowCurve.h"

#include <algorithm>
#include <cmath>

#include "laws/FlowCurveInversion.h"
#include "laws/SutterbyLaw.h"

namespace vellmar {

double FlowCurve::ShearRate(double stress) const {
    return InvertFlowCurve([this](double g) { return Viscosity(g); },
                           [this](double g) { return Slope(g); }, stress);
}

// Sutterby.

std::vector<LawParameter> SutterbyCurve::Parameters() const {
    return {{"eta0", eta0_, "gf.s/cm2"}, {"A", a_, "-"}, {"B", b_, "s"}};
}

std::unique_ptr<FlowCurve> SutterbyCurve::Clone() const {
    return std::make_unique<SutterbyCurve>(*this);
}

double SutterbyCurve::Viscosity(double g) const {
    // The law's own quotient asinh(x)/x, exact at large x where ln(1 + (asinh(x)/x − 1))
    // would lose the digits of a quotient near 0.
    return SutterbyLaw(eta0_, a_, b_, 0.0, 0.0).ReferenceViscosity(g);
}

double SutterbyCurve::Slope(double g) const {
    return a_ * SutterbyShapeSlope(b_ * g);
}

// Cross.

std::vector<LawParameter> CrossCurve::Parameters() const {
    return {{"eta0", eta0_, "gf.s/cm2"}, {"tau_star", tau_star_, "gf/cm2"}, {"n", n_, "-"}};
}

std::unique_ptr<FlowCurve> CrossCurve::Clone() const {
    return std::make_unique<CrossCurve>(*this);
}

double CrossCurve::Viscosity(double g) const {
    return eta0_ / (1.0 + std::pow(eta0_ * g / tau_star_, 1.0 - n_));
}

double CrossCurve::Slope(double g) const {
    // ln ηref = ln η0 − ln(1 + w), w = (η0 g / τ*)^(1−n), d ln w / d ln g = 1 − n.
    const double w = std::pow(eta0_ * g / tau_star_, 1.0 - n_);
    return -(1.0 - n_) * w / (1.0 + w);
}

// Carreau–Yasuda.

std::vector<LawParameter> CarreauYasudaCurve::Parameters() const {
    return {{"eta0", eta0_, "gf.s/cm2"},
            {"eta_inf", eta_inf_, "gf.s/cm2"},
            {"lambda", lambda_, "s"},
            {"a", a_, "-"},
            {"n", n_, "-"}};
}

std::unique_ptr<FlowCurve> CarreauYasudaCurve::Clone() const {
    return std::make_unique<CarreauYasudaCurve>(*this);
}

double CarreauYasudaCurve::Viscosity(double g) const {
    const double u = std::pow(lambda_ * g, a_);
    return eta_inf_ + (eta0_ - eta_inf_) * std::exp((n_ - 1.0) / a_ * std::log1p(u));
}

double CarreauYasudaCurve::Slope(double g) const {
    const double u = std::pow(lambda_ * g, a_);
    const double thinning = (eta0_ - eta_inf_) * std::exp((n_ - 1.0) / a_ * std::log1p(u));
    return thinning * (n_ - 1.0) * (u / (1.0 + u)) / (eta_inf_ + thinning);
}

// Power law.

std::vector<LawParameter> PowerLawCurve::Parameters() const {
    return {{"K", k_, "gf.s^n/cm2"}, {"n", n_, "-"}, {"shear_rate_cutoff", cutoff_, "1/s"}};
}

std::unique_ptr<FlowCurve> PowerLawCurve::Clone() const {
    return std::make_unique<PowerLawCurve>(*this);
}

double PowerLawCurve::Viscosity(double g) const {
    return k_ * std::pow(std::max(g, cutoff_), n_ - 1.0);
}

double PowerLawCurve::Slope(double g) const {
    return g > cutoff_ ? n_ - 1.0 : 0.0;
}

double PowerLawCurve::ShearRate(double stress) const {
    if (!(stress >= 0.0) || !std::isfinite(stress)) {
        return FlowCurve::ShearRate(stress);  // refuses it with the common message
    }
    // The plateau ends at the stress K γc^n.
    const double plateau = k_ * std::pow(cutoff_, n_ - 1.0);  // [gf·s/cm²]
    const double g = stress / plateau;
    return g <= cutoff_ ? g : std::pow(stress / k_, 1.0 / n_);
}

std::vector<double> PowerLawCurve::Kinks() const {
    if (n_ == 1.0 || !(cutoff_ > 0.0))
        return {};
    return {cutoff_};
}

// Ellis.

std::vector<LawParameter> EllisCurve::Parameters() const {
    return {{"eta0", eta0_, "gf.s/cm2"}, {"tau_half", tau_half_, "gf/cm2"}, {"alpha", alpha_, "-"}};
}

std::unique_ptr<FlowCurve> EllisCurve::Clone() const {
    return std::make_unique<EllisCurve>(*this);
}

double EllisCurve::ShearRate(double stress) const {
    if (!(stress >= 0.0) || !std::isfinite(stress)) {
        return FlowCurve::ShearRate(stress);
    }
    return stress * (1.0 + std::pow(stress / tau_half_, alpha_ - 1.0)) / eta0_;
}

double EllisCurve::Stress(double g) const {
    if (!(g > 0.0)) {
        return 0.0;
    }
    // u = ln τ solves F(u) = u + ln(1 + e^((α−1)(u − ln τ½))) − ln(η0 g) = 0. F rises with a
    // slope between 1 and α and is convex, so Newton from a point above the root descends
    // onto it without overshooting. Both u = ln(η0 g) and the high-stress asymptote
    // (ln(η0 g) + (α−1) ln τ½) / α lie above the root; the smaller is the start.
    const double lnTarget = std::log(eta0_ * g);
    const double lnHalf = std::log(tau_half_);
    double u = std::min(lnTarget, (lnTarget + (alpha_ - 1.0) * lnHalf) / alpha_);
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double z = (alpha_ - 1.0) * (u - lnHalf);
        // ln(1 + e^z) and e^z/(1 + e^z) without overflow for large z.
        const double softplus = z > 0.0 ? z + std::log1p(std::exp(-z)) : std::log1p(std::exp(z));
        const double share =
            z > 0.0 ? 1.0 / (1.0 + std::exp(-z)) : std::exp(z) / (1.0 + std::exp(z));
        const double f = u + softplus - lnTarget;
        const double step = f / (1.0 + (alpha_ - 1.0) * share);
        u -= step;
        if (std::fabs(step) <= 1e-15 * std::fmax(1.0, std::fabs(u))) {
            break;
        }
    }
    return std::exp(u);
}

double EllisCurve::Viscosity(double g) const {
    if (!(g > 0.0)) {
        return eta0_;
    }
    return Stress(g) / g;
}

double EllisCurve::Slope(double g) const {
    // ln g = ln τ + ln(1 + w) − ln η0 with w = (τ/τ½)^(α−1): d ln g / d ln τ = 1 + (α−1) w/(1+w),
    // and d ln η / d ln g = d ln τ / d ln g − 1.
    if (!(g > 0.0)) {
        return 0.0;
    }
    const double z = (alpha_ - 1.0) * std::log(Stress(g) / tau_half_);
    const double share = z > 0.0 ? 1.0 / (1.0 + std::exp(-z)) : std::exp(z) / (1.0 + std::exp(z));
    return 1.0 / (1.0 + (alpha_ - 1.0) * share) - 1.0;
}

}  // namespace vellmar
