#pragma once
// The case runner: one function that solves a case and returns everything a front end shows
// or writes of it. vellmar-run, the windows and the Python module all run through it, so
// that the same case gives the same numbers, files and warnings wherever it is run.
//
// Nothing here is shared between runs: any number of cases may run at once on different
// threads.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accurate/AccurateSolution.h"
#include "case/Case.h"
#include "design/DesignQuantities.h"
#include "design/PathDesign.h"
#include "kernels/Error.h"
#include "laws/ViscosityLaw.h"
#include "report/JsonWriter.h"
#include "solver/FlowSolution.h"
#include "solver/RunParameters.h"
#include "solver/StationRecords.h"

namespace vellmar {

//! A case the runner refuses before it solves anything: one of the window's checks, or a
//! material field outside its physical range. The message is the check's.
class CaseRejected : public VellmarError {
  public:
    using VellmarError::VellmarError;
};

//! What the accurate solution adds to a run: its tolerance and its error estimates, each
//! never smaller than the distance from the exact solution of the continuous model.
struct AccurateEstimates {
    double tolerance = 0.0;               //!< requested relative accuracy [-]
    std::vector<double> pressureDrop;     //!< per station, inlet first [gf/cm²]
    std::vector<double> bulkTemperature;  //!< per station, inlet first [℃]
    std::vector<double> exitTemperature;  //!< per node at the outlet, axis first [℃]
    std::vector<double> exitVelocity;     //!< per node at the outlet, axis first [cm/s]
    //! Per section of a flow path, entry first (one for a single tube).
    std::vector<AccurateSectionResult> sections;
};

struct CaseRunOptions {
    //! How the five material fields are named in a refusal: the window's checks never
    //! refuse them, a terminal names its options ("--eta0"), Python its keywords ("eta0").
    //! Empty names leave the five fields unchecked, as the window leaves them.
    std::array<std::string_view, 5> materialFieldNames{};
    //! Called after every step of the accurate solution; returning false stops the run with
    //! RunCancelled. May be empty.
    std::function<bool(const AccurateProgress&)> progress;
    //! Whether the result gets its design quantities; a caller that keeps only the outlet's
    //! numbers (a batch of many cases) saves their cost. The warnings are computed either way.
    bool designQuantities = true;
};

//! One solved case.
struct CaseResult {
    //! The case as it ran.
    Case inputs;
    //! Its sixteen inputs as the run command holds them.
    RunParameters parameters;
    //! The stations and nodes the result file reports.
    FlowSolution output;
    //! Every node at every station of the solution's own grid, from which the design
    //! quantities come: the accurate solution's dense grid, or the standard march's own.
    std::shared_ptr<const FlowSolution> full;
    //! The law that ran: the five fields' Sutterby law or the material's own.
    std::shared_ptr<const ViscosityLaw> law;
    //! True when that law is the Sutterby law of the five fields.
    bool fieldLaw = true;
    //! The accurate solution's tolerance and estimates; empty for the standard march.
    std::optional<AccurateEstimates> accurate;
    //! The design quantities; empty, with the reason in designFailure, when they could not
    //! be computed although the run itself completed.
    std::optional<DesignQuantities> design;
    std::string designFailure;
    //! For a flow path, the design quantities that keep their meaning along it (see
    //! design/PathDesign.h); empty for one tube, or, with the reason in designFailure, when
    //! they could not be computed.
    std::optional<PathDesignQuantities> pathDesign;
    //! What the numbers say about the model's assumptions and the answer's accuracy (see
    //! app/RunWarnings.h), in the order vellmar-run prints them.
    std::vector<std::string> warnings;
};

//! Checks `c` (the window's thirteen checks, then the material fields when options name
//! them, then that a material's own law runs with the accurate solution and the accurate
//! solution's tolerance) and solves it with its solution. The material's stated ranges
//! are checked against the run, as warnings. Throws CaseRejected with the check's message,
//! ComputationError naming the station or position when the solution fails, RunCancelled
//! when `options.progress` stops it.
CaseResult RunCase(const Case& c, const CaseRunOptions& options = {});

//! Whether `c` is a flow path the standard solution cannot take: more than one section, a
//! taper, or a wall that is not held at a temperature.
bool IsFlowPath(const Case& c);

//! Computes `result.design` from its full solution and law, or, when they cannot be
//! computed (a ComputationError, a result without its law), leaves it empty with the reason
//! in designFailure. RunCase calls it; a result rebuilt from stored numbers calls it again.
void ComputeCaseDesign(CaseResult& result);

//! The station records of `result`'s output, as the run command writes them: the same
//! doubles, so that every writer gives what it gives for the march itself. Throws
//! VellmarError when the output does not fit a result file.
std::unique_ptr<StationRecords> RecordsOf(const CaseResult& result);

//! The result file's text of `result` written with `separator`: the input block and the
//! tables, byte for byte what the window writes for the same inputs.
std::string ResultFileText(const CaseResult& result, char separator = '.');

//! The JSON summary of `result`, as vellmar-run --summary writes it: "output" among the
//! inputs is the case's result file. Throws ComputationError with designFailure when the
//! design quantities could not be computed, as vellmar-run then writes no summary.
JsonValue CaseSummary(const CaseResult& result);

}  // namespace vellmar
