#pragma once
// The accurate solution as the computing part of a run (vellmar-run --accurate): the same
// inputs, checks and result file as the standard march, solved to a relative tolerance
// with an error estimate for every reported number.

#include <memory>

#include "accurate/AccurateSolution.h"
#include "app/RunSolution.h"
#include "app/RunWarnings.h"

namespace vellmar {

class AccurateRun final : public RunSolution {
  public:
    //! `options.tolerance` must lie between MinimumAccurateTolerance and
    //! MaximumAccurateTolerance (see ReadTolerance); Solve throws VellmarError otherwise.
    //! `law`, when given, is the fluid's law in place of the Sutterby law of the five
    //! material fields (a material file's Cross-WLF law, say); the fields are then read and
    //! checked as ever but not used.
    explicit AccurateRun(const AccurateOptions& options,
                         std::unique_ptr<ViscosityLaw> law = nullptr)
        : options_(options), law_(std::move(law)) {}

    //! The law given to the constructor, or nullptr.
    const ViscosityLaw* Law() const override { return law_.get(); }
    //! Solves with the run's law; the records sample the solution at the user's stations
    //! and equally spaced nodes. Throws ComputationError, also for a flow curve that is not
    //! monotonic.
    const StationRecords& Solve(const RunParameters& params) override;
    //! From the full solution on the solver's own grid.
    DesignQuantities Design(const RunParameters& params) const override;
    //! The summary with the tolerance and the outlet's error estimates; with a law of its
    //! own, without the five material fields' inputs, which did not produce the run.
    JsonValue Summary(const RunParameters& params) const override;
    //! The solver's warnings, then the model's (see app/RunWarnings.h); throws
    //! VellmarError before the first Solve.
    std::vector<std::string> Warnings(const RunParameters& params) const;
    //! The ranges the material file of the run's law states, for the warnings.
    void SetMaterialRanges(MaterialRanges ranges) { ranges_ = std::move(ranges); }

    //! The last Solve's result; throws VellmarError before the first.
    const AccurateResult& Result() const;

  private:
    //! The law given to the constructor, or the Sutterby law of `params`' material fields.
    std::unique_ptr<ViscosityLaw> RunLaw(const RunParameters& params) const;

    AccurateOptions options_;
    std::unique_ptr<ViscosityLaw> law_;
    std::unique_ptr<AccurateResult> result_;  // records of about 1.6 MB: on the heap
    MaterialRanges ranges_;
};

}  // namespace vellmar
