/*
 * Condenses a solved case into the few numbers shown after a run. The last station of the flow
 * solution gives the outlet values, and the design quantities, when they were computed, add
 * further items, residence times and dimensionless numbers. Without them the headline still
 * stands, with a warning that gives the reason.
 */
#include "app/CaseHeadline.h"

#include "kernels/Error.h"

namespace vellmar {

OutletNumbers CaseOutlet(const CaseResult& result) {
    const FlowSolution& output = result.output;
    // Calling back() on an empty vector is undefined, so both are checked before either is read.
    if (output.PressureDrop.empty() || output.BulkTemp.empty()) {
        throw VellmarError("The headline of a case without stations");
    }
    OutletNumbers outlet;
    outlet.pressureDrop = output.PressureDrop.back();
    outlet.bulkTemperature = output.BulkTemp.back();
    // The two error estimates are set together or not at all.
    if (result.accurate && !result.accurate->pressureDrop.empty() &&
        !result.accurate->bulkTemperature.empty()) {
        outlet.pressureDropError = result.accurate->pressureDrop.back();
        outlet.bulkTemperatureError = result.accurate->bulkTemperature.back();
    }
    return outlet;
}

std::vector<HeadlineItem> CaseHeadlineItems(const CaseResult& result) {
    const OutletNumbers outlet = CaseOutlet(result);
    return result.design ? HeadlineItems(outlet, *result.design) : OutletItems(outlet);
}

CaseHeadline HeadlineOf(const CaseResult& result) {
    CaseHeadline headline;
    headline.items = CaseHeadlineItems(result);
    headline.warnings = result.warnings;
    // Returning here leaves the figures empty and keeps the dereference below valid.
    if (!result.design) {
        headline.warnings.push_back("the headline leaves out the design quantities: " +
                                    result.designFailure);
        return headline;
    }
    const DesignQuantities& design = *result.design;
    const auto figure = [&](std::string label, double value, Quantity kind) {
        HeadlineItem item;
        item.label = std::move(label);
        item.value = value;
        item.kind = kind;
        headline.figures.push_back(std::move(item));
    };
    figure("Shortest residence time", design.minResidenceTime, Quantity::Time);
    figure("Mean residence time", design.meanResidenceTime, Quantity::Time);
    figure("Reynolds number", design.numbers.reynolds, Quantity::Dimensionless);
    figure("Peclet number", design.numbers.peclet, Quantity::Dimensionless);
    figure("Graetz number", design.numbers.graetz, Quantity::Dimensionless);
    // Without a Brinkman number the list is one shorter: Nahme-Griffith is then the sixth figure,
    // not the seventh, so look figures up by label.
    if (design.numbers.brinkman) {
        figure("Brinkman number", *design.numbers.brinkman, Quantity::Dimensionless);
    }
    figure("Nahme-Griffith number", design.numbers.nahme, Quantity::Dimensionless);
    return headline;
}

}  // namespace vellmar
