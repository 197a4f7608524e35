#pragma once
// The human-readable design report of a run (vellmar-run --report): wall shear stress,
// temperatures, heat through the wall, residence times, energy balance and dimensionless
// numbers, a dozen aligned lines for a terminal.

#include <string>

#include "app/RunSolution.h"
#include "units/Quantity.h"

namespace vellmar {

//! `inner` with the design report of its run. The report is made right after the march,
//! so that design quantities that cannot be computed end the run (ComputationError) before
//! the result file has its tables; the caller prints it once the run has completed.
class DesignReportSolution final : public WrappedSolution {
  public:
    //! The report prints its quantities in `units`.
    explicit DesignReportSolution(RunSolution& inner, UnitSystem units = UnitSystem::Cgs)
        : WrappedSolution(inner), units_(units) {}

    const StationRecords& Solve(const RunParameters& params) override;

    //! The report of the last Solve (DesignReport), empty before the first.
    const std::string& Report() const { return report_; }

  private:
    UnitSystem units_;
    std::string report_;
};

}  // namespace vellmar
