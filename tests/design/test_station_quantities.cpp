// Per-station design quantities and the run's energy terms on hand-built full solutions,
// each built so that one formula has an exact answer.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "DesignFixtures.h"
#include "design/DesignQuantities.h"

namespace vellmar {
namespace {

using testing::Fixture;
using testing::FixtureParameters;
using testing::LawOf;

constexpr double Pi = std::numbers::pi;
constexpr double R = 0.2;   // [cm]
constexpr double L = 10.0;  // [cm]

// Uneven nodes, crowding towards the wall, and uneven stations.
const std::vector<double> Radii{0.0, 0.05, 0.09, 0.12, 0.15, 0.17, 0.185, 0.195, 0.2};
const std::vector<double> Stations{0.0, 0.5, 1.5, 3.0, 5.0, 7.5, 10.0};

double Parabola(double r) {
    return 1.0 - r * r / (R * R);
}

// T = 250 + a(z) r² with a = 100 (1 + z/10): k ∂T/∂r at R = 2 k a R, and the heat through
// the wall, ∫ 2πR · 2 k a R dz = 4πR² k · 100 (z + z²/20), is exactly what cubic pieces
// in z give for an integrand linear in z, on any stations: the wall is at the inlet
// temperature in the inputs, so the solution is smooth at the inlet and integrated in z.
TEST(StationQuantities, WallHeatFluxAndHeatOnUnevenGrids) {
    RunParameters p = FixtureParameters(R, L, 2.5);
    p.WallTemperature = p.InitialTemperature;
    const auto a = [](double z) { return 100.0 * (1.0 + z / 10.0); };
    const FlowSolution s = Fixture(
        Radii, Stations, [&](double r, double z) { return 250.0 + a(z) * r * r; },
        [](double r, double) { return 50.0 * Parabola(r); }, [](double) { return 1000.0; },
        [](double z) { return 1000.0 * z; }, [](double) { return 500.0; });
    const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
    const double k = p.ThermalConductivity;
    ASSERT_EQ(d.stations.size(), Stations.size());
    for (const StationQuantities& st : d.stations) {
        EXPECT_NEAR(st.wallHeatFlux, 2.0 * k * a(st.z) * R, 1e-12) << "z = " << st.z;
        const double heat = 4.0 * Pi * R * R * k * 100.0 * (st.z + st.z * st.z / 20.0);
        EXPECT_NEAR(st.wallHeat, heat, 1e-12) << "z = " << st.z;
    }
    EXPECT_DOUBLE_EQ(d.wallHeat, d.stations.back().wallHeat);
}

// Behind a step in wall temperature the flux falls like c z^(-1/3); the heat since the inlet
// is 2πR · (3/2) c z^(2/3), found exactly at every station of ten equal steps, whatever
// flux the inlet station's profile shows (here none). A trapezoid in z would lose 14 % on
// the first segment and 0.4 % over the other nine.
TEST(StationQuantities, WallHeatBehindAnInletStepFollowsTheCubeRootLaw) {
    RunParameters p = FixtureParameters(R, L, 2.5);
    p.InitialTemperature = 280.0;
    p.WallTemperature = 300.0;
    std::vector<double> z;
    for (int j = 0; j <= 10; ++j) {
        z.push_back(j);
    }
    const double c = 0.3;  // [cal/(cm^(5/3)·s)]
    const auto flux = [c](double at) { return at > 0.0 ? c * std::cbrt(1.0 / at) : 0.0; };
    const double k = p.ThermalConductivity;
    // T = 280 + b(z) r² with 2 k b R = the flux.
    const FlowSolution s = Fixture(
        Radii, z, [&](double r, double at) { return 280.0 + flux(at) / (2.0 * k * R) * r * r; },
        [](double r, double) { return 50.0 * Parabola(r); }, [](double) { return 1000.0; },
        [](double at) { return 1000.0 * at; }, [](double) { return 500.0; });
    const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
    for (const StationQuantities& st : d.stations) {
        EXPECT_NEAR(st.wallHeat, 2.0 * Pi * R * 1.5 * c * std::pow(st.z, 2.0 / 3.0), 1e-12)
            << "z = " << st.z;
    }
}

// Flow-weighted bulk temperature ∫ u T r dr / ∫ u r dr with T = T0 + a r²:
// - plug flow: T0 + aR²/2, exact (u T is an even quadratic);
// - parabolic flow: T0 + aR²/3; u T is a quartic, which the cubic pieces integrate to fourth
//   order: on these nine nodes (layers up to R/4) within 5e-4 of the rise, where a rule
//   linear between the nodes errs by 2.5e-3;
// - any flow with a uniform temperature: that temperature, to rounding.
TEST(StationQuantities, BulkTemperatureIsTheFlowWeightedMean) {
    const RunParameters p = FixtureParameters(R, L, 2.5);
    const double a = 500.0;  // [℃/cm²]
    const auto temp = [a](double r, double) { return 270.0 + a * r * r; };
    const auto flat = [](double) { return 1000.0; };
    const auto drop = [](double z) { return 1000.0 * z; };
    const auto shear = [](double) { return 500.0; };
    const double rise = a * R * R;

    const FlowSolution plug = Fixture(
        Radii, Stations, temp, [](double, double) { return 30.0; }, flat, drop, shear);
    const DesignQuantities dp = ComputeDesignQuantities(plug, p, LawOf(p));
    EXPECT_NEAR(dp.stations[3].bulkTemperature, 270.0 + rise / 2.0, 1e-12);
    EXPECT_NEAR(dp.stations[3].flowRate, 30.0 * Pi * R * R, 1e-12);

    const FlowSolution poiseuille = Fixture(
        Radii, Stations, temp, [](double r, double) { return 50.0 * Parabola(r); }, flat, drop,
        shear);
    const DesignQuantities dq = ComputeDesignQuantities(poiseuille, p, LawOf(p));
    EXPECT_NEAR(dq.stations[3].bulkTemperature, 270.0 + rise / 3.0, 5e-4 * rise);

    const FlowSolution uniform = Fixture(
        Radii, Stations, [](double, double) { return 283.25; },
        [](double r, double z) { return (40.0 + z) * (1.0 - std::pow(r / R, 6)); }, flat, drop,
        shear);
    const DesignQuantities du = ComputeDesignQuantities(uniform, p, LawOf(p));
    for (const StationQuantities& st : du.stations) {
        EXPECT_NEAR(st.bulkTemperature, 283.25, 1e-12) << "z = " << st.z;
    }
}

// The hottest node per station and over the run, ties going to the node nearest the axis
// and to the first station.
TEST(StationQuantities, LargestTemperatureAndWhere) {
    const RunParameters p = FixtureParameters(R, L, 2.5);
    // Station z: a bump of height 10 + z at r = 0.15 (node 4); the last station ties with
    // the one before; the first station is uniform.
    const auto temp = [](double r, double z) {
        if (z == 0.0) {
            return 280.0;
        }
        const double peak = 10.0 + std::min(z, 7.5);
        return 280.0 + (r == 0.15 ? peak : 0.0) + (r == 0.05 ? 1.0 : 0.0);
    };
    const FlowSolution s = Fixture(
        Radii, Stations, temp, [](double r, double) { return 50.0 * Parabola(r); },
        [](double) { return 1000.0; }, [](double z) { return 1000.0 * z; },
        [](double) { return 500.0; });
    const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
    EXPECT_EQ(d.stations[0].maxTemperature, 280.0);
    EXPECT_EQ(d.stations[0].maxTemperatureRadius, 0.0);
    for (std::size_t j = 1; j < Stations.size(); ++j) {
        EXPECT_EQ(d.stations[j].maxTemperature, 290.0 + std::min(Stations[j], 7.5));
        EXPECT_EQ(d.stations[j].maxTemperatureRadius, 0.15);
    }
    EXPECT_EQ(d.maxTemperature, 297.5);
    EXPECT_EQ(d.maxTemperatureZ, 7.5);
    EXPECT_EQ(d.maxTemperatureR, 0.15);
}

// u = C(z) (R² − r²) with C linear in z and a constant G: the dissipation per length is
// G ∫ (r/2)|du/dr| 2πr dr / 42723 = G π C R⁴ / (2 · 42723), linear in z, which cubic pieces
// in z integrate exactly (the wall at the inlet temperature: no inlet corner); the wall shear
// stress is G R / 2; the check is Q·P/42723 with the solution's P.
TEST(StationQuantities, DissipationWallStressAndTheirCheck) {
    RunParameters p = FixtureParameters(R, L, 2.5);
    p.WallTemperature = p.InitialTemperature;
    const double g = 3000.0;  // [gf/cm³]
    const auto c = [](double z) { return 1000.0 * (1.0 + 0.05 * z); };
    const auto drop = [](double z) { return 2900.0 * z + z * z; };
    const FlowSolution s = Fixture(
        Radii, Stations, [](double, double) { return 280.0; },
        [&](double r, double z) { return c(z) * (R * R - r * r); }, [g](double) { return g; }, drop,
        [&](double z) { return 2.0 * c(z) * R; });
    const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
    for (const StationQuantities& st : d.stations) {
        const double z = st.z;
        const double integralOfC = 1000.0 * (z + 0.025 * z * z);
        EXPECT_NEAR(st.dissipation, g * Pi * std::pow(R, 4) / 2.0 * integralOfC / 42723.0, 1e-12)
            << "z = " << z;
        EXPECT_NEAR(st.dissipationCheck, 2.5 * drop(z) / 42723.0, 1e-12) << "z = " << z;
        EXPECT_DOUBLE_EQ(st.wallShearStress, g * R / 2.0);
        EXPECT_DOUBLE_EQ(st.wallShearRate, 2.0 * c(z) * R);
        EXPECT_DOUBLE_EQ(st.pressureDrop, drop(z));
    }
    const StationQuantities& out = d.stations.back();
    EXPECT_NEAR(*d.dissipationDiscrepancy,
                (out.dissipation - out.dissipationCheck) / out.dissipationCheck, 1e-15);
}

// Two stations with the same temperature T = T0 + a r² and a velocity profile that changes
// shape but not flow: u0 = C (R² − r²), u1 = u0 + δ with δ = ε (R² − r²)(R² − 3r²), which
// keeps the wall still and carries no net flow. Hand integrals over the section,
// ∫ δ dA = 0 and ∫ δ r² dA = −ε πR⁸/12, give
//   T_bulk,1 − T_bulk,0 = −ε a R⁴ / (6C),    ρc ∫ (T − T_bulk) δ dA = −ρc ε π a R⁸ / 12,
// the enthalpy flux that the reshaping carries and a flow without radial velocity misses.
// The integrands are of degree six in r, integrated to fourth order on 41 nodes: 1e-4.
TEST(StationQuantities, ProfileReshapingHeat) {
    RunParameters p = FixtureParameters(R, L, 0.0);
    p.WallTemperature = p.InitialTemperature;  // a smooth flux from the inlet on
    const double a = 500.0;
    const double c = 1000.0;
    const double eps = 3000.0;  // below C / (2R²), so u1 stays positive off the wall
    const std::vector<double> fine = [] {
        std::vector<double> r;
        for (int k = 0; k <= 40; ++k) {
            r.push_back(R * std::sin(0.5 * Pi * k / 40.0));
        }
        r.back() = R;
        return r;
    }();
    p.FlowRate = Pi * c * std::pow(R, 4) / 2.0;
    const auto shape = [&](double r, double z) {
        return z > 0.0 ? eps * (R * R - r * r) * (R * R - 3.0 * r * r) : 0.0;
    };
    const FlowSolution s = Fixture(
        fine, {0.0, L}, [a](double r, double) { return 280.0 + a * r * r; },
        [&](double r, double z) { return c * (R * R - r * r) + shape(r, z); },
        [](double) { return 1000.0; }, [](double z) { return 1000.0 * z; },
        [&](double z) { return 2.0 * R * (c - (z > 0.0 ? 2.0 * eps * R * R : 0.0)); });
    const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
    const double rhoC = p.Density * p.SpecificHeat;
    const double shift = -eps * a * std::pow(R, 4) / (6.0 * c);
    EXPECT_NEAR(d.stations[1].bulkTemperature - d.stations[0].bulkTemperature, shift,
                1e-4 * std::fabs(shift));
    EXPECT_NEAR(d.profileReshapingHeat / (-rhoC * eps * Pi * a * std::pow(R, 8) / 12.0), 1.0, 1e-4);
    // The wall gives 2πR · 2kaR per unit length, what the curvature of T conducts (to the
    // rounding of a difference over the last node spacing, R/1300 here).
    EXPECT_NEAR(d.wallHeat / (2.0 * Pi * R * 2.0 * p.ThermalConductivity * a * R * L), 1.0, 1e-9);
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// The melt's largest temperature leaves out the wall's node, whose temperature the wall
// prescribes: against a heated wall the melt is hottest on the node before it; with heating
// inside it is hottest there even when the wall is hotter still; against a cooled wall it
// keeps its inlet temperature, first found at the inlet on the axis.
TEST(StationQuantities, TheMeltsLargestTemperatureLeavesOutTheWallsNode) {
    struct Case {
        const char* name;
        double wall;                     // the wall node's temperature past the inlet [℃]
        double (*melt)(double, double);  // T(r, z) off the wall [℃]
        double temperature, z, r;
        bool nextToWall;
    };
    const Case cases[] = {
        // 280 + 20 (0.195/0.2)^4 = 298.0737578125
        {"heated wall", 300.0,
         [](double r, double z) { return 280.0 + 20.0 * std::pow(r / 0.2, 4) * z / 10.0; },
         298.0737578125, 10.0, 0.195, true},
        // 280 + 25 at r = 0.15, z = 10, under a wall at 310
        {"heating inside", 310.0,
         [](double r, double z) {
             return 280.0 + (25.0 - 1000.0 * (r - 0.15) * (r - 0.15)) * z / 10.0;
         },
         305.0, 10.0, 0.15, false},
        {"cooled wall", 260.0,
         [](double r, double z) { return 280.0 - 20.0 * (r / 0.2) * (r / 0.2) * z / 10.0; }, 280.0,
         0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunParameters p = FixtureParameters(R, L, 2.5);
        p.WallTemperature = c.wall;
        const FlowSolution s = Fixture(
            Radii, Stations,
            [&](double r, double z) { return r == R && z > 0.0 ? c.wall : c.melt(r, z); },
            [](double r, double) { return 50.0 * Parabola(r); }, [](double) { return 1000.0; },
            [](double z) { return 1000.0 * z; }, [](double) { return 500.0; });
        const DesignQuantities d = ComputeDesignQuantities(s, p, LawOf(p));
        EXPECT_NEAR(d.maxMeltTemperature, c.temperature, 1e-12);
        EXPECT_EQ(d.maxMeltTemperatureZ, c.z);
        EXPECT_EQ(d.maxMeltTemperatureR, c.r);
        EXPECT_EQ(d.maxMeltTemperatureNextToWall, c.nextToWall);
    }
}

}  // namespace
}  // namespace vellmar
