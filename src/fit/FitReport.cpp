/*
 * Turns a finished Sutterby fit into text: the long report for the console and the short summary
 * that heads a material file. Both draw on the same number formats, shift convention and deviation
 * line, so they state the same figures in the same way. The fit must hold at least one point,
 * because the deviation line quotes the worst one. The report grows from top to bottom in one
 * string, and the source's window flag changes its wording, drops the line column from the table
 * and switches off the lack-of-fit warning.
 */
#include "fit/FitReport.h"

#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "fit/LawFit.h"

namespace vellmar {

namespace {

// An interval of eta0 or B wider than this ratio means the data do not determine it.
constexpr double kUndetermined = 100.0;

// `format` must consume exactly one double. snprintf cuts the text at 63 characters, far more than
// the short %g and %f formats used here need for ordinary values.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string G(double value) {
    return Format("%.6g", value);
}

// Takes a fraction, not a percentage: 0.0123 becomes "1.23 %".
std::string Percent(double relative) {
    return Format("%.3g", 100.0 * relative) + " %";
}

// A line number of 0 or less means there is no line to name, and only the temperature and shear
// rate are given.
std::string Where(const PointDeviation& p) {
    std::string where = G(p.point.temperature) + " degC, " + G(p.point.shearRate) + " 1/s";
    return p.point.line > 0 ? "line " + std::to_string(p.point.line) + ": " + where : where;
}

// Compares magnitudes, so -5 % outranks +4 %. The strict > keeps the first of equal deviations, as
// the stable sort in FitReportText does, so the point named as the largest also heads the table.
std::size_t WorstIndex(const SutterbyFitResult& fit) {
    std::size_t worst = 0;
    for (std::size_t i = 0; i < fit.points.size(); ++i) {
        if (std::fabs(fit.points[i].relative) > std::fabs(fit.points[worst].relative)) {
            worst = i;
        }
    }
    return worst;
}

// For a reference of 200 degC the text reads BB = -AA / (200 + 273), that is -AA / 473. `window`
// matters only when the reference was derived from the points; otherwise it reads "chosen".
std::string ConventionText(const SutterbyFitResult& fit, bool window) {
    const std::string tref = G(fit.referenceTemperature);
    return "aT = 1 at " + tref + " degC (" +
           (fit.referenceFromData
                ? std::string(window ? "the middle of the window" : "the middle of the data")
                : std::string("chosen")) +
           "): BB = -AA / (" + tref + " + 273), and eta0 and B are the values at " + tref + " degC";
}

}  // namespace

std::string DeviationText(const SutterbyFitResult& fit) {
    return "RMS " + Percent(fit.rmsRelative) + ", largest " + Percent(fit.maxRelative) + " (at " +
           Where(fit.points[WorstIndex(fit)]) + ")";
}

std::string FitReportText(const SutterbyFitResult& fit, const FitSource& source,
                          std::size_t worstCount) {
    double tmin = INFINITY;
    double tmax = -INFINITY;
    for (const PointDeviation& p : fit.points) {
        tmin = std::min(tmin, p.point.temperature);
        tmax = std::max(tmax, p.point.temperature);
    }
    std::string out;
    out += "Sutterby law fitted to " + source.what + ": " + std::to_string(fit.points.size()) +
           " points at " + std::to_string(fit.temperatureCount) + " temperatures, " + G(tmin) +
           " to " + G(tmax) + " degC.\n";
    out += "Least squares on ln(viscosity), Levenberg-Marquardt (GSL), " +
           std::to_string(fit.iterations) + " iterations.\n";
    out += "Shift: " + ConventionText(fit, source.window) + ".\n";
    out +=
        "Held fixed: BB (it only trades against eta0 and B; the reference temperature fixes "
        "it).\n\n";

    out += "parameter  value          95 % interval                unit\n";
    for (const FittedParameter& p : fit.parameters) {
        std::string interval = "[";  // appended piecewise: GCC 12 misreads a + chain here
        interval.append(G(p.low)).append(", ").append(G(p.high)).append("]");
        char line[160];
        // The column widths are minimums: a longer number pushes the rest of its row to the right
        // and is not shortened to fit the column.
        std::snprintf(line, sizeof line, "%-9s  %-13s  %-27s  %s%s\n", p.name.c_str(),
                      G(p.value).c_str(), interval.c_str(), p.unit.c_str(),
                      p.derived ? "  (from AA)" : "");
        out += line;
    }
    out += "Intervals: Student's t (" + std::to_string(fit.degreesOfFreedom) +
           " degrees of freedom, t = " + Format("%.4g", fit.tQuantile) +
           ") on the covariance s^2 (J'J)^-1, s = " + Format("%.4g", fit.logResidualStd) +
           " in ln(viscosity); eta0 and B fitted by their logarithms.\n";
    for (const FittedParameter& p : fit.parameters) {
        // Both bounds are positive for these two, so the ratio can be tested by multiplying: 10 to
        // 1500 is noted, since 1500 > 100 · 10, while 10 to 900 is not.
        if ((p.name == "eta0" || p.name == "B") && p.high > kUndetermined * p.low) {
            out += "Note: the interval of " + p.name +
                   " spans more than two decades: the data do not fix it (they may lie on one "
                   "side of the flow curve's bend), though the curve through them is fixed.\n";
        }
    }
    for (const FittedParameter& p : fit.parameters) {
        // The law holds only for 0 <= A < 1 and AA >= 0; eta0 and B, fitted by their
        // logarithms, and BB, of either sign, cannot leave their ranges.
        std::string beyond;
        if ((p.name == "A" || p.name == "AA") && p.low < 0.0) {
            beyond = "below 0";
        }
        // Both ends can apply to A: [-0.1, 1.2] gives "below 0 and to 1 and above". An upper bound
        // of exactly 1 counts too, because the law excludes 1 itself.
        if (p.name == "A" && p.high >= 1.0) {
            beyond += std::string(beyond.empty() ? "" : " and ") + "to 1 and above";
        }
        if (!beyond.empty()) {
            out += "Note: the interval of " + p.name + " reaches " + beyond +
                   ", values the Sutterby law does not allow (" +
                   (p.name == "A" ? "0 <= A < 1" : "AA >= 0") + "): the data fix " + p.name +
                   " only loosely, and the true value may lie anywhere in the allowed part.\n";
        }
    }
    if (source.window) {
        out +=
            "The window's points carry no noise: these intervals measure how firmly the "
            "window fixes each parameter against the misfit of the law's form.\n";
    }

    // The names label the rows and columns of fit.correlation by position, so their order must
    // stay that of the matrix.
    const char* names[] = {"eta0", "A", "B", "AA"};
    out += "\nCorrelation (of ln eta0, A, ln B, AA):\n";
    out += "           eta0        A        B       AA\n";
    for (int j = 0; j < 4; ++j) {
        char line[96];
        std::snprintf(line, sizeof line, "%-6s  %8.3f %8.3f %8.3f %8.3f\n", names[j],
                      fit.correlation[j][0], fit.correlation[j][1], fit.correlation[j][2],
                      fit.correlation[j][3]);
        out += line;
    }
    std::string strong;
    for (int j = 0; j < 4; ++j) {
        // Starting at j + 1 visits each pair once and leaves out the diagonal, where every
        // parameter correlates fully with itself.
        for (int k = j + 1; k < 4; ++k) {
            if (std::fabs(fit.correlation[j][k]) >= kStrongCorrelation) {
                strong += std::string(strong.empty() ? "" : ", ") + names[j] + " and " + names[k] +
                          " (" + Format("%.3f", fit.correlation[j][k]) + ")";
            }
        }
    }
    out += "Strongly correlated (|r| >= " + Format("%.2g", kStrongCorrelation) +
           "): " + (strong.empty() ? std::string("none") : strong) + "\n\n";

    out += std::string("Deviation of the fit over the ") + (source.window ? "window" : "data") +
           ": " + DeviationText(fit) + "\n";
    // Measured data that the law misfits beyond a viscometer's scatter: said plainly, since
    // the intervals above then understate the uncertainty.
    const double dof = static_cast<double>(fit.degreesOfFreedom);
    // s² times the degrees of freedom gives back the sum of squared residuals, here measured
    // against the assumed variance. If s is twice kAssumedNoise with 20 degrees of freedom,
    // chi-square is 4 · 20 = 80, well beyond the 99 % limit of about 37.6.
    const double chiSquare =
        fit.logResidualStd * fit.logResidualStd * dof / (kAssumedNoise * kAssumedNoise);
    // The warning prints this limit as the 99 % one, so kLackOfFitLevel and that wording must
    // change together.
    const double limit = gsl_cdf_chisq_Pinv(1.0 - kLackOfFitLevel, dof);
    // Points sampled from a law have no scatter, so a test against measurement noise would say
    // nothing about them.
    if (!source.window && chiSquare > limit) {
        out +=
            "WARNING: lack of fit: the Sutterby law does not describe these data to within a "
            "scatter of " +
            Percent(kAssumedNoise) + ": chi2 = " + G(chiSquare) + " for " +
            std::to_string(fit.degreesOfFreedom) + " degrees of freedom (99 % limit " + G(limit) +
            "). The intervals assume the law is right and understate the uncertainty; "
            "compare the laws with --law auto.\n";
    }
    // Indices are sorted instead of the points, which leaves the const fit as it is and keeps
    // points of equal deviation in input order.
    std::vector<std::size_t> order(fit.points.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::fabs(fit.points[a].relative) > std::fabs(fit.points[b].relative);
    });
    // A `worstCount` beyond the number of points lists them all.
    const std::size_t shown = std::min(worstCount, order.size());
    out += "The " + std::to_string(shown) + " points that deviate most:\n";
    out += source.window ? "  " : "  line  ";
    out += "T [degC]    shear rate [1/s]  viscosity [gf.s/cm2]  fit [gf.s/cm2]  deviation\n";
    for (std::size_t i = 0; i < shown; ++i) {
        const PointDeviation& p = fit.points[order[i]];
        char line[160];
        if (!source.window) {
            std::snprintf(line, sizeof line, "  %4d  ", p.point.line);
            out += line;
        } else {
            out += "  ";
        }
        std::snprintf(line, sizeof line, "%-10s  %-16s  %-20s  %-14s  %+.3g %%\n",
                      G(p.point.temperature).c_str(), G(p.point.shearRate).c_str(),
                      G(p.point.viscosity).c_str(), G(p.fitted).c_str(), 100.0 * p.relative);
        out += line;
    }
    return out;
}

std::string FitSummaryComment(const SutterbyFitResult& fit, const FitSource& source) {
    std::string text = "Sutterby law fitted by vellmar-fit to " + source.what + ", " +
                       std::to_string(fit.points.size()) + " points.\n";
    text += ConventionText(fit, source.window) + ".\n";
    text += std::string("Deviation over the ") + (source.window ? "window" : "data") + ": " +
            DeviationText(fit) + ".\n";
    text += "95 % intervals:";
    for (const FittedParameter& p : fit.parameters) {
        // A derived parameter follows from AA, whose own interval is listed already.
        if (!p.derived) {
            text += " " + p.name + " [" + G(p.low) + ", " + G(p.high) + "]";
        }
    }
    return text + ".";
}

}  // namespace vellmar
