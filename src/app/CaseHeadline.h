#pragma once
// The answer of a solved case at a glance (see report/Headline.h).

#include <vector>

#include "app/CaseRunner.h"
#include "report/Headline.h"

namespace vellmar {

//! The outlet's pressure drop and bulk temperature of `result` as its result file's last row
//! holds them, with the accurate solution's error estimates when it has them.
OutletNumbers CaseOutlet(const CaseResult& result);

//! The headline items of `result`. Design quantities that could not be computed leave the
//! outlet's two numbers alone (the reason is `result.designFailure`): the headline only
//! shows what the run has found.
std::vector<HeadlineItem> CaseHeadline(const CaseResult& result);

}  // namespace vellmar
