#pragma once
// Inputs and a working state for the solver tests.

#include <memory>

#include "common/DefaultParameters.h"
#include "kernels/FloatFault.h"
#include "solver/FlowState.h"
#include "solver/RunParameters.h"
#include "solver/SimulateFlow.h"
#include "solver/StationRecords.h"

namespace vellmar::testing {

//! The default inputs with A = 0, AA = 0 and BB = 0: the law gives exactly Eta0 at every
//! temperature and shear rate, a Newtonian fluid.
inline RunParameters NewtonianParameters() {
    RunParameters p = DefaultParameters();
    p.SutterbyA = 0.0;
    p.ShiftAA = 0.0;
    p.ShiftBB = 0.0;
    return p;
}

//! A working state set up from its own copy of the inputs (the state points at them).
class Flow {
  public:
    explicit Flow(const RunParameters& params, const SolverOptions& options = {})
        : params_(std::make_unique<RunParameters>(params)), state_(std::make_unique<FlowState>()) {
        ClearFloatFaults();  // the steps check the flags; start from clean ones
        SetUpFlow(*state_, *params_, options);
    }
    FlowState& operator*() { return *state_; }
    FlowState* operator->() { return state_.get(); }
    RunParameters& params() { return *params_; }

  private:
    std::unique_ptr<RunParameters> params_;
    std::unique_ptr<FlowState> state_;
};

//! One whole march.
inline std::unique_ptr<StationRecords> March(const RunParameters& params,
                                             const SolverOptions& options = {},
                                             SolverCounts* counts = nullptr) {
    auto records = std::make_unique<StationRecords>();
    SimulateFlow(params, *records, options, counts);
    return records;
}

//! The reference arithmetic: the whole law at every evaluation and the full elimination.
inline SolverOptions ReferenceOptions() {
    SolverOptions options;
    options.plainViscosity = true;
    options.fullSweepSolver = true;
    return options;
}

}  // namespace vellmar::testing
