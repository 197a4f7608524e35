/*
 * Evaluates the Carreau–Yasuda curve and its logarithmic slope at a shear rate g that the shift
 * factor has already scaled, so neither curve method reads shift_. The parameter list joins the
 * law's own constants with those of its shift.
 */
#include "laws/CarreauYasudaLaw.h"

#include <cmath>

namespace vellmar {

std::vector<LawParameter> CarreauYasudaLaw::Parameters() const {
    std::vector<LawParameter> parameters{{"eta0", eta0_, "gf.s/cm2"},
                                         {"eta_inf", eta_inf_, "gf.s/cm2"},
                                         {"lambda", lambda_, "s"},
                                         {"a", a_, "-"},
                                         {"n", n_, "-"}};
    for (const LawParameter& p : shift_.Parameters()) {
        parameters.push_back(p);
    }
    return parameters;
}

std::unique_ptr<ViscosityLaw> CarreauYasudaLaw::Clone() const {
    return std::make_unique<CarreauYasudaLaw>(*this);
}

double CarreauYasudaLaw::ReferenceViscosity(double g) const {
    // (1 + u)^((n−1)/a) through log1p, exact for small u = (λg)^a.
    const double u = std::pow(lambda_ * g, a_);
    return eta_inf_ + (eta0_ - eta_inf_) * std::exp((n_ - 1.0) / a_ * std::log1p(u));
}

double CarreauYasudaLaw::ReferenceViscositySlope(double g) const {
    // d/d ln g of Δ·(1 + u)^((n−1)/a) is Δ·(1 + u)^((n−1)/a) · (n − 1) u / (1 + u).
    const double u = std::pow(lambda_ * g, a_);
    const double thinning = (eta0_ - eta_inf_) * std::exp((n_ - 1.0) / a_ * std::log1p(u));
    // Dividing by the whole viscosity makes this d ln ηref / d ln g. With eta_inf = 0, n = 0.5 and
    // u = 1 it is −0.5 · 0.5 = −0.25.
    return thinning * (n_ - 1.0) * (u / (1.0 + u)) / (eta_inf_ + thinning);
}

}  // namespace vellmar
