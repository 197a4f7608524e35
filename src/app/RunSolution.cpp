#include "app/RunSolution.h"

#include "kernels/Error.h"
#include "laws/SutterbyLaw.h"
#include "report/RunSummary.h"
#include "solver/FlowSolution.h"
#include "solver/SimulateFlow.h"

namespace vellmar {

std::optional<std::string> RunSolution::Prepare(const RunParameters&) {
    return std::nullopt;
}

std::optional<std::string> RunSolution::Finish(const RunParameters&) {
    return std::nullopt;
}

void RunSolution::Commit() {}

std::vector<std::string> RunSolution::Warnings(const RunParameters&) const {
    return {};
}

const StationRecords& StandardSolution::Solve(const RunParameters& params) {
    if (!records_) {
        // The march writes every entry the writers read: no need to clear 1.6 MB.
        records_ = std::make_unique_for_overwrite<StationRecords>();
    }
    SimulateFlow(params, *records_);
    return *records_;
}

namespace {

SutterbyLaw MaterialFieldsLaw(const RunParameters& params) {
    return SutterbyLaw(params.Eta0, params.SutterbyA, params.SutterbyB, params.ShiftAA,
                       params.ShiftBB);
}

}  // namespace

DesignQuantities StandardSolution::Design(const RunParameters& params) const {
    if (!records_) {
        throw VellmarError("Design quantities of a standard run that has not been solved");
    }
    return ComputeDesignQuantities(FullSolution(*records_, params), params,
                                   MaterialFieldsLaw(params));
}

JsonValue StandardSolution::Summary(const RunParameters& params) const {
    if (!records_) {
        throw VellmarError("Summary of a standard run that has not been solved");
    }
    JsonValue summary = StandardRunSummary(params, *records_);
    AddLawSummary(summary, MaterialFieldsLaw(params));
    AddDesignSummary(summary, Design(params), *records_);
    AddWarningsSummary(summary, Warnings(params));
    return summary;
}

std::vector<std::string> StandardSolution::Warnings(const RunParameters& params) const {
    if (!records_) {
        throw VellmarError("Warnings of a standard run that has not been solved");
    }
    return CollectRunWarnings(params, *records_, FullSolution(*records_, params),
                              MaterialFieldsLaw(params), SolutionKind::Standard, ranges_, {});
}

}  // namespace vellmar
