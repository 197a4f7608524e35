#include "app/CaseHeadline.h"

namespace vellmar {

CaseHeadline HeadlineOf(const CaseResult& result) {
    CaseHeadline headline;
    OutletNumbers outlet = RecordsOutlet(*RecordsOf(result));
    if (result.accurate && !result.accurate->pressureDrop.empty() &&
        !result.accurate->bulkTemperature.empty()) {
        outlet.pressureDropError = result.accurate->pressureDrop.back();
        outlet.bulkTemperatureError = result.accurate->bulkTemperature.back();
    }
    headline.warnings = result.warnings;
    if (!result.design) {
        headline.items = OutletItems(outlet);
        headline.warnings.push_back("the headline leaves out the design quantities: " +
                                    result.designFailure);
        return headline;
    }
    const DesignQuantities& design = *result.design;
    headline.items = HeadlineItems(outlet, design);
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
    if (design.numbers.brinkman) {
        figure("Brinkman number", *design.numbers.brinkman, Quantity::Dimensionless);
    }
    figure("Nahme-Griffith number", design.numbers.nahme, Quantity::Dimensionless);
    return headline;
}

}  // namespace vellmar
