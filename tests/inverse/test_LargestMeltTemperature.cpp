// The largest melt temperature of the accurate solution: the supremum of the melt's
// temperature over the tube, the wall included, between the nodes and the steps. First the
// peak of one profile against profiles whose peaks are known in closed form, then whole
// runs against theory (a wall hotter than all the melt is the supremum itself; a melt
// cooled from the inlet is hottest at its inlet) or against the same run at the tolerance
// 1e-9, each inside the error bound the run gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InverseCases.h"
#include "accurate/MeltPeak.h"
#include "accurate/RadialGrid.h"
#include "app/CaseRunner.h"
#include "app/LargestMeltTemperature.h"
#include "inverse/CaseQuantities.h"
#include "material/Material.h"
#include "material/MaterialFile.h"

namespace vellmar {
namespace {

// ---- one profile ------------------------------------------------------------------------

struct ProfileCase {
    const char* name;
    std::function<double(double)> temp;  // T(r) on a tube of radius 1 [℃]
    double peak;                         // its supremum on 0 <= r <= 1 [℃]
    double where;                        // the radius of the supremum [cm]
    bool atWall;
};

TEST(ProfilePeak, FindsTheSupremumOfSmoothProfilesBetweenTheNodes) {
    // The grid of the accurate solution, 32 intervals clustered towards the wall.
    const accurate::RadialGrid grid = accurate::WallClusteredGrid(1.0, 32, 2.0);
    const std::vector<ProfileCase> cases = {
        // A peak of viscous heating inside, not on a node.
        {"interior peak",
         [](double r) { return 250.0 + 5.0 * std::exp(-std::pow((r - 0.613) / 0.2, 2)); }, 255.0,
         0.613, false},
        // The melt hottest on the axis: even in r, its peak at r = 0.
        {"peak on the axis", [](double r) { return 200.0 + 3.0 * std::cos(2.0 * r); }, 203.0, 0.0,
         false},
        // A wall hotter than the melt: the wall's temperature.
        {"hotter wall", [](double r) { return 220.0 + 10.0 * std::pow(r, 4); }, 230.0, 1.0, true},
        // Heating just inside a cooler wall: the peak lies between the last node and the wall.
        {"peak next to the wall",
         [](double r) { return 260.0 - 2000.0 * (r - 0.9913) * (r - 0.9913); }, 260.0, 0.9913,
         false},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> t;
        for (double r : grid.r)
            t.push_back(c.temp(r));
        const accurate::ProfilePeak p = accurate::PeakOfProfile(grid.r, t);
        EXPECT_NEAR(p.temp, c.peak, 2e-6 * std::fabs(c.peak));
        EXPECT_NEAR(p.radius, c.where, 2e-3);
        EXPECT_EQ(p.atWall, c.atWall);
    }
}

TEST(ProfilePeak, TakesTheHottestNodeOfAProfileTheGridDoesNotResolve) {
    // The first step behind a cold wall: a layer thinner than a node's spacing, which a
    // polynomial through the nodes would overshoot by degrees.
    std::vector<double> r, t;
    for (int i = 0; i <= 20; ++i) {
        r.push_back(i / 20.0);
        t.push_back(280.0);
    }
    t[19] = 280.05;
    t[20] = 200.0;
    const accurate::ProfilePeak p = accurate::PeakOfProfile(r, t);
    EXPECT_EQ(p.temp, 280.05);
    EXPECT_EQ(p.radius, 0.95);
    EXPECT_FALSE(p.atWall);
}

TEST(MarchPeak, KeepsTheHottestAndMovesAlongAWallOfOneTemperature) {
    accurate::MarchPeak m;
    m.Offer({280.0, 0.0, false, 280.0}, 0.0);
    m.Offer({279.0, 0.5, false, 279.0}, 1.0);
    EXPECT_EQ(m.z, 0.0);  // cooler: the inlet stays
    m.Offer({300.0, 1.0, true, 281.0}, 2.0);
    m.Offer({300.0, 1.0, true, 290.0}, 3.0);  // the melt beside the wall closer to it
    m.Offer({300.0, 1.0, true, 285.0}, 4.0);
    EXPECT_EQ(m.peak.temp, 300.0);
    EXPECT_EQ(m.z, 3.0);
    EXPECT_TRUE(m.peak.atWall);
}

struct StepCase {
    const char* name;
    double top, at;  // the peak of T(z) = top − 40 (z − at)² [℃], [cm]
    double before;   // the hottest before the step [℃]
    double peak, where;
};

TEST(MarchPeak, FindsThePeakBetweenTheEndsOfAStep) {
    const std::vector<StepCase> cases = {
        // A peak inside the step, off its middle: found between the three points.
        {"peak inside", 300.0, 0.37, 0.0, 300.0, 0.37},
        // The peak beyond the step's end: the end is the hottest of the step.
        {"rising through the step", 300.0, 1.4, 0.0, 300.0 - 40.0 * 0.16, 1.0},
        // Hotter before the step than anything in it: nothing of it is taken.
        {"hotter before", 300.0, 0.37, 310.0, 310.0, -1.0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        accurate::MarchPeak m;
        m.Offer({c.before, 0.0, false, c.before}, -1.0);
        const auto temp = [&](double z) { return c.top - 40.0 * (z - c.at) * (z - c.at); };
        accurate::OfferStep(m, 0.0, 1.0, {temp(0.0), 0.0, false, temp(0.0)}, [&](double z) {
            return accurate::ProfilePeak{temp(z), 0.0, false, temp(z)};
        });
        EXPECT_NEAR(m.peak.temp, c.peak, 1e-9);
        EXPECT_NEAR(m.z, c.where, 1e-5);
    }
}

// ---- whole runs -------------------------------------------------------------------------

std::shared_ptr<const Material> FittedPolystyrene() {
    return std::make_shared<const Material>(
        ReadMaterialFile(VELLMAR_TEST_DATA_DIR "/ps-viscometer-fit.toml"));
}

// The polystyrene of the fit in a 2 cm tube against a wall 10 K hotter than its inlet: the
// melt heats a little by shear, nowhere above the wall.
Case HotterWallShortTube() {
    Case c = test::DefaultAccurateCase();
    c.material.material = FittedPolystyrene();
    c.tube.length = 2.0;
    c.output.layers = 4;
    c.output.lengthDivisions = 5;
    c.temperatures.wall = 230.0;
    c.temperatures.inlet = 220.0;
    return c;
}

// The window's melt against a wall 20 K below its inlet: heated by shear inside, the melt
// is hottest at the outlet, between the axis and the wall.
Case ViscousPeak() {
    Case c = test::DefaultAccurateCase();
    c.temperatures.wall = 260.0;
    return c;
}

// A Newtonian melt cooled by a wall 80 K below its inlet in a long tube: the shear heats
// it inside at first, the wall's cooling wins further on, and the peak lies inside the
// tube along z as well.
Case PeakAlongTheTube() {
    Case c = test::NewtonianCase();
    c.tube.length = 100.0;
    c.temperatures.wall = 200.0;
    return c;
}

// A melt ten thousand times thinner than the window's at a tenth of its flow, cooled by
// its wall: its shear heats it at most by τw γw / 42723 / (ρ c) × L / ū = 5.4e-6
// cal/(cm³·s) / 0.576 cal/(cm³·K) × 10 cm / 2 cm/s, 5e-5 K, and less where the wall
// cools it, so it is hottest at the inlet.
Case CooledThinMelt() {
    Case c = test::NewtonianCase();
    c.material.fields.eta0 = 1.47e-4;
    c.flow.volumetricFlowRate = 0.25;
    c.temperatures.wall = 240.0;
    return c;
}

// A path: a straight tube with its wall at the inlet temperature, then a taper to 3 mm
// against a wall 20 K cooler, where the shear heats the melt most.
Case TaperedPath() {
    Case c = test::DefaultAccurateCase();
    PathSection straight;
    straight.length = 5.0;
    straight.diameterIn = straight.diameterOut = 0.4;
    straight.wall.temperature = 280.0;
    PathSection taper = straight;
    taper.diameterOut = 0.3;
    taper.wall.temperature = 260.0;
    c.sections = {straight, taper};
    return c;
}

// The same path with a first section 20 K hotter than the melt: its wall is the hottest.
Case HeatedThenTaperedPath() {
    Case c = TaperedPath();
    c.sections[0].wall.temperature = 300.0;
    return c;
}

Case AtTolerance(Case c, double tolerance) {
    c.solution.tolerance = tolerance;
    return c;
}

struct RunCase_ {
    const char* name;
    Case (*make)();
    double tolerance;
    // The supremum from theory, and how far the heating that theory leaves out may move
    // it [℃]; NaN: the same case at the tolerance 1e-9 is the only reference.
    double theory;
    double theoryMargin;
    bool atWall;
    // Whether the sections' own bound, below the tolerance's floor, is to cover the error:
    // not for the cooled melt at 1e-5, whose bound is a thousandth of the floor's and whose
    // error there, 2e-6 K, is the last of the corner's swing that its caps let pass.
    bool ownBound = true;
};

OutputValue LargestOf(const Case& c, CaseResult* keep = nullptr) {
    CaseResult r = RunCase(c);
    const OutputValue v = OutputOf(r, InverseOutput::LargestMeltTemperature);
    if (keep != nullptr)
        *keep = std::move(r);
    return v;
}

TEST(LargestMeltTemperature, IsTheSupremumWithinItsErrorBound) {
    const double nan = std::nan("");
    const std::vector<RunCase_> cases = {
        {"hotter wall at 1e-5", HotterWallShortTube, 1e-5, 230.0, 0.0, true},
        {"hotter wall at 1e-7", HotterWallShortTube, 1e-7, 230.0, 0.0, true},
        {"viscous peak at 1e-5", ViscousPeak, 1e-5, nan, 0.0, false},
        {"viscous peak at 1e-7", ViscousPeak, 1e-7, nan, 0.0, false},
        {"peak along the tube at 1e-5", PeakAlongTheTube, 1e-5, nan, 0.0, false},
        {"cooled thin melt at 1e-5", CooledThinMelt, 1e-5, 280.0, 5e-5, false, false},
        {"cooled thin melt at 1e-7", CooledThinMelt, 1e-7, 280.0, 5e-5, false},
        {"tapered path at 1e-5", TaperedPath, 1e-5, nan, 0.0, false},
        {"heated path at 1e-5", HeatedThenTaperedPath, 1e-5, 300.0, 0.0, true},
    };
    for (const RunCase_& c : cases) {
        SCOPED_TRACE(c.name);
        CaseResult run;
        const OutputValue v = LargestOf(AtTolerance(c.make(), c.tolerance), &run);
        const double reference = LargestOf(AtTolerance(c.make(), 1e-9)).value;
        const double scale = std::max(std::fabs(run.parameters.WallTemperature),
                                      std::fabs(run.parameters.InitialTemperature));
        EXPECT_LE(std::fabs(v.value - reference), v.error);
        if (!std::isnan(c.theory)) {
            EXPECT_GE(v.value, c.theory);
            EXPECT_LE(std::fabs(v.value - c.theory), v.error + c.theoryMargin);
            EXPECT_LE(std::fabs(reference - c.theory), 1e-9 * scale + c.theoryMargin);
        }
        // A bound worth having: not far above what the tolerance asks for.
        EXPECT_LE(v.error, 10.0 * c.tolerance * scale);
        // The sections' own bound, without the tolerance's floor, covers it too.
        const LargestMelt hottest = *LargestMeltOf(run.accurate->sections);
        if (c.ownBound) {
            EXPECT_LE(std::fabs(hottest.value - reference), hottest.error);
        }
        EXPECT_EQ(hottest.atWall, c.atWall);
        // The design quantities report the same number.
        const double design =
            run.pathDesign ? run.pathDesign->maxMeltTemperature : run.design->maxMeltTemperature;
        EXPECT_EQ(design, v.value);
    }
}

}  // namespace
}  // namespace vellmar
