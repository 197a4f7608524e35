/*
 * Fits viscosity laws to measured flow points by least squares on the logarithm of the viscosity,
 * and reports parameters, 95 % intervals, correlations and scores for comparing laws.
 * StartFromData reads rough values off the points, SpecOf turns them into one law's parameter
 * table with starts and held values, and FitLaw solves for the free entries and carries their
 * covariance over to the law's own parameters. FitAllLaws runs this for each fittable law and
 * sorts by AICc. The parameter table's order is shared throughout: free indices, units and results
 * are matched to it by position. FittedMaterial packs a finished fit for use.
 */
#include "fit/LawFit.h"

#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "fit/LeastSquares.h"
#include "kernels/FloatFault.h"
#include "laws/LawFromParameters.h"
#include "laws/Units.h"

namespace vellmar {

namespace {

constexpr double kSutterbyKelvin = 273.0;  // the Sutterby shift's T + 273

// Four significant digits for messages: 1043.2 becomes "1043" and 123456 becomes "1.235e+05".
std::string Number(double value) {
    std::ostringstream text;
    text.precision(4);
    text << value;
    return text.str();
}

// What the data say before any fit: the reference temperature, the shift between the
// temperatures and the flow curve's plateau, bend and slope there.
struct DataStart {
    double tref = 0.0;        // [K], the middle of the data
    double tmin = 0.0;        // [K]
    double eOverR = 0.0;      // [K]
    double eta0 = 0.0;        // [gf·s/cm²] plateau at tref
    double n = 0.5;           // [-] power-law index at the highest reduced rates
    double gHalf = 1.0;       // [1/s] reduced rate where the viscosity has halved
    double k = 1.0;           // [gf·sⁿ/cm²] power-law consistency at tref
    double lowestRate = 1.0;  // [1/s]
};

// Estimates the starting values without iterating: a linear regression gives the temperature
// shift, the shifted points form one flow curve, and the plateau, half-viscosity rate and end
// slope are read off that curve. It needs at least two points, each with a positive shear rate and
// viscosity, because it takes their logarithms and averages over the last two or more.
DataStart StartFromData(std::span<const FlowPoint> points) {
    DataStart s;
    double tlo = INFINITY;
    double thi = -INFINITY;
    s.lowestRate = INFINITY;
    for (const FlowPoint& p : points) {
        tlo = std::min(tlo, p.temperature + units::kZeroCelsius);
        thi = std::max(thi, p.temperature + units::kZeroCelsius);
        s.lowestRate = std::min(s.lowestRate, p.shearRate);
    }
    s.tmin = tlo;
    s.tref = 0.5 * (tlo + thi);
    // ln η ≈ c0 + c1 u + c2 ln γ, u = 1/T − 1/Tref: by superposition the curves shift along
    // a line of slope c2, so the horizontal shift is ln aT = c1 / (1 + c2) · u.
    const double n = static_cast<double>(points.size());
    // The means are taken off first so that c0 drops out and only a 2×2 system for c1 and c2
    // remains.
    double mu = 0.0, mx = 0.0, my = 0.0;
    for (const FlowPoint& p : points) {
        mu += (1.0 / (p.temperature + units::kZeroCelsius) - 1.0 / s.tref) / n;
        mx += std::log(p.shearRate) / n;
        my += std::log(p.viscosity) / n;
    }
    double suu = 0.0, sux = 0.0, sxx = 0.0, suy = 0.0, sxy = 0.0;
    for (const FlowPoint& p : points) {
        const double du = 1.0 / (p.temperature + units::kZeroCelsius) - 1.0 / s.tref - mu;
        const double dx = std::log(p.shearRate) - mx;
        const double dy = std::log(p.viscosity) - my;
        suu += du * du;
        sux += du * dx;
        sxx += dx * dx;
        suy += du * dy;
        sxy += dx * dy;
    }
    const double det = suu * sxx - sux * sux;
    // The determinant vanishes when temperature and shear rate do not vary independently, for
    // example when each temperature was measured at a single rate that rises in step with 1/T. E/R
    // then stays 0 here and is raised to the floor below.
    if (det > 0.0) {
        const double c1 = (suy * sxx - sxy * sux) / det;
        const double c2 = (sxy * suu - suy * sux) / det;
        // The factor 1 + c2 plays the part of the power-law index. With c1 = 3000 K and c2 = −0.6
        // the shift is 3000 / 0.4 = 7500 K. The floor of 0.1 keeps a very steep curve from blowing
        // the quotient up or turning its sign.
        s.eOverR = c1 / std::max(1.0 + c2, 0.1);
    }
    // Scatter can give a small or negative E/R; the floor makes every start describe a melt that
    // thins on heating.
    s.eOverR = std::max(s.eOverR, 100.0);
    // The master curve at tref.
    std::vector<std::pair<double, double>> master;  // (ln g, ln ηr)
    for (const FlowPoint& p : points) {
        // ln aT is positive below tref and negative above it. Adding it to ln γ and taking it from
        // ln η moves a point along the line of slope −1 on which superposition shifts a flow
        // curve.
        const double lnA = s.eOverR * (1.0 / (p.temperature + units::kZeroCelsius) - 1.0 / s.tref);
        master.emplace_back(std::log(p.shearRate) + lnA, std::log(p.viscosity) - lnA);
    }
    // Sorting by reduced rate is what lets the code below take the last entry as the highest rate,
    // stop at the first halved viscosity and cut off the last third.
    std::sort(master.begin(), master.end());
    double top = -INFINITY;
    for (const auto& [lng, lneta] : master) {
        top = std::max(top, lneta);
    }
    // The data may not reach the plateau, so the start lies 5 % above the highest reduced
    // viscosity.
    s.eta0 = 1.05 * std::exp(top);
    // If no point falls below half the plateau, the highest reduced rate stands in for the halving
    // rate.
    s.gHalf = std::exp(master.back().first);
    for (const auto& [lng, lneta] : master) {
        if (lneta < std::log(0.5 * s.eta0)) {
            s.gHalf = std::exp(lng);
            break;
        }
    }
    // The slope over the highest third of the reduced rates.
    const std::size_t from = master.size() - std::max<std::size_t>(master.size() / 3, 2);
    // At least two points enter the slope: 12 points use the last 4, while 5 points would give 5 /
    // 3 = 1 and so use 2. Centring on their mean gives the slope as gxy / gxx, with −0.5 assumed
    // if they share one reduced rate.
    double gx = 0.0, gy = 0.0;
    const double m = static_cast<double>(master.size() - from);
    for (std::size_t i = from; i < master.size(); ++i) {
        gx += master[i].first / m;
        gy += master[i].second / m;
    }
    double gxx = 0.0, gxy = 0.0;
    for (std::size_t i = from; i < master.size(); ++i) {
        gxx += (master[i].first - gx) * (master[i].first - gx);
        gxy += (master[i].first - gx) * (master[i].second - gy);
    }
    const double slope = gxx > 0.0 ? gxy / gxx : -0.5;
    // In the power-law region ln η falls with slope n − 1, so a slope of −0.65 gives n = 0.35. The
    // clamp keeps the start shear-thinning and the index positive even if scatter makes the end of
    // the curve rise or drop too steeply.
    s.n = std::clamp(1.0 + slope, 0.05, 0.9);
    // Puts the power law through the centre of the points used for the slope, with the clamped
    // index, so the level still fits when the clamp has changed the slope.
    s.k = std::exp(gy - (s.n - 1.0) * gx);
    return s;
}

// How the solver sees a parameter. A Log parameter is solved for as its logarithm, so it stays
// positive whatever step is tried, and its interval becomes a factor up and down instead of a plus
// and minus.
enum class Scale { Linear, Log };

struct ParameterSpec {
    std::string name;
    Scale scale = Scale::Linear;
    // Also the final value of a held parameter, since only free ones are overwritten during the
    // fit.
    double start = 0.0;  // in the law's units
    bool fixed = false;  // held: by the law's convention (T_ref, D2, D3) or by --fix
    // Computed from other parameters: neither solved for nor open to --fix, but still reported
    // with an uncertainty.
    bool derived = false;
};

// One fittable law as a table. The lawName may differ from the name the user gives, since for
// instance both Carreau-Yasuda variants build "carreau-yasuda" and differ only in their shift
// parameters.
struct LawSpec {
    std::string lawName;  // for LawFromParameters
    std::vector<ParameterSpec> parameters;
    // Fills the derived parameters from the others (the Sutterby BB); may be empty.
    std::function<void(std::map<std::string, double>&)> derive;
    // ∂(derived)/∂(parameter): the derived parameter's linear dependence.
    std::map<std::string, std::map<std::string, double>> derivedGradient;
};

// Builds the parameter table for one of the FittableLaws names, with starts that reproduce the
// plateau, bend and temperature slope in DataStart, then applies the fixed values. DataError if a
// fixed name does not belong to the law or its value is out of range.
LawSpec SpecOf(const std::string& law, const DataStart& s,
               const std::map<std::string, double>& fixed) {
    // Read before the fixed values are applied below, because the starts of D1 and A1 depend on
    // D2.
    const double d2 = fixed.count("D2") ? fixed.at("D2") : s.tmin - 100.0;
    const double c2 = 150.0;  // [K] a WLF constant typical 100 K or more above Tg
    LawSpec spec;
    if (law == "sutterby") {
        // Tref on the law's own scale: back to ℃, then plus 273. BB = −AA / tref makes AA / tref +
        // BB zero, so the shift is 1 at the reference temperature and eta0 is the plateau there.
        // Leaving BB free as well would let it trade off against eta0 and B.
        const double tref = s.tref - units::kZeroCelsius + kSutterbyKelvin;
        spec.lawName = "sutterby";
        spec.parameters = {{"eta0", Scale::Log, s.eta0},
                           {"A", Scale::Linear, 1.0 - s.n},
                           {"B", Scale::Log, 2.0 / s.gHalf},
                           {"AA", Scale::Linear, s.eOverR},
                           {"BB", Scale::Linear, -s.eOverR / tref, false, true}};
        spec.derive = [tref](std::map<std::string, double>& v) { v["BB"] = -v["AA"] / tref; };
        spec.derivedGradient["BB"]["AA"] = -1.0 / tref;
    } else if (law == "cross-wlf") {
        const double a2 = 50.0;
        const double span = a2 + s.tref - d2;
        // Chosen so that the WLF shift has the Arrhenius slope E/R / Tref² at tref. With E/R =
        // 7500 K, tref = 500 K and D2 = 390 K the span is 160 K and A1 = 0.03 · 25600 / 50 =
        // 15.36; back again, A1 · A2 / span² = 0.03 per K. D1 is then scaled up so that the
        // plateau at tref comes out as eta0.
        const double a1 = s.eOverR / (s.tref * s.tref) * span * span / a2;
        spec.lawName = "cross-wlf";
        // D2 is held because A1, A2 and D1 can make up for a change in it; freeing it would leave
        // the normal matrix singular. In tau_star, eta0 · gHalf is the stress at which the Cross
        // law halves the viscosity.
        spec.parameters = {{"n", Scale::Linear, s.n},
                           {"tau_star", Scale::Log, s.eta0 * s.gHalf},
                           {"D1", Scale::Log, s.eta0 * std::exp(a1 * (s.tref - d2) / span)},
                           {"D2", Scale::Linear, d2, true},
                           {"D3", Scale::Linear, 0.0, true},
                           {"A1", Scale::Linear, a1},
                           {"A2", Scale::Linear, a2}};
    } else if (law == "cross-arrhenius") {
        spec.lawName = "cross/arrhenius";
        // T_ref is held here and in the laws below: moving it only multiplies the shift by a
        // constant, which the remaining parameters absorb.
        spec.parameters = {{"eta0", Scale::Log, s.eta0},
                           {"tau_star", Scale::Log, s.eta0 * s.gHalf},
                           {"n", Scale::Linear, s.n},
                           {"shift.E_over_R", Scale::Linear, s.eOverR},
                           {"shift.T_ref", Scale::Linear, s.tref, true}};
    } else if (law == "carreau-yasuda-arrhenius" || law == "carreau-yasuda-wlf") {
        spec.lawName = "carreau-yasuda";
        spec.parameters = {{"eta0", Scale::Log, s.eta0},
                           {"eta_inf", Scale::Linear, 0.0, true},
                           {"lambda", Scale::Log, 1.0 / s.gHalf},
                           {"a", Scale::Log, 1.0},
                           {"n", Scale::Linear, s.n}};
        if (law == "carreau-yasuda-arrhenius") {
            spec.parameters.push_back({"shift.E_over_R", Scale::Linear, s.eOverR});
        } else {
            // C1 / C2 equals E/R / Tref², the same temperature slope at tref as the Arrhenius
            // start: 7500 K at 500 K gives 0.03 per K and C1 = 4.5.
            spec.parameters.push_back(
                {"shift.C1", Scale::Linear, s.eOverR * c2 / (s.tref * s.tref)});
            spec.parameters.push_back({"shift.C2", Scale::Log, c2});
        }
        spec.parameters.push_back({"shift.T_ref", Scale::Linear, s.tref, true});
    } else if (law == "power-law-exponential" || law == "power-law-arrhenius") {
        spec.lawName = "power-law";
        // The cutoff is held three decades below the lowest measured rate, where the points say
        // nothing about it.
        spec.parameters = {{"K", Scale::Log, s.k},
                           {"n", Scale::Linear, s.n},
                           {"shear_rate_cutoff", Scale::Log, 1e-3 * s.lowestRate, true}};
        if (law == "power-law-exponential") {
            spec.parameters.push_back({"shift.beta", Scale::Linear, s.eOverR / (s.tref * s.tref)});
        } else {
            spec.parameters.push_back({"shift.E_over_R", Scale::Linear, s.eOverR});
        }
        spec.parameters.push_back({"shift.T_ref", Scale::Linear, s.tref, true});
    }
    for (auto& [name, value] : fixed) {
        auto found = std::find_if(spec.parameters.begin(), spec.parameters.end(),
                                  [&](const ParameterSpec& p) { return p.name == name; });
        // D3, the pressure term, stays 0: the tube-flow model has no absolute pressure.
        if (found == spec.parameters.end() || found->derived || name == "D3") {
            std::string names;
            for (const ParameterSpec& p : spec.parameters) {
                if (!p.derived && p.name != "D3") {
                    names += (names.empty() ? "" : ", ") + p.name;
                }
            }
            throw DataError("--fix " + name + ": the " + law + " law has no parameter " + name +
                            "; its parameters are " + names);
        }
        // Written as a negated comparison so that NaN is refused too.
        if (found->scale == Scale::Log && !(value > 0.0)) {
            throw DataError("--fix " + name + "=" + Number(value) + ": " + name +
                            " must be positive");
        }
        // Overwrites the start, which values() in FitLaw passes on unchanged for a held parameter.
        // For one held by convention, such as D2, only its value changes.
        found->start = value;
        found->fixed = true;
    }
    return spec;
}

// Takes the map by value, since derive writes into it. The result keeps the table's order, on
// which FitLaw relies when it pairs units with entries by index; the unit is left empty here and
// read later from the built law.
std::vector<LawParameter> LawParameters(const LawSpec& spec, std::map<std::string, double> v) {
    if (spec.derive) {
        spec.derive(v);
    }
    std::vector<LawParameter> parameters;
    for (const ParameterSpec& p : spec.parameters) {
        parameters.push_back({p.name, v[p.name], ""});
    }
    return parameters;
}

}  // namespace

// The single list behind the name check in FitLaw and the loop in FitAllLaws. Its order also
// settles ties in AICc. A name added here needs a branch in SpecOf.
const std::vector<std::string>& FittableLaws() {
    static const std::vector<std::string> laws{"sutterby",           "cross-wlf",
                                               "cross-arrhenius",    "carreau-yasuda-arrhenius",
                                               "carreau-yasuda-wlf", "power-law-exponential",
                                               "power-law-arrhenius"};
    return laws;
}

// Checks that the points can determine the law, solves for the free parameters, then derives
// intervals, warnings and scores from the solution. Throws DataError for unsuitable input and
// ComputationError if the solver does not converge.
LawFitResult FitLaw(const std::string& law, std::span<const FlowPoint> points,
                    const std::map<std::string, double>& fixed) {
    if (std::find(FittableLaws().begin(), FittableLaws().end(), law) == FittableLaws().end()) {
        std::string names;
        for (const std::string& name : FittableLaws()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        throw DataError("law \"" + law + "\" cannot be fitted; the laws are " + names +
                        " (or auto)");
    }
    std::set<double> temperatures;
    std::set<double> rates;
    std::size_t weightedPoints = 0;
    for (const FlowPoint& p : points) {
        temperatures.insert(p.temperature);
        rates.insert(p.shearRate);
        weightedPoints += p.logUncertainty > 0.0 ? 1 : 0;
    }
    if (temperatures.size() < 2) {
        throw DataError("the data hold one temperature: the " + law +
                        " law's temperature shift needs data at two temperatures at least");
    }
    if (rates.size() < 3) {
        throw DataError("the data hold " + std::to_string(rates.size()) +
                        " distinct shear rates: the flow curve's shape needs three at least");
    }
    const DataStart start = StartFromData(points);
    const LawSpec spec = SpecOf(law, start, fixed);
    std::vector<std::size_t> free;  // indices into spec.parameters
    for (std::size_t k = 0; k < spec.parameters.size(); ++k) {
        if (!spec.parameters[k].fixed && !spec.parameters[k].derived) {
            free.push_back(k);
        }
    }
    const std::size_t n = points.size();
    const std::size_t p = free.size();
    // Two degrees of freedom at least must remain. The Cross-WLF law has 5 free parameters and so
    // needs 7 points; fixing one of them lowers that to 6.
    if (n < p + 2) {
        throw DataError(std::to_string(n) + " points cannot determine the " + std::to_string(p) +
                        " parameters of the " + law +
                        " law with an estimate of their uncertainty: give at least " +
                        std::to_string(p + 2));
    }
    // Weights apply only if each point has an uncertainty. With a partial set all sigmas stay 1,
    // since weighted and unweighted residuals cannot be mixed in one sum.
    const bool weighted = weightedPoints == n;
    std::vector<double> sigma(n, 1.0);
    for (std::size_t i = 0; i < n && weighted; ++i) {
        sigma[i] = points[i].logUncertainty;
    }

    // Maps the solver's vector to the law's values: starts for every entry first, then the free
    // ones from theta, undoing the logarithm where there is one. Theta is ordered as `free` is.
    const auto values = [&](std::span<const double> theta) {
        std::map<std::string, double> v;
        for (const ParameterSpec& q : spec.parameters) {
            v[q.name] = q.start;
        }
        for (std::size_t k = 0; k < p; ++k) {
            const ParameterSpec& q = spec.parameters[free[k]];
            v[q.name] = q.scale == Scale::Log ? std::exp(theta[k]) : theta[k];
        }
        return v;
    };
    // Each residual is ln(model / measured) over sigma, so a 10 % miss counts alike at high and
    // low viscosity. It returns false where the law cannot be built or gives a viscosity with no
    // finite logarithm, which marks the trial step as unusable instead of ending the fit.
    const auto residuals = [&](std::span<const double> theta, std::span<double> r) {
        try {
            const auto built = LawFromParameters(spec.lawName, LawParameters(spec, values(theta)));
            for (std::size_t i = 0; i < n; ++i) {
                const double eta = built->Viscosity(points[i].temperature, points[i].shearRate);
                if (!(eta > 0.0) || !std::isfinite(eta)) {
                    return false;
                }
                r[i] = (std::log(eta) - std::log(points[i].viscosity)) / sigma[i];
            }
        } catch (const VellmarError&) {
            return false;
        }
        return true;
    };
    // The Jacobian by central differences: every law here is smooth in its parameters, and
    // a step of 1e-6 in the fitted quantities (logarithms or values of order one to 1e4)
    // leaves some eight significant digits, ample for the solver and the covariance.
    const ResidualFunction model = [&](std::span<const double> theta, std::span<double> r,
                                       std::span<double> jacobian) {
        if (!residuals(theta, r)) {
            return false;
        }
        // An empty span means that only residuals are wanted, which saves 2p further evaluations.
        if (jacobian.empty()) {
            return true;
        }
        std::vector<double> t(theta.begin(), theta.end());
        std::vector<double> up(n), down(n);
        for (std::size_t k = 0; k < p; ++k) {
            // The step is relative for large values and absolute below 1: E/R = 7500 moves by
            // 0.0075, an index of 0.3 by 1e-6.
            const double h = 1e-6 * std::max(1.0, std::fabs(theta[k]));
            t[k] = theta[k] + h;
            const bool okUp = residuals(t, up);
            t[k] = theta[k] - h;
            const bool okDown = residuals(t, down);
            t[k] = theta[k];
            if (!okUp || !okDown) {
                return false;
            }
            for (std::size_t i = 0; i < n; ++i) {
                jacobian[i * p + k] = (up[i] - down[i]) / (2.0 * h);
            }
        }
        return true;
    };
    std::vector<double> theta0;
    for (const std::size_t k : free) {
        const ParameterSpec& q = spec.parameters[k];
        theta0.push_back(q.scale == Scale::Log ? std::log(q.start) : q.start);
    }
    FloatFaultScope faults;  // trial steps may overflow; none of it may leak to the caller
    const LeastSquaresResult fit = SolveLeastSquares(model, n, theta0);
    // Must come after the solve and before the results are computed, so that the check at the end
    // reports only faults from the solution itself.
    ClearFloatFaults();
    if (!fit.converged) {
        throw ComputationError("the " + law + " fit did not converge in " +
                               std::to_string(fit.iterations) + " iterations");
    }

    LawFitResult result;
    result.law = law;
    result.points = n;
    result.fittedCount = p;
    result.dof = n - p;
    result.weighted = weighted;
    result.referenceTemperature = start.tref;
    const std::map<std::string, double> v = values(fit.parameters);
    std::vector<LawParameter> final = LawParameters(spec, v);
    result.fitted = LawFromParameters(spec.lawName, final);
    const std::vector<LawParameter> withUnits = result.fitted->Parameters();

    const double dof = static_cast<double>(result.dof);
    // Known uncertainties fix the scale of the covariance, so it is used as it stands with the
    // normal quantile. Otherwise the scatter is estimated from the residuals, and Student's t
    // widens the interval for that: 2.228 instead of 1.960 at 10 degrees of freedom.
    const double s2 = weighted ? 1.0 : fit.sumOfSquares / dof;
    const double quantile = weighted ? 1.959963984540054 : gsl_cdf_tdist_Pinv(0.975, dof);
    // Covariance of θ, then of the law's own parameters through ∂value/∂θ.
    std::vector<std::vector<double>> cov(p, std::vector<double>(p));
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t k = 0; k < p; ++k) {
            cov[j][k] = s2 * fit.inverseNormal[j * p + k];
        }
    }
    // The uncertain parameters: the free ones, then the derived ones, in the law's order.
    std::vector<std::string> names;
    std::vector<std::vector<double>> gradient;  // ∂ name / ∂ θ
    for (std::size_t k = 0; k < spec.parameters.size(); ++k) {
        const ParameterSpec& q = spec.parameters[k];
        if (q.fixed) {
            continue;
        }
        // The derivative of a value by its own logarithm is the value itself, hence the factor for
        // Log parameters. A derived parameter whose source is held keeps a zero row, and so a zero
        // variance.
        std::vector<double> g(p, 0.0);
        if (q.derived) {
            for (const auto& [of, d] : spec.derivedGradient.at(q.name)) {
                for (std::size_t j = 0; j < p; ++j) {
                    const ParameterSpec& f = spec.parameters[free[j]];
                    if (f.name == of) {
                        g[j] = d * (f.scale == Scale::Log ? v.at(of) : 1.0);
                    }
                }
            }
        } else {
            const std::size_t j =
                static_cast<std::size_t>(std::find(free.begin(), free.end(), k) - free.begin());
            g[j] = q.scale == Scale::Log ? v.at(q.name) : 1.0;
        }
        names.push_back(q.name);
        gradient.push_back(g);
        // The fit's distribution is normal in the quantities it fitted: a scale fitted by
        // its logarithm is to be carried through in its logarithm.
        if (!q.derived && q.scale == Scale::Log) {
            result.uncertainty.logarithmic.push_back(q.name);
        }
    }
    result.uncertainty.parameters = names;
    result.uncertainty.covariance.assign(names.size(), std::vector<double>(names.size(), 0.0));
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = 0; b < names.size(); ++b) {
            double sum = 0.0;
            for (std::size_t j = 0; j < p; ++j) {
                for (std::size_t k = 0; k < p; ++k) {
                    sum += gradient[a][j] * cov[j][k] * gradient[b][k];
                }
            }
            result.uncertainty.covariance[a][b] = sum;
        }
    }
    // The two triangles are summed in different orders and may differ in the last digits, so one
    // is copied onto the other.
    for (std::size_t a = 0; a < names.size(); ++a) {  // exactly symmetric
        for (std::size_t b = 0; b < a; ++b) {
            result.uncertainty.covariance[a][b] = result.uncertainty.covariance[b][a];
        }
    }
    result.uncertainty.dof = static_cast<int>(result.dof);

    for (std::size_t k = 0; k < spec.parameters.size(); ++k) {
        const ParameterSpec& q = spec.parameters[k];
        LawFitParameter out;
        out.name = q.name;
        out.unit = withUnits[k].unit;
        out.value = withUnits[k].value;
        out.low = out.high = out.value;
        out.fixed = q.fixed;
        out.derived = q.derived;
        const auto at = std::find(free.begin(), free.end(), k);
        if (at != free.end()) {
            const std::size_t j = static_cast<std::size_t>(at - free.begin());
            const double half = quantile * std::sqrt(cov[j][j]);
            const double t = fit.parameters[j];
            // The interval is symmetric in the fitted quantity. For a Log value of 1000 with half
            // = 0.111 it runs from about 895 to 1117.
            out.low = q.scale == Scale::Log ? std::exp(t - half) : t - half;
            out.high = q.scale == Scale::Log ? std::exp(t + half) : t + half;
        } else if (q.derived) {
            // Looked up by name, because `names` also holds derived entries and its positions
            // differ from those in `free`.
            const auto row = std::find(names.begin(), names.end(), q.name) - names.begin();
            const double half =
                quantile * std::sqrt(result.uncertainty.covariance[static_cast<std::size_t>(row)]
                                                                  [static_cast<std::size_t>(row)]);
            out.low = out.value - half;
            out.high = out.value + half;
        }
        // For a Log parameter this triggers once half exceeds about 0.48, where exp(half) −
        // exp(−half) passes 1.
        if (!out.fixed && !out.derived && out.high - out.low > std::fabs(out.value)) {
            result.warnings.push_back(out.name +
                                      " is not determined by the data: its 95 % "
                                      "interval, " +
                                      Number(out.low) + " to " + Number(out.high) + " " + out.unit +
                                      ", is wider than its value " + Number(out.value));
        }
        result.parameters.push_back(out);
    }
    for (const std::size_t k : free) {
        result.fittedNames.push_back(spec.parameters[k].name);
    }
    result.correlation.assign(p, std::vector<double>(p, 0.0));
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t k = 0; k < p; ++k) {
            // The correlation is between the fitted quantities, so logarithms for Log parameters.
            // A zero variance gives 0 instead of a division by zero, and k < j reports each pair
            // once.
            const double d = std::sqrt(cov[j][j] * cov[k][k]);
            result.correlation[j][k] = d > 0.0 ? cov[j][k] / d : 0.0;
            if (k < j && std::fabs(result.correlation[j][k]) > kUndeterminedCorrelation) {
                result.warnings.push_back(
                    result.fittedNames[k] + " and " + result.fittedNames[j] +
                    " are not determined separately by the data: their correlation is " +
                    Number(result.correlation[j][k]) + " (fix one of them with --fix)");
            }
        }
    }

    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double eta = result.fitted->Viscosity(points[i].temperature, points[i].shearRate);
        // Signed and relative to the measurement: +0.1 means the law lies 10 % above the point.
        // These figures are unweighted, even if the fit was weighted.
        const double relative = (eta - points[i].viscosity) / points[i].viscosity;
        result.relative.push_back(relative);
        sum += relative * relative;
        result.maxRelative = std::max(result.maxRelative, std::fabs(relative));
    }
    result.rmsRelative = std::sqrt(sum / static_cast<double>(n));
    // χ² against the data's own uncertainties, or against the assumed scatter.
    result.chiSquare =
        weighted ? fit.sumOfSquares : fit.sumOfSquares / (kAssumedNoise * kAssumedNoise);
    // The value χ² would exceed with probability kLackOfFitLevel if the law were right and the
    // scatter as stated or assumed.
    result.chiSquareLimit = gsl_cdf_chisq_Pinv(1.0 - kLackOfFitLevel, dof);
    result.lackOfFit = result.chiSquare > result.chiSquareLimit;
    // AICc from the Gaussian likelihood: with known scatter χ² + 2p, with estimated scatter
    // N ln(RSS/N) + 2p, each with the small-sample term 2p(p+1)/(N−p−1).
    const double pn = static_cast<double>(p);
    const double nn = static_cast<double>(n);
    // With 12 points and 5 parameters the term is 2 · 5 · 6 / 6 = 10, so extra parameters cost
    // much on small data sets. Constants common to the laws are dropped, so AICc values compare
    // only between fits to the same points with the same weighting.
    const double correction = nn - pn - 1.0 > 0.0 ? 2.0 * pn * (pn + 1.0) / (nn - pn - 1.0) : 0.0;
    result.aicc = (weighted ? fit.sumOfSquares : nn * std::log(fit.sumOfSquares / nn)) + 2.0 * pn +
                  correction;
    CheckFloatFaults("in the " + law + " fit");
    return result;
}

// Fits each law independently, so a law that fails is noted in `failures`, if given, and the
// others go on. The result is sorted best first and is empty if no law could be fitted.
std::vector<LawFitResult> FitAllLaws(std::span<const FlowPoint> points,
                                     const std::map<std::string, double>& fixed,
                                     std::vector<std::string>* failures) {
    std::vector<LawFitResult> fits;
    for (const std::string& law : FittableLaws()) {
        // A fixed value applies to each law that has the parameter.
        std::map<std::string, double> own;
        for (const auto& [name, value] : fixed) {
            try {
                // Run only for its exception: each fixed value is tried alone, and one that SpecOf
                // refuses is left out for this law. Passed on together, a single foreign name
                // would make FitLaw refuse the whole fit.
                SpecOf(law, StartFromData(points), {{name, value}});
                own[name] = value;
            } catch (const DataError&) {
            }
        }
        try {
            fits.push_back(FitLaw(law, points, own));
        } catch (const VellmarError& error) {
            if (failures != nullptr) {
                failures->push_back(law + ": " + error.what());
            }
        }
    }
    // The lowest AICc comes first; the stable sort leaves equal scores in the order of
    // FittableLaws.
    std::stable_sort(fits.begin(), fits.end(),
                     [](const LawFitResult& a, const LawFitResult& b) { return a.aicc < b.aicc; });
    return fits;
}

// False only for the Sutterby law with nothing fixed and no uncertainties. One point with an
// uncertainty is enough here, whereas FitLaw weighs only if each point has one.
bool NeedsLawFit(const std::string& law, const std::map<std::string, double>& fixed,
                 std::span<const FlowPoint> points) {
    const bool weighted = std::any_of(points.begin(), points.end(),
                                      [](const FlowPoint& p) { return p.logUncertainty > 0.0; });
    return law != "sutterby" || !fixed.empty() || weighted;
}

// Finds the first name, in the map's alphabetical order, that no fit in `fits` holds fixed. This
// catches a misspelt name after FitAllLaws, which drops names per law without a message.
std::optional<std::string> UnusedFixedName(std::span<const LawFitResult> fits,
                                           const std::map<std::string, double>& fixed) {
    for (const auto& [name, value] : fixed) {
        const bool used = std::any_of(fits.begin(), fits.end(), [&](const LawFitResult& f) {
            return std::any_of(f.parameters.begin(), f.parameters.end(),
                               [&](const LawFitParameter& p) { return p.name == name && p.fixed; });
        });
        if (!used) {
            return name;
        }
    }
    return std::nullopt;
}

// Takes its own clone of the law, so the material does not depend on the fit result's lifetime.
// The validity ranges are the extremes of the measured points, so `points` must not be empty and
// should be those the fit used.
Material FittedMaterial(const LawFitResult& fit, std::span<const FlowPoint> points,
                        const std::string& name, const std::string& source) {
    Material material;
    material.name = name;
    material.source = source;
    material.units = "cgs";
    material.law = fit.fitted->Clone();
    // The highest temperature starts at −∞ because ℃ values may be negative; shear rates are
    // positive, so 0 serves for theirs.
    double tmin = INFINITY, tmax = -INFINITY, gmin = INFINITY, gmax = 0.0;
    for (const FlowPoint& p : points) {
        tmin = std::min(tmin, p.temperature);
        tmax = std::max(tmax, p.temperature);
        gmin = std::min(gmin, p.shearRate);
        gmax = std::max(gmax, p.shearRate);
    }
    material.temperatureRange = ValueRange{tmin, tmax};
    material.shearRateRange = ValueRange{gmin, gmax};
    material.uncertainty = fit.uncertainty;
    // The copy above has to come first, since the source is written into it.
    material.uncertainty->source = source;
    return material;
}

}  // namespace vellmar
