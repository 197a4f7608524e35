/*
 * Solves through the wrapped solution, then builds the report from the whole path for more than
 * one tube, otherwise from the design quantities.
 */
#include "app/DesignReportSolution.h"

#include "design/DesignReport.h"

namespace vellmar {

const StationRecords& DesignReportSolution::Solve(const RunParameters& params) {
    // Cleared first, so a solve that throws leaves no earlier report.
    report_.clear();
    const StationRecords& records = inner_.Solve(params);
    const FlowPath* path = inner_.Path();
    report_ = path != nullptr && IsMoreThanOneTube(*path)
                  ? inner_.PathReport(units_)
                  : DesignReport(inner_.Design(params), units_);
    return records;
}

}  // namespace vellmar
