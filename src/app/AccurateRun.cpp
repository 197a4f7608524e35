/*
 * Runs the accurate solver and derives the design figures, summary and warnings from its stored
 * result. Solve has to come first, since the other methods read through Result, which throws while
 * nothing is stored. The law is rebuilt from the parameters at each call, so Design, Summary and
 * Warnings need the same parameters as the Solve they describe.
 */
#include "app/AccurateRun.h"

#include "kernels/Error.h"
#include "laws/SutterbyLaw.h"
#include "report/RunSummary.h"

namespace vellmar {

const StationRecords& AccurateRun::Solve(const RunParameters& params) {
    if (!result_) {
        // Allocated once and reused by later solves, so the reference an earlier Solve returned
        // shows the newest records.
        result_ = std::make_unique_for_overwrite<AccurateResult>();
    }
    SolveAccurate(params, *RunLaw(params), options_, *result_);
    return result_->records;
}

DesignQuantities AccurateRun::Design(const RunParameters& params) const {
    return ComputeDesignQuantities(Result().full, params, *RunLaw(params));
}

JsonValue AccurateRun::Summary(const RunParameters& params) const {
    const AccurateResult& result = Result();
    // Checked before back() is called below, which is undefined on an empty vector. The last
    // entries are the outlet's estimates.
    if (result.pressureDropError.empty() || result.bulkTempError.empty()) {
        throw VellmarError("Summary of an accurate run without error estimates");
    }
    ExitErrorEstimates errors;
    errors.pressureDrop = result.pressureDropError.back();
    errors.bulkTemperature = result.bulkTempError.back();
    errors.temperature = result.exitTempError;
    errors.velocity = result.exitVelocityError;
    JsonValue summary =
        AccurateRunSummary(params, result.records, options_.tolerance, errors,
                           law_ ? SummaryMaterialInputs::LeftOut : SummaryMaterialInputs::Written);
    AddLawSummary(summary, *RunLaw(params));
    AddDesignSummary(summary, Design(params), result.records);
    AddWarningsSummary(summary, Warnings(params));
    return summary;
}

std::vector<std::string> AccurateRun::Warnings(const RunParameters& params) const {
    const AccurateResult& result = Result();
    return CollectRunWarnings(params, result.records, result.full, *RunLaw(params),
                              SolutionKind::Accurate, ranges_, result.warnings);
}

std::unique_ptr<ViscosityLaw> AccurateRun::RunLaw(const RunParameters& params) const {
    // A clone, so that the caller owns its copy while law_ stays here for the next call.
    if (law_) {
        return law_->Clone();
    }
    return std::make_unique<SutterbyLaw>(params.Eta0, params.SutterbyA, params.SutterbyB,
                                         params.ShiftAA, params.ShiftBB);
}

const AccurateResult& AccurateRun::Result() const {
    if (!result_) {
        throw VellmarError("Result of an accurate run that has not been solved");
    }
    return *result_;
}

}  // namespace vellmar
