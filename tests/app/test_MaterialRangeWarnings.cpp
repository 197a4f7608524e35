// The warnings of a run that leaves its material's stated ranges: each names the quantity,
// its extreme value and place, the end crossed and the range, and the extent of the
// excursion (the stretch of the tube and the share of the grid beyond the end), on a small
// hand-made solution whose excursions are counted by eye.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunWarnings.h"

namespace vellmar {
namespace {

// Three nodes (r = 0, 0.1, 0.2 cm) at four stations (z = 0, 10, 20, 30 cm).
FlowSolution SmallSolution() {
    FlowSolution s;
    s.Radius = {0.0, 0.1, 0.2};
    s.Z = {0.0, 10.0, 20.0, 30.0};
    s.Temp = {200, 200, 200,   // z = 0
              205, 212, 221,   // z = 10: one node above 220
              210, 219, 236,   // z = 20: one above
              215, 219, 230};  // z = 30: one above
    s.WallShearRate = {50, 120, 130, 80};
    return s;
}

TEST(MaterialRangeWarnings, NameTheExtremeTheRangeAndTheExtentOfEachExcursion) {
    MaterialRanges ranges;
    ranges.file = "m.toml";
    ranges.temperature = ValueRange{202.0, 220.0};
    ranges.shearRate = ValueRange{60.0, 100.0};
    const std::vector<std::string> warnings = MaterialRangeWarnings(SmallSolution(), ranges);
    const std::vector<std::string> expected{
        "the melt temperature falls to 200 degC at z = 0 cm, r = 0 cm, below 202 degC, the "
        "bottom of the range 202 to 220 degC in which the material file m.toml states its law "
        "valid: the viscosity there is extrapolated; the melt lies below it from z = 0 to 0 cm, "
        "at 3 of the 12 grid points",
        "the melt temperature reaches 236 degC at z = 20 cm, r = 0.2 cm, above 220 degC, the "
        "top of the range 202 to 220 degC in which the material file m.toml states its law "
        "valid: the viscosity there is extrapolated; the melt lies above it from z = 10 to "
        "30 cm, at 3 of the 12 grid points",
        "the wall shear rate falls to 50 1/s at z = 0 cm, below 60 1/s, the bottom of the "
        "range 60 to 100 1/s in which the material file m.toml states its law valid: every "
        "shear rate of that cross-section lies below it, and the viscosity there is "
        "extrapolated; the wall's rate lies below it from z = 0 to 0 cm, at 1 of the 4 "
        "stations",
        "the wall shear rate reaches 130 1/s at z = 20 cm, above 100 1/s, the top of the range "
        "60 to 100 1/s in which the material file m.toml states its law valid: the viscosity "
        "next to the wall is extrapolated; the wall's rate lies above it from z = 10 to 20 cm, "
        "at 2 of the 4 stations",
    };
    EXPECT_EQ(warnings, expected);
}

TEST(MaterialRangeWarnings, SayNothingInsideTheRanges) {
    MaterialRanges ranges;
    ranges.temperature = ValueRange{190.0, 240.0};
    ranges.shearRate = ValueRange{10.0, 200.0};
    EXPECT_TRUE(MaterialRangeWarnings(SmallSolution(), ranges).empty());
}

}  // namespace
}  // namespace vellmar
