#pragma once
// The computing part of a run: what the run command calls between opening the result file
// and putting it in place. The window's run is the standard march;
// the command line may choose the accurate solution and write a summary beside the file.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RunWarnings.h"
#include "design/DesignQuantities.h"
#include "laws/ViscosityLaw.h"
#include "report/JsonWriter.h"
#include "solver/RunParameters.h"
#include "solver/StationRecords.h"

namespace vellmar {

class RunSolution {
  public:
    virtual ~RunSolution() = default;

    //! The viscosity law of the run when it is not the Sutterby law of the five material
    //! fields, for the result file's input block; nullptr (the default) when it is.
    virtual const ViscosityLaw* Law() const { return nullptr; }

    //! Called once the result file has been opened, before Solve. A text ends the run as
    //! a file failure with that message: for a file of the solution's own that cannot be
    //! created.
    virtual std::optional<std::string> Prepare(const RunParameters& params);
    //! Computes the station records of the checked inputs on their grid. The records stay
    //! valid until the next Solve or the end of the object. Throws ComputationError.
    virtual const StationRecords& Solve(const RunParameters& params) = 0;
    //! Called once the tables are written, before the result file takes its place. A
    //! text ends the run as a file failure with that message, and the result file stays
    //! as it was. Throws FileError when a write fails after its file was opened.
    virtual std::optional<std::string> Finish(const RunParameters& params);
    //! Called once the result file is in place, before the completion is shown: puts the
    //! solution's own files in place. Throws FileError when one cannot be.
    virtual void Commit();
    //! The design quantities of the last Solve, from its full solution (every node at every
    //! station of the solution's own grid). Throws ComputationError when they cannot be
    //! computed, VellmarError before the first Solve.
    virtual DesignQuantities Design(const RunParameters& params) const = 0;
    //! The JSON summary of the last Solve (see report/RunSummary.h): the solution's keys,
    //! then "law", "stations" at the output stations, "design" and "warnings". Throws as
    //! Design does.
    virtual JsonValue Summary(const RunParameters& params) const = 0;
    //! The warnings of the last Solve (see app/RunWarnings.h); none by default.
    virtual std::vector<std::string> Warnings(const RunParameters& params) const;
};

//! A solution around another one that hands every call on to it. A wrapper that adds a
//! file or a text to a run (a summary, a report, a headline, a saved case) overrides only
//! what it adds, so that nothing the inner solution gives is lost on the way out.
class WrappedSolution : public RunSolution {
  public:
    explicit WrappedSolution(RunSolution& inner) : inner_(inner) {}

    const ViscosityLaw* Law() const override { return inner_.Law(); }
    std::optional<std::string> Prepare(const RunParameters& params) override {
        return inner_.Prepare(params);
    }
    const StationRecords& Solve(const RunParameters& params) override {
        return inner_.Solve(params);
    }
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

  protected:
    RunSolution& inner_;
};

//! The standard march, SimulateFlow: the window's solution and the command line's default.
class StandardSolution final : public RunSolution {
  public:
    const StationRecords& Solve(const RunParameters& params) override;
    //! From the march's records as a full solution, with the Sutterby law of the five
    //! material fields.
    DesignQuantities Design(const RunParameters& params) const override;
    JsonValue Summary(const RunParameters& params) const override;
    //! Throws VellmarError before the first Solve.
    std::vector<std::string> Warnings(const RunParameters& params) const override;
    //! The records of the last Solve, nullptr before the first.
    const StationRecords* Records() const { return records_.get(); }
    //! The ranges the material file of the five fields' texts states, for the warnings.
    void SetMaterialRanges(MaterialRanges ranges) { ranges_ = std::move(ranges); }

  private:
    std::unique_ptr<StationRecords> records_;  // about 1.6 MB: on the heap
    MaterialRanges ranges_;
};

}  // namespace vellmar
