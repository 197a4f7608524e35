// Flow paths of several sections against answers that do not come from the solver: closed
// forms of Newtonian flow with constant properties (A = 0, AA = BB = 0, so the viscosity
// is η0 whatever the temperature and the velocity profile is Poiseuille's everywhere), the
// first law for the bulk temperature, and the uncut tube for a tube cut in two.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "accurate/AccurateFixtures.h"
#include "accurate/AccurateSolution.h"
#include "common/DefaultParameters.h"
#include "laws/FlowCurve.h"
#include "laws/ShiftedLaw.h"

namespace vellmar {
namespace {

constexpr double kPi = std::numbers::pi;
// The mechanical equivalent of heat in the model's units [gf·cm/cal].
constexpr double kJoule = 42723.0;

//! A Newtonian melt with constant properties: unit tube, ρc = 1, k = 1, η0 = 1000
//! gf·s/cm², so that the viscous heating is a fraction of a degree.
RunParameters Newtonian(double length) {
    RunParameters p = testing::UnitTube(1000.0, 0.0, length);
    return p;
}

PathSection Straight(double length, double diameter, WallCondition wall) {
    PathSection s;
    s.length = length;
    s.diameterIn = diameter;
    s.diameterOut = diameter;
    s.wall = wall;
    return s;
}

WallCondition Fixed(double t) {
    WallCondition w;
    w.kind = WallKind::Temperature;
    w.temperature = t;
    return w;
}

WallCondition Adiabatic() {
    WallCondition w;
    w.kind = WallKind::Adiabatic;
    return w;
}

WallCondition Flux(double q) {
    WallCondition w;
    w.kind = WallKind::HeatFlux;
    w.heatFlux = q;
    return w;
}

WallCondition Transfer(double h, double ambient) {
    WallCondition w;
    w.kind = WallKind::HeatTransfer;
    w.transferCoefficient = h;
    w.ambientTemperature = ambient;
    return w;
}

std::unique_ptr<AccurateResult> Solve(RunParameters p, const FlowPath& path,
                                      double tolerance = 1e-6) {
    double length = 0.0;
    for (const PathSection& s : path)
        length += s.length;
    p.TubeLength = length;
    p.TubeDiameter = path.front().diameterIn;
    auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = tolerance;
    SolveAccuratePath(p, path, testing::LawOf(p), options, *result);
    return result;
}

double ExitBulk(const AccurateResult& r) {
    return r.records.StationBulkTemp[r.records.StationCount];
}
double ExitPressure(const AccurateResult& r) {
    return r.records.StationPressureDrop[r.records.StationCount];
}

// Hagen-Poiseuille: Δp = 8 η Q L / (π R⁴) [gf/cm²].
double PoiseuilleDrop(double eta, double flowRate, double length, double radius) {
    return 8.0 * eta * flowRate * length / (kPi * std::pow(radius, 4));
}

// With no heat through the wall, the first law leaves the melt all the work of the pressure
// drop: ρ c Q ΔTb = Q Δp / J, whatever the profile of the heating.
TEST(FlowPath, AdiabaticNewtonianMeltHeatsByTheWorkOfItsPressureDrop) {
    const RunParameters p = Newtonian(2.0);
    struct Case {
        const char* what;
        FlowPath path;
        double radius;  // of the straight tube [cm]
    } cases[] = {
        {"one section", {Straight(2.0, 2.0, Adiabatic())}, 1.0},
        {"two sections", {Straight(0.7, 2.0, Adiabatic()), Straight(1.3, 2.0, Adiabatic())}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Solve(p, c.path);
        const double dp = PoiseuilleDrop(p.Eta0, p.FlowRate, 2.0, c.radius);
        const double rise = dp / (p.Density * p.SpecificHeat * kJoule);
        const double bulkError = r->bulkTempError.back();
        EXPECT_NEAR(ExitPressure(*r), dp, r->pressureDropError.back() + 1e-9 * dp);
        EXPECT_NEAR(ExitBulk(*r) - p.InitialTemperature, rise, bulkError);
        // The bound is tight enough to mean something: well below the rise itself.
        EXPECT_LT(bulkError, 1e-3 * rise);
        // Each section's wall passes no heat.
        for (const AccurateSectionResult& s : r->sections)
            EXPECT_NEAR(s.wallHeat, 0.0, s.wallHeatError);
    }
}

// A given flux q into the melt adds q·πD·L/(ρcQ) to the work's share of the bulk rise.
TEST(FlowPath, WallFluxRaisesTheBulkByItsHeatAndTheDissipation) {
    const RunParameters p = Newtonian(1.5);
    for (double q : {0.02, -0.05}) {
        SCOPED_TRACE(q);
        const auto r = Solve(p, {Straight(1.5, 2.0, Flux(q))});
        const double dp = PoiseuilleDrop(p.Eta0, p.FlowRate, 1.5, 1.0);
        const double rhoCQ = p.Density * p.SpecificHeat * p.FlowRate;
        const double rise =
            q * kPi * 2.0 * 1.5 / rhoCQ + dp / (p.Density * p.SpecificHeat * kJoule);
        EXPECT_NEAR(ExitBulk(*r) - p.InitialTemperature, rise, r->bulkTempError.back());
        EXPECT_LT(r->bulkTempError.back(), 1e-4 * std::fabs(rise));
        const AccurateSectionResult& s = r->sections.front();
        EXPECT_NEAR(s.wallHeat, q * kPi * 2.0 * 1.5, s.wallHeatError);
    }
}

// A Newtonian taper in the lubrication approximation: Δp = ∫ 8ηQ/(πR⁴) dz with R linear in
// z, which is 8ηQL (R1⁻³ - R2⁻³) / (3π (R2 - R1)); a straight bore after it adds its own
// Poiseuille drop. The viscosity does not depend on the temperature, so the heating of the
// melt leaves the pressure alone.
TEST(FlowPath, NewtonianTaperHasTheLubricationPressureDrop) {
    const RunParameters p = Newtonian(1.0);
    struct Case {
        double r1, r2;  // [cm]
    } cases[] = {{1.0, 0.6}, {0.6, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r2);
        PathSection taper = Straight(1.0, 2.0 * c.r1, Fixed(0.0));
        taper.diameterOut = 2.0 * c.r2;
        const auto r = Solve(p, {taper, Straight(0.5, 2.0 * c.r2, Fixed(0.0))});
        const double taperDrop = 8.0 * p.Eta0 * p.FlowRate * 1.0 *
                                 (std::pow(c.r1, -3) - std::pow(c.r2, -3)) /
                                 (3.0 * kPi * (c.r2 - c.r1));
        const double boreDrop = PoiseuilleDrop(p.Eta0, p.FlowRate, 0.5, c.r2);
        ASSERT_EQ(r->sections.size(), 2u);
        EXPECT_NEAR(r->sections[0].pressureDrop, taperDrop,
                    r->sections[0].pressureDropError + 1e-9 * taperDrop);
        EXPECT_NEAR(r->sections[1].pressureDrop, boreDrop,
                    r->sections[1].pressureDropError + 1e-9 * boreDrop);
        EXPECT_NEAR(ExitPressure(*r), taperDrop + boreDrop,
                    r->pressureDropError.back() + 1e-9 * taperDrop);
        // The mean velocity's centreline: Poiseuille's 2Q/(πR²) at the exit radius.
        const double centre = r->records.StationVelocity[r->records.StationCount][1];
        EXPECT_NEAR(centre, 2.0 * p.FlowRate / (kPi * c.r2 * c.r2),
                    r->exitVelocityError.front() + 1e-9 * centre);
    }
}

// A tube cut into two sections with the same wall is the same tube: the melt enters the
// second section as it left the first, so every number agrees with the uncut tube's within
// the two runs' error bars. The melt is the default one (shear-thinning, its viscosity
// shifted with the temperature), so that the joint's map of a non-uniform field is tried.
TEST(FlowPath, TubeCutInTwoEqualsTheUncutTube) {
    const RunParameters p = testing::DefaultParameters();
    const WallCondition wall = Fixed(p.WallTemperature);
    const double d = p.TubeDiameter;
    // The cut at 3.7 cm falls between stations (every 0.2 cm); at 4 cm on one.
    for (double cut : {3.7, 4.0}) {
        SCOPED_TRACE(cut);
        const auto whole = Solve(p, {Straight(p.TubeLength, d, wall)});
        const auto cutTube =
            Solve(p, {Straight(cut, d, wall), Straight(p.TubeLength - cut, d, wall)});
        const StationRecords& a = whole->records;
        const StationRecords& b = cutTube->records;
        ASSERT_EQ(a.StationCount, b.StationCount);
        for (int j = 1; j <= a.StationCount; ++j) {
            SCOPED_TRACE(a.StationZ[j]);
            EXPECT_NEAR(b.StationPressureDrop[j], a.StationPressureDrop[j],
                        whole->pressureDropError[j - 1] + cutTube->pressureDropError[j - 1]);
            EXPECT_NEAR(b.StationBulkTemp[j], a.StationBulkTemp[j],
                        whole->bulkTempError[j - 1] + cutTube->bulkTempError[j - 1]);
        }
        for (int i = 1; i <= a.NodeCount; ++i) {
            EXPECT_NEAR(b.StationTemp[b.StationCount][i], a.StationTemp[a.StationCount][i],
                        whole->exitTempError[i - 1] + cutTube->exitTempError[i - 1]);
        }
        // The two sections' drops add up to the tube's.
        EXPECT_NEAR(cutTube->sections[0].pressureDrop + cutTube->sections[1].pressureDrop,
                    ExitPressure(*whole),
                    cutTube->sections[0].pressureDropError +
                        cutTube->sections[1].pressureDropError + whole->pressureDropError.back());
    }
}

// A heat-transfer coefficient h to an ambient at the fixed wall's temperature: the wall
// lags the ambient by k ∂T/∂r / h, so the exit bulk differs from the fixed wall's by a
// part of 1/h for a large h, and from the adiabatic wall's by a part of h for a small h —
// a tenfold h changes those differences tenfold.
TEST(FlowPath, HeatTransferCoefficientSpansTheAdiabaticAndTheFixedWall) {
    const RunParameters p = Newtonian(0.5);
    const double ambient = 10.0;
    const double fixed = ExitBulk(*Solve(p, {Straight(0.5, 2.0, Fixed(ambient))}));
    const double adiabatic = ExitBulk(*Solve(p, {Straight(0.5, 2.0, Adiabatic())}));
    const auto bulk = [&](double h) {
        return ExitBulk(*Solve(p, {Straight(0.5, 2.0, Transfer(h, ambient))}));
    };
    // Biot numbers hR/k of 1e3 and 1e4.
    const double large1 = fixed - bulk(1e3), large2 = fixed - bulk(1e4);
    EXPECT_GT(large1, 0.0);
    EXPECT_NEAR(large1 / large2, 10.0, 0.2);
    // Biot numbers of 1e-3 and 1e-4.
    const double small1 = bulk(1e-3) - adiabatic, small2 = bulk(1e-4) - adiabatic;
    EXPECT_GT(small1, 0.0);
    EXPECT_NEAR(small1 / small2, 10.0, 0.2);
    // At a small Biot number the wall stays near the adiabatic wall's temperature, below
    // 1 degC here (the work of the pressure drop heats the bulk by 0.09 degC): the heat is
    // h (T∞ - Tw) πD L with T∞ - Tw between 9 and 10 degC.
    const double rhoCQ = p.Density * p.SpecificHeat * p.FlowRate;
    EXPECT_LT(small1, 1e-3 * ambient * kPi * 2.0 * 0.5 / rhoCQ);
    EXPECT_GT(small1, 1e-3 * (ambient - 1.0) * kPi * 2.0 * 0.5 / rhoCQ);
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// Across a change of bore each stream tube keeps its temperature, so the mixing-cup
// temperature, ∫ T dψ, is the same on both sides of the joint: for the default melt, whose
// profile is reshaped by a hot layer at the wall, mapping by the fraction of the radius
// instead of the flow fraction would not keep it. The estimates stay near the tolerance.
TEST(FlowPath, JointKeepsTheMixingCupTemperatureAcrossAChangeOfBore) {
    const RunParameters p = testing::DefaultParameters();
    for (double ratio : {0.5, 1.6}) {
        SCOPED_TRACE(ratio);
        const double d = p.TubeDiameter;
        const auto r = Solve(p,
                             {Straight(3.0, d, Fixed(p.WallTemperature)),
                              Straight(2.0, ratio * d, Fixed(p.WallTemperature))},
                             1e-6);
        const AccurateSectionResult& a = r->sections[0];
        const AccurateSectionResult& b = r->sections[1];
        EXPECT_NEAR(b.bulkIn, a.bulkOut, a.bulkOutError + b.bulkInError);
        const double scale = p.WallTemperature;  // the largest temperature of the inputs
        EXPECT_LT(b.bulkInError, 1e-6 * scale);
        EXPECT_GT(b.bulkIn - p.InitialTemperature, 0.1);  // the melt has warmed
    }
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// The heat through a held wall, integrated from the wall's temperature gradient along the
// march, is what the first law asks of it: with constant properties the velocity profile
// never changes, so ρ c Q (Tb_out - Tb_in) = heat through the wall + Q Δp / J exactly. Two
// zones at different temperatures, the second a step of the wall above the first.
TEST(FlowPath, HeatThroughAHeldWallBalancesTheBulkRise) {
    const RunParameters p = Newtonian(1.0);
    const auto r = Solve(p, {Straight(0.4, 2.0, Fixed(10.0)), Straight(0.6, 2.0, Fixed(25.0))});
    const double rhoCQ = p.Density * p.SpecificHeat * p.FlowRate;
    for (const AccurateSectionResult& s : r->sections) {
        SCOPED_TRACE(s.start);
        const double balance =
            rhoCQ * (s.bulkOut - s.bulkIn) - p.FlowRate * s.pressureDrop / kJoule;
        const double balanceError =
            rhoCQ * (s.bulkOutError + s.bulkInError) + p.FlowRate * s.pressureDropError / kJoule;
        EXPECT_NEAR(s.wallHeat, balance, s.wallHeatError + balanceError);
        EXPECT_GT(s.wallHeat, 0.1);  // the walls heat the melt
        EXPECT_LT(s.wallHeatError, 1e-4 * s.wallHeat);
    }
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// With constant properties the energy equation is linear in the temperature, so a step of
// the wall from Tw1 to Tw2 at z0 adds to the tube held at Tw1 throughout the Graetz
// problem of a wall step Tw2 - Tw1 started at z0 with the fully developed profile (as the
// Poiseuille flow is everywhere here) and a melt at the wall's old temperature, less the
// viscous heating that problem counts twice. Each part is a run of one straight tube.
TEST(FlowPath, ZoneStepIsAGraetzProblemStartedAtTheStep) {
    const RunParameters p = Newtonian(1.0);
    const double z0 = 0.35, rest = 1.0 - z0, tw1 = 10.0, tw2 = 25.0;
    const auto path = Solve(p, {Straight(z0, 2.0, Fixed(tw1)), Straight(rest, 2.0, Fixed(tw2))});
    const auto held = Solve(p, {Straight(1.0, 2.0, Fixed(tw1))});
    const auto graetz = Solve(p, {Straight(rest, 2.0, Fixed(tw2 - tw1))});
    const auto heating = Solve(p, {Straight(rest, 2.0, Fixed(0.0))});
    const double expected = ExitBulk(*held) + ExitBulk(*graetz) - ExitBulk(*heating);
    const double bound = held->bulkTempError.back() + graetz->bulkTempError.back() +
                         heating->bulkTempError.back() + path->bulkTempError.back();
    EXPECT_NEAR(ExitBulk(*path), expected, bound);
    EXPECT_LT(bound, 1e-4);  // of a rise of several degrees
    // The mixing cup is kept across the joint.
    EXPECT_NEAR(path->sections[1].bulkIn, path->sections[0].bulkOut, 1e-9);
    const int exit = path->records.StationCount;
    for (int i = 1; i < path->records.NodeCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(path->records.StationTemp[exit][i],
                    held->records.StationTemp[exit][i] + graetz->records.StationTemp[exit][i] -
                        heating->records.StationTemp[exit][i],
                    path->exitTempError[i - 1] + held->exitTempError[i - 1] +
                        graetz->exitTempError[i - 1] + heating->exitTempError[i - 1]);
    }
}

// A taper in a power law with a cut-off, isothermal (no shift): at every z the flow rate of
// the closed form, Q(G, R) = π [G r_c⁴/(8 ηp) + A (R^m − r_c^m)/m] (r_c = min(R, 2τc/G),
// A = (G/2K)^(1/n), m = 3 + 1/n), is met by one G, found here by bisection, and the
// pressure drop is ∫ G dz by Simpson's rule. In the narrowing bore the kink moves inwards
// relative to the radius; in the widening one it starts in the core and leaves through
// the wall on the way. The estimates cover the accurate solution's distance from that
// answer and meet the tolerance.
TEST(FlowPath, CutoffPowerLawTaperHasTheLubricationPressureDrop) {
    const double k = 300.0, n = 0.22, q = 2.0;  // [gf·sⁿ/cm²], [-], [cm³/s]
    struct Case {
        double r1, r2, cutoff;  // [cm], [cm], [1/s]
    } cases[] = {{0.25, 0.15, 20.0}, {0.15, 0.25, 400.0}};
    for (const Case& c : cases) {
        const ShiftedLaw law(std::make_unique<PowerLawCurve>(k, n, c.cutoff), TemperatureShift{});
        const double tauc = k * std::pow(c.cutoff, n), plateau = tauc / c.cutoff;
        auto flowRate = [&](double g, double radius) {
            const double rc = std::min(radius, 2.0 * tauc / g), m = 3.0 + 1.0 / n;
            const double a = std::pow(g / (2.0 * k), 1.0 / n);
            return kPi * (g * std::pow(rc, 4) / (8.0 * plateau) +
                          a * (std::pow(radius, m) - std::pow(rc, m)) / m);
        };
        auto gradient = [&](double radius) {
            double lo = 1e-3, hi = 1e9;  // [gf/cm³]
            for (int it = 0; it < 200; ++it) {
                const double mid = std::sqrt(lo * hi);
                (flowRate(mid, radius) < q ? lo : hi) = mid;
            }
            return std::sqrt(lo * hi);
        };
        const double length = 1.0;  // [cm]
        const int panels = 2000;
        double exact = 0.0;
        for (int i = 0; i <= panels; ++i) {
            const double z = length * i / panels;
            const double w = (i == 0 || i == panels) ? 1.0 : (i % 2 ? 4.0 : 2.0);
            exact += w * gradient(c.r1 + (c.r2 - c.r1) * z / length);
        }
        exact *= length / panels / 3.0;
        PathSection taper = Straight(length, 2.0 * c.r1, Adiabatic());
        taper.diameterOut = 2.0 * c.r2;
        RunParameters p = testing::DefaultParameters();
        p.FlowRate = q;
        p.TubeLength = length;
        p.TubeDiameter = 2.0 * c.r1;
        for (double tolerance : {1e-4, 1e-6}) {
            SCOPED_TRACE(::testing::Message() << c.r1 << " to " << c.r2 << " at " << tolerance);
            auto r = std::make_unique<AccurateResult>();
            AccurateOptions options;
            options.tolerance = tolerance;
            SolveAccuratePath(p, {taper}, law, options, *r);
            EXPECT_NEAR(ExitPressure(*r), exact, r->pressureDropError.back() + 1e-9 * exact);
            EXPECT_LE(r->pressureDropError.back(), tolerance * exact);
        }
    }
}

}  // namespace
}  // namespace vellmar
