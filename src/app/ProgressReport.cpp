/*
 * Turns the progress of an accurate run into text on a stream, silent until a delay counted from
 * construction has passed. The callback hands each state to Show, which drops those that would
 * change nothing visible and remembers the last round and percentage it wrote. Clear wipes a
 * standing bar and also runs on destruction.
 */
#include "app/ProgressReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

namespace vellmar {

namespace {

constexpr double kDefaultDelay = 1.5;  // [s]
constexpr int kBarWidth = 30;          // [characters]
// The bar is redrawn at most this often [ms]: a terminal fed every step would slow the run.
constexpr int kRedrawMilliseconds = 100;

std::string Heading(const AccurateProgress& now) {
    return "vellmar-run: accurate solution, round " + std::to_string(now.round + 1);
}

}  // namespace

double ProgressDelay() {
    const char* text = std::getenv("VELLMAR_PROGRESS_DELAY");
    if (text == nullptr || *text == '\0')
        return kDefaultDelay;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // Trailing characters, a negative number, infinity or NaN give the default: "2s" stops at the
    // s, so 1.5 is used.
    return *end == '\0' && seconds >= 0.0 && std::isfinite(seconds) ? seconds : kDefaultDelay;
}

// The cap of 1e6 s keeps a huge delay from overflowing the clock's integer ticks.
ProgressReport::ProgressReport(std::ostream& err, bool terminal, double delay)
    : err_(err),
      terminal_(terminal),
      start_(std::chrono::steady_clock::now()),
      delay_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(std::min(delay, 1e6)))) {}

ProgressReport::~ProgressReport() {
    Clear();
}

// The callback holds a bare pointer to this report, which must outlive it.
std::function<bool(const AccurateProgress&)> ProgressReport::Callback() {
    return [this](const AccurateProgress& now) {
        Show(now);
        return true;
    };
}

void ProgressReport::Show(const AccurateProgress& now) {
    const auto time = std::chrono::steady_clock::now();
    if (time - start_ < delay_)
        return;
    const int percent = static_cast<int>(std::floor(100.0 * std::clamp(now.fraction, 0.0, 1.0)));
    if (terminal_) {
        if (percent == lastPercent_ && now.round == lastRound_)
            return;
        // Returns before lastPercent_ is updated, so the skipped percentage still counts as new at
        // the next call.
        if (drawn_ && time - lastDrawn_ < std::chrono::milliseconds(kRedrawMilliseconds))
            return;
        // Integer division rounds down: 47 % fills 14 of the 30 characters.
        const int filled = percent * kBarWidth / 100;
        err_ << '\r' << Heading(now) << " [" << std::string(filled, '#')
             << std::string(kBarWidth - filled, '.') << "] " << percent << " %" << std::flush;
        drawn_ = true;
        lastDrawn_ = time;
    } else {
        // A line at each tenth, and one when a round starts.
        const int tenth = percent / 10 * 10;
        // Here lastPercent_ holds a tenth: 47 % gives 40, and nothing more is written until the
        // tenth or the round changes.
        if (now.round == lastRound_ && tenth == lastPercent_)
            return;
        err_ << Heading(now) << ": " << tenth << " %\n" << std::flush;
        lastPercent_ = tenth;
        lastRound_ = now.round;
        return;
    }
    lastPercent_ = percent;
    lastRound_ = now.round;
}

void ProgressReport::Clear() {
    if (!drawn_)
        return;
    // The longest bar: heading, round number, bar, percentage.
    err_ << '\r' << std::string(80, ' ') << '\r' << std::flush;
    drawn_ = false;
}

}  // namespace vellmar
