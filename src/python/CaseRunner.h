#pragma once
// Many runs at once: a fixed set of worker threads takes the cases in order and keeps, for
// each, the outcome and the few numbers a table of cases shows.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/RunInputs.h"
#include "solver/RunParameters.h"

namespace vellmar::scripting {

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
};

struct CaseRunnerOptions {
    int threads = 1;  //!< worker threads, at least 1; never more than there are cases
    //! Stop taking new cases after the first that does not complete; the cases not taken
    //! stay NotRun.
    bool stopAtFailure = false;
    //! Called on the calling thread about every `pollMilliseconds` while the workers run;
    //! returning false stops the workers after their current case. May be empty.
    std::function<bool()> keepGoing;
    int pollMilliseconds = 50;
};

//! Runs every case (RunModel with `separator`) on `options.threads` worker threads and
//! returns the outcomes in the order of the cases. The calling thread only waits (and polls
//! keepGoing); it returns when every worker has finished its last case.
std::vector<CaseOutcome> RunCases(std::span<const InputTexts> cases, char separator,
                                  const CaseRunnerOptions& options);

//! The worker threads a machine offers this process: the processors it may run on.
int AvailableProcessors();

}  // namespace vellmar::scripting
