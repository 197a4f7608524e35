#pragma once
// The computing part of a run: what the run command calls between opening the result file
// and putting it in place. Every front end's run is a case solved by the case runner (see
// app/CaseSolution.h); the command line wraps it to write a summary, a saved case or a
// report beside the file.

#include <optional>
#include <string>

#include "design/DesignQuantities.h"
#include "laws/ViscosityLaw.h"
#include "report/JsonWriter.h"
#include "solver/FlowPath.h"
#include "solver/RunParameters.h"
#include "solver/StationRecords.h"
#include "units/Quantity.h"

namespace vellmar {

class RunSolution {
  public:
    virtual ~RunSolution() = default;

    //! The viscosity law of the run when it is not the Sutterby law of the five material
    //! fields, for the result file's input block; nullptr (the default) when it is.
    virtual const ViscosityLaw* Law() const { return nullptr; }
    //! The flow path the run's sections give, whose tube replaces the parameters' and which
    //! the input block names; null for a run of one tube from the parameters.
    virtual const FlowPath* Path() const { return nullptr; }
    //! The report of a flow path's last run, per section and in total, in `units`. Throws
    //! ComputationError for a solution that has none.
    virtual std::string PathReport(UnitSystem units) const;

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
};

//! A solution around another one that hands every call on to it. A wrapper that adds a
//! file or a text to a run (a summary, a report, a saved case) overrides only what it
//! adds, so that nothing the inner solution gives is lost on the way out.
class WrappedSolution : public RunSolution {
  public:
    explicit WrappedSolution(RunSolution& inner) : inner_(inner) {}

    const ViscosityLaw* Law() const override { return inner_.Law(); }
    const FlowPath* Path() const override { return inner_.Path(); }
    std::string PathReport(UnitSystem units) const override { return inner_.PathReport(units); }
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

  protected:
    RunSolution& inner_;
};

}  // namespace vellmar
