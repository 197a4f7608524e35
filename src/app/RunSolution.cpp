/*
 * Default behaviour for a run's optional steps: preparing and finishing report no failure,
 * committing does nothing, and asking for a path report throws.
 */
#include "app/RunSolution.h"

#include "kernels/Error.h"

namespace vellmar {

std::optional<std::string> RunSolution::Prepare(const RunParameters&) {
    return std::nullopt;
}

std::optional<std::string> RunSolution::Finish(const RunParameters&) {
    return std::nullopt;
}

void RunSolution::Commit() {}

std::string RunSolution::PathReport(UnitSystem) const {
    throw ComputationError("This run has no flow path to report");
}

}  // namespace vellmar
