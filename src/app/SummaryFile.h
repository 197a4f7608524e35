#pragma once
// Writing a run's JSON summary beside its result file (vellmar-run --summary FILE).

#include <string>

#include "app/RunSolution.h"
#include "files/OutputFile.h"

namespace vellmar {

//! `inner` with its summary written to the file `path` (relative names resolve against the
//! current directory). The file is opened before the march, so that a name that cannot be
//! written fails before the time is spent, and replaced whole once the result file is in
//! place: a run that fails leaves an earlier summary as it was. The summary is made right
//! after the march, so that design quantities that cannot be computed end the run before
//! the result file is written.
class SummaryFileSolution final : public WrappedSolution {
  public:
    SummaryFileSolution(RunSolution& inner, std::string path)
        : WrappedSolution(inner), path_(std::move(path)) {}

    //! Refuses a path that names the result file, or one that cannot be written (see
    //! ReplacedFile::Open), with a message naming the path.
    std::optional<std::string> Prepare(const RunParameters& params) override;
    //! Solves and makes the summary's text; a number that is not finite throws
    //! ComputationError, and so do design quantities that cannot be computed.
    const StationRecords& Solve(const RunParameters& params) override;
    //! Writes the summary; a failed write throws FileError naming the path.
    std::optional<std::string> Finish(const RunParameters& params) override;
    //! Puts the summary in place; throws FileError naming the path when it cannot be.
    void Commit() override;

  private:
    std::string path_;
    ReplacedFile file_;
    std::string text_;  // the summary of the last Solve
};

}  // namespace vellmar
