#pragma once
// The answer of a solved case at a glance, for a front end that shows it beside the inputs:
// the headline of vellmar-run (report/Headline.h) with the accurate solution's error
// estimates, then the residence times and the dimensionless numbers of the flow, and every
// warning of the run.

#include <string>
#include <vector>

#include "app/CaseRunner.h"
#include "report/Headline.h"

namespace vellmar {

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
