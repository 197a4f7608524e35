// Heat transfer with known answers: the Graetz problem, Brinkman heating, and the thermally
// fully developed state of a long tube; each with a grid sequence, its observed order, and
// the solution's error estimates checked against the true errors.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include <numbers>
#include "accurate/AccurateFixtures.h"
#include "accurate/AccurateSolution.h"

namespace vellmar {
namespace {

using testing::LawOf;
using testing::MarchCase;
using testing::ObservedOrder;
using testing::UnitTube;

// θ_b = (Tw - Tb)/(Tw - Tin) at ζ = 0.05 j, j = 1..20 (Graetz series, twelve terms).
constexpr double kGraetzBulk[20] = {
    0.71611789768468768,  0.57878739890486189,  0.47669405366575755,  0.39529878135530512,
    0.32867574292282124,  0.27356802531040441,  0.22779411345300802,  0.18971005156222888,
    0.15800324831062502,  0.13159901646851322,  0.10960833571828898,  0.091292735564365841,
    0.076037797059655831, 0.063331984157159906, 0.05274930795320529,  0.043934984630390948,
    0.036593521709458459, 0.030478805485585019, 0.025385848252534761, 0.021143915671384822};
// θ(r = i/10, ζ = 1).
constexpr double kGraetzExitTheta[11] = {0.038114412464842892,
                                         0.037422433376074643,
                                         0.03540419873439987,
                                         0.032224526495475577,
                                         0.028132034842433147,
                                         0.023425084610247681,
                                         0.018412955739513859,
                                         0.013378531500746899,
                                         0.0085476763524773986,
                                         0.0040683660673860153,
                                         0.0};
// λ0²/2, the fully developed Nusselt number for a constant wall temperature.
constexpr double kGraetzNusselt = 3.65679345776;

// Graetz: a Newtonian fluid so thin (η = 1e-9) that viscous heating is below 1e-12 ℃,
// entering at 0 ℃ a unit tube whose wall is at 1 ℃.
TEST(Graetz, BulkTemperatureConvergesAtFourthOrderToTheSeries) {
    MarchCase graetz(UnitTube(1e-9, 1.0, 1.0));
    const int grids[] = {12, 24, 48};
    double error[3] = {};
    for (int k = 0; k < 3; ++k) {
        const accurate::GridMarch run = graetz.Run(grids[k]);
        for (int j = 1; j <= 20; ++j) {
            const double theta = 1.0 - run.bulkTemp[j];
            error[k] = std::max(error[k], std::fabs(theta - kGraetzBulk[j - 1]));
        }
    }
    const double p1 = ObservedOrder(error[0], error[1]);
    const double p2 = ObservedOrder(error[1], error[2]);
    std::printf(
        "Graetz bulk, largest error over 20 stations: N=12 %.3e, N=24 %.3e, N=48 %.3e; "
        "observed orders %.2f, %.2f\n",
        error[0], error[1], error[2], p1, p2);
    EXPECT_GT(p1, 3.3);
    EXPECT_GT(p2, 3.3);
    EXPECT_LT(error[2], 2e-6);
}

TEST(Graetz, LocalNusseltNumberReachesTheFullyDevelopedValue) {
    // Once the profile is developed, θ_b decays as exp(-Nu ζ) in these units (ρ c Q dTb/dz =
    // π k Nu (Tw - Tb) with Q = π): the decay between two late stations gives Nu.
    MarchCase graetz(UnitTube(1e-9, 1.0, 1.0));
    const accurate::GridMarch run = graetz.Run(96);
    const double zeta1 = 0.8, zeta2 = 1.0;
    const double theta1 = 1.0 - run.bulkTemp[16], theta2 = 1.0 - run.bulkTemp[20];
    const double nusselt = std::log(theta1 / theta2) / (zeta2 - zeta1);
    EXPECT_NEAR(nusselt, kGraetzNusselt, 2e-6 * kGraetzNusselt);
}

TEST(Graetz, ErrorEstimatesBoundTheTrueErrors) {
    const RunParameters p = UnitTube(1e-9, 1.0, 1.0);
    const auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = 1e-6;
    SolveAccurate(p, LawOf(p), options, *result);
    double worstBulk = 0.0;
    for (int j = 2; j <= 21; ++j) {
        const double error =
            std::fabs(1.0 - result->records.StationBulkTemp[j] - kGraetzBulk[j - 2]);
        EXPECT_LE(error, result->bulkTempError[j - 1]) << "station " << j;
        EXPECT_LE(result->bulkTempError[j - 1], 1e-6) << "station " << j;
        worstBulk = std::max(worstBulk, error / result->bulkTempError[j - 1]);
    }
    double worstExit = 0.0;
    for (int i = 1; i <= 11; ++i) {
        const double error =
            std::fabs(1.0 - result->records.StationTemp[21][i] - kGraetzExitTheta[i - 1]);
        EXPECT_LE(error, result->exitTempError[i - 1]) << "node " << i;
        // Poiseuille: u = 2 U (1 - r²) with U = 1.
        const double r = (i - 1) / 10.0;
        const double velocityError =
            std::fabs(result->records.StationVelocity[21][i] - 2.0 * (1.0 - r * r));
        EXPECT_LE(velocityError, result->exitVelocityError[i - 1]) << "node " << i;
        worstExit = std::max(worstExit, error / result->exitTempError[i - 1]);
    }
    std::printf(
        "Graetz at tolerance 1e-6: largest true error / estimate: bulk %.3f, exit "
        "profile %.3f (%d nodes)\n",
        worstBulk, worstExit, result->counts.radialNodes);
}

// Brinkman heating: the wall at the inlet temperature, a Newtonian fluid with η = 42723
// so that η U²/(J k) = 1 ℃. Far downstream the profile is T = 1 - (r/R)⁴, the bulk
// temperature 5/6, and the wall takes all the heat the flow dissipates, G Q / J, so that
// Nu = G Q / (π k J (Tb - Tw)) = 48/5.
TEST(Brinkman, FullyDevelopedProfileAndNusseltNumber) {
    RunParameters p = UnitTube(42723.0, 0.0, 8.0);
    p.NumLengthDivisions = 8;
    MarchCase brinkman(p);
    const double exactGradient = 8.0 * 42723.0;  // 8 η Q / (π R⁴)
    const int grids[] = {16, 32, 64};
    double bulkError[3] = {}, gradientError[3] = {}, profileError[3] = {};
    double nusselt = 0.0;
    for (int k = 0; k < 3; ++k) {
        const accurate::GridMarch run = brinkman.Run(grids[k]);
        const double tb = run.bulkTemp[8];
        nusselt = run.gradient[8] * p.FlowRate / (std::numbers::pi * 42723.0 * tb);
        bulkError[k] = std::fabs(tb - 5.0 / 6.0);
        gradientError[k] = std::fabs(run.gradient[8] / exactGradient - 1.0);
        for (int i = 0; i <= grids[k]; ++i) {
            const double r = brinkman.Grid(grids[k]).r[i];
            profileError[k] =
                std::max(profileError[k], std::fabs(run.T(8, i) - (1.0 - r * r * r * r)));
        }
    }
    std::printf(
        "Brinkman, grids 16/32/64: bulk temperature error %.3e %.3e %.3e (orders %.2f, "
        "%.2f); profile %.3e %.3e %.3e (orders %.2f, %.2f); gradient %.3e %.3e %.3e "
        "(orders %.2f, %.2f); Nu = %.9f\n",
        bulkError[0], bulkError[1], bulkError[2], ObservedOrder(bulkError[0], bulkError[1]),
        ObservedOrder(bulkError[1], bulkError[2]), profileError[0], profileError[1],
        profileError[2], ObservedOrder(profileError[0], profileError[1]),
        ObservedOrder(profileError[1], profileError[2]), gradientError[0], gradientError[1],
        gradientError[2], ObservedOrder(gradientError[0], gradientError[1]),
        ObservedOrder(gradientError[1], gradientError[2]), nusselt);
    EXPECT_NEAR(nusselt, 48.0 / 5.0, 1e-6 * 48.0 / 5.0);
    for (const double* e : {bulkError, profileError, gradientError}) {
        EXPECT_GT(ObservedOrder(e[0], e[1]), 3.5);
        EXPECT_GT(ObservedOrder(e[1], e[2]), 3.5);
    }
}

TEST(Brinkman, ErrorEstimatesBoundTheTrueErrors) {
    RunParameters p = UnitTube(42723.0, 0.0, 8.0);
    p.NumLengthDivisions = 8;
    const auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = 1e-6;
    SolveAccurate(p, LawOf(p), options, *result);
    const StationRecords& rec = result->records;
    EXPECT_LE(std::fabs(rec.StationBulkTemp[9] - 5.0 / 6.0), result->bulkTempError[8]);
    for (int i = 1; i <= 11; ++i) {
        const double r = (i - 1) / 10.0;
        EXPECT_LE(std::fabs(rec.StationTemp[9][i] - (1.0 - r * r * r * r)),
                  result->exitTempError[i - 1])
            << "node " << i;
    }
    // P = G L with the Hagen-Poiseuille gradient 8 η Q / (π R⁴).
    EXPECT_LE(std::fabs(rec.StationPressureDrop[9] - 8.0 * 42723.0 * 8.0),
              result->pressureDropError[8]);
}

// The default fluid in a tube long enough (α L/(U R²) ≈ 9) for the temperature to settle
// where viscous heating balances conduction to the wall at the inlet temperature. The
// reference is the shooting solution of that two-point boundary-value problem.
constexpr double kDevelopedGradient = 3414.30120438609;  // [gf/cm³]
constexpr double kDevelopedBulk = 295.04317709941;       // [℃]
constexpr double kDevelopedTemp[11] = {297.943575121302,
                                       297.941595305552,
                                       297.911705867471,
                                       297.78095084041,
                                       297.425793225977,
                                       296.674235746062,
                                       295.316722533523,
                                       293.130315846199,
                                       289.916828527607,
                                       285.547695399333,
                                       280};
constexpr double kDevelopedVelocity[11] = {44.3467180304779,
                                           43.8312934513811,
                                           42.2713127209622,
                                           39.6381869304722,
                                           35.9183001521713,
                                           31.1501562385842,
                                           25.4633550778175,
                                           19.1080983862694,
                                           12.454659187093,
                                           5.94473873549037,
                                           0};

TEST(FullyDeveloped, LongTubeReachesTheBoundaryValueSolution) {
    RunParameters p = testing::DefaultParameters();
    p.TubeLength = 8000.0;
    p.WallTemperature = 280.0;
    p.NumLayers = 10;
    p.NumLengthDivisions = 4;
    const auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = 1e-6;
    SolveAccurate(p, LawOf(p), options, *result);
    const StationRecords& rec = result->records;
    EXPECT_NEAR(rec.StationPressureGradient[5], kDevelopedGradient, 1e-6 * kDevelopedGradient);
    EXPECT_LE(std::fabs(rec.StationBulkTemp[5] - kDevelopedBulk), result->bulkTempError[4]);
    double worst = 0.0;
    for (int i = 1; i <= 11; ++i) {
        const double tError = std::fabs(rec.StationTemp[5][i] - kDevelopedTemp[i - 1]);
        const double uError = std::fabs(rec.StationVelocity[5][i] - kDevelopedVelocity[i - 1]);
        EXPECT_LE(tError, result->exitTempError[i - 1]) << "node " << i;
        EXPECT_LE(uError, result->exitVelocityError[i - 1]) << "node " << i;
        worst = std::max({worst, tError / result->exitTempError[i - 1],
                          uError / result->exitVelocityError[i - 1]});
    }
    std::printf(
        "Fully developed: bulk error %.3e (estimate %.3e), largest profile error / "
        "estimate %.3f\n",
        std::fabs(rec.StationBulkTemp[5] - kDevelopedBulk), result->bulkTempError[4], worst);
}

}  // namespace
}  // namespace vellmar
