#include "app/RunWarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "accurate/AccurateSolution.h"

namespace vellmar {

std::vector<std::string> TemperatureWarnings(const StationRecords& records,
                                             const RunParameters& params) {
    const double lowest =
        std::max(-273.15, std::min(params.WallTemperature, params.InitialTemperature) -
                              MeaningfulTemperatureExcursion);  // [℃]
    const double highest = std::max(params.WallTemperature, params.InitialTemperature) +
                           MeaningfulTemperatureExcursion;  // [℃]
    // The first station and node where the profile leaves the range, and the temperature
    // furthest out of it.
    int firstStation = 0;
    int firstNode = 0;
    double extreme = 0.0;  // [℃]
    for (int j = 1; j <= records.StationCount; ++j) {
        for (int i = 1; i <= records.NodeCount; ++i) {
            const double t = records.StationTemp[j][i];
            if (t >= lowest && t <= highest) {
                continue;
            }
            if (firstStation == 0) {
                firstStation = j;
                firstNode = i;
                extreme = t;
            } else if (std::fabs(t - 0.5 * (lowest + highest)) >
                       std::fabs(extreme - 0.5 * (lowest + highest))) {
                extreme = t;
            }
        }
    }
    if (firstStation == 0) {
        return {};
    }
    char text[480];
    std::snprintf(text, sizeof text,
                  "the temperature leaves %.6g to %.6g degC at z = %.6g cm, node %d, and reaches "
                  "%.6g degC: a melt heated or cooled by a thousand degrees beyond its wall and "
                  "inlet temperatures is outside the model (it would have degraded or frozen), "
                  "so these numbers describe no melt. Check the viscosity law's parameters and "
                  "the flow rate, whose viscous heating this is",
                  lowest, highest, records.StationZ[firstStation], firstNode, extreme);
    return {text};
}

}  // namespace vellmar
