#include "accurate/ErrorEstimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellmar::accurate {

Estimate Extrapolate(double fine, double coarse, double gridChange, double toleranceChange) {
    const double value = fine + (fine - coarse) / RefinementDenominator;
    const double spatial = GridSafetyFactor * gridChange / RefinementDenominator;
    // The extrapolated value carries (16 e_f - e_c)/15 of the two runs' integrator errors.
    const double integrator = (17.0 / 15.0) * toleranceChange;
    // A few units in the last place for the sums and the interpolation.
    const double roundOff = 64.0 * std::numeric_limits<double>::epsilon() * std::fabs(value);
    return {value, spatial + integrator + roundOff};
}

Estimate Extrapolate(double fine, double coarse, double coarseLoose) {
    return Extrapolate(fine, coarse, std::fabs(fine - coarse), std::fabs(coarseLoose - coarse));
}

double LargestChange(std::span<const double> a, std::span<const double> b) {
    double largest = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

}  // namespace vellmar::accurate
