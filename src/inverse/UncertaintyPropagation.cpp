#include "inverse/UncertaintyPropagation.h"

#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

#include "inverse/Sensitivities.h"
#include "kernels/Error.h"
#include "laws/Units.h"
#include "report/Headline.h"
#include "units/UnitError.h"

namespace vellmar {

namespace {

// The step. Each parameter is varied by ± its own standard deviation σ_i, not by a fixed
// fraction of its value:
//  - the difference y(p + σ) − y(p − σ) is then of the size of the very spread being
//    estimated, so that the solves' noise (about SensitivityTolerance × |y| each) stays a
//    fixed, tiny fraction of the answer's standard deviation, whatever the parameter's unit
//    or value — a parameter whose value is 0 (a D3 of 0 K/Pa) is varied like any other;
//  - the central difference over ± σ is the slope of the chord across the range the
//    parameter actually spreads over: for a response that curves within that range it is
//    the slope a straight line through the sampled spread has, which is what a Monte Carlo
//    of the same parameters sees, and for a response linear over it the two agree exactly.
// A side that leaves the law's domain (n + σ above 1, a WLF denominator through 0) is
// retried at half the step, a few times, before the parameter is refused.
constexpr int kStepHalvings = 6;

//! The normal distribution's 97.5 % quantile [-].
constexpr double kNormalQuantile = 1.959963984540054;

bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

//! The variable of the file's `key`: the law's parameter of that name, else of that name
//! without regard to case, else the shift's parameter of that key; nullptr for none.
const LawVariable* VariableOfKey(const std::vector<LawVariable>& variables, std::string_view key) {
    for (const LawVariable& v : variables) {
        if (v.name == key) {
            return &v;
        }
    }
    const std::string shifted = "shift." + std::string(key);
    for (const LawVariable& v : variables) {
        if (SameKey(v.name, key) || SameKey(v.name, shifted)) {
            return &v;
        }
    }
    return nullptr;
}

//! How many of the law's units one unit of the file's holds, for a parameter the law holds
//! in `lawUnit`: an SI file gives stresses in Pa, viscosities in Pa·s and a consistency in
//! Pa·sⁿ where the law holds gf/cm², gf·s/cm² and gf·sⁿ/cm², and a pressure coefficient
//! in K/Pa where the law holds K·cm²/gf; temperatures and times are K and s in both.
double FileToLawFactor(std::string_view lawUnit, bool si) {
    if (!si) {
        return 1.0;
    }
    if (lawUnit.rfind("gf", 0) == 0) {
        return units::kGfPerCm2PerPascal;
    }
    if (lawUnit.find("/gf") != std::string_view::npos) {
        return 1.0 / units::kGfPerCm2PerPascal;
    }
    return 1.0;
}

void CheckCovariance(const ParameterCovariance& c) {
    const std::size_t n = c.parameters.size();
    if (n == 0) {
        throw CaseRejected("the material's [uncertainty] names no parameters");
    }
    if (c.covariance.size() != n) {
        throw CaseRejected("the material's [uncertainty] covariance has " +
                           std::to_string(c.covariance.size()) + " rows for " + std::to_string(n) +
                           " parameters");
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<double>& row = c.covariance[i];
        if (row.size() != n) {
            throw CaseRejected("the material's [uncertainty] covariance row " +
                               std::to_string(i + 1) + " (" + c.parameters[i] + ") has " +
                               std::to_string(row.size()) + " entries for " + std::to_string(n) +
                               " parameters");
        }
        for (std::size_t j = 0; j < n; ++j) {
            if (!std::isfinite(row[j])) {
                throw CaseRejected("the material's [uncertainty] covariance of " + c.parameters[i] +
                                   " and " + c.parameters[j] + " is not a finite number");
            }
        }
        if (row[i] < 0.0) {
            throw CaseRejected("the material's [uncertainty] variance of " + c.parameters[i] +
                               " is negative");
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const double a = c.covariance[i][j];
            const double b = c.covariance[j][i];
            if (std::abs(a - b) > 1e-9 * std::max(std::abs(a), std::abs(b))) {
                throw CaseRejected("the material's [uncertainty] covariance is not symmetric: " +
                                   c.parameters[i] + " with " + c.parameters[j]);
            }
        }
    }
    // Positive semi-definite: the correlation matrix (each entry over σ_i σ_j, which makes
    // the test independent of the parameters' units) factored as L D Lᵀ, every pivot of D
    // at least 0, a pivot of 0 with nothing left in its column. A variance of 0 takes its
    // row out, and then its covariances must be 0 too.
    const std::string notDefinite =
        "the material's [uncertainty] covariance is not positive semi-definite: no "
        "distribution of the parameters has it";
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < n; ++i) {
        if (c.covariance[i][i] > 0.0) {
            kept.push_back(i);
            continue;
        }
        for (std::size_t j = 0; j < n; ++j) {
            if (c.covariance[i][j] != 0.0) {
                throw CaseRejected(notDefinite + " (" + c.parameters[i] +
                                   " has no variance but a covariance with " + c.parameters[j] +
                                   ")");
            }
        }
    }
    const std::size_t m = kept.size();
    std::vector<std::vector<double>> a(m, std::vector<double>(m));
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < m; ++j) {
            a[i][j] = c.covariance[kept[i]][kept[j]] /
                      std::sqrt(c.covariance[kept[i]][kept[i]] * c.covariance[kept[j]][kept[j]]);
        }
    }
    constexpr double kRoundoff = 1e-10;  // of a correlation [-]
    for (std::size_t k = 0; k < m; ++k) {
        const double pivot = a[k][k];
        if (pivot < -kRoundoff) {
            throw CaseRejected(notDefinite);
        }
        for (std::size_t i = k + 1; i < m; ++i) {
            if (pivot <= kRoundoff) {
                if (std::abs(a[i][k]) > 1e-6) {
                    throw CaseRejected(notDefinite);
                }
                continue;
            }
            const double f = a[i][k] / pivot;
            for (std::size_t j = k + 1; j < m; ++j) {
                a[i][j] -= f * a[k][j];
            }
        }
    }
}

}  // namespace

std::vector<InverseOutput> UncertaintyOutputs() {
    return {InverseOutput::PressureDrop, InverseOutput::ExitBulkTemperature,
            InverseOutput::LargestMeltTemperature};
}

double CoverageFactor(std::optional<double> dof) {
    if (!dof) {
        return kNormalQuantile;
    }
    if (!(*dof > 0.0) || !std::isfinite(*dof)) {
        throw CaseRejected("the material's [uncertainty] dof must be above 0");
    }
    return gsl_cdf_tdist_Pinv(0.975, *dof);
}

PropagatedUncertainty PropagateUncertainty(const CaseResult& run,
                                           const ParameterCovariance& covariance,
                                           const UncertaintyProgress& progress) {
    CheckCovariance(covariance);
    const std::size_t n = covariance.parameters.size();
    std::vector<bool> logarithmic(n, false);
    for (const std::string& name : covariance.logarithmic) {
        const auto at = std::find(covariance.parameters.begin(), covariance.parameters.end(), name);
        if (at == covariance.parameters.end()) {
            throw CaseRejected("the material's [uncertainty] names \"" + name +
                               "\" logarithmic, which is none of its parameters");
        }
        logarithmic[static_cast<std::size_t>(at - covariance.parameters.begin())] = true;
    }
    PropagatedUncertainty answer;
    answer.parameters = covariance.parameters;
    answer.dof = covariance.dof;
    answer.coverageFactor = CoverageFactor(covariance.dof);
    answer.logarithmic = logarithmic;
    const std::vector<InverseOutput> outputs = UncertaintyOutputs();
    for (InverseOutput output : outputs) {
        const OutputValue v = OutputOf(run, output);
        UncertainOutput u;
        u.output = output;
        u.value = v.value;
        u.numericalError = v.error;
        u.sensitivity.assign(n, 0.0);
        answer.outputs.push_back(std::move(u));
    }
    answer.steps.assign(n, 0.0);

    const Case& base = run.inputs;
    const std::vector<LawVariable> variables = LawVariablesOf(base);
    // The variables first, so that a logarithmic parameter without a logarithm is refused
    // before anything is solved.
    std::vector<const LawVariable*> found(n, nullptr);
    int planned = 0;  // [count]
    for (std::size_t i = 0; i < n; ++i) {
        found[i] = VariableOfKey(variables, covariance.parameters[i]);
        if (found[i] != nullptr && logarithmic[i] && !(found[i]->get(base) > 0.0)) {
            throw CaseRejected("the material's [uncertainty] carries " + covariance.parameters[i] +
                               " in its logarithm, but the run's value of it is not above 0");
        }
        if (found[i] != nullptr && covariance.covariance[i][i] > 0.0) {
            planned += 2;
        }
    }
    const auto solve = [&](Case varied) {
        std::vector<OutputValue> values =
            SensitivitySolve(std::move(varied), outputs, progress.solve);
        ++answer.solves;
        if (progress.solved) {
            progress.solved(answer.solves, planned);
        }
        return values;
    };
    // The second differences need the run itself at the sides' tolerance: a maximum over
    // the solution's nodes moves with the grid, which moves with the tolerance.
    std::vector<OutputValue> centre;
    if (planned > 0) {
        ++planned;
        centre = solve(base);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& key = covariance.parameters[i];
        const LawVariable* variable = found[i];
        if (variable == nullptr) {
            answer.notes.push_back("\"" + key + "\" is no parameter of the " +
                                   (run.law ? run.law->Name() : std::string("run's")) +
                                   " law the run computes with: its sensitivity is 0");
            continue;
        }
        const double sigma = std::sqrt(covariance.covariance[i][i]);  // [file unit]
        if (!(sigma > 0.0)) {
            continue;  // no variance, no contribution
        }
        const double factor = FileToLawFactor(variable->unit, covariance.si);
        const double x0 = variable->get(base);  // [law unit]
        // A logarithmic parameter is varied about ln p by its σ_q = σ / p, p its value in
        // the file's unit, and the slope ∂y/∂q over p is ∂y/∂p at p: the covariance of p
        // then gives the variance of y as Σ_q over ∂y/∂q does.
        const double p = x0 / factor;                      // [file unit]
        double step = logarithmic[i] ? sigma / p : sigma;  // [-] or [file unit]
        const double scale = logarithmic[i] ? p : 1.0;     // dp/dq [file unit]
        std::string failure;
        for (int attempt = 0; attempt <= kStepHalvings; ++attempt, step *= 0.5) {
            if (attempt > 0) {
                planned += 2;
            }
            failure.clear();
            std::vector<OutputValue> sides[2];
            try {
                for (int side = 0; side < 2; ++side) {
                    Case varied = base;
                    const double h = side == 0 ? step : -step;
                    variable->set(varied, logarithmic[i] ? x0 * std::exp(h) : x0 + h * factor);
                    sides[side] = solve(std::move(varied));
                }
            } catch (const CaseRejected& e) {
                failure = e.what();
            } catch (const ComputationError& e) {
                failure = e.what();
            } catch (const UnitError& e) {
                failure = e.what();
            }
            if (!failure.empty()) {
                continue;
            }
            for (std::size_t k = 0; k < outputs.size(); ++k) {
                UncertainOutput& o = answer.outputs[k];
                o.sensitivity[i] = (sides[0][k].value - sides[1][k].value) / (2.0 * step * scale);
                // Only over the full step: a halved one says nothing of the spread.
                const double second = sides[0][k].value + sides[1][k].value - 2.0 * centre[k].value;
                if (attempt == 0 && std::abs(second) > std::abs(o.curvature)) {
                    o.curvature = second;
                    o.curvedBy = key;
                }
            }
            answer.steps[i] = step;
            break;
        }
        if (!failure.empty()) {
            throw CaseRejected(
                "the material's uncertainty cannot be carried through: the case "
                "with " +
                key + " varied by its standard deviation, or by a 1/" +
                std::to_string(1 << kStepHalvings) + " of it, does not solve: " + failure);
        }
    }

    for (UncertainOutput& u : answer.outputs) {
        double variance = 0.0;  // [output unit²]
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                variance += u.sensitivity[i] * covariance.covariance[i][j] * u.sensitivity[j];
            }
        }
        // Rounding may leave the variance of a semi-definite covariance a hair below 0.
        u.std = std::sqrt(std::max(variance, 0.0));
        u.low = u.value - answer.coverageFactor * u.std;
        u.high = u.value + answer.coverageFactor * u.std;
        if (u.Curved()) {
            // Where the data leave a direction of the parameters poorly determined (a WLF
            // curvature from three temperatures), the answer is not linear over the spread
            // the covariance describes. The covariance's normal distribution is then no
            // good picture of the fit either: drawn from it, the parameters misfit the
            // data far beyond their noise along that direction, and a Monte Carlo of such
            // draws spreads the answer wider than the data allow. The first-order interval
            // stands, said to be one.
            const std::string by = u.std > 0.0
                                       ? " (second difference " +
                                             SignificantText(std::abs(u.curvature) / u.std, 2) +
                                             " standard deviations)"
                                       : " (with no first-order spread)";
            answer.notes.push_back("the " + std::string(OutputWords(u.output)) +
                                   " curves over \u00b1 \u03c3 of " + u.curvedBy + by +
                                   ": its interval is the first-order one");
        }
    }
    return answer;
}

}  // namespace vellmar
