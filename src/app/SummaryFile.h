#pragma once
// Writing a run's JSON summary beside its result file (vellmar-run --summary FILE).

#include <string>

#include "app/RunSolution.h"
#include "report/TextFile.h"

namespace vellmar {

//! `inner` with its summary written to the file `path` (relative names resolve against the
//! current directory). The file is created, or emptied, before the march: a name that
//! cannot be written fails before the time is spent, and the summary of an earlier run
//! never stands beside a new result file; a run that fails leaves it empty. The summary is
//! made right after the march, so that design quantities that cannot be computed end the
//! run before the result file has its tables, and written once the tables are in the
//! result file.
class SummaryFileSolution final : public RunSolution {
  public:
    SummaryFileSolution(RunSolution& inner, std::string path)
        : inner_(inner), path_(std::move(path)) {}

    const ViscosityLaw* Law() const override { return inner_.Law(); }
    //! Refuses a path that names the result file, or one that cannot be created, with a
    //! message naming the path.
    std::optional<std::string> Prepare(const RunParameters& params) override;
    //! Solves and makes the summary's text; a number that is not finite throws
    //! ComputationError, and so do design quantities that cannot be computed.
    const StationRecords& Solve(const RunParameters& params) override;
    //! Writes and closes the summary; a failed write throws FileError naming the path.
    std::optional<std::string> Finish(const RunParameters& params) override;
    DesignQuantities Design(const RunParameters& params) const override {
        return inner_.Design(params);
    }
    JsonValue Summary(const RunParameters& params) const override { return inner_.Summary(params); }

  private:
    RunSolution& inner_;
    std::string path_;
    TextFile file_;
    std::string text_;  // the summary of the last Solve
};

}  // namespace vellmar
