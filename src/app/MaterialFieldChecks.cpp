/*
 * Checks the five material values against their physical ranges in a fixed order and words a
 * message for the first one outside, so later ones go unreported until it is corrected.
 */
#include "app/MaterialFieldChecks.h"

#include "laws/ParameterLimits.h"

namespace vellmar {

std::optional<std::string> CheckMaterialFields(const RunParameters& params,
                                               const MaterialFieldNames& names) {
    // The index k pairs this array with names and SutterbyLimits, so all three must keep the same
    // order.
    const double values[] = {params.Eta0, params.SutterbyA, params.SutterbyB, params.ShiftAA,
                             params.ShiftBB};
    for (std::size_t k = 0; k < names.size(); ++k) {
        const SutterbyParameterLimits& parameter = SutterbyLimits()[k];
        if (!Within(values[k], parameter.limits)) {
            return std::string(names[k]) + " " + ShortestNumberText(values[k]) +
                   " is out of its physical range " + LimitsText(parameter.key, parameter.limits);
        }
    }
    return std::nullopt;
}

}  // namespace vellmar
