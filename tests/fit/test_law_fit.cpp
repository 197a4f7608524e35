// Fitting the datasheet laws: recovery of each law's parameters from seeded noisy data (the
// true values inside the 95 % intervals in most trials), the choice of --law auto, and the
// lack-of-fit verdict. The data come from each law's published form, written out here
// independently of the law classes and the fit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fit/LawFit.h"

namespace vellmar {
namespace {

constexpr double kPa = 10.0 / 980.665;  // [gf/cm²] in 1 Pa: 10 dyn/cm², 980.665 dyn/gf
constexpr double kTref = 503.15;        // [K] the middle of the data, 230 degC

// η [gf·s/cm²] at T [K] and γ [1/s].
using Form = std::function<double(double t, double g)>;

double Cross(double eta0, double tauStar, double n, double g) {
    return eta0 / (1.0 + std::pow(eta0 * g / tauStar, 1.0 - n));
}
double CarreauYasuda(double eta0, double lambda, double a, double n, double g) {
    return eta0 * std::pow(1.0 + std::pow(lambda * g, a), (n - 1.0) / a);
}
// Every law: η = aT · ηref(aT γ).
Form Shifted(std::function<double(double)> reference, std::function<double(double)> shift) {
    return [=](double t, double g) {
        const double a = shift(t);
        return a * reference(a * g);
    };
}

struct Generator {
    const char* law;
    Form form;
    std::map<std::string, double> truth;  // the fitted parameters, in the law's units
};

// Polystyrene Styron 678E (Cross–WLF, D2 373.15 K as the fit holds it by default for data
// from 200 degC), and sets of typical size for the others, each referred to 230 degC.
std::vector<Generator> Generators() {
    const double psN = 0.252, psTau = 30800 * kPa, psD1 = 4.76e10 * kPa, psA1 = 25.7, psA2 = 61.06;
    std::vector<Generator> g;
    g.push_back({"cross-wlf",
                 [=](double t, double rate) {
                     const double eta0 =
                         psD1 * std::exp(-psA1 * (t - 373.15) / (psA2 + t - 373.15));
                     return Cross(eta0, psTau, psN, rate);
                 },
                 {{"n", psN}, {"tau_star", psTau}, {"D1", psD1}, {"A1", psA1}, {"A2", psA2}}});
    const double crEta0 = 3000 * kPa, crTau = 8.0e4 * kPa, crN = 0.28, crE = 11000.0;
    g.push_back({"cross-arrhenius",
                 Shifted([=](double r) { return Cross(crEta0, crTau, crN, r); },
                         [=](double t) { return std::exp(crE * (1.0 / t - 1.0 / kTref)); }),
                 {{"eta0", crEta0}, {"tau_star", crTau}, {"n", crN}, {"shift.E_over_R", crE}}});
    const double cyEta0 = 800 * kPa, cyL = 0.08, cyA = 2.0, cyN = 0.32, cyE = 6000.0;
    g.push_back(
        {"carreau-yasuda-arrhenius",
         Shifted([=](double r) { return CarreauYasuda(cyEta0, cyL, cyA, cyN, r); },
                 [=](double t) { return std::exp(cyE * (1.0 / t - 1.0 / kTref)); }),
         {{"eta0", cyEta0}, {"lambda", cyL}, {"a", cyA}, {"n", cyN}, {"shift.E_over_R", cyE}}});
    const double wC1 = 6.0, wC2 = 160.0;
    g.push_back(
        {"carreau-yasuda-wlf",
         Shifted([=](double r) { return CarreauYasuda(cyEta0, cyL, cyA, cyN, r); },
                 [=](double t) { return std::exp(-wC1 * (t - kTref) / (wC2 + t - kTref)); }),
         {{"eta0", cyEta0},
          {"lambda", cyL},
          {"a", cyA},
          {"n", cyN},
          {"shift.C1", wC1},
          {"shift.C2", wC2}}});
    const double pK = 2.0e4 * kPa, pN = 0.35, pBeta = 0.025, pE = 5000.0;
    g.push_back({"power-law-exponential",
                 Shifted([=](double r) { return pK * std::pow(r, pN - 1.0); },
                         [=](double t) { return std::exp(-pBeta * (t - kTref)); }),
                 {{"K", pK}, {"n", pN}, {"shift.beta", pBeta}}});
    g.push_back({"power-law-arrhenius",
                 Shifted([=](double r) { return pK * std::pow(r, pN - 1.0); },
                         [=](double t) { return std::exp(pE * (1.0 / t - 1.0 / kTref)); }),
                 {{"K", pK}, {"n", pN}, {"shift.E_over_R", pE}}});
    // The Sutterby shift exp(AA/(T+273) + BB) with aT = 1 at 230 degC, as the fit refers it.
    const double sEta0 = 1.47, sA = 0.6, sB = 0.05, sAA = 6000.0;
    const double sBB = -sAA / (230.0 + 273.0);
    g.push_back({"sutterby",
                 Shifted(
                     [=](double r) {
                         const double x = sB * r;
                         return sEta0 * std::pow(std::asinh(x) / x, sA);
                     },
                     [=](double t) { return std::exp(sAA / (t - 273.15 + 273.0) + sBB); }),
                 {{"eta0", sEta0}, {"A", sA}, {"B", sB}, {"AA", sAA}, {"BB", sBB}}});
    return g;
}

// Three temperatures 200, 230 and 260 degC, twelve shear rates from 1 to 1e4 1/s, and
// log-normal noise of standard deviation `sigma` in ln η; with `weights`, each point states
// that uncertainty in its own column.
std::vector<FlowPoint> Data(const Form& form, double sigma, unsigned seed, bool weights = false) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    std::vector<FlowPoint> points;
    int line = 2;
    for (const double t : {200.0, 230.0, 260.0}) {
        for (int k = 0; k < 12; ++k) {
            const double g = std::pow(10.0, 4.0 * k / 11.0);
            FlowPoint p{t, g, form(t + 273.15, g) * std::exp(noise(random)), line++};
            p.logUncertainty = weights ? sigma : 0.0;
            points.push_back(p);
        }
    }
    return points;
}

const LawFitParameter& Parameter(const LawFitResult& fit, const std::string& name) {
    for (const LawFitParameter& p : fit.parameters) {
        if (p.name == name) {
            return p;
        }
    }
    throw std::runtime_error("no parameter " + name);
}

// Of 40 seeded trials, a 95 % interval misses its true value in two on average; at least 34
// hits leave a chance of about 1 in 100 for an honest interval to fail the test (binomial),
// while intervals too narrow by a factor of two (some 70 % coverage) fail it surely, and
// intervals twice too wide (99.99 %) fail the pooled share.
TEST(LawFit, RecoversEachLawsParametersWithinTheir95PercentIntervals) {
    constexpr int kTrials = 40;
    constexpr int kLeastHits = 34;
    for (const bool weights : {false, true}) {
        int pooledHits = 0;
        int pooledTrials = 0;
        for (const Generator& g : Generators()) {
            std::map<std::string, int> hits;
            std::map<std::string, std::vector<double>> values;  // fitted, per trial
            std::map<std::string, double> reported;  // mean standard deviation in the file
            std::map<std::pair<std::string, std::string>, double> reportedCorrelation;
            int fits = 0;
            for (int trial = 0; trial < kTrials; ++trial) {
                const auto points =
                    Data(g.form, 0.02, 1000u + static_cast<unsigned>(trial), weights);
                LawFitResult fit;
                try {
                    fit = FitLaw(g.law, points);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << g.law << " trial " << trial << ": " << error.what();
                    continue;
                }
                ++fits;
                EXPECT_EQ(fit.weighted, weights);
                for (const auto& [name, truth] : g.truth) {
                    const LawFitParameter& p = Parameter(fit, name);
                    hits[name] += p.low <= truth && truth <= p.high ? 1 : 0;
                    values[name].push_back(p.value);
                    const auto sd = StandardDeviation(fit.uncertainty, name);
                    ASSERT_TRUE(sd) << g.law << " " << name;
                    reported[name] += *sd / kTrials;
                    const auto& u = fit.uncertainty;
                    for (std::size_t a = 0; a < u.parameters.size(); ++a) {
                        for (std::size_t b = 0; b < u.parameters.size(); ++b) {
                            if (u.parameters[a] == name && g.truth.count(u.parameters[b])) {
                                reportedCorrelation[{name, u.parameters[b]}] +=
                                    u.covariance[a][b] /
                                    std::sqrt(u.covariance[a][a] * u.covariance[b][b]) / kTrials;
                            }
                        }
                    }
                }
            }
            EXPECT_EQ(fits, kTrials) << g.law;
            std::string shown;
            // The covariance written into the material must describe the spread of the
            // fitted values from trial to trial: the sample standard deviation of 40 values
            // has a relative error of some 11 %, so the two agree to within a factor 1.4.
            for (const auto& [name, list] : values) {
                double mean = 0.0;
                for (const double v : list) {
                    mean += v / static_cast<double>(list.size());
                }
                double spread = 0.0;
                for (const double v : list) {
                    spread += (v - mean) * (v - mean) / static_cast<double>(list.size() - 1);
                }
                const double ratio = std::sqrt(spread) / reported[name];
                EXPECT_GT(ratio, 1.0 / 1.4) << g.law << " " << name;
                EXPECT_LT(ratio, 1.4) << g.law << " " << name;
            }
            // So must its correlations: a sample correlation of 40 pairs is good to about
            // (1 - r^2) / sqrt(40) < 0.16. Only where both parameters are known to 10 %: a
            // scale known to a factor (D1, η0 at a D2 far below the data) spreads
            // log-normally, and its linear correlation falls short of the linearised one.
            const auto relative = [&](const std::string& name) {
                double mean = 0.0;
                for (const double v : values[name]) {
                    mean += v / kTrials;
                }
                return reported[name] / std::fabs(mean);
            };
            for (const auto& [pair, r] : reportedCorrelation) {
                if (relative(pair.first) > 0.1 || relative(pair.second) > 0.1) {
                    continue;
                }
                const auto& x = values[pair.first];
                const auto& y = values[pair.second];
                double mx = 0.0, my = 0.0;
                for (std::size_t i = 0; i < x.size(); ++i) {
                    mx += x[i] / static_cast<double>(x.size());
                    my += y[i] / static_cast<double>(y.size());
                }
                double sxx = 0.0, syy = 0.0, sxy = 0.0;
                for (std::size_t i = 0; i < x.size(); ++i) {
                    sxx += (x[i] - mx) * (x[i] - mx);
                    syy += (y[i] - my) * (y[i] - my);
                    sxy += (x[i] - mx) * (y[i] - my);
                }
                EXPECT_NEAR(sxy / std::sqrt(sxx * syy), r, 0.4)
                    << g.law << " " << pair.first << " with " << pair.second;
            }
            for (const auto& [name, count] : hits) {
                shown += " " + name + " " + std::to_string(count) + "/" + std::to_string(kTrials);
                pooledHits += count;
                pooledTrials += kTrials;
                EXPECT_GE(count, kLeastHits)
                    << g.law << " " << name << (weights ? " weighted" : "");
            }
            std::printf("%-26s %s true value inside the 95 %% interval:%s\n", g.law,
                        weights ? "weighted  " : "unweighted", shown.c_str());
        }
        // Intervals too wide are no more honest than too narrow ones: pooled over all laws
        // and parameters, the share inside must stay near 95 %, not creep towards 100 %.
        const double pooled = static_cast<double>(pooledHits) / pooledTrials;
        std::printf("pooled %s: %d of %d (%.1f %%)\n", weights ? "weighted" : "unweighted",
                    pooledHits, pooledTrials, 100.0 * pooled);
        EXPECT_GT(pooled, 0.90);
        EXPECT_LT(pooled, 0.985);
    }
}

// Each law's own data, at 1 % noise, are best described by that law. A law that another
// contains as a special case (Cross is Carreau-Yasuda with a = 1 - n, Arrhenius the WLF
// shift's limit of large C2) can lose to it by chance: the larger law's AICc is 2k higher
// for its k extra parameters, less a chi-square(k) gain, which beats 2k in some 15 % of
// trials; and the exponential and Arrhenius factors of the power law differ only in the
// curvature of ln aT over the data's 60 K. Such a law must win in at least 70 % of the trials and
// always stay within 10 of the best AICc (a chance of 1 in 1000 for k = 2); the others must win all
// but one.
TEST(LawFit, AutoPicksTheLawThatMadeTheData) {
    const std::map<std::string, bool> nested{{"cross-wlf", true},
                                             {"cross-arrhenius", true},
                                             {"carreau-yasuda-arrhenius", true},
                                             {"carreau-yasuda-wlf", false},
                                             {"power-law-exponential", true},
                                             {"power-law-arrhenius", true},
                                             {"sutterby", false}};
    constexpr int kTrials = 20;
    for (const Generator& g : Generators()) {
        int picked = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            std::vector<std::string> failures;
            const auto fits =
                FitAllLaws(Data(g.form, 0.01, 77u + static_cast<unsigned>(trial)), {}, &failures);
            ASSERT_FALSE(fits.empty()) << g.law;
            picked += fits.front().law == g.law ? 1 : 0;
            bool ranked = false;
            for (const LawFitResult& fit : fits) {
                if (fit.law == g.law) {
                    ranked = true;
                    EXPECT_LT(fit.aicc - fits.front().aicc, 10.0)
                        << g.law << " trial " << trial << " lost to " << fits.front().law;
                }
            }
            EXPECT_TRUE(ranked) << g.law << " trial " << trial << " could not be fitted";
        }
        std::printf("%-26s picked in %d of %d trials\n", g.law, picked, kTrials);
        EXPECT_GE(picked, nested.at(g.law) ? 14 : kTrials - 1) << g.law;
    }
}

// The material's covariance names the parameters whose logarithms the fit varied: the
// positive scales of each law (viscosities, stresses, times, the Yasuda exponent, the WLF
// C2, the consistency K), never an index, a shift's slope or the derived Sutterby BB. A run
// carries exactly these through in their logarithms.
TEST(LawFit, NamesTheParametersItFittedByTheirLogarithms) {
    const std::map<std::string, std::vector<std::string>> logarithmic{
        {"cross-wlf", {"tau_star", "D1"}},
        {"cross-arrhenius", {"eta0", "tau_star"}},
        {"carreau-yasuda-arrhenius", {"eta0", "lambda", "a"}},
        {"carreau-yasuda-wlf", {"eta0", "lambda", "a", "shift.C2"}},
        {"power-law-exponential", {"K"}},
        {"power-law-arrhenius", {"K"}},
        {"sutterby", {"eta0", "B"}}};
    for (const Generator& g : Generators()) {
        const LawFitResult fit = FitLaw(g.law, Data(g.form, 0.01, 5u));
        EXPECT_EQ(fit.uncertainty.logarithmic, logarithmic.at(g.law)) << g.law;
    }
}

TEST(LawFit, LackOfFitFiresOnSutterbyToCrossWlfDataOnly) {
    const auto generators = Generators();
    const Generator& crossWlf = generators[0];
    const Generator& sutterby = generators.back();
    ASSERT_EQ(std::string(crossWlf.law), "cross-wlf");
    ASSERT_EQ(std::string(sutterby.law), "sutterby");
    for (const bool weights : {false, true}) {
        const LawFitResult wrong = FitLaw("sutterby", Data(crossWlf.form, 0.01, 5u, weights));
        EXPECT_TRUE(wrong.lackOfFit)
            << "chi2 " << wrong.chiSquare << " limit " << wrong.chiSquareLimit;
        const LawFitResult right = FitLaw("sutterby", Data(sutterby.form, 0.01, 5u, weights));
        EXPECT_FALSE(right.lackOfFit)
            << "chi2 " << right.chiSquare << " limit " << right.chiSquareLimit;
        const LawFitResult own = FitLaw("cross-wlf", Data(crossWlf.form, 0.01, 5u, weights));
        EXPECT_FALSE(own.lackOfFit) << "chi2 " << own.chiSquare;
    }
}

// Data deep in the power-law region (3000 to 3e5 1/s for a Cross melt whose bend lies near
// 30 1/s) see only eta0^n tau*^(1-n): eta0 and tau* trade against each other along that
// product, and the report must say they are not determined. The full range determines
// them, and no warning is given.
TEST(LawFit, WarnsOfParametersTheDataDoNotDetermine) {
    const auto generators = Generators();
    const Generator& cross = generators[1];
    ASSERT_EQ(std::string(cross.law), "cross-arrhenius");
    std::mt19937_64 random(3);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::vector<FlowPoint> high;
    for (const double t : {200.0, 230.0, 260.0}) {
        for (int k = 0; k < 8; ++k) {
            const double g = 3000.0 * std::pow(100.0, k / 7.0);
            high.push_back({t, g, cross.form(t + 273.15, g) * std::exp(noise(random)), 0});
        }
    }
    const LawFitResult poor = FitLaw("cross-arrhenius", high);
    std::string all;
    for (const std::string& w : poor.warnings) {
        all += w + "\n";
    }
    EXPECT_NE(all.find("eta0 is not determined by the data"), std::string::npos) << all;
    EXPECT_NE(all.find("eta0 and tau_star are not determined separately"), std::string::npos)
        << all;
    const LawFitResult good = FitLaw("cross-arrhenius", Data(cross.form, 0.01, 3u));
    EXPECT_TRUE(good.warnings.empty()) << good.warnings.front();
}

}  // namespace
}  // namespace vellmar
