#include "fit/SutterbyFit.h"

#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "fit/LeastSquares.h"
#include "kernels/FloatFault.h"

namespace vellmar {

namespace {

// The Sutterby shift's own absolute temperature: T + 273 with 273 exactly.
constexpr double kSutterbyKelvin = 273.0;
constexpr std::size_t kParameterCount = 4;  // ln η0, ln B, A, AA
// The least fall of the fitted flow curve across the data, in half-widths t·s of a
// point's 95 % interval in ln η, for the data to show where the curve bends. Data on the
// plateau alone fit a slight power law (small A, large B) about as well as the true
// plateau with any A, so a fall within the scatter of a few points fixes neither A nor B,
// whatever the linearised intervals say. Student's t makes the bound stricter where few
// points leave s itself uncertain, and s counts as at least kLeastScatter: no viscometer
// measures better than about a per cent, and a small set can fit more closely by chance.
constexpr double kLeastThinningInHalfWidths = 2.0;
constexpr double kLeastScatter = 0.01;  // [-] in ln η

std::string Number(double value) {
    std::ostringstream text;
    text.precision(4);
    text << value;
    return text.str();
}

// A slope to three decimals, without the sign of a rounded-off zero.
std::string SlopeText(double slope) {
    return Number(std::round(slope * 1000.0) / 1000.0 + 0.0);
}

// Pooled slope of ln η on ln γ within the temperatures, with its standard error: the
// average shear thinning of the set, free of the temperature shift.
struct PooledSlope {
    double slope = 0.0;
    double standardError = 0.0;  // 0 when there are no spare degrees of freedom
};

PooledSlope WithinTemperatureSlope(std::span<const FlowPoint> points) {
    std::set<double> temperatures;
    for (const FlowPoint& p : points) {
        temperatures.insert(p.temperature);
    }
    double sxx = 0.0;
    double sxy = 0.0;
    double syy = 0.0;
    for (const double t : temperatures) {
        double mx = 0.0;
        double my = 0.0;
        int n = 0;
        for (const FlowPoint& p : points) {
            if (p.temperature == t) {
                mx += std::log(p.shearRate);
                my += std::log(p.viscosity);
                ++n;
            }
        }
        mx /= n;
        my /= n;
        for (const FlowPoint& p : points) {
            if (p.temperature == t) {
                const double dx = std::log(p.shearRate) - mx;
                const double dy = std::log(p.viscosity) - my;
                sxx += dx * dx;
                sxy += dx * dy;
                syy += dy * dy;
            }
        }
    }
    PooledSlope result;
    if (sxx > 0.0) {
        result.slope = sxy / sxx;
        const double dof = static_cast<double>(points.size() - temperatures.size()) - 1.0;
        if (dof > 0.0) {
            const double residual = std::max(syy - result.slope * sxy, 0.0);
            result.standardError = std::sqrt(residual / dof / sxx);
        }
    }
    return result;
}

// Least-squares ln η ≈ c0 + c1 u + c2 ln γ over all points: c2 is the mean thinning slope
// (−A on the thinning branch), c1 / (1 + c2) a first estimate of AA.
double InitialShiftCoefficient(std::span<const FlowPoint> points, std::span<const double> u) {
    const double n = static_cast<double>(points.size());
    double mu = 0.0;
    double mx = 0.0;
    double my = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        mu += u[i] / n;
        mx += std::log(points[i].shearRate) / n;
        my += std::log(points[i].viscosity) / n;
    }
    double suu = 0.0, sux = 0.0, sxx = 0.0, suy = 0.0, sxy = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double du = u[i] - mu;
        const double dx = std::log(points[i].shearRate) - mx;
        const double dy = std::log(points[i].viscosity) - my;
        suu += du * du;
        sux += du * dx;
        sxx += dx * dx;
        suy += du * dy;
        sxy += dx * dy;
    }
    const double det = suu * sxx - sux * sux;
    if (!(det > 0.0)) {
        return 0.0;
    }
    const double c1 = (suy * sxx - sxy * sux) / det;
    const double c2 = (sxy * suu - suy * sux) / det;
    return std::max(c1 / std::max(1.0 + c2, 0.1), 0.0);
}

struct Start {
    double logEta0, logB, a, aa, sumOfSquares;
};

// A coarse search over (ln B, A) with AA held at its first estimate and ln η0 solved
// exactly (the mean residual): Levenberg–Marquardt from a poor start can settle on the
// wrong side of the flow curve's bend, where B and A trade off against each other.
Start GridStart(std::span<const FlowPoint> points, std::span<const double> u, double aa) {
    double gmin = INFINITY;
    double gmax = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double g = std::exp(aa * u[i]) * points[i].shearRate;
        gmin = std::min(gmin, g);
        gmax = std::max(gmax, g);
    }
    const double lo = std::log(0.01 / gmax);
    const double hi = std::log(100.0 / gmin);
    constexpr int kBSteps = 48;
    Start best{0.0, 0.0, 0.0, aa, INFINITY};
    std::vector<double> shape(points.size());
    for (int j = 0; j <= kBSteps; ++j) {
        const double logB = lo + (hi - lo) * j / kBSteps;
        const double b = std::exp(logB);
        for (std::size_t i = 0; i < points.size(); ++i) {
            shape[i] = SutterbyLogShape(b * std::exp(aa * u[i]) * points[i].shearRate);
        }
        for (int step = 0; step < 25; ++step) {  // A = 0.02, 0.06, ..., 0.98
            const double a = 0.02 + 0.04 * step;
            double mean = 0.0;
            for (std::size_t i = 0; i < points.size(); ++i) {
                mean += std::log(points[i].viscosity) - aa * u[i] - a * shape[i];
            }
            mean /= static_cast<double>(points.size());
            double ssr = 0.0;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const double r = std::log(points[i].viscosity) - aa * u[i] - a * shape[i] - mean;
                ssr += r * r;
            }
            if (ssr < best.sumOfSquares) {
                best = {mean, logB, a, aa, ssr};
            }
        }
    }
    return best;
}

}  // namespace

SutterbyFitResult FitSutterby(std::span<const FlowPoint> points,
                              std::optional<double> referenceTemperature) {
    const std::size_t n = points.size();
    if (n < kParameterCount + 2) {
        throw DataError(std::to_string(n) +
                        " points cannot determine the 4 parameters of the "
                        "Sutterby law with an estimate of their uncertainty: give at least 6");
    }
    std::set<double> temperatures;
    std::set<double> rates;
    double tmin = INFINITY;
    double tmax = -INFINITY;
    for (const FlowPoint& p : points) {
        temperatures.insert(p.temperature);
        rates.insert(p.shearRate);
        tmin = std::min(tmin, p.temperature);
        tmax = std::max(tmax, p.temperature);
    }
    if (temperatures.size() < 2) {
        throw DataError("all " + std::to_string(n) + " points are at one temperature, " +
                        Number(tmin) +
                        " degC: the Sutterby law's temperature shift needs data at two "
                        "temperatures at least");
    }
    if (rates.size() < 3) {
        throw DataError("the data hold " + std::to_string(rates.size()) +
                        " distinct shear rates: the shape of the flow curve (A and B) needs "
                        "three at least");
    }
    const PooledSlope pooled = WithinTemperatureSlope(points);
    if (pooled.slope > 0.0 && pooled.slope > 3.0 * pooled.standardError) {
        throw DataError("the viscosity rises with shear rate (d ln eta / d ln shear rate = +" +
                        SlopeText(pooled.slope) +
                        " within the temperatures): a shear-thickening set cannot be fitted "
                        "with the shear-thinning Sutterby law");
    }
    // A flat flow curve leaves B free (any B below the data's rates fits with A = 0), and
    // the solver would chase it to zero.
    if (pooled.slope >= -3.0 * pooled.standardError) {
        throw DataError("the data show no shear thinning (d ln eta / d ln shear rate = " +
                        SlopeText(pooled.slope) +
                        " within the temperatures, not clearly below 0): the Sutterby law's A "
                        "and B cannot be determined; a Newtonian fluid has A = 0");
    }

    SutterbyFitResult result;
    result.referenceFromData = !referenceTemperature.has_value();
    const double tref = referenceTemperature.value_or(0.5 * (tmin + tmax));
    result.referenceTemperature = tref;
    result.temperatureCount = temperatures.size();

    FloatFaultScope faults;  // trial steps may overflow; none of it may leak to the caller
    std::vector<double> u(n);
    std::vector<double> logEta(n);
    for (std::size_t i = 0; i < n; ++i) {
        u[i] = 1.0 / (points[i].temperature + kSutterbyKelvin) - 1.0 / (tref + kSutterbyKelvin);
        logEta[i] = std::log(points[i].viscosity);
    }
    const Start start = GridStart(points, u, InitialShiftCoefficient(points, u));

    // r_i = ln η_model − ln η_i with ln η_model = AA u + ln η0 + A L(x), x = B e^(AA u) γ,
    // L = ln(asinh x / x); ∂/∂ln B = A L'(x), ∂/∂AA = u (1 + A L'(x)), L' = d L / d ln x.
    const ResidualFunction model = [&](std::span<const double> theta, std::span<double> r,
                                       std::span<double> jacobian) {
        const double logEta0 = theta[0];
        const double logB = theta[1];
        const double a = theta[2];
        const double aa = theta[3];
        for (std::size_t i = 0; i < n; ++i) {
            const double logShift = aa * u[i];
            const double x = std::exp(logB + logShift) * points[i].shearRate;
            if (!std::isfinite(x)) {
                return false;
            }
            const double shape = SutterbyLogShape(x);
            r[i] = logShift + logEta0 + a * shape - logEta[i];
            if (!jacobian.empty()) {
                const double slope = SutterbyShapeSlope(x);
                double* row = &jacobian[i * kParameterCount];
                row[0] = 1.0;
                row[1] = a * slope;
                row[2] = shape;
                row[3] = u[i] * (1.0 + a * slope);
            }
        }
        return true;
    };
    const std::vector<double> theta0{start.logEta0, start.logB, start.a, start.aa};
    const LeastSquaresResult fit = SolveLeastSquares(model, n, theta0);
    if (!fit.converged) {
        throw ComputationError("the Sutterby fit did not converge in " +
                               std::to_string(fit.iterations) +
                               " iterations: the data may not determine A and B");
    }
    ClearFloatFaults();

    const double eta0 = std::exp(fit.parameters[0]);
    const double b = std::exp(fit.parameters[1]);
    const double a = fit.parameters[2];
    const double aa = fit.parameters[3];
    if (!(a >= 0.0)) {
        throw DataError(
            "the data show no shear thinning the Sutterby law can describe (fitted "
            "A = " +
            Number(a) + ", below 0)");
    }
    if (!(a < 1.0)) {
        throw DataError("the fitted exponent A = " + Number(a) +
                        " is not below 1: the flow curve would fall with shear rate");
    }
    if (!(aa >= 0.0)) {
        throw DataError("the viscosity rises with temperature (fitted AA = " + Number(aa) +
                        " K, below 0): a melt's viscosity falls as it warms, and a material "
                        "needs AA >= 0; check the temperature column and its unit");
    }
    const double bb = -aa / (tref + kSutterbyKelvin);
    result.law = SutterbyLaw(eta0, a, b, aa, bb);
    result.iterations = fit.iterations;

    result.degreesOfFreedom = n - kParameterCount;
    const double dof = static_cast<double>(result.degreesOfFreedom);
    const double s2 = fit.sumOfSquares / dof;
    result.logResidualStd = std::sqrt(s2);
    result.tQuantile = gsl_cdf_tdist_Pinv(0.975, dof);

    // How far the fitted curve falls across the data, on the master curve x = B aT γ̇.
    double xmin = INFINITY;
    double xmax = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = b * std::exp(aa * u[i]) * points[i].shearRate;
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
    }
    const double fall = a * (SutterbyLogShape(xmin) - SutterbyLogShape(xmax));  // [-] in ln η
    const double leastFall = kLeastThinningInHalfWidths * result.tQuantile *
                             std::max(result.logResidualStd, kLeastScatter);
    if (!(fall >= leastFall)) {
        throw DataError(
            "the data show too little shear thinning to fix the Sutterby law's A and B: the "
            "fitted viscosity falls by " +
            Number(100.0 * -std::expm1(-fall)) + " % across them, less than " +
            Number(100.0 * -std::expm1(-leastFall)) +
            " %, twice the 95 % scatter of a point (taken as 1 % at least); they lie on the flow "
            "curve's plateau, so "
            "measure at higher shear rates, where the viscosity falls clearly");
    }
    std::array<double, kParameterCount> se{};
    for (std::size_t k = 0; k < kParameterCount; ++k) {
        se[k] = std::sqrt(s2 * fit.inverseNormal[k * kParameterCount + k]);
    }
    const double t = result.tQuantile;
    // θ order: ln η0, ln B, A, AA. Report order: eta0, A, B, AA, BB.
    result.parameters = {
        {"eta0", "gf.s/cm2", eta0, std::exp(fit.parameters[0] - t * se[0]),
         std::exp(fit.parameters[0] + t * se[0]), false},
        {"A", "-", a, a - t * se[2], a + t * se[2], false},
        {"B", "s", b, std::exp(fit.parameters[1] - t * se[1]),
         std::exp(fit.parameters[1] + t * se[1]), false},
        {"AA", "K", aa, aa - t * se[3], aa + t * se[3], false},
        {"BB", "-", bb, -(aa + t * se[3]) / (tref + kSutterbyKelvin),
         -(aa - t * se[3]) / (tref + kSutterbyKelvin), true},
    };
    const std::array<std::size_t, 4> order{0, 2, 1, 3};  // ln η0, A, ln B, AA
    for (std::size_t j = 0; j < 4; ++j) {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t p = order[j];
            const std::size_t q = order[k];
            const double denominator = std::sqrt(fit.inverseNormal[p * kParameterCount + p] *
                                                 fit.inverseNormal[q * kParameterCount + q]);
            result.correlation[j][k] =
                denominator > 0.0 ? fit.inverseNormal[p * kParameterCount + q] / denominator : 0.0;
        }
    }

    double sum = 0.0;
    for (const FlowPoint& p : points) {
        const double fitted = result.law.Viscosity(p.temperature, p.shearRate);
        const double relative = (fitted - p.viscosity) / p.viscosity;
        result.points.push_back({p, fitted, relative});
        sum += relative * relative;
        result.maxRelative = std::max(result.maxRelative, std::fabs(relative));
    }
    result.rmsRelative = std::sqrt(sum / static_cast<double>(n));
    CheckFloatFaults("in the Sutterby fit");
    return result;
}

}  // namespace vellmar
