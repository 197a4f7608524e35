#pragma once
// The text report of a fit of one of the datasheet laws, and of the comparison that
// --law auto makes: the data's ranges and weights, each parameter with its 95 % interval
// (or "fixed"), strong correlations, the deviation, the lack-of-fit verdict and the
// warnings about parameters the data do not determine.

#include <span>
#include <string>
#include <vector>

#include "fit/FitReport.h"
#include "fit/LawFit.h"

namespace vellmar {

//! The report of `fit` to `points` from `source`.
std::string LawFitReportText(const LawFitResult& fit, std::span<const FlowPoint> points,
                             const FitSource& source);

//! The table of `fits` (best first), the laws that could not be fitted and the
//! recommendation, the first of `fits`.
std::string LawComparisonText(std::span<const LawFitResult> fits,
                              std::span<const std::string> failures);

//! The lines that head the written material file (without the comment marks).
std::string LawFitSummaryComment(const LawFitResult& fit, std::span<const FlowPoint> points,
                                 const FitSource& source);

//! "temperature 200 to 260 degC, shear rate 1 to 1e+04 1/s"
std::string DataRangeText(std::span<const FlowPoint> points);

}  // namespace vellmar
