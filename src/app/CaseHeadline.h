#pragma once
// The answer of a solved case at a glance (see report/Headline.h): the headline vellmar-run
// prints, and for a front end that shows it beside the inputs, the residence times, the
// dimensionless numbers of the flow and every warning of the run as well.

#include <string>
#include <vector>

#include "app/CaseRunner.h"
#include "report/Headline.h"

namespace vellmar {

//! The outlet's pressure drop and bulk temperature of `result` as its result file's last row
//! holds them, with the accurate solution's error estimates when it has them.
OutletNumbers CaseOutlet(const CaseResult& result);

//! The headline items of `result`, as vellmar-run prints them. Design quantities that could
//! not be computed leave the outlet's two numbers alone (the reason is
//! `result.designFailure`): the headline only shows what the run has found.
std::vector<HeadlineItem> CaseHeadlineItems(const CaseResult& result);

struct CaseHeadline {
    //! The items vellmar-run prints after a run, in its order.
    std::vector<HeadlineItem> items;
    //! The shortest and the mean residence time, then Reynolds, Peclet, Graetz, Brinkman
    //! (when the wall is not at the inlet temperature) and Nahme-Griffith numbers; empty
    //! when the design quantities could not be computed.
    std::vector<HeadlineItem> figures;
    //! The run's warnings, then why the design quantities are missing, if they are.
    std::vector<std::string> warnings;
};

CaseHeadline HeadlineOf(const CaseResult& result);

}  // namespace vellmar
