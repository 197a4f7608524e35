/*
 * Lists the curve's parameters before the shift's, and clones through the copy constructor, which
 * gives the copy its own curve.
 */
#include "laws/ShiftedLaw.h"

namespace vellmar {

std::vector<LawParameter> ShiftedLaw::Parameters() const {
    std::vector<LawParameter> parameters = curve_->Parameters();
    for (const LawParameter& p : shift_.Parameters()) {
        parameters.push_back(p);
    }
    return parameters;
}

std::unique_ptr<ViscosityLaw> ShiftedLaw::Clone() const {
    return std::make_unique<ShiftedLaw>(*this);
}

}  // namespace vellmar
