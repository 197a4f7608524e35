#pragma once
// Many cases at once: a fixed set of worker threads takes the cases in order, runs each
// through the case runner and keeps, for each, the outcome and the few numbers a table of
// cases shows.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "case/Case.h"
#include "report/Headline.h"
#include "solver/RunParameters.h"

namespace vellmar {

struct BatchOutcome {
    enum class Kind {
        NotRun,             //!< skipped: the batch stopped before it
        Completed,          //!< the numbers below hold
        InputRejected,      //!< a check refused the case; `message` says which
        ComputationFailed,  //!< a floating-point fault or no convergence; `message` names
                            //!< the station
        Failed,             //!< any other error; `message` says what
    };
    Kind kind = Kind::NotRun;
    std::string message;
    RunParameters inputs;          //!< as run (Completed only)
    double pressureDrop = 0.0;     //!< from the inlet to the outlet [gf/cm²]
    double bulkTemperature = 0.0;  //!< flow-weighted mean at the outlet [℃]
    //! The accurate solution's error estimates of the two numbers above (Completed accurate
    //! cases only; empty for the standard march, which has none).
    std::optional<double> pressureDropError;     //!< [gf/cm²]
    std::optional<double> bulkTemperatureError;  //!< [℃]
    //! With CaseBatchOptions::headline, of a Completed case: its headline items (the outlet's
    //! two alone when the design quantities could not be computed, the reason in `message`)
    //! and its residence times.
    std::vector<HeadlineItem> headline;
    std::optional<double> minResidenceTime;   //!< on the axis [s]
    std::optional<double> meanResidenceTime;  //!< flow-weighted over the outlet [s]
};

struct CaseBatchOptions {
    int threads = 1;  //!< worker threads, at least 1; never more than there are cases
    //! Stop taking new cases after the first that does not complete; the cases not taken
    //! stay NotRun.
    bool stopAtFailure = false;
    //! Called on the calling thread about every `pollMilliseconds` while the workers run;
    //! returning false stops the workers: an accurate case under way stops at its next
    //! step and stays NotRun, a standard one is finished. May be empty.
    std::function<bool()> keepGoing;
    int pollMilliseconds = 50;
    //! Called on the calling thread at each poll and once at the end with the number of
    //! cases finished so far (run or refused). May be empty.
    std::function<void(std::size_t finished)> progress;
    //! Whether each completed case gets its design quantities and so its whole headline;
    //! without, only the outlet's numbers are computed.
    bool headline = false;
    //! How a refusal names the five material fields (see CaseRunOptions); empty names leave
    //! them unchecked.
    std::array<std::string_view, 5> materialFieldNames{};
};

//! Runs every case through RunCase on `options.threads` worker threads and returns the
//! outcomes in the order of the cases. The calling thread only waits (and polls
//! keepGoing); it returns when every worker has finished its last case.
std::vector<BatchOutcome> RunCases(std::span<const Case> cases, const CaseBatchOptions& options);

//! The worker threads a machine offers this process: the processors it may run on.
int AvailableProcessors();

}  // namespace vellmar
