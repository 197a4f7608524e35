/*
 * Turns finished fits into text; nothing is fitted or written to a file here. Each public function
 * takes its numbers from the fit results and appends lines to one string, which it returns. The
 * single-law report and the summary for the material file both describe the data through the same
 * range text, so their limits agree. The comparison relies on the order of its results, taking the
 * first as the reference for the others. Small formatting helpers keep number styles and column
 * widths alike throughout.
 */
#include "fit/LawFitReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace vellmar {

namespace {

// The buffer bounds the result at 63 characters; snprintf cuts off anything longer. The format
// must hold exactly one conversion for a double.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Six significant digits, with an exponent once the number needs it: 12345.678 gives "12345.7" and
// 1234567 gives "1.23457e+06".
std::string G(double value) {
    return Format("%.6g", value);
}

// Takes a fraction, not a percentage: 0.01234 gives "1.23 %".
std::string Percent(double relative) {
    return Format("%.3g", 100.0 * relative) + " %";
}

// Pads on the right and never cuts: text already as wide as its column is returned unchanged, so
// it pushes the rest of the row along instead of losing digits.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string WeightsText(const LawFitResult& fit) {
    // The + binds tighter than ?:, so the assumed noise is appended only to the unweighted text.
    return fit.weighted ? "by the data's uncertainty column (the scatter is taken as stated: 95 % "
                          "intervals from the normal quantile)"
                        : "none (equal weights on ln(viscosity); the scatter is estimated from the "
                          "residuals; the lack-of-fit test takes each point as good to " +
                              Percent(kAssumedNoise) + ")";
}

std::string LackOfFitText(const LawFitResult& fit) {
    const std::string chi = "chi2 = " + G(fit.chiSquare) + " for " + std::to_string(fit.dof) +
                            " degrees of freedom (99 % limit " + G(fit.chiSquareLimit) + ")";
    const std::string noise =
        fit.weighted ? "the data's stated uncertainty" : "a scatter of " + Percent(kAssumedNoise);
    // The verdict is the fit's own flag; chi-square and its limit are printed beside it but not
    // compared again here.
    if (!fit.lackOfFit) {
        return "Lack of fit: none: the misfit is within " + noise + ", " + chi + "\n";
    }
    return "WARNING: lack of fit: the " + fit.law + " law does not describe these data to within " +
           noise + ": " + chi +
           ". The intervals assume the law is right and understate the uncertainty; "
           "compare the laws with --law auto.\n";
}

}  // namespace

std::string DataRangeText(std::span<const FlowPoint> points) {
    // The maximum shear rate can start at 0 because rates are positive, whereas temperatures in
    // degC may be negative and need -INFINITY. The points must not be empty, or these starting
    // values would be printed as the range.
    double tmin = INFINITY, tmax = -INFINITY, gmin = INFINITY, gmax = 0.0;
    for (const FlowPoint& p : points) {
        tmin = std::min(tmin, p.temperature);
        tmax = std::max(tmax, p.temperature);
        gmin = std::min(gmin, p.shearRate);
        gmax = std::max(gmax, p.shearRate);
    }
    return "temperature " + G(tmin) + " to " + G(tmax) + " degC, shear rate " + G(gmin) + " to " +
           G(gmax) + " 1/s";
}

std::string LawFitReportText(const LawFitResult& fit, std::span<const FlowPoint> points,
                             const FitSource& source) {
    // Temperatures count as one only when exactly equal: 200, 200 and 200.1 make two.
    std::set<double> temperatures;
    for (const FlowPoint& p : points) {
        temperatures.insert(p.temperature);
    }
    std::string out = "Fit of the " + fit.law + " law to " + source.what + ": " +
                      std::to_string(points.size()) + " points at " +
                      std::to_string(temperatures.size()) + " temperatures\n";
    out += "Data: " + DataRangeText(points) + " (the material written carries these ranges)\n";
    out += "Weights: " + WeightsText(fit) + "\n";
    out += "Fitted: " + std::to_string(fit.fittedCount) + " parameters by least squares on " +
           "ln(viscosity), " + std::to_string(fit.dof) + " degrees of freedom\n\n";
    out += "Parameter        value          95 % interval                  unit\n";
    for (const LawFitParameter& p : fit.parameters) {
        // Fixed is tested before derived, so a parameter with both flags shows no interval.
        std::string interval = p.fixed     ? "fixed"
                               : p.derived ? G(p.low) + " to " + G(p.high) + " (derived)"
                                           : G(p.low) + " to " + G(p.high);
        out += "  " + Padded(p.name, 15) + Padded(G(p.value), 15) + Padded(interval, 31) + p.unit +
               "\n";
    }
    std::string strong;
    for (std::size_t j = 0; j < fit.fittedNames.size(); ++j) {
        // Stopping below j visits each pair once and skips the diagonal, where a quantity
        // correlates with itself. With three fitted names the pairs are (1,0), (2,0) and (2,1).
        for (std::size_t k = 0; k < j; ++k) {
            // The magnitude decides, so strong negative correlations are listed too; the printed
            // sign tells them apart.
            if (std::fabs(fit.correlation[j][k]) >= kStrongCorrelation) {
                strong += "  " + fit.fittedNames[k] + " and " + fit.fittedNames[j] + ": " +
                          Format("%+.3f", fit.correlation[j][k]) + "\n";
            }
        }
    }
    if (!strong.empty()) {
        out += "\nStrong correlations (|r| >= " + G(kStrongCorrelation) + "):\n" + strong;
    }
    // Finds the position of the largest deviation of either sign; on a tie the first point stays.
    // The index is used on the points below, so they must be the fitted ones in the same order.
    std::size_t worst = 0;
    for (std::size_t i = 0; i < fit.relative.size(); ++i) {
        if (std::fabs(fit.relative[i]) > std::fabs(fit.relative[worst])) {
            worst = i;
        }
    }
    out += "\nDeviation: RMS " + Percent(fit.rmsRelative) + ", largest " + Percent(fit.maxRelative);
    if (!points.empty()) {
        const FlowPoint& w = points[worst];
        // A line number of 0 means the point has none to show, and the prefix is left out.
        out += " (at " + (w.line > 0 ? "line " + std::to_string(w.line) + ": " : std::string()) +
               G(w.temperature) + " degC, " + G(w.shearRate) + " 1/s)";
    }
    out += "\n" + LackOfFitText(fit);
    for (const std::string& warning : fit.warnings) {
        out += "WARNING: " + warning + "\n";
    }
    return out;
}

std::string LawComparisonText(std::span<const LawFitResult> fits,
                              std::span<const std::string> failures) {
    std::string out =
        "Laws compared, best first by AICc (the Akaike information criterion with its "
        "small-sample correction: a viscometer table holds a few dozen points for up to six "
        "parameters, where plain AIC favours the larger laws; lower is better, and a "
        "difference below 2 is no real preference)\n\n";
    out +=
        "  law                       params  RMS      largest  AICc        dAICc       lack of "
        "fit\n";
    for (const LawFitResult& fit : fits) {
        // Differences are taken from the first fit, which therefore has to have the lowest AICc.
        // Values of 41.2, 42.7 and 45 give 0.00, 1.50 and 3.80.
        out += "  " + Padded(fit.law, 26) + Padded(std::to_string(fit.fittedCount), 8) +
               Padded(Percent(fit.rmsRelative), 9) + Padded(Percent(fit.maxRelative), 9) +
               Padded(Format("%.2f", fit.aicc), 12) +
               Padded(Format("%.2f", fit.aicc - fits.front().aicc), 12) +
               (fit.lackOfFit ? "yes" : "no") + "\n";
    }
    for (const std::string& failure : failures) {
        out += "  not fitted: " + failure + "\n";
    }
    // Failures are listed before this return, so they still appear when no law could be fitted;
    // past it, front() needs at least one fit.
    if (fits.empty()) {
        return out;
    }
    out += "\nRecommended: " + fits.front().law + " (lowest AICc";
    std::string close;
    for (std::size_t k = 1; k < fits.size(); ++k) {
        // The limit is strict: with differences of 1.5 and 2.0, only the first law is named as
        // close.
        if (fits[k].aicc - fits.front().aicc < 2.0) {
            close += (close.empty() ? "" : ", ") + fits[k].law;
        }
    }
    if (!close.empty()) {
        out += "; " + close + " within 2, about as well supported";
    }
    out += ")\n";
    if (fits.front().lackOfFit) {
        out += "WARNING: even the recommended law misfits the data beyond their noise.\n";
    }
    return out;
}

std::string LawFitSummaryComment(const LawFitResult& fit, std::span<const FlowPoint> points,
                                 const FitSource& source) {
    std::string out = "vellmar-fit: the " + fit.law + " law fitted to " + source.what + "\n";
    out += "data: " + DataRangeText(points) + "\n";
    out += "deviation: RMS " + Percent(fit.rmsRelative) + ", largest " + Percent(fit.maxRelative) +
           (fit.lackOfFit ? "; lack of fit: the law misfits the data beyond their noise" : "") +
           "\n";
    // Unlike the report, this text ends without a line break, so the caller has to end the last
    // line itself.
    out += "[uncertainty] holds the covariance of the fitted parameters (cgs units)";
    return out;
}

}  // namespace vellmar
