#pragma once
// A run with the material's uncertainty carried through to its answer (vellmar-run
// --uncertainty): the propagation runs right after the run's own solve, before any file is
// written, so that a failure of it leaves the files as they were and the summary gains
// its "material_uncertainty" from the very result the result file is written from.

#include "app/CaseSolution.h"
#include "app/CommandLine.h"
#include "app/RunSolution.h"

namespace vellmar {

class UncertaintySolution final : public WrappedSolution {
  public:
    //! `run` is the case solution at the bottom of `inner`'s chain, whose result is
    //! propagated with `propagator` in `units`.
    UncertaintySolution(RunSolution& inner, const CaseSolution& run,
                        UncertaintyPropagator propagator, UnitSystem units)
        : WrappedSolution(inner), run_(run), propagator_(std::move(propagator)), units_(units) {}
    //! Solves, then propagates; throws as the propagator does.
    const StationRecords& Solve(const RunParameters& params) override;
    //! The inner summary with "material_uncertainty" added last.
    JsonValue Summary(const RunParameters& params) const override;
    //! The last Solve's propagation.
    const UncertaintyAnswer& Answer() const { return answer_; }

  private:
    const CaseSolution& run_;
    UncertaintyPropagator propagator_;
    UnitSystem units_;
    UncertaintyAnswer answer_;
};

}  // namespace vellmar
