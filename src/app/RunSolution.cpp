#include "app/RunSolution.h"

#include "kernels/Error.h"
#include "report/RunSummary.h"
#include "solver/SimulateFlow.h"

namespace vellmar {

std::optional<std::string> RunSolution::Prepare(const RunParameters&) {
    return std::nullopt;
}

std::optional<std::string> RunSolution::Finish(const RunParameters&) {
    return std::nullopt;
}

const StationRecords& StandardSolution::Solve(const RunParameters& params) {
    if (!records_) {
        // The march writes every entry the writers read: no need to clear 1.6 MB.
        records_ = std::make_unique_for_overwrite<StationRecords>();
    }
    SimulateFlow(params, *records_);
    return *records_;
}

JsonValue StandardSolution::Summary(const RunParameters& params) const {
    if (!records_) {
        throw VellmarError("Summary of a standard run that has not been solved");
    }
    return StandardRunSummary(params, *records_);
}

}  // namespace vellmar
