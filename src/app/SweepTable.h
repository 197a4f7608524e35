#pragma once
// A sweep: every combination of the values of its axes over a base case, run on worker
// threads, and the table of the results, one row per case: the axes' values, then the
// headline outputs with the accurate solution's error estimates, then the case's status.

#include <cstddef>
#include <string>
#include <vector>

#include "app/CaseBatch.h"
#include "app/RunInputs.h"
#include "app/SweepAxis.h"
#include "case/Case.h"
#include "units/Quantity.h"

namespace vellmar {

//! What every case of a sweep starts from.
struct SweepBase {
    //! The sixteen field texts as given, quantities with units not yet converted: each case
    //! converts its own, so that a mass flow rate takes the case's density.
    InputTexts texts;
    bool densityGiven = false;  //!< the density was given: a mass flow rate may use it
    char separator = '.';       //!< of the texts
    //! Material, solution and tolerance of every case; its sixteen inputs are replaced.
    Case base;
};

//! The number of cases of `axes`: the product of their sizes. Throws SweepError when it
//! exceeds MaximumSweepCases.
std::size_t SweepCaseCount(const std::vector<SweepAxis>& axes);

//! The index of each axis's value in case `index`, the first axis varying slowest.
std::vector<std::size_t> SweepPoint(const std::vector<SweepAxis>& axes, std::size_t index);

struct SweepRow {
    std::vector<double> values;  //!< of the axes, in the internal unit of each axis's kind
    //! Its outcome; a case whose texts do not convert is InputRejected with the message.
    BatchOutcome outcome;
};

//! Refuses, with SweepError naming the axis, an axis that would not reach the run of
//! `base`: a flow path's tube length, diameter or wall temperature, which are its sections'.
void CheckSweepAxes(const std::vector<SweepAxis>& axes, const Case& base);

//! Runs every case of the sweep with `options` (its `headline` is set here) and returns the
//! rows in the order of SweepPoint. Throws SweepError for too many cases.
std::vector<SweepRow> RunSweep(const std::vector<SweepAxis>& axes, const SweepBase& base,
                               CaseBatchOptions options);

//! The table as CSV: a header line of column names, each with its unit in brackets in the
//! `units` system ("pressure_drop [gf/cm2]", ASCII), then one line per row. Numbers are the
//! shortest text that reads back as the value (a full stop as the decimal separator); a
//! number a row does not have is empty. The error columns are there when `accurate`.
std::string SweepTableText(const std::vector<SweepAxis>& axes, const std::vector<SweepRow>& rows,
                           bool accurate, UnitSystem units);

//! The word of the status column for an outcome: completed, rejected, failed, error, not run.
std::string_view SweepStatusWord(BatchOutcome::Kind kind);

}  // namespace vellmar
