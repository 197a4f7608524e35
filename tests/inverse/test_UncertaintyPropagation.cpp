// The material's uncertainty carried through to the answer: the linear propagation against
// a seeded Monte Carlo of forward runs, a single variance against a finite difference of
// two runs made here, the interval's coverage factor against the tables of the normal and
// Student's t distributions, and the refusals of covariances that do not fit.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "InverseCases.h"
#include "app/CaseRunner.h"
#include "inverse/UncertaintyCommand.h"
#include "inverse/UncertaintyPropagation.h"
#include "laws/CrossWlfLaw.h"
#include "material/Material.h"
#include "material/MaterialFile.h"

namespace vellmar {
namespace {

// gf/cm² per Pa: 1 Pa = 10 dyn/cm², 1 gf = 980.665 dyn (standard gravity).
constexpr double kGfPerPa = 10.0 / 980.665;

// The HDPE Cross-WLF set of the material library, in the SI units of its file.
struct CrossWlfSi {
    double n = 0.393539;       // [-]
    double tauStar = 64568.9;  // [Pa]
    double d1 = 3.76174e15;    // [Pa·s]
    double d2 = 153.15;        // [K]
    double d3 = 0.0;           // [K/Pa]
    double a1 = 33.21;         // [-]
    double a2 = 51.6;          // [K]
};

std::shared_ptr<const Material> MaterialOf(const CrossWlfSi& p) {
    auto material = std::make_shared<Material>();
    material->units = "SI";
    material->law = std::make_unique<CrossWlfLaw>(p.n, p.tauStar * kGfPerPa, p.d1 * kGfPerPa, p.d2,
                                                  p.d3 / kGfPerPa, p.a1, p.a2);
    return material;
}

// A short tube, cheap to solve many times: 0.4 cm across, 2 cm long, 2.5 cm³/s of melt
// entering at 240 ℃ against a wall at 260 ℃, inside the set's stated range.
Case ShortTube(const CrossWlfSi& p, double tolerance) {
    Case c = test::DefaultAccurateCase(tolerance);
    c.tube.length = 2.0;
    c.output.layers = 4;
    c.output.lengthDivisions = 5;
    c.temperatures.wall = 260.0;
    c.temperatures.inlet = 240.0;
    c.material.material = MaterialOf(p);
    return c;
}

// The parameters varied, in the covariance's order, and their standard deviations and
// correlations as a fit of a flow-curve table might leave them: D1 and A1 strongly
// correlated (both set the zero-shear viscosity at the table's temperatures), n and τ*
// anti-correlated (both set where and how steeply the curve bends).
const std::vector<std::string> kKeys = {"n", "tau_star", "D1", "A1", "A2"};
const double kSigma[] = {0.006, 2500.0, 5.6e14, 0.25, 0.6};  // [-, Pa, Pa·s, -, K]
const double kCorrelation[5][5] = {{1.0, -0.6, 0.0, 0.0, 0.0},
                                   {-0.6, 1.0, 0.0, 0.0, 0.0},
                                   {0.0, 0.0, 1.0, 0.9, 0.3},
                                   {0.0, 0.0, 0.9, 1.0, 0.2},
                                   {0.0, 0.0, 0.3, 0.2, 1.0}};

ParameterCovariance Covariance() {
    ParameterCovariance c;
    c.parameters = kKeys;
    c.si = true;
    c.covariance.assign(5, std::vector<double>(5, 0.0));
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            c.covariance[i][j] = kCorrelation[i][j] * kSigma[i] * kSigma[j];
        }
    }
    return c;
}

// The lower Cholesky factor of a small symmetric positive-definite matrix.
std::vector<std::vector<double>> Cholesky(const std::vector<std::vector<double>>& a) {
    const std::size_t n = a.size();
    std::vector<std::vector<double>> l(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            double sum = a[i][j];
            for (std::size_t k = 0; k < j; ++k) {
                sum -= l[i][k] * l[j][k];
            }
            l[i][j] = i == j ? std::sqrt(sum) : sum / l[j][j];
        }
    }
    return l;
}

std::vector<double> OutputsOf(const CaseResult& r) {
    std::vector<double> values;
    for (InverseOutput output : UncertaintyOutputs()) {
        values.push_back(OutputOf(r, output).value);
    }
    return values;
}

// Parameters drawn from N(p, Σ) through its Cholesky factor, each draw run forward; the
// sample standard deviation of each output against the propagated one. With N draws the
// sample standard deviation of a normal output is off by a relative 1/√(2N) (one
// standard error): 4.1 % at N = 300. The bound, 4 standard errors plus 3 % for what the
// chord over ± σ and the response's curvature over the sampled spread leave between the
// first-order propagation and the sampling, fails a propagation off by a fifth or more.
TEST(UncertaintyPropagation, AgreesWithAMonteCarloOfForwardRuns) {
    constexpr int kDraws = 300;
    const CrossWlfSi p0;
    const CaseResult run = RunCase(ShortTube(p0, 1e-5));
    const ParameterCovariance covariance = Covariance();
    const PropagatedUncertainty propagated = PropagateUncertainty(run, covariance);
    ASSERT_EQ(propagated.outputs.size(), 3u);

    const auto l = Cholesky(covariance.covariance);
    std::mt19937_64 random(20240623);
    std::normal_distribution<double> normal;
    // The pressure drop and the exit bulk temperature; the largest melt temperature is a
    // maximum over the solution's nodes, which move with the tolerance, so that at the
    // loose tolerance of the draws its numerical scatter (about 1e-5 of 533 K) swamps the
    // material's spread of it (a few thousandths of a kelvin here, against the wall's
    // fixed temperature).
    constexpr int kSampled = 2;
    std::vector<double> sum(kSampled, 0.0), sumSquares(kSampled, 0.0);
    for (int draw = 0; draw < kDraws; ++draw) {
        double z[5];
        for (double& zi : z) {
            zi = normal(random);
        }
        double x[5];
        const double mean[5] = {p0.n, p0.tauStar, p0.d1, p0.a1, p0.a2};
        for (int i = 0; i < 5; ++i) {
            x[i] = mean[i];
            for (int k = 0; k <= i; ++k) {
                x[i] += l[i][k] * z[k];
            }
        }
        CrossWlfSi p = p0;
        p.n = x[0];
        p.tauStar = x[1];
        p.d1 = x[2];
        p.a1 = x[3];
        p.a2 = x[4];
        const std::vector<double> y = OutputsOf(RunCase(ShortTube(p, 1e-5)));
        for (int k = 0; k < kSampled; ++k) {
            sum[k] += y[k];
            sumSquares[k] += y[k] * y[k];
        }
    }
    const double bound = 4.0 / std::sqrt(2.0 * kDraws) + 0.03;
    for (int k = 0; k < kSampled; ++k) {
        const UncertainOutput& u = propagated.outputs[k];
        SCOPED_TRACE(std::string(OutputKey(u.output)));
        const double mean = sum[k] / kDraws;
        const double sample = std::sqrt((sumSquares[k] - kDraws * mean * mean) / (kDraws - 1));
        ASSERT_GT(u.std, 0.0);
        EXPECT_NEAR(sample / u.std, 1.0, bound) << "sample " << sample << ", propagated " << u.std;
    }
}

// The fit's own distribution, normal in the logarithms of the scales it fitted by their
// logarithms (q = ln p, Σ_q,ij = Σ_ij / (p_i p_j)), sampled and run forward, against the
// propagation in the same parameterisation. Two materials:
//  - the HDPE set with the hand-written covariance above, τ* and D1 taken as logarithmic: a
//    well-determined material, where the two agree within the sampling error (bound as in
//    the test above) and no output is said to curve;
//  - the README's worked example, Cross–WLF fitted by vellmar-fit to the polystyrene table
//    (ln D1 known to ± 1.27, correlated −0.999 with A2), in the README's case: along the
//    direction the three temperatures leave undetermined, the pressure drop is no longer
//    linear, the samples spread it several times as widely as the first order does, and
//    the propagation must say so rather than give its interval as the answer.
TEST(UncertaintyPropagation, LogarithmicScalesAgreeWithAMonteCarloOfTheFitsDistribution) {
    constexpr int kDraws = 300;
    const double bound = 4.0 / std::sqrt(2.0 * kDraws) + 0.03;
    const Material fitted = ReadMaterialFile(VELLMAR_TEST_DATA_DIR "/ps-viscometer-fit.toml");
    ASSERT_TRUE(fitted.uncertainty);
    std::vector<double> psValues;  // [cgs] n, τ*, D1, D2, D3, A1, A2
    for (const LawParameter& p : fitted.law->Parameters()) {
        psValues.push_back(p.value);
    }
    // The HDPE set in cgs.
    const CrossWlfSi h;
    const std::vector<double> hdpeValues = {
        h.n, h.tauStar * kGfPerPa, h.d1 * kGfPerPa, h.d2, h.d3, h.a1, h.a2};
    ParameterCovariance hdpe = Covariance();
    hdpe.logarithmic = {"tau_star", "D1"};
    const ParameterCovariance ps = *MaterialCovariance(fitted);
    ASSERT_EQ(ps.logarithmic, (std::vector<std::string>{"tau_star", "D1"}));

    const auto caseOf = [](const std::vector<double>& v, bool readme) {
        auto material = std::make_shared<Material>();
        material->law = std::make_unique<CrossWlfLaw>(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        Case c = test::DefaultAccurateCase(1e-5);
        if (readme) {  // vellmar-run --wall-temperature 230 --initial-temperature 220
            c.temperatures.wall = 230.0;
            c.temperatures.inlet = 220.0;
        } else {
            c.tube.length = 2.0;
            c.output.layers = 4;
            c.output.lengthDivisions = 5;
            c.temperatures.wall = 260.0;
            c.temperatures.inlet = 240.0;
        }
        c.material.material = material;
        return c;
    };
    const struct {
        const char* name;
        std::vector<double> values;  // [cgs]
        ParameterCovariance covariance;
        double fileToCgs;  // per unit of a stress or viscosity in the covariance [-]
        bool readme;
        bool pressureDropCurves;
    } cases[] = {{"HDPE, well determined", hdpeValues, hdpe, kGfPerPa, false, false},
                 {"README example", psValues, ps, 1.0, true, true}};
    // The covariance's keys in the law's parameter order.
    const std::vector<std::string> order = {"n", "tau_star", "D1", "D2", "D3", "A1", "A2"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParameterCovariance& cov = c.covariance;
        const std::size_t m = cov.parameters.size();
        const PropagatedUncertainty propagated =
            PropagateUncertainty(RunCase(caseOf(c.values, c.readme)), cov);
        // Σ_q and the mean of q, in the covariance's units.
        std::vector<std::size_t> at(m);
        std::vector<bool> log(m);
        std::vector<double> scale(m), mean(m);
        for (std::size_t i = 0; i < m; ++i) {
            at[i] = static_cast<std::size_t>(
                std::find(order.begin(), order.end(), cov.parameters[i]) - order.begin());
            log[i] = std::find(cov.logarithmic.begin(), cov.logarithmic.end(), cov.parameters[i]) !=
                     cov.logarithmic.end();
            const bool stress = cov.parameters[i] == "tau_star" || cov.parameters[i] == "D1";
            const double p = c.values[at[i]] / (stress ? c.fileToCgs : 1.0);  // [file unit]
            scale[i] = log[i] ? p : 1.0;
            mean[i] = log[i] ? std::log(p) : p;
        }
        std::vector<std::vector<double>> sq(m, std::vector<double>(m));
        for (std::size_t i = 0; i < m; ++i) {
            for (std::size_t j = 0; j < m; ++j) {
                sq[i][j] = cov.covariance[i][j] / (scale[i] * scale[j]);
            }
        }
        const auto l = Cholesky(sq);
        std::mt19937_64 random(20270103);
        std::normal_distribution<double> normal;
        constexpr int kSampled = 2;  // the pressure drop and the exit bulk temperature
        std::vector<double> sum(kSampled, 0.0), sumSquares(kSampled, 0.0);
        for (int draw = 0; draw < kDraws; ++draw) {
            std::vector<double> z(m);
            for (double& zi : z) {
                zi = normal(random);
            }
            std::vector<double> v = c.values;
            for (std::size_t i = 0; i < m; ++i) {
                double q = mean[i];
                for (std::size_t k = 0; k <= i; ++k) {
                    q += l[i][k] * z[k];
                }
                const bool stress = cov.parameters[i] == "tau_star" || cov.parameters[i] == "D1";
                v[at[i]] = (log[i] ? std::exp(q) : q) * (stress ? c.fileToCgs : 1.0);
            }
            const std::vector<double> y = OutputsOf(RunCase(caseOf(v, c.readme)));
            for (int k = 0; k < kSampled; ++k) {
                sum[k] += y[k];
                sumSquares[k] += y[k] * y[k];
            }
        }
        for (int k = 0; k < kSampled; ++k) {
            const UncertainOutput& u = propagated.outputs[k];
            SCOPED_TRACE(std::string(OutputKey(u.output)));
            const double average = sum[k] / kDraws;
            const double sample =
                std::sqrt((sumSquares[k] - kDraws * average * average) / (kDraws - 1));
            ASSERT_GT(u.std, 0.0);
            if (k == 0) {
                EXPECT_EQ(u.Curved(), c.pressureDropCurves) << u.curvature << " " << u.std;
            }
            if (u.Curved()) {
                // Said to curve: the samples do spread it beyond the first order.
                EXPECT_GT(sample / u.std, 1.0 + bound)
                    << "sample " << sample << ", propagated " << u.std;
            } else {
                EXPECT_NEAR(sample / u.std, 1.0, bound)
                    << "sample " << sample << ", propagated " << u.std;
            }
        }
    }
}

// One parameter with a variance, τ* in Pa: each output's standard deviation is
// |∂y/∂τ*| σ, the derivative taken here from two runs at τ* ± σ/2 with the law built from
// the SI values by hand (a step other than the propagation's, so that the two differences
// share no rounding: a curvature over the range leaves them a few parts in a thousand
// apart). The 95 % interval is value ± 1.959964 σ_y without degrees of freedom and value ±
// 2.570582 σ_y with 5 (Student's t table). D3, which no run sees (the model has no
// absolute pressure), and a key the law does not have get sensitivity 0 with their
// variances, not an error.
TEST(UncertaintyPropagation, OneVarianceGivesTheSensitivityTimesTheStandardDeviation) {
    const CrossWlfSi p0;
    const CaseResult run = RunCase(ShortTube(p0, 1e-7));
    constexpr double kTauSigma = 3000.0;  // [Pa]
    ParameterCovariance covariance;
    covariance.parameters = {"D3", "TAU_STAR", "no_such_key"};
    covariance.covariance = {{1e-14, 0.0, 0.0}, {0.0, kTauSigma * kTauSigma, 0.0}, {0.0, 0.0, 4.0}};
    covariance.si = true;
    const double t5 = 2.570582;  // t(0.975; 5)
    for (const std::optional<double> dof : {std::optional<double>(), std::optional<double>(5)}) {
        SCOPED_TRACE(dof ? "dof 5" : "no dof");
        covariance.dof = dof;
        const PropagatedUncertainty u = PropagateUncertainty(run, covariance);
        EXPECT_NEAR(u.coverageFactor, dof ? t5 : 1.959964, 1e-6);
        ASSERT_EQ(u.notes.size(), 1u);
        EXPECT_NE(u.notes[0].find("no_such_key"), std::string::npos) << u.notes[0];

        CrossWlfSi up = p0, down = p0;
        up.tauStar += 0.5 * kTauSigma;
        down.tauStar -= 0.5 * kTauSigma;
        const std::vector<double> yUp = OutputsOf(RunCase(ShortTube(up, 1e-7)));
        const std::vector<double> yDown = OutputsOf(RunCase(ShortTube(down, 1e-7)));
        ASSERT_EQ(u.outputs.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const UncertainOutput& o = u.outputs[k];
            SCOPED_TRACE(std::string(OutputKey(o.output)));
            const double derivative = (yUp[k] - yDown[k]) / kTauSigma;  // [unit/Pa]
            EXPECT_NEAR(o.std, std::abs(derivative) * kTauSigma,
                        5e-3 * std::abs(derivative) * kTauSigma + 1e-6);
            EXPECT_EQ(o.sensitivity[0], 0.0);  // D3
            EXPECT_EQ(o.sensitivity[2], 0.0);  // no such key
            EXPECT_NEAR(o.high - o.value, (dof ? t5 : 1.959964) * o.std, 1e-6 * o.std + 1e-12);
            EXPECT_NEAR(o.value - o.low, o.high - o.value, 1e-9 * (o.high - o.value) + 1e-12);
            EXPECT_EQ(o.value, OutputOf(run, o.output).value);
            EXPECT_EQ(o.numericalError, OutputOf(run, o.output).error);
        }
        // τ* spread by 5 % moves the pressure drop far beyond its numerical error bar.
        EXPECT_TRUE(u.outputs[0].MaterialDominates());
        EXPECT_EQ(u.steps[1], kTauSigma);
    }
}

// A covariance that does not fit its parameters is refused with what is wrong, before any
// varied case is solved, and so is a dof that no Student's t has.
TEST(UncertaintyPropagation, ACovarianceThatDoesNotFitIsRefused) {
    const CaseResult run = RunCase(ShortTube(CrossWlfSi{}, 1e-4));
    const struct {
        const char* name;
        std::vector<std::string> keys;
        std::vector<std::vector<double>> covariance;
        std::optional<double> dof;
        const char* message;
    } cases[] = {
        {"no parameters", {}, {}, std::nullopt, "names no parameters"},
        {"rows", {"n", "A1"}, {{1e-4, 0.0}}, std::nullopt, "has 1 rows for 2 parameters"},
        {"row length",
         {"n", "A1"},
         {{1e-4, 0.0}, {0.0}},
         std::nullopt,
         "row 2 (A1) has 1 entries for 2 parameters"},
        {"not symmetric",
         {"n", "A1"},
         {{1e-4, 1e-3}, {2e-3, 1e-2}},
         std::nullopt,
         "not symmetric: A1 with n"},
        {"negative variance",
         {"n", "A1"},
         {{1e-4, 0.0}, {0.0, -1e-2}},
         std::nullopt,
         "variance of A1 is negative"},
        {"not finite", {"n"}, {{NAN}}, std::nullopt, "of n and n is not a finite number"},
        {"dof", {"n"}, {{1e-4}}, 0.0, "dof must be above 0"},
        // A correlation of 1.5 between n and τ*, which no distribution has.
        {"not positive semi-definite",
         {"n", "tau_star"},
         {{1e-4, 1.5 * 1e-2 * 2000.0}, {1.5 * 1e-2 * 2000.0, 2000.0 * 2000.0}},
         std::nullopt,
         "not positive semi-definite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParameterCovariance covariance{c.keys, c.covariance, c.dof, true, {}};
        try {
            PropagateUncertainty(run, covariance);
            ADD_FAILURE() << "accepted";
        } catch (const CaseRejected& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vellmar
