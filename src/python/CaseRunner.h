#pragma once
// Many runs at once: a fixed set of worker threads takes the cases in order and keeps, for
// each, the outcome and the few numbers a table of cases shows.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "accurate/AccurateSolution.h"
#include "app/RunInputs.h"
#include "app/RunWarnings.h"
#include "laws/ViscosityLaw.h"
#include "solver/RunParameters.h"

namespace vellmar::scripting {

//! One case: the field texts and how to solve them.
struct CaseInputs {
    InputTexts texts;
    //! The accurate solution's options (a checked tolerance); empty for the standard march.
    std::optional<AccurateOptions> accurate;
    //! A material's own law, which only the accurate solution runs; empty for the Sutterby
    //! law of the five material fields. Shared by the cases of one material: a law does
    //! not change once built, and the solver only reads it.
    std::shared_ptr<const ViscosityLaw> law;
    //! The ranges the material states its law valid in, for the warnings; none without one.
    MaterialRanges ranges;
};

struct CaseOutcome {
    enum class Kind {
        NotRun,             //!< skipped: the runner stopped before it
        Completed,          //!< the numbers below hold
        InputRejected,      //!< a text did not convert or a check failed; `message` says which
        ComputationFailed,  //!< a floating-point fault or no convergence; `message` names
                            //!< the station
        Failed,             //!< any other error; `message` says what
    };
    Kind kind = Kind::NotRun;
    std::string message;
    RunParameters inputs;          //!< as converted (Completed only)
    double pressureDrop = 0.0;     //!< from the inlet to the outlet [gf/cm²]
    double bulkTemperature = 0.0;  //!< flow-weighted mean at the outlet [℃]
    //! The accurate solution's error estimates of the two numbers above (Completed accurate
    //! cases only; empty for the standard march, which has none).
    std::optional<double> pressureDropError;     //!< [gf/cm²]
    std::optional<double> bulkTemperatureError;  //!< [℃]
};

struct CaseRunnerOptions {
    int threads = 1;  //!< worker threads, at least 1; never more than there are cases
    //! Stop taking new cases after the first that does not complete; the cases not taken
    //! stay NotRun.
    bool stopAtFailure = false;
    //! Called on the calling thread about every `pollMilliseconds` while the workers run;
    //! returning false stops the workers: an accurate case under way stops at its next
    //! step and stays NotRun, a standard one is finished. May be empty.
    std::function<bool()> keepGoing;
    int pollMilliseconds = 50;
};

//! Runs every case (RunModel, or RunAccurateModel for a case with accurate options, with
//! `separator`) on `options.threads` worker threads and returns the outcomes in the order
//! of the cases. The calling thread only waits (and polls keepGoing); it returns when every
//! worker has finished its last case. A case with a law but no accurate options Fails.
std::vector<CaseOutcome> RunCases(std::span<const CaseInputs> cases, char separator,
                                  const CaseRunnerOptions& options);

//! RunCases of standard runs of `cases`.
std::vector<CaseOutcome> RunCases(std::span<const InputTexts> cases, char separator,
                                  const CaseRunnerOptions& options);

//! The worker threads a machine offers this process: the processors it may run on.
int AvailableProcessors();

}  // namespace vellmar::scripting
