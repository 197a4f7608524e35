#include "app/CaseHeadline.h"

#include "kernels/Error.h"

namespace vellmar {

OutletNumbers CaseOutlet(const CaseResult& result) {
    const FlowSolution& output = result.output;
    if (output.PressureDrop.empty() || output.BulkTemp.empty()) {
        throw VellmarError("The headline of a case without stations");
    }
    OutletNumbers outlet;
    outlet.pressureDrop = output.PressureDrop.back();
    outlet.bulkTemperature = output.BulkTemp.back();
    if (result.accurate && !result.accurate->pressureDrop.empty() &&
        !result.accurate->bulkTemperature.empty()) {
        outlet.pressureDropError = result.accurate->pressureDrop.back();
        outlet.bulkTemperatureError = result.accurate->bulkTemperature.back();
    }
    return outlet;
}

std::vector<HeadlineItem> CaseHeadline(const CaseResult& result) {
    const OutletNumbers outlet = CaseOutlet(result);
    return result.design ? HeadlineItems(outlet, *result.design) : OutletItems(outlet);
}

}  // namespace vellmar
