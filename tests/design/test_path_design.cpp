// The design quantities of a flow path against hand calculations for a Newtonian melt
// with constant properties (A = 0 and no shift: the viscosity is η0 whatever the
// temperature, so every section carries Poiseuille's profile of its local radius):
//   u on the axis 2Q/(πR²), wall shear rate 4Q/(πR³), wall shear stress 4η0Q/(πR³);
//   the axis's residence time ∫ πR(z)²/(2Q) dz, L (R0² + R0 R1 + R1²) π/(6Q) over a taper;
//   the mean residence time the path's volume over Q.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "accurate/AccurateSolution.h"
#include "design/PathDesign.h"
#include "kernels/Error.h"
#include "laws/SutterbyLaw.h"
#include "solver/FlowPath.h"

namespace vellmar {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEta0 = 1000.0;  // [gf·s/cm²]
constexpr double kFlow = kPi;     // [cm³/s]

PathSection Bore(double length, double dIn, double dOut) {
    PathSection s;
    s.length = length;
    s.diameterIn = dIn;
    s.diameterOut = dOut;
    s.wall.kind = WallKind::Temperature;
    s.wall.temperature = 0.0;  // the inlet's: no heat through the wall
    return s;
}

RunParameters Melt(const FlowPath& path, double eta0 = kEta0) {
    RunParameters p;
    p.FlowRate = kFlow;
    p.Eta0 = eta0;
    p.SutterbyA = 0.0;
    p.SutterbyB = 0.0156;
    p.ShiftAA = 0.0;
    p.ShiftBB = 0.0;
    p.Density = 1.0;
    p.SpecificHeat = 1.0;
    p.ThermalConductivity = 1.0;
    p.InitialTemperature = 0.0;
    p.NumLayers = 10;
    p.NumLengthDivisions = 20;
    SetPathTube(path, p);
    return p;
}

std::unique_ptr<AccurateResult> Solve(const FlowPath& path, double eta0 = kEta0) {
    const RunParameters p = Melt(path, eta0);
    auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = 1e-6;
    SolveAccuratePath(p, path, SutterbyLaw(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB),
                      options, *result);
    return result;
}

// The hand calculation of one section, entry radius r0 and exit radius r1 [cm].
double AxisTime(double length, double r0, double r1) {
    return length * (r0 * r0 + r0 * r1 + r1 * r1) * kPi / (6.0 * kFlow);
}
double Volume(double length, double r0, double r1) {
    return kPi * length * (r0 * r0 + r0 * r1 + r1 * r1) / 3.0;
}
double WallRate(double r) {
    return 4.0 * kFlow / (kPi * r * r * r);
}

TEST(PathDesign, NewtonianPathsMatchTheirHandCalculations) {
    const struct {
        const char* name;
        FlowPath path;
        double minTime, meanTime;  // [s]
        double maxRate, maxRateZ;  // [1/s], [cm]
        double outletRate;         // [1/s]
    } cases[] = {
        // Two bores: 3/2 + 2/8 on the axis; (3π + π/2)/π in the mean.
        {"two bores",
         {Bore(3.0, 2.0, 2.0), Bore(2.0, 1.0, 1.0)},
         AxisTime(3.0, 1.0, 1.0) + AxisTime(2.0, 0.5, 0.5),
         (Volume(3.0, 1.0, 1.0) + Volume(2.0, 0.5, 0.5)) / kFlow,
         WallRate(0.5),
         3.0,
         WallRate(0.5)},
        // A narrow bore first, then a wide one: the largest rate stays at the inlet.
        {"narrow then wide",
         {Bore(2.0, 1.0, 1.0), Bore(3.0, 2.0, 2.0)},
         AxisTime(2.0, 0.5, 0.5) + AxisTime(3.0, 1.0, 1.0),
         (Volume(2.0, 0.5, 0.5) + Volume(3.0, 1.0, 1.0)) / kFlow,
         WallRate(0.5),
         0.0,
         WallRate(1.0)},
        // A bore, then a taper from 2 to 1 cm: the largest rate at the taper's exit.
        {"bore and taper",
         {Bore(1.0, 2.0, 2.0), Bore(2.0, 2.0, 1.0)},
         AxisTime(1.0, 1.0, 1.0) + AxisTime(2.0, 1.0, 0.5),
         (Volume(1.0, 1.0, 1.0) + Volume(2.0, 1.0, 0.5)) / kFlow,
         WallRate(0.5),
         3.0,
         WallRate(0.5)},
        // A taper alone, widening: the largest rate at its entry.
        {"widening taper",
         {Bore(2.0, 1.0, 2.0)},
         AxisTime(2.0, 0.5, 1.0),
         Volume(2.0, 0.5, 1.0) / kFlow,
         WallRate(0.5),
         0.0,
         WallRate(1.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Solve(c.path);
        const PathDesignQuantities d = ComputePathDesign(result->sectionFull, c.path, Melt(c.path));
        EXPECT_NEAR(d.minResidenceTime, c.minTime, 1e-4 * c.minTime);
        EXPECT_NEAR(d.meanResidenceTime, c.meanTime, 1e-12 * c.meanTime);
        EXPECT_NEAR(d.maxWallShearRate, c.maxRate, 1e-4 * c.maxRate);
        EXPECT_NEAR(d.maxWallShearRateZ, c.maxRateZ, 1e-12);
        EXPECT_NEAR(d.maxWallShearStress, kEta0 * c.maxRate, 1e-4 * kEta0 * c.maxRate);
        EXPECT_NEAR(d.maxWallShearStressZ, c.maxRateZ, 1e-12);
        EXPECT_NEAR(d.outletWallShearRate, c.outletRate, 1e-4 * c.outletRate);
        EXPECT_NEAR(d.outletWallShearStress, kEta0 * c.outletRate, 1e-4 * kEta0 * c.outletRate);
    }
}

TEST(PathDesign, HottestMeltIsFoundInTheSectionAndAtTheRadiusWhereItIs) {
    // The melt enters at 0 ℃ through a wide bore held at 0 ℃, then a narrow one held at
    // 10 ℃. It is hottest at the node next to the narrow bore's wall at its exit (the wall
    // node itself is not melt), z = 5 cm, just inside r = 0.5 cm; a thousandth of the
    // viscosity keeps the viscous heating below a hundredth of a degree.
    FlowPath path = {Bore(3.0, 2.0, 2.0), Bore(2.0, 1.0, 1.0)};
    path[1].wall.temperature = 10.0;
    const auto result = Solve(path, 1.0);
    const PathDesignQuantities d = ComputePathDesign(result->sectionFull, path, Melt(path, 1.0));
    const FlowSolution& narrow = result->sectionFull[1];
    const std::size_t nodes = narrow.NodeCount(), last = narrow.StationCount() - 1;
    EXPECT_DOUBLE_EQ(d.maxMeltTemperature, narrow.T(last, nodes - 2));
    EXPECT_LT(d.maxMeltTemperature, 10.0);
    EXPECT_GT(d.maxMeltTemperature, 5.0);
    EXPECT_NEAR(d.maxMeltTemperatureZ, 5.0, 1e-12);
    EXPECT_NEAR(d.maxMeltTemperatureR, narrow.Radius[nodes - 2], 1e-15);
    EXPECT_LT(d.maxMeltTemperatureR, 0.5);
    EXPECT_GT(d.maxMeltTemperatureR, 0.49);
}

TEST(PathDesign, SolutionsThatDoNotMatchThePathAreRefused) {
    const FlowPath path = {Bore(3.0, 2.0, 2.0), Bore(2.0, 1.0, 1.0)};
    const auto result = Solve(path);
    const RunParameters p = Melt(path);
    const std::vector<FlowSolution>& good = result->sectionFull;
    std::vector<FlowSolution> one(good.begin(), good.begin() + 1);
    std::vector<FlowSolution> swapped = {good[1], good[0]};
    std::vector<FlowSolution> stopped = good;
    stopped[0].Velocity[0] = 0.0;
    const struct {
        const char* name;
        const std::vector<FlowSolution>* sections;
        const char* words;
    } cases[] = {
        {"too few", &one, "needs as many solutions"},
        {"swapped", &swapped, "section 1 has the radius"},
        {"stopped", &stopped, "on the axis of section 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ComputePathDesign(*c.sections, path, p);
            ADD_FAILURE() << "no exception";
        } catch (const VellmarError& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vellmar
