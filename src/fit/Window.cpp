/*
 * Turns a processing window into the flow points a law gives on its grid. Temperatures form the
 * outer loop and shear rates the inner one, so the points come out grouped by temperature. One
 * unusable viscosity ends the sampling with an exception, and no partial list is returned.
 */
#include "fit/Window.h"

#include <algorithm>
#include <cmath>

#include "kernels/Error.h"

namespace vellmar {

std::vector<FlowPoint> SampleWindow(const ViscosityLaw& law, const FitWindow& window) {
    // At least two, because the step below divides by temperatures - 1.
    const int temperatures = std::max(window.temperatureCount, 2);
    const double decades = std::log10(window.shearRate.high / window.shearRate.low);
    // The 1e-9 keeps rounding in the logarithm from adding a rate: 1 to 1000 1/s at 10 per decade
    // gives 30 steps, so 31 rates.
    const int rates =
        std::max(2, static_cast<int>(std::ceil(window.ratesPerDecade * decades - 1e-9)) + 1);
    std::vector<FlowPoint> points;
    for (int j = 0; j < temperatures; ++j) {
        const double t =
            window.temperature.low +
            (window.temperature.high - window.temperature.low) * j / (temperatures - 1);
        for (int k = 0; k < rates; ++k) {
            const double g =
                window.shearRate.low * std::pow(window.shearRate.high / window.shearRate.low,
                                                static_cast<double>(k) / (rates - 1));
            const double eta = law.Viscosity(t, g);
            if (!(std::isfinite(eta) && eta > 0.0)) {
                throw ComputationError("the " + law.Name() +
                                       " law gives no positive viscosity at " + std::to_string(t) +
                                       " degC and " + std::to_string(g) + " 1/s");
            }
            points.push_back({t, g, eta, 0});
        }
    }
    return points;
}

}  // namespace vellmar
