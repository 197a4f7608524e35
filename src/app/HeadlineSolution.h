#pragma once
// The answer of a run at a glance (see report/Headline.h), made as the run is solved.

#include <optional>
#include <string>
#include <vector>

#include "app/AccurateRun.h"
#include "app/RunSolution.h"
#include "report/Headline.h"

namespace vellmar {

//! `inner` with the headline items of its run. `accurate`, when given, is the accurate run
//! that `inner` is or wraps: the outlet's numbers then carry its error estimates.
//!
//! The items are made right after the march. Design quantities that cannot be computed
//! leave the headline with the outlet's two numbers and do not end the run: the headline
//! only shows what the run has found. The design quantities made here serve Design until
//! the next Solve, so that a report beside the headline does not compute them again.
class HeadlineSolution final : public WrappedSolution {
  public:
    HeadlineSolution(RunSolution& inner, const AccurateRun* accurate)
        : WrappedSolution(inner), accurate_(accurate) {}

    const StationRecords& Solve(const RunParameters& params) override;
    DesignQuantities Design(const RunParameters& params) const override;

    //! The items of the last Solve, empty before the first.
    const std::vector<HeadlineItem>& Items() const { return items_; }
    //! Why the last Solve's headline lacks the design quantities; empty when it has them.
    const std::string& DesignFailure() const { return designFailure_; }

  private:
    const AccurateRun* accurate_;
    std::vector<HeadlineItem> items_;
    std::optional<DesignQuantities> design_;
    std::string designFailure_;
};

}  // namespace vellmar
