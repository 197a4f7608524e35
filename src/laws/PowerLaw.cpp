/*
 * Evaluates viscosity and slope from its own members but leaves the inverse and the kinks to a
 * temporary PowerLawCurve with the same three numbers, so both classes must keep the same cut-off
 * rule.
 */
#include "laws/PowerLaw.h"

#include <algorithm>
#include <cmath>

#include "laws/FlowCurve.h"

namespace vellmar {

std::vector<LawParameter> PowerLaw::Parameters() const {
    std::vector<LawParameter> parameters{
        {"K", k_, "gf.s^n/cm2"}, {"n", n_, "-"}, {"shear_rate_cutoff", cutoff_, "1/s"}};
    for (const LawParameter& p : shift_.Parameters()) {
        parameters.push_back(p);
    }
    return parameters;
}

std::unique_ptr<ViscosityLaw> PowerLaw::Clone() const {
    return std::make_unique<PowerLaw>(*this);
}

double PowerLaw::ReferenceViscosity(double g) const {
    // With K = 100, n = 0.5 and a cut-off of 4, g = 1 gives 50 and g = 25 gives 20.
    return k_ * std::pow(std::max(g, cutoff_), n_ - 1.0);
}

double PowerLaw::ReferenceViscositySlope(double g) const {
    return g > cutoff_ ? n_ - 1.0 : 0.0;
}

double PowerLaw::ReferenceShearRate(double stress) const {
    return PowerLawCurve(k_, n_, cutoff_).ShearRate(stress);
}

std::vector<double> PowerLaw::ReferenceKinks() const {
    return PowerLawCurve(k_, n_, cutoff_).Kinks();
}

}  // namespace vellmar
