// The fast march (shift factor once per layer and station, banded elimination) must give
// every bit of the reference march (the whole law at every evaluation, full elimination).

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>

#include "SolverFixtures.h"

namespace vellmar {
namespace {

using testing::DefaultParameters;
using testing::March;
using testing::ReferenceOptions;

// The name also becomes the gtest case name through the generator at the end of the suite, so it
// must be unique and hold only letters, digits and underscores.
struct ShortcutCase {
    std::string name;
    RunParameters params;
};

// gtest prints a failing parameter through this operator; without it the message would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const ShortcutCase& c) {
    return os << c.name;
}

// The change runs last, on top of the grid sizes. It is a plain function pointer, so the lambdas
// passed below must not capture anything; nullptr keeps the default fluid and tube.
ShortcutCase Case(std::string name, int layers, int divisions, void (*change)(RunParameters&)) {
    RunParameters p = DefaultParameters();
    p.NumLayers = layers;
    p.NumLengthDivisions = divisions;
    if (change != nullptr) {
        change(p);
    }
    return {std::move(name), p};
}

// Index of the first entry whose bits differ, or 0.
int FirstDifference(const double* a, const double* b, int count) {
    // Entries count from 1, as in the station records, which leaves 0 free to mean that no entry
    // differs.
    for (int i = 1; i <= count; ++i) {
        // Comparing bits is stricter than ==: 0.0 and -0.0 count as different, while two NaNs with
        // the same bits match.
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) {
            return i;
        }
    }
    return 0;
}

class Shortcuts : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(Shortcuts, KeepEveryBitOfTheRecords) {
    const RunParameters& p = GetParam().params;
    SolverCounts fastCounts;
    SolverCounts referenceCounts;
    const auto fast = March(p, {}, &fastCounts);
    const auto reference = March(p, ReferenceOptions(), &referenceCounts);

    const int stations = reference->StationCount;
    const int nodes = reference->NodeCount;
    // Both sizes must agree before the loops below, which index the two records with the
    // reference's counts.
    ASSERT_EQ(fast->StationCount, stations);
    ASSERT_EQ(fast->NodeCount, nodes);
    EXPECT_EQ(FirstDifference(fast->StationZ.data(), reference->StationZ.data(), stations), 0);
    EXPECT_EQ(FirstDifference(fast->StationPressureDrop.data(),
                              reference->StationPressureDrop.data(), stations),
              0);
    EXPECT_EQ(
        FirstDifference(fast->StationBulkTemp.data(), reference->StationBulkTemp.data(), stations),
        0);
    // ASSERT ends the test at the first station that differs, so one early deviation is not
    // reported again for each later station.
    for (int j = 1; j <= stations; ++j) {
        ASSERT_EQ(
            FirstDifference(fast->StationTemp[j].data(), reference->StationTemp[j].data(), nodes),
            0)
            << "temperature, station " << j;
        ASSERT_EQ(FirstDifference(fast->StationVelocity[j].data(),
                                  reference->StationVelocity[j].data(), nodes),
                  0)
            << "velocity, station " << j;
    }
    // Equal counts show that the shortcuts make each evaluation cheaper without skipping one, and
    // that both marches took equally many iterations and passes.
    EXPECT_EQ(fastCounts.viscosityEvaluations, referenceCounts.viscosityEvaluations);
    EXPECT_EQ(fastCounts.pressureIterations, referenceCounts.pressureIterations);
    EXPECT_EQ(fastCounts.passes, referenceCounts.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Shortcuts,
    ::testing::Values(
        Case("Defaults", 20, 50, nullptr), Case("FullCapacity", 100, 1000, nullptr),
        Case("TwoByTwo", 2, 2, nullptr), Case("ThreeLayersLongMarch", 3, 1000, nullptr),
        Case("SevenLayers", 7, 13, nullptr), Case("HundredLayersShort", 100, 3, nullptr),
        Case("SmallFlow", 20, 40, [](RunParameters& p) { p.FlowRate = 0.01; }),
        Case("LargeFlow", 30, 60, [](RunParameters& p) { p.FlowRate = 50.0; }),
        Case("TinyFlow", 20, 20, [](RunParameters& p) { p.FlowRate = 1e-170; }),
        Case("WallColderThanInlet", 20, 200,
             [](RunParameters& p) {
                 p.InitialTemperature = 300.0;
                 p.WallTemperature = 240.0;
             }),
        Case("HotWideTube", 40, 100,
             [](RunParameters& p) {
                 p.TubeDiameter = 2.5;
                 p.TubeLength = 75.0;
                 p.WallTemperature = 330.0;
                 p.ThermalConductivity = 0.01;
             }),
        Case("NewtonianWithShift", 20, 50, [](RunParameters& p) { p.SutterbyA = 0.0; }),
        Case("IntegralExponentOne", 20, 50, [](RunParameters& p) { p.SutterbyA = 1.0; }),
        Case("IntegralExponentTwo", 11, 70, [](RunParameters& p) { p.SutterbyA = 2.0; }),
        Case("NoTemperatureShift", 20, 50,
             [](RunParameters& p) {
                 p.ShiftAA = 0.0;
                 p.ShiftBB = 0.0;
             })),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vellmar
