/*
 * Joins the case runner to the run command: Solve puts the given parameters into the base case,
 * runs it and keeps the result, and Design, PathReport and Summary read that kept result, so they
 * need a Solve first.
 */
#include "app/CaseSolution.h"

#include "app/PathReport.h"
#include "kernels/Error.h"

namespace vellmar {

const ViscosityLaw* CaseSolution::Law() const {
    const std::shared_ptr<const Material>& material = base_.material.material;
    if (!material || !material->law || material->law->Name() == "sutterby") {
        return nullptr;
    }
    return material->law.get();
}

const StationRecords& CaseSolution::Solve(const RunParameters& params) {
    // Cleared first, so that a RunCase that throws leaves no earlier result to be taken for this
    // run's.
    result_.reset();
    records_.reset();
    result_ = RunCase(WithParameters(base_, params), options_);
    records_ = RecordsOf(*result_);
    return *records_;
}

DesignQuantities CaseSolution::Design(const RunParameters&) const {
    const CaseResult& result = Result();
    if (!result.design) {
        throw ComputationError(result.designFailure);
    }
    return *result.design;
}

std::string CaseSolution::PathReport(UnitSystem units) const {
    return PathReportText(Result(), units);
}

JsonValue CaseSolution::Summary(const RunParameters&) const {
    return CaseSummary(Result());
}

const CaseResult& CaseSolution::Result() const {
    if (!result_) {
        throw VellmarError("Result of a case that has not been solved");
    }
    return *result_;
}

}  // namespace vellmar
