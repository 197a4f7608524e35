#pragma once
// The material file that a fit of one of the datasheet laws writes: the fitted law with
// its covariance and the data's ranges, headed by the fit's summary. Every front end that
// writes such a file (vellmar-fit --output, the Python module) takes its text from here,
// so that the same fit gives the same bytes.

#include <optional>
#include <span>
#include <string>

#include "fit/FitReport.h"
#include "fit/FlowData.h"
#include "fit/LawFit.h"
#include "material/Material.h"

namespace vellmar {

//! The fitted material's name unless one is given: "cross-wlf fit to data.csv".
std::string FittedLawName(const LawFitResult& fit, const FitSource& source);

//! The fitted material's source unless one is given: "vellmar-fit of data.csv".
std::string FittedLawSource(const FitSource& source);

//! The fitted material (FittedMaterial) under `name` and `materialSource`, or the defaults.
Material FittedLawMaterial(const LawFitResult& fit, std::span<const FlowPoint> points,
                           const FitSource& source, const std::optional<std::string>& name = {},
                           const std::optional<std::string>& materialSource = {});

//! The text of the material file `file` for `fit`. A fit can end outside a material's
//! physical ranges (a WLF constant below its limit, an index above 1); such a law is
//! reported but never written as a file that no run could read: ComputationError saying
//! so, with the reader's reason.
std::string FittedLawFileText(const LawFitResult& fit, std::span<const FlowPoint> points,
                              const FitSource& source, const std::string& file,
                              const std::optional<std::string>& name = {},
                              const std::optional<std::string>& materialSource = {});

}  // namespace vellmar
