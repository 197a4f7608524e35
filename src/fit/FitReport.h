#pragma once
// The text report of a fit, in the manner of a statistics package's fit summary: what was
// fitted to what, the convention that fixes the shift, each parameter with its 95 %
// interval, the correlations, the deviations and the points that deviate most.

#include <string>

#include "fit/SutterbyFit.h"

namespace vellmar {

//! Correlations at or above this magnitude are listed as strong.
inline constexpr double kStrongCorrelation = 0.9;

struct FitSource {
    std::string what;     //!< "data.csv" or "the cross-wlf law of pp.toml"
    bool window = false;  //!< points sampled from a law over a window, not measured
};

//! The report printed by vellmar-fit; `worstCount` points are listed.
std::string FitReportText(const SutterbyFitResult& fit, const FitSource& source,
                          std::size_t worstCount = 5);

//! The lines that head the written material file: source, convention, deviation and
//! intervals (without the comment marks).
std::string FitSummaryComment(const SutterbyFitResult& fit, const FitSource& source);

//! "RMS 1.23 %, largest 4.56 % (at line 17: 200 degC, 3000 1/s)"
std::string DeviationText(const SutterbyFitResult& fit);

}  // namespace vellmar
