/*
 * Inverts a law's reference flow curve by handing its virtual viscosity and slope functions to
 * InvertFlowCurve.
 */
#include "laws/ViscosityLaw.h"

#include "laws/FlowCurveInversion.h"

namespace vellmar {

double ViscosityLaw::ReferenceShearRate(double stress) const {
    return InvertFlowCurve([this](double g) { return ReferenceViscosity(g); },
                           [this](double g) { return ReferenceViscositySlope(g); }, stress);
}

}  // namespace vellmar
