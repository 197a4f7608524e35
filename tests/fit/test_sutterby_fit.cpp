// Fitting the Sutterby law: recovery of known parameters from exact and from noisy data,
// the honesty of the 95 % intervals over many seeded trials, and data that cannot
// determine the law.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fit/FitReport.h"
#include "fit/SutterbyFit.h"
#include "kernels/SutMod.h"

namespace vellmar {
namespace {

// The generating material: the window's Sutterby set.
constexpr double kEta0 = 1.47, kA = 0.24, kB = 0.0156, kAA = 13740.0, kBB = -24.86;

// Data at four temperatures, twelve shear rates from 1 to 1e4 1/s, with multiplicative
// log-normal noise of standard deviation `sigma` in ln η. The viscosities come from the
// standard kernel, not from the law the fit uses.
std::vector<FlowPoint> Synthetic(double sigma, unsigned seed) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    std::vector<FlowPoint> points;
    int line = 2;
    for (const double t : {260.0, 280.0, 300.0, 320.0}) {
        for (int k = 0; k < 12; ++k) {
            const double g = std::pow(10.0, 4.0 * k / 11.0);
            const double eta = SutterbyViscosity(t, g, kEta0, kA, kB, kAA, kBB);
            points.push_back({t, g, eta * std::exp(noise(random)), line++});
        }
    }
    return points;
}

// As Synthetic, at `temperatures` [℃] and `count` shear rates evenly spaced in log from
// `lowRate` to `highRate` [1/s].
std::vector<FlowPoint> SyntheticOver(const std::vector<double>& temperatures, double lowRate,
                                     double highRate, int count, double sigma, unsigned seed) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> noise(0.0, sigma);
    std::vector<FlowPoint> points;
    int line = 2;
    for (const double t : temperatures) {
        for (int k = 0; k < count; ++k) {
            const double g = lowRate * std::pow(highRate / lowRate, k / (count - 1.0));
            const double eta = SutterbyViscosity(t, g, kEta0, kA, kB, kAA, kBB);
            points.push_back({t, g, eta * std::exp(noise(random)), line++});
        }
    }
    return points;
}

// With aT = 1 at Tref the determinable values are η0 and B times the true shift factor
// there, exp(AA / (Tref + 273) + BB); A and AA are unchanged.
struct Truth {
    double eta0, a, b, aa, bb;
};
Truth TruthAt(double tref) {
    const double at = std::exp(kAA / (tref + 273.0) + kBB);
    return {kEta0 * at, kA, kB * at, kAA, -kAA / (tref + 273.0)};
}

TEST(SutterbyFit, RecoversExactParametersWithTheReferenceConvention) {
    const SutterbyFitResult fit = FitSutterby(Synthetic(0.0, 1));
    EXPECT_EQ(fit.referenceTemperature, 290.0);  // middle of 260 and 320
    EXPECT_TRUE(fit.referenceFromData);
    const Truth truth = TruthAt(290.0);
    EXPECT_NEAR(fit.law.Eta0() / truth.eta0, 1.0, 1e-7);
    EXPECT_NEAR(fit.law.A(), truth.a, 1e-7);
    EXPECT_NEAR(fit.law.B() / truth.b, 1.0, 1e-6);
    EXPECT_NEAR(fit.law.AA() / truth.aa, 1.0, 1e-7);
    EXPECT_NEAR(fit.law.BB(), truth.bb, 1e-7);
    EXPECT_NEAR(fit.law.ShiftFactor(290.0), 1.0, 1e-15);
    EXPECT_LT(fit.maxRelative, 1e-8);
    EXPECT_EQ(fit.degreesOfFreedom, 44U);
    EXPECT_EQ(fit.temperatureCount, 4U);
}

TEST(SutterbyFit, TakesTheEngineersReferenceTemperature) {
    const SutterbyFitResult fit = FitSutterby(Synthetic(0.0, 1), 250.0);
    EXPECT_FALSE(fit.referenceFromData);
    const Truth truth = TruthAt(250.0);
    EXPECT_NEAR(fit.law.Eta0() / truth.eta0, 1.0, 1e-7);
    EXPECT_NEAR(fit.law.B() / truth.b, 1.0, 1e-6);
    EXPECT_NEAR(fit.law.BB(), -fit.law.AA() / 523.0, 1e-12);
}

// The intervals recomputed from scratch: a central-difference Jacobian of ln η with
// respect to (ln η0, ln B, A, AA) through the standard kernel at the reported optimum,
// (JᵀJ)⁻¹ by Gauss–Jordan elimination, s² from the kernel's residuals, and Student's t for
// 44 degrees of freedom from a table (2.0154).
TEST(SutterbyFit, IntervalsFollowFromTheJacobianAtTheOptimum) {
    const std::vector<FlowPoint> points = Synthetic(0.03, 7);
    const SutterbyFitResult fit = FitSutterby(points);
    const double tref = fit.referenceTemperature;
    const double theta[4] = {std::log(fit.law.Eta0()), std::log(fit.law.B()), fit.law.A(),
                             fit.law.AA()};
    auto logEta = [&](const double* q, const FlowPoint& p) {
        return std::log(SutterbyViscosity(p.temperature, p.shearRate, std::exp(q[0]), q[2],
                                          std::exp(q[1]), q[3], -q[3] / (tref + 273.0)));
    };
    double normal[4][8] = {};
    double ssr = 0.0;
    for (const FlowPoint& p : points) {
        double row[4];
        for (int k = 0; k < 4; ++k) {
            const double h = 1e-6 * std::max(1.0, std::fabs(theta[k]));
            double up[4] = {theta[0], theta[1], theta[2], theta[3]};
            double down[4] = {theta[0], theta[1], theta[2], theta[3]};
            up[k] += h;
            down[k] -= h;
            row[k] = (logEta(up, p) - logEta(down, p)) / (2.0 * h);
        }
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                normal[j][k] += row[j] * row[k];
            }
        }
        const double r = logEta(theta, p) - std::log(p.viscosity);
        ssr += r * r;
    }
    for (int j = 0; j < 4; ++j) {
        normal[j][4 + j] = 1.0;
    }
    for (int j = 0; j < 4; ++j) {  // Gauss–Jordan with partial pivoting
        int pivot = j;
        for (int i = j + 1; i < 4; ++i) {
            if (std::fabs(normal[i][j]) > std::fabs(normal[pivot][j])) {
                pivot = i;
            }
        }
        std::swap(normal[j], normal[pivot]);
        const double d = normal[j][j];
        for (double& v : normal[j]) {
            v /= d;
        }
        for (int i = 0; i < 4; ++i) {
            if (i != j) {
                const double f = normal[i][j];
                for (int k = 0; k < 8; ++k) {
                    normal[i][k] -= f * normal[j][k];
                }
            }
        }
    }
    const double s2 = ssr / 44.0;
    const double t = 2.0154;
    EXPECT_NEAR(fit.tQuantile, t, 5e-5);
    auto half = [&](int k) { return t * std::sqrt(s2 * normal[k][4 + k]); };
    // Reported order: eta0, A, B, AA, BB. Finite differences and the 4-digit t: 1e-3.
    EXPECT_NEAR(std::log(fit.parameters[0].high) - theta[0], half(0), 1e-3 * half(0));
    EXPECT_NEAR(fit.parameters[1].high - theta[2], half(2), 1e-3 * half(2));
    EXPECT_NEAR(std::log(fit.parameters[2].high) - theta[1], half(1), 1e-3 * half(1));
    EXPECT_NEAR(fit.parameters[3].high - theta[3], half(3), 1e-3 * half(3));
    EXPECT_NEAR(fit.parameters[4].high - fit.law.BB(), half(3) / (tref + 273.0),
                1e-3 * half(3) / (tref + 273.0));
    // Every correlation, by the names of the pair: the result's rows and columns are
    // ln eta0, A, ln B, AA; the recomputation's θ is ln η0, ln B, A, AA. A pair mixed up
    // or a matrix transposed against its names fails here.
    auto recomputed = [&](int p, int q) {
        return normal[p][4 + q] / std::sqrt(normal[p][4 + p] * normal[q][4 + q]);
    };
    struct Pair {
        const char* names;
        int row, column;  // in the result's order
        int p, q;         // in θ
    };
    for (const Pair& pair :
         {Pair{"eta0-A", 0, 1, 0, 2}, Pair{"eta0-B", 0, 2, 0, 1}, Pair{"eta0-AA", 0, 3, 0, 3},
          Pair{"A-B", 1, 2, 2, 1}, Pair{"A-AA", 1, 3, 2, 3}, Pair{"B-AA", 2, 3, 1, 3}}) {
        EXPECT_NEAR(fit.correlation[pair.row][pair.column], recomputed(pair.p, pair.q), 1e-4)
            << pair.names;
        EXPECT_NEAR(fit.correlation[pair.column][pair.row], recomputed(pair.p, pair.q), 1e-4)
            << pair.names;
    }
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(fit.correlation[j][j], 1.0);
    }
    // The recomputed pairs differ enough that a mix-up cannot pass by chance.
    EXPECT_GT(std::fabs(recomputed(0, 2) - recomputed(0, 1)), 0.05);
    EXPECT_GT(std::fabs(recomputed(2, 3) - recomputed(1, 3)), 0.05);

    // The report prints the same matrix under the same names.
    const std::string report = FitReportText(fit, {"d.csv", false});
    const std::size_t table = report.find("           eta0        A        B       AA\n");
    ASSERT_NE(table, std::string::npos) << report;
    std::istringstream rows(report.substr(table));
    std::string heading;
    std::getline(rows, heading);
    const char* names[] = {"eta0", "A", "B", "AA"};
    const int index[] = {0, 2, 1, 3};  // θ index of eta0, A, B, AA
    for (int j = 0; j < 4; ++j) {
        std::string label;
        double r[4];
        rows >> label >> r[0] >> r[1] >> r[2] >> r[3];
        EXPECT_EQ(label, names[j]);
        for (int k = 0; k < 4; ++k) {
            // Printed to three decimals.
            EXPECT_NEAR(r[k], j == k ? 1.0 : recomputed(index[j], index[k]), 6e-4)
                << names[j] << " with " << names[k];
        }
    }
}

// The 95 % intervals must hold the true values in about 95 of 100 trials. With 100
// independent trials the count of a correct interval is binomial(100, 0.95): at least 88 in
// all but one in 10⁴ cases, while intervals a third too narrow would cover only about 85 %.
TEST(SutterbyFit, IntervalsHoldTheTrueValuesInMostSeededTrials) {
    constexpr int kTrials = 100;
    const Truth truth = TruthAt(290.0);
    const double values[] = {truth.eta0, truth.a, truth.b, truth.aa, truth.bb};
    int inside[5] = {};
    int allInside = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const SutterbyFitResult fit = FitSutterby(Synthetic(0.03, 1000 + trial));
        bool all = true;
        for (int k = 0; k < 5; ++k) {
            const FittedParameter& p = fit.parameters[k];
            const bool in = p.low <= values[k] && values[k] <= p.high;
            inside[k] += in ? 1 : 0;
            all = all && in;
        }
        allInside += all ? 1 : 0;
    }
    std::printf(
        "true value inside its 95 %% interval, of %d trials: eta0 %d, A %d, B %d, AA %d, "
        "BB %d; all five %d\n",
        kTrials, inside[0], inside[1], inside[2], inside[3], inside[4], allInside);
    for (int k = 0; k < 5; ++k) {
        EXPECT_GE(inside[k], 88) << "parameter " << k;
        EXPECT_LE(inside[k], 100);
    }
}

// Data on the flow curve's plateau, below where it bends, fit a slight power law about as
// well as the plateau of any A: the fit must refuse them rather than report an A its
// intervals pretend to know. Every seeded set of two designs is refused: four
// temperatures with twelve shear rates up to 30 1/s (the true curve falls by 4 % at most,
// within a 3 % noise), and two temperatures with three shear rates up to 10 1/s at a
// 0.3 % noise, where a few points can fit closely by chance.
TEST(SutterbyFit, RefusesDataOnThePlateauInEverySeededTrial) {
    struct Design {
        std::vector<double> temperatures;
        double highRate;
        int count;
        double sigma;
    };
    for (const Design& d : {Design{{260.0, 280.0, 300.0, 320.0}, 30.0, 12, 0.03},
                            Design{{260.0, 320.0}, 10.0, 3, 0.003}}) {
        int accepted = 0;
        for (unsigned trial = 0; trial < 800; ++trial) {
            try {
                FitSutterby(SyntheticOver(d.temperatures, d.highRate / 1000.0, d.highRate, d.count,
                                          d.sigma, 5000 + trial));
                ++accepted;
            } catch (const DataError&) {
            } catch (const ComputationError&) {  // a solver that finds no optimum refuses too
            }
        }
        EXPECT_EQ(accepted, 0) << d.temperatures.size() << " temperatures up to " << d.highRate
                               << " 1/s";
    }
    try {
        FitSutterby(SyntheticOver({260.0, 280.0, 300.0, 320.0}, 0.03, 30.0, 12, 0.03, 5088));
        ADD_FAILURE() << "accepted";
    } catch (const DataError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("the data show too little shear thinning to fix the Sutterby "
                                "law's A and B: the fitted viscosity falls by ",
                                0),
                  0U)
            << message;
        EXPECT_NE(message.find("they lie on the flow curve's plateau"), std::string::npos)
            << message;
    }
    // Data that reach the bend are fitted: 100 to 1e5 1/s, a 3 % noise.
    for (unsigned trial = 0; trial < 50; ++trial) {
        EXPECT_NO_THROW(
            FitSutterby(SyntheticOver({260.0, 280.0, 300.0, 320.0}, 1.0, 1e4, 12, 0.03, trial)));
    }
}

// A viscosity that rises with temperature needs AA < 0, which no material file holds: the
// fit says so instead of writing a file the programs refuse.
TEST(SutterbyFit, RefusesAViscosityThatRisesWithTemperature) {
    std::vector<FlowPoint> points;
    for (const double t : {200.0, 230.0, 260.0}) {
        for (int k = 0; k <= 8; ++k) {
            const double g = std::pow(10.0, k / 2.0);
            // The window's law with the shift turned round: aT grows with T.
            points.push_back({t, g, SutterbyViscosity(t, g, kEta0, kA, kB, -kAA, 2.0 * 24.86), 0});
        }
    }
    try {
        FitSutterby(points);
        ADD_FAILURE() << "accepted";
    } catch (const DataError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("the viscosity rises with temperature (fitted AA = -1.374e+04 K, "
                                "below 0)",
                                0),
                  0U)
            << message;
    }
}

// An interval that reaches values the law does not allow is flagged beside the intervals:
// this set (0.1 to 100 1/s, a 3 % noise) fixes A to somewhere in [-0.55, 2.1] only.
TEST(SutterbyFit, ReportSaysWhenAnIntervalLeavesTheLawsRange) {
    const SutterbyFitResult loose =
        FitSutterby(SyntheticOver({260.0, 280.0, 300.0, 320.0}, 0.1, 100.0, 12, 0.03, 5003));
    ASSERT_LT(loose.parameters[1].low, 0.0);
    ASSERT_GE(loose.parameters[1].high, 1.0);
    const std::string report = FitReportText(loose, {"d.csv", false});
    EXPECT_NE(report.find("Note: the interval of A reaches below 0 and to 1 and above, values "
                          "the Sutterby law does not allow (0 <= A < 1)"),
              std::string::npos)
        << report;
    const std::string firm = FitReportText(FitSutterby(Synthetic(0.03, 7)), {"d.csv", false});
    EXPECT_EQ(firm.find("does not allow"), std::string::npos) << firm;
}

}  // namespace
}  // namespace vellmar
