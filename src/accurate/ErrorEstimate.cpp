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

GridBound CheckedGridBound(double gridChange, double coarserChange, double noise) {
    const double d1 = gridChange, d2 = coarserChange;
    const double fourth = GridSafetyFactor * d1 / RefinementDenominator;
    // Changes within the integrator's own show no order; its share is bounded on its own.
    if (std::max(d1, d2) <= noise)
        return {std::max(fourth, GridSafetyFactor * d2 / 16.0 / RefinementDenominator), 4.0};
    if (d2 > 2.0 * AgreeingRatio * d1) {
        // Faster than fourth order: either the quarter grid is not yet in the asymptotic
        // range or the fine pair's errors came close by chance, which the changes alone
        // cannot tell apart; the third-order bound from the coarser pair covers both.
        return {GridSafetyFactor * std::max(d1, d2 / 8.0) / 7.0 + d1 / RefinementDenominator, 3.0};
    }
    if (d2 >= AgreeingRatio * d1)
        return {GridSafetyFactor * std::max(d1, d2 / 16.0) / RefinementDenominator, 4.0};
    // Here d1 > 0; a ratio below 2 (d2 = 0 included) is held to first order without a
    // logarithm of it.
    const double order = d2 > 2.0 * d1 ? std::min(std::log2(d2 / d1), 4.0) : 1.0;
    const double ratio = std::exp2(order);
    return {
        GridSafetyFactor * std::max(d1, d2 / ratio) / (ratio - 1.0) + d1 / RefinementDenominator,
        order};
}

Estimate ExtrapolateChecked(double fine, double coarse, double gridChange, double coarserChange,
                            double toleranceChange) {
    const double value = fine + (fine - coarse) / RefinementDenominator;
    const double spatial = CheckedGridBound(gridChange, coarserChange, toleranceChange).error;
    const double integrator = PiecewiseIntegratorFactor * (17.0 / 15.0) * toleranceChange;
    const double roundOff = 64.0 * std::numeric_limits<double>::epsilon() * std::fabs(value);
    return {value, spatial + integrator + roundOff};
}

Estimate ExtrapolateChecked(double fine, double coarse, double quarter, double coarseLoose) {
    return ExtrapolateChecked(fine, coarse, std::fabs(fine - coarse), std::fabs(coarse - quarter),
                              std::fabs(coarseLoose - coarse));
}

Estimate ExtrapolateBehindWallStep(double fine, double coarse, double coarseLoose) {
    const double gridChange = std::fabs(fine - coarse);
    const double value = fine + (fine - coarse) / RefinementDenominator;
    // First order, ratio 2: the fine value's error is at most the safety factor times
    // |f - c|/(2 - 1), and the extrapolation adds its own shift.
    const double spatial = GridSafetyFactor * gridChange + gridChange / RefinementDenominator;
    const double integrator =
        QuadratureIntegratorFactor * (17.0 / 15.0) * std::fabs(coarseLoose - coarse);
    const double roundOff = 64.0 * std::numeric_limits<double>::epsilon() * std::fabs(value);
    return {value, spatial + integrator + roundOff};
}

double LargestChange(std::span<const double> a, std::span<const double> b) {
    double largest = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

}  // namespace vellmar::accurate
