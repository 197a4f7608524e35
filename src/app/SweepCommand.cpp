/*
 * Carries a sweep from the command line to the written table and the exit status. The order of the
 * steps matters: the axes are read and checked first, then the table's file is opened, then the
 * cases run, and the finished text is written in one piece. A refused or failed case does not keep
 * the table from being written; it shows in its row, and a count over the rows decides the exit
 * status. Progress and error messages share one stream, so the progress line is cleared before
 * later messages.
 */
#include "app/SweepCommand.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/ProgressReport.h"
#include "files/OutputFile.h"

namespace vellmar {

namespace {

constexpr std::string_view ProgramName = RunProgramName;

//! "vellmar-run: sweep, 12 of 57 cases" on standard error, once the delay is over.
class SweepProgress {
  public:
    // The delay counts from construction, so the object is made right before the run. The stream
    // is held by reference and must outlive it.
    SweepProgress(std::ostream& err, bool terminal, std::size_t total)
        : err_(err),
          terminal_(terminal),
          total_(total),
          start_(std::chrono::steady_clock::now()),
          delay_(std::min(ProgressDelay(), 1e6)) {}
    ~SweepProgress() { Clear(); }
    SweepProgress(const SweepProgress&) = delete;
    SweepProgress& operator=(const SweepProgress&) = delete;

    // Does nothing until the delay is over or while the count is unchanged; as `shown_` starts at
    // 0, a count of 0 is not shown. The state is kept without a lock, so calls must come one at a
    // time.
    void Show(std::size_t finished) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        if (elapsed.count() < delay_ || finished == shown_) {
            return;
        }
        // Off a terminal a line at every tenth of the cases, so that a log stays short.
        const std::size_t tenth = finished * 10 / std::max<std::size_t>(total_, 1);
        // With 57 cases the tenth is 0 up to case 5 and becomes 1 at case 6 (60 / 57), so the
        // first line comes at 6 and the next at 12.
        if (!terminal_ && tenth == lastTenth_ && finished != total_) {
            return;
        }
        shown_ = finished;
        lastTenth_ = tenth;
        const std::string text = std::string(ProgramName) + ": sweep, " + std::to_string(finished) +
                                 " of " + std::to_string(total_) + " cases";
        if (terminal_) {
            // The carriage return lets each text overwrite the last one, which leaves no remains
            // as long as the count does not shrink.
            err_ << '\r' << text << std::flush;
            drawn_ = true;
        } else {
            err_ << text << '\n';
        }
    }

    void Clear() {
        if (drawn_) {
            // Goes back to the start of the line and erases it. Resetting `drawn_` makes a second
            // call harmless, such as the destructor's after an explicit one.
            err_ << "\r\x1b[K" << std::flush;
            drawn_ = false;
        }
    }

  private:
    std::ostream& err_;
    bool terminal_;
    std::size_t total_;
    std::chrono::steady_clock::time_point start_;
    double delay_;  // [s]
    std::size_t shown_ = 0;
    std::size_t lastTenth_ = 0;
    bool drawn_ = false;
};

}  // namespace

int RunSweepCommand(const CommandLine& command, const SweepBase& base,
                    const MaterialFieldNames& materialFieldNames, std::ostream& out,
                    std::ostream& err, bool errIsTerminal) {
    std::vector<SweepAxis> axes;
    std::size_t total = 0;
    try {
        for (const std::string& spec : command.sweeps) {
            SweepAxis axis = ParseSweepAxis(spec, base.separator);
            for (const SweepAxis& earlier : axes) {
                // Compares fields, not names. Two axes on one field would both write the same text
                // in RunSweep, and the later would silently replace the earlier.
                if (earlier.field == axis.field) {
                    throw SweepError("--sweep \"" + spec + "\": " + axis.name +
                                     " is swept twice; give its values in one axis");
                }
            }
            axes.push_back(std::move(axis));
        }
        // RunSweep makes both checks again, but outside a try block; made here, a bad sweep ends
        // with a message before the output file is touched.
        total = SweepCaseCount(axes);
        CheckSweepAxes(axes, base.base);
    } catch (const SweepError& e) {
        err << e.what() << '\n';
        return ExitStatus::InputRejected;
    }

    // The table's file is opened before anything runs, so that a sweep of an hour does not
    // end in a file that cannot be written.
    ReplacedFile file;
    if (command.csv) {
        for (const std::optional<std::string>& input : {command.material, command.caseFile}) {
            // Committing the table would replace the input file, so such a path is refused before
            // the file is opened. Inputs that were not given are skipped.
            if (input && SameFile(*command.csv, *input)) {
                err << "Cannot write the sweep's table \"" << *command.csv
                    << "\": it is one of the run's input files\n";
                return ExitStatus::FileFailed;
            }
        }
        try {
            file.Open(*command.csv);
        } catch (const FileError& e) {
            err << e.what() << '\n';
            return ExitStatus::FileFailed;
        }
    }

    CaseBatchOptions options;
    options.threads = command.threads ? *command.threads : AvailableProcessors();
    options.stopAtFailure = command.stopAtFailure;
    options.materialFieldNames = materialFieldNames;
    std::vector<SweepRow> rows;
    {
        // The callback refers to this local object, so it must not be called after the block.
        // Leaving the block also clears the progress line before anything else is printed.
        SweepProgress progress(err, errIsTerminal, total);
        options.progress = [&progress](std::size_t finished) { progress.Show(finished); };
        rows = RunSweep(axes, base, options);
    }
    const std::string table = SweepTableText(
        axes, rows, base.base.solution.kind == SolutionKind::Accurate, command.units);
    if (command.csv) {
        try {
            file.Write(table);
            file.Commit();
        } catch (const FileError& e) {
            err << e.what() << '\n';
            return ExitStatus::FileFailed;
        }
    } else {
        out << table;
    }

    std::size_t refused = 0;
    std::size_t failed = 0;
    std::size_t notRun = 0;  // after a failure, with --stop-at-failure
    for (const SweepRow& row : rows) {
        switch (row.outcome.kind) {
            case BatchOutcome::Kind::Completed:
                break;
            case BatchOutcome::Kind::NotRun:
                ++notRun;
                break;
            case BatchOutcome::Kind::InputRejected:
                ++refused;
                break;
            // Both kinds give the same exit status, though the table's status column tells them
            // apart.
            case BatchOutcome::Kind::ComputationFailed:
            case BatchOutcome::Kind::Failed:
                ++failed;
                break;
        }
    }
    // Without --csv the table itself went to `out`, and this line would end up as part of it.
    if (command.csv && !command.quiet) {
        out << "Sweep of " << rows.size() << (rows.size() == 1 ? " case" : " cases")
            << " written to " << *command.csv << '\n';
    }
    if (refused + failed + notRun > 0) {
        err << ProgramName << ": " << refused + failed + notRun << " of " << rows.size()
            << " cases did not complete; the table's status and message columns say why\n";
    }
    // A failure outweighs a refusal: one failed and five refused cases return ComputationFailed.
    return failed > 0    ? ExitStatus::ComputationFailed
           : refused > 0 ? ExitStatus::InputRejected
                         : ExitStatus::Completed;
}

}  // namespace vellmar
