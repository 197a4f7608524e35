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
class DesignReportSolution final : public RunSolution {
  public:
    //! The report prints its quantities in `units`.
    explicit DesignReportSolution(RunSolution& inner, UnitSystem units = UnitSystem::Cgs)
        : inner_(inner), units_(units) {}

    const ViscosityLaw* Law() const override { return inner_.Law(); }
    std::optional<std::string> Prepare(const RunParameters& params) override {
        return inner_.Prepare(params);
    }
    const StationRecords& Solve(const RunParameters& params) override;
    std::optional<std::string> Finish(const RunParameters& params) override {
        return inner_.Finish(params);
    }
    void Commit() override { inner_.Commit(); }
    DesignQuantities Design(const RunParameters& params) const override {
        return inner_.Design(params);
    }
    JsonValue Summary(const RunParameters& params) const override { return inner_.Summary(params); }
    std::vector<std::string> Warnings(const RunParameters& params) const override {
        return inner_.Warnings(params);
    }

    //! The report of the last Solve (DesignReport), empty before the first.
    const std::string& Report() const { return report_; }

  private:
    RunSolution& inner_;
    UnitSystem units_;
    std::string report_;
};

}  // namespace vellmar
