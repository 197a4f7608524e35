/*
 * Solves through the wrapped solution, then builds headline items from the outlet state and the
 * design quantities, which it keeps for later Design calls. A ComputationError from the design
 * step is kept as text, while errors from the solve itself reach the caller.
 */
#include "app/HeadlineSolution.h"

#include "kernels/Error.h"

namespace vellmar {

const StationRecords& HeadlineSolution::Solve(const RunParameters& params) {
    // Cleared before the march, so a solve that throws leaves nothing of the previous run behind.
    items_.clear();
    design_.reset();
    designFailure_.clear();
    const StationRecords& records = inner_.Solve(params);
    OutletNumbers outlet = RecordsOutlet(records);
    if (accurate_ != nullptr) {
        const AccurateResult& result = accurate_->Result();
        if (!result.pressureDropError.empty() && !result.bulkTempError.empty()) {
            outlet.pressureDropError = result.pressureDropError.back();
            outlet.bulkTemperatureError = result.bulkTempError.back();
        }
    }
    try {
        design_ = inner_.Design(params);
        items_ = HeadlineItems(outlet, *design_);
    } catch (const ComputationError& e) {
        // HeadlineItems may throw after design_ is set, so it is emptied here to agree with the
        // recorded failure.
        design_.reset();
        designFailure_ = e.what();
        items_ = OutletItems(outlet);
    }
    return records;
}

DesignQuantities HeadlineSolution::Design(const RunParameters& params) const {
    return design_ ? *design_ : inner_.Design(params);
}

}  // namespace vellmar
