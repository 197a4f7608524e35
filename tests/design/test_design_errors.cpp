// Malformed solutions, non-positive velocities and arithmetic faults: a clear error naming
// the place, never an infinity or a NaN in a result.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DesignFixtures.h"
#include "design/DesignQuantities.h"
#include "kernels/Error.h"
#include "kernels/FloatFault.h"

namespace vellmar {
namespace {

using testing::Fixture;
using testing::FixtureParameters;
using testing::LawOf;

// The last radius and last station of the fixture below equal these, and the inputs are built from
// the same two values. If they drift apart, every case fails on the geometry comparison instead of
// on its own defect.
constexpr double R = 0.2;
constexpr double L = 10.0;

// Five radii at four stations give 20 temperatures and 20 velocities, stored station by station.
// The fields agree with each other: the parabola's wall slope is 2 · 40 / 0.2 = 400, its flow π ·
// 0.2² · 20 ≈ 2.51 is close to the 2.5 of the inputs, and the pressure drop is the integral of the
// constant gradient.
FlowSolution Good() {
    return Fixture(
        {0.0, 0.05, 0.1, 0.15, 0.2}, {0.0, 2.0, 5.0, 10.0}, [](double, double) { return 280.0; },
        [](double r, double) { return 40.0 * (1.0 - r * r / (R * R)); },
        [](double) { return 1000.0; }, [](double z) { return 1000.0 * z; },
        [](double) { return 400.0; });
}

RunParameters Inputs() {
    return FixtureParameters(R, L, 2.5);
}

// The caller names the exception type. One that does not match leaves this function uncaught, and
// GoogleTest reports it as a failure of the test.
template <class Error>
void ExpectError(const FlowSolution& s, const RunParameters& p, const std::string& fragment,
                 const DesignOptions& options = {}) {
    try {
        ComputeDesignQuantities(s, p, LawOf(p), options);
        // Reached only when nothing was thrown. The failure is non-fatal, so the remaining cases
        // still run.
        ADD_FAILURE() << "no error for: " << fragment;
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos)
            << "message: " << e.what();
    }
}

TEST(DesignErrors, TheGoodFixtureComputes) {
    // Flags left by earlier arithmetic would otherwise be blamed on this computation.
    ClearFloatFaults();
    EXPECT_NO_THROW(ComputeDesignQuantities(Good(), Inputs(), LawOf(Inputs())));
    EXPECT_FALSE(FloatFaultRaised()) << "the computation leaves the caller's flags as they were";
}

struct Malformed {
    const char* what;
    std::function<void(FlowSolution&)> spoil;
    const char* message;
};

// Some defects break several rules at once: with two nodes the tables still hold 20 values where 2
// · 4 = 8 would fit. The expected message therefore also fixes which check reports first.
// Positions in the messages count from 0, and an equal neighbour counts as not increasing.
TEST(DesignErrors, MalformedSolutionsAreRefusedByName) {
    const std::vector<Malformed> cases{
        {"two nodes",
         [](FlowSolution& s) {
             s.Radius = {0.0, 0.2};
         },
         "Radius needs at least 3"},
        {"one station", [](FlowSolution& s) { s.Z = {0.0}; }, "Z needs at least 2"},
        {"axis off 0", [](FlowSolution& s) { s.Radius[0] = 0.01; }, "Radius must start at 0"},
        {"radii not increasing", [](FlowSolution& s) { s.Radius[2] = s.Radius[1]; },
         "Radius must increase, but value 2"},
        {"stations not increasing", [](FlowSolution& s) { s.Z[2] = 1.0; },
         "Z must increase, but value 2"},
        {"short temperatures", [](FlowSolution& s) { s.Temp.pop_back(); },
         "Temp holds 19 values instead of 20"},
        {"short velocities", [](FlowSolution& s) { s.Velocity.push_back(0.0); },
         "Velocity holds 21 values instead of 20"},
        {"no gradients", [](FlowSolution& s) { s.PressureGradient.clear(); },
         "PressureGradient holds 0 values"},
        {"no pressure drops", [](FlowSolution& s) { s.PressureDrop.pop_back(); },
         "PressureDrop holds 3 values"},
        {"no wall shear rates", [](FlowSolution& s) { s.WallShearRate.clear(); },
         "WallShearRate holds 0 values"},
        {"other radius", [](FlowSolution& s) { s.Radius.back() = 0.25; },
         "tube radius 0.25 cm differs from the inputs' 0.2 cm"},
        {"other length", [](FlowSolution& s) { s.Z.back() = 12.0; },
         "tube length 12 cm differs from the inputs' 10 cm"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one defect from hiding the next.
        FlowSolution s = Good();
        c.spoil(s);
        ExpectError<VellmarError>(s, Inputs(), c.message);
    }
}

// A zero velocity is an error only off the wall: the good fixture has 0 at r = 0.2 and computes.
TEST(DesignErrors, StillFluidOffTheWallIsAComputationError) {
    FlowSolution s = Good();
    s.Velocity[2 * 5 + 3] = 0.0;  // station 2 (z = 5), node 3 (r = 0.15)
    ExpectError<ComputationError>(s, Inputs(),
                                  "Velocity 0 cm/s is not positive at z = 5 cm, r = 0.15 cm");
    s = Good();
    s.WallShearRate[1] = 0.0;
    ExpectError<ComputationError>(s, Inputs(), "Wall shear rate 0 1/s is not positive at z = 2 cm");
}

TEST(DesignErrors, NonFiniteInputsAndOverflowAreComputationErrors) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    FlowSolution s = Good();
    // Index 7 is flat: 7 = 1 · 5 + 2, so station 1, node 2.
    s.Temp[7] = nan;
    ExpectError<ComputationError>(s, Inputs(), "non-finite value in Temp at index 7");
    s = Good();
    s.PressureGradient[1] = inf;
    ExpectError<ComputationError>(s, Inputs(), "non-finite value in PressureGradient");
    s = Good();
    // Must be reported as non-finite, not as a radius out of order.
    s.Radius[1] = nan;
    ExpectError<ComputationError>(s, Inputs(), "non-finite value in Radius");

    // Finite but enormous: u·T overflows.
    s = Good();
    for (double& t : s.Temp) {
        // Below the largest double, about 1.8e308, so the value itself is finite, but times the
        // axis velocity 40 it overflows, already at the first station.
        t = 1e308;
    }
    ClearFloatFaults();
    ExpectError<ComputationError>(s, Inputs(), "overflow in the design quantities at z = 0 cm");
    // The flags must be clear even when the computation ends by throwing.
    EXPECT_FALSE(FloatFaultRaised());
}

TEST(DesignErrors, AResidenceTimeTableNeedsSteps) {
    DesignOptions options;
    options.residenceTimeStepsPerDecade = 0;
    ExpectError<VellmarError>(Good(), Inputs(), "Residence-time table", options);
    // Back to the defaults, so that only the number of decades is zero in the second check.
    options = {};
    options.residenceTimeDecades = 0;
    ExpectError<VellmarError>(Good(), Inputs(), "Residence-time table", options);
}

}  // namespace
}  // namespace vellmar
