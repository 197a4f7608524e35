/*
 * Reduces the section results to one largest melt temperature with an error bound, and copies its
 * value and place into the design quantities of a tube or a path. The error stays in LargestMelt,
 * since neither overload copies it.
 */
#include "app/LargestMeltTemperature.h"

#include <algorithm>

namespace vellmar {

std::optional<LargestMelt> LargestMeltOf(std::span<const AccurateSectionResult> sections) {
    if (sections.empty())
        return std::nullopt;
    const AccurateSectionResult* hottest = &sections.front();
    double highest = hottest->maxTemp + hottest->maxTempError;  // [℃]
    for (const AccurateSectionResult& s : sections) {
        // The strict comparison keeps the earliest of equally hot sections, and with it that
        // section's place.
        if (s.maxTemp > hottest->maxTemp)
            hottest = &s;
        highest = std::max(highest, s.maxTemp + s.maxTempError);
    }
    LargestMelt out;
    out.value = hottest->maxTemp;
    // A cooler section with a wide error can set the bound: 200 ± 1 and 199 ± 3 give highest =
    // 202, so the result is 200 with an error of 2.
    out.error = std::max(hottest->maxTempError, highest - hottest->maxTemp);
    out.z = hottest->maxTempZ;
    out.r = hottest->maxTempR;
    out.atWall = hottest->maxTempAtWall;
    return out;
}

void UseLargestMelt(const LargestMelt& hottest, DesignQuantities& design) {
    design.maxMeltTemperature = hottest.value;
    design.maxMeltTemperatureZ = hottest.z;
    design.maxMeltTemperatureR = hottest.r;
    design.maxMeltTemperatureNextToWall = hottest.atWall;
}

void UseLargestMelt(const LargestMelt& hottest, PathDesignQuantities& design) {
    design.maxMeltTemperature = hottest.value;
    design.maxMeltTemperatureZ = hottest.z;
    design.maxMeltTemperatureR = hottest.r;
}

}  // namespace vellmar
