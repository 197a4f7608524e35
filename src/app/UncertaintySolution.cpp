/*
 * Solves through the wrapped solution, then propagates the result and keeps that answer for
 * Summary to add, so Solve has to come first.
 */
#include "app/UncertaintySolution.h"

namespace vellmar {

const StationRecords& UncertaintySolution::Solve(const RunParameters& params) {
    const StationRecords& records = inner_.Solve(params);
    answer_ = propagator_(run_.Result(), units_);
    return records;
}

JsonValue UncertaintySolution::Summary(const RunParameters& params) const {
    JsonValue summary = inner_.Summary(params);
    summary.Set("material_uncertainty", answer_.summary);
    return summary;
}

}  // namespace vellmar
