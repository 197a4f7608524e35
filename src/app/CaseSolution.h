#pragma once
// A case as the computing part of a run: the run command converts and checks the field
// texts, opens the result file and hands the sixteen inputs it read to Solve, which runs
// the case with them through the case runner. Everything a front end then shows or writes
// of the run (records, design quantities, summary, warnings, headline) comes from that one
// CaseResult, so that the window, vellmar-run and the Python module give the same numbers.

#include <memory>
#include <optional>

#include "app/CaseRunner.h"
#include "app/RunSolution.h"

namespace vellmar {

class CaseSolution final : public RunSolution {
  public:
    //! Runs `base` (its material, solution, tolerance and summary file) with the sixteen
    //! inputs of each Solve in place of its own. The default is the window's run: the
    //! standard march of the five fields' Sutterby law.
    explicit CaseSolution(Case base = {}, CaseRunOptions options = {})
        : base_(std::move(base)), options_(std::move(options)) {}

    //! The material's law when it is not the Sutterby law of the five fields (a Sutterby
    //! material runs as its five field texts), else nullptr.
    const ViscosityLaw* Law() const override;
    std::string PathReport(UnitSystem units) const override;
    const FlowPath* Path() const override {
        return base_.sections.empty() ? nullptr : &base_.sections;
    }
    //! Runs the case; throws as RunCase does.
    const StationRecords& Solve(const RunParameters& params) override;
    //! The last Solve's design quantities; throws ComputationError with the reason when
    //! they could not be computed, VellmarError before the first Solve.
    DesignQuantities Design(const RunParameters& params) const override;
    //! CaseSummary of the last Solve; throws as Design does.
    JsonValue Summary(const RunParameters& params) const override;

    //! The last Solve's result; throws VellmarError before the first.
    const CaseResult& Result() const;

  private:
    Case base_;
    CaseRunOptions options_;
    std::optional<CaseResult> result_;
    std::unique_ptr<StationRecords> records_;  // about 1.6 MB: on the heap
};

}  // namespace vellmar
