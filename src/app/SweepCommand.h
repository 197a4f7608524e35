#pragma once
// vellmar-run's sweep: the axes of --sweep over the case the other options give, run on
// worker threads, written as one table (app/SweepTable.h).

#include <iosfwd>

#include "app/CommandLine.h"
#include "app/MaterialFieldChecks.h"
#include "app/SweepTable.h"

namespace vellmar {

//! Reads the axes of `command.sweeps`, runs every case over `base` and writes the table to
//! --csv (replaced whole once every case has finished) or to `out`. Returns the exit
//! status: InputRejected for an axis that does not read (nothing run), FileFailed for a
//! table that cannot be written; otherwise Completed when every case completed,
//! ComputationFailed when one failed, else InputRejected when one was refused. Progress
//! goes to `err` after ProgressDelay(): a count redrawn in place on a terminal, else a line
//! at every tenth of the cases.
int RunSweepCommand(const CommandLine& command, const SweepBase& base,
                    const MaterialFieldNames& materialFieldNames, std::ostream& out,
                    std::ostream& err, bool errIsTerminal);

}  // namespace vellmar
