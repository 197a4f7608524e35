#pragma once
// The progress of a long accurate run on standard error: nothing for the first second and
// a half, then a bar redrawn in place on a terminal (erased before anything else is
// written), or a line at every tenth of a round when the stream is a file or a pipe. It
// never goes into a result or summary file.

#include <chrono>
#include <functional>
#include <iosfwd>

#include "accurate/AccurateSolution.h"

namespace vellmar {

//! The seconds a run goes quietly before its progress is shown [s]: the number in the
//! environment variable VELLMAR_PROGRESS_DELAY when it holds one (0 shows it from the first
//! step; tests use a large one to keep their standard error to the messages), else 1.5.
double ProgressDelay();

class ProgressReport {
  public:
    //! `terminal`: draw a bar in place rather than lines. `delay` [s] before the first.
    ProgressReport(std::ostream& err, bool terminal, double delay);
    ~ProgressReport();
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

    //! The callback for AccurateOptions::progress; it never stops the run.
    std::function<bool(const AccurateProgress&)> Callback();
    //! Shows `now` if the delay is over and it is worth a redraw.
    void Show(const AccurateProgress& now);
    //! Erases a bar on the terminal, so that a message can take its line.
    void Clear();

  private:
    std::ostream& err_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::duration delay_;
    std::chrono::steady_clock::time_point lastDrawn_{};
    bool drawn_ = false;  // a bar stands on the terminal's line
    int lastRound_ = -1;  // of the last line or bar shown
    int lastPercent_ = -1;
};

}  // namespace vellmar
