#pragma once
// The accurate solution as the computing part of a run (vellmar-run --accurate): the same
// inputs, checks and result file as the standard march, solved to a relative tolerance
// with an error estimate for every reported number.

#include <memory>

#include "accurate/AccurateSolution.h"
#include "app/RunSolution.h"

namespace vellmar {

class AccurateRun final : public RunSolution {
  public:
    //! `options.tolerance` must lie between MinimumAccurateTolerance and
    //! MaximumAccurateTolerance (see ReadTolerance); Solve throws VellmarError otherwise.
    explicit AccurateRun(const AccurateOptions& options) : options_(options) {}

    //! Solves with the Sutterby law of the five material fields; the records sample the
    //! solution at the user's stations and equally spaced nodes. Throws ComputationError.
    const StationRecords& Solve(const RunParameters& params) override;
    //! From the full solution on the solver's own grid.
    DesignQuantities Design(const RunParameters& params) const override;
    //! The summary with the tolerance and the outlet's error estimates.
    JsonValue Summary(const RunParameters& params) const override;

    //! The last Solve's result; throws VellmarError before the first.
    const AccurateResult& Result() const;

  private:
    AccurateOptions options_;
    std::unique_ptr<AccurateResult> result_;  // records of about 1.6 MB: on the heap
};

}  // namespace vellmar
