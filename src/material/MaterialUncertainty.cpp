/*
 * Checks a covariance against the law it belongs to, writes it as a TOML table and looks up single
 * standard deviations. The check works through names, shape, entries, symmetry and definiteness in
 * that order and returns the first fault as a text, empty when there is none. The writer and the
 * lookup don't run the check themselves. Matrix row and column i belong to parameters[i]
 * throughout, so the names can't be reordered without the matrix.
 */
#include "material/MaterialUncertainty.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "files/TomlText.h"
#include "laws/ParameterLimits.h"

namespace vellmar {

namespace {

// The eigenvalues of the symmetric matrix `a` by cyclic Jacobi rotations; the matrices here
// have at most a dozen rows, for which this converges in a few sweeps to full precision.
std::vector<double> SymmetricEigenvalues(std::vector<std::vector<double>> a) {
    // The matrix is taken by value because the rotations overwrite it; the caller's copy stays as
    // it was.
    const std::size_t n = a.size();
    // The cap ends the loop even if rounding keeps the off-diagonal sum above the threshold.
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (std::size_t p = 0; p < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                off += a[p][q] * a[p][q];
            }
        }
        // An absolute threshold on the sum of squares. It suits a correlation matrix, whose
        // diagonal entries are 1 or 0; a matrix of tiny entries would stop too early.
        if (off < 1e-30) {
            break;
        }
        for (std::size_t p = 0; p < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                // The rotation divides by this entry, and a zero needs no rotation anyway.
                if (a[p][q] == 0.0) {
                    continue;
                }
                // The rotation that makes a[p][q] zero. Here t is the tangent of its angle, the
                // smaller root of t² + 2θt − 1 = 0, so the angle stays within 45 degrees. For [[1,
                // 0.5], [0.5, 1]] θ is 0, t is 1 and c = s = 0.7071, which leaves 0.5 and 1.5 on
                // the diagonal.
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t = (theta >= 0.0 ? 1.0 : -1.0) /
                                 (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                // Columns p and q first, then rows p and q of that result; together they keep the
                // matrix symmetric and its eigenvalues unchanged. Both old values are saved before
                // either is overwritten.
                for (std::size_t k = 0; k < n; ++k) {
                    const double akp = a[k][p];
                    const double akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const double apk = a[p][k];
                    const double aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
            }
        }
    }
    // What remains on the diagonal are the eigenvalues, in no particular order.
    std::vector<double> values;
    for (std::size_t k = 0; k < n; ++k) {
        values.push_back(a[k][k]);
    }
    return values;
}

std::string Number(double value) {
    return ShortestNumberText(value);
}

}  // namespace

// The order of the checks matters: the sizes are settled before anything is indexed, finiteness
// before the comparisons, which a NaN would slip through, and the sign of the variances before
// their roots are taken.
std::string UncertaintyFault(const MaterialUncertainty& u, const ViscosityLaw& law) {
    const std::vector<LawParameter> known = law.Parameters();
    std::string names;
    for (const LawParameter& p : known) {
        names += (names.empty() ? "" : ", ") + p.name;
    }
    // Refusing an empty list also guarantees that the search for the smallest eigenvalue has an
    // element to find.
    if (u.parameters.empty()) {
        return "parameters: names no parameter; the law's are " + names;
    }
    std::set<std::string> seen;
    for (const std::string& name : u.parameters) {
        const bool isKnown = std::any_of(known.begin(), known.end(),
                                         [&](const LawParameter& p) { return p.name == name; });
        if (!isKnown) {
            return "parameters: \"" + name + "\" is not a parameter of the " + law.Name() +
                   " law; its parameters are " + names;
        }
        if (!seen.insert(name).second) {
            return "parameters: \"" + name + "\" is named twice";
        }
    }
    const std::size_t n = u.parameters.size();
    if (u.covariance.size() != n) {
        return "covariance: has " + std::to_string(u.covariance.size()) + " rows for " +
               std::to_string(n) + " parameters";
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (u.covariance[i].size() != n) {
            return "covariance: row " + std::to_string(i + 1) + " has " +
                   std::to_string(u.covariance[i].size()) + " entries for " + std::to_string(n) +
                   " parameters";
        }
        for (std::size_t j = 0; j < n; ++j) {
            if (!std::isfinite(u.covariance[i][j])) {
                return "covariance: entry (" + std::to_string(i + 1) + ", " +
                       std::to_string(j + 1) + ") is not finite";
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (u.covariance[i][i] < 0.0) {
            return "covariance: the variance of " + u.parameters[i] + ", " +
                   Number(u.covariance[i][i]) + ", is negative";
        }
        for (std::size_t j = 0; j < i; ++j) {
            const double a = u.covariance[i][j];
            const double b = u.covariance[j][i];
            // The tolerance is relative to the larger entry, so it works for any units: 4 and 4 +
            // 1e-12 pass, since 1e-12 is below 4e-12. Two zeros pass too.
            if (std::fabs(a - b) > 1e-12 * std::max(std::fabs(a), std::fabs(b))) {
                return "covariance: is not symmetric: entry (" + std::to_string(i + 1) + ", " +
                       std::to_string(j + 1) + ") is " + Number(a) + " but (" +
                       std::to_string(j + 1) + ", " + std::to_string(i + 1) + ") is " + Number(b);
            }
        }
    }
    // Positive semi-definite, judged on the correlation matrix so that parameters of very
    // different sizes (D1 near 1e13, n near 0.3) weigh alike.
    std::vector<std::vector<double>> r(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // Two roots multiplied, not the root of a product, which could overflow: variances of
            // 1e200 give 1e200 here, while their product exceeds a double. With variances 4 and 9
            // and covariance 3, the entry becomes 3 / (2 · 3) = 0.5.
            const double d = std::sqrt(u.covariance[i][i]) * std::sqrt(u.covariance[j][j]);
            // A parameter without variance keeps a row of zeros, which adds an eigenvalue of 0 and
            // so passes, provided it covaries with nothing.
            if (d > 0.0) {
                r[i][j] = u.covariance[i][j] / d;
            } else if (u.covariance[i][j] != 0.0) {
                return "covariance: " + u.parameters[i] + " and " + u.parameters[j] +
                       " covary although one of them has no variance";
            }
        }
    }
    const std::vector<double> eigen = SymmetricEigenvalues(r);
    const double smallest = *std::min_element(eigen.begin(), eigen.end());
    // The margin admits rounding: two fully correlated parameters have an exact eigenvalue of 0
    // that may come out slightly negative. A correlation of 1.5 gives 1 − 1.5 = −0.5 and is
    // refused.
    if (smallest < -1e-9) {
        return "covariance: is not positive semi-definite (its correlation matrix has the "
               "eigenvalue " +
               Number(std::round(smallest * 1e6) / 1e6) + "): no set of parameters can vary so";
    }
    if (u.dof && *u.dof < 1) {
        return "dof: " + std::to_string(*u.dof) + " must be at least 1";
    }
    std::set<std::string> logSeen;
    for (const std::string& name : u.logarithmic) {
        if (std::find(u.parameters.begin(), u.parameters.end(), name) == u.parameters.end()) {
            return "logarithmic: \"" + name + "\" is not one of the parameters of the covariance";
        }
        if (!logSeen.insert(name).second) {
            return "logarithmic: \"" + name + "\" is named twice";
        }
        // The search can't fail: the name is one of u.parameters, and those were all found in the
        // law above.
        const auto p = std::find_if(known.begin(), known.end(),
                                    [&](const LawParameter& q) { return q.name == name; });
        // Written as a negation so that a NaN is refused along with zero and negative values.
        if (!(p->value > 0.0)) {
            return "logarithmic: \"" + name + "\" is " + Number(p->value) +
                   ", which has no logarithm";
        }
    }
    return {};
}

// Optional keys are left out when they hold nothing. Each matrix row ends in a comma, the last one
// too, which TOML allows in an array.
std::string UncertaintyTableText(const MaterialUncertainty& u) {
    std::ostringstream out;
    out << "\n[uncertainty]\nparameters = [";
    for (std::size_t i = 0; i < u.parameters.size(); ++i) {
        out << (i == 0 ? "" : ", ") << TomlString(u.parameters[i]);
    }
    out << "]\n";
    if (!u.logarithmic.empty()) {
        out << "logarithmic = [";
        for (std::size_t i = 0; i < u.logarithmic.size(); ++i) {
            out << (i == 0 ? "" : ", ") << TomlString(u.logarithmic[i]);
        }
        out << "]\n";
    }
    out << "covariance = [\n";
    for (const std::vector<double>& row : u.covariance) {
        out << "    [";
        for (std::size_t j = 0; j < row.size(); ++j) {
            out << (j == 0 ? "" : ", ") << TomlFloat(row[j]);
        }
        out << "],\n";
    }
    out << "]\n";
    if (u.dof) {
        out << "dof = " << *u.dof << '\n';
    }
    if (!u.source.empty()) {
        out << "source = " << TomlString(u.source) << '\n';
    }
    return out.str();
}

// The bounds tests make a short or ragged matrix give nothing instead of a read past its end. A
// parameter with zero variance gives 0, not nothing.
std::optional<double> StandardDeviation(const MaterialUncertainty& u, const std::string& name) {
    for (std::size_t i = 0; i < u.parameters.size() && i < u.covariance.size(); ++i) {
        if (u.parameters[i] == name && i < u.covariance[i].size()) {
            return std::sqrt(u.covariance[i][i]);
        }
    }
    return std::nullopt;
}

}  // namespace vellmar
