// Reading a sweep's table back: its columns, its curves (the rows of each value of the
// other axes, failed rows left out) and the line of each fault.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SweepTableFile.h"

namespace vellmar {
namespace {

// A hand-made table of two axes: two flow rates at two wall temperatures, the row of
// 2 cm³/s at 280 ℃ failed.
constexpr std::string_view kTable =
    "flow_rate [cm3/s],wall_temperature [degC],pressure_drop [gf/cm2],pressure_drop_error "
    "[gf/cm2],exit_bulk_temperature [degC],status,message\n"
    "1,260,100,0.5,270,completed,\n"
    "1,280,80,0.25,275,completed,\n"
    "2,260,150,1e-1,272.5,completed,\n"
    "2,280,,,,failed,\"The march failed, at z = 3 cm\"\n";

TEST(SweepTableFile, ReadsTheColumnsAndTheRows) {
    EXPECT_TRUE(IsSweepTableText(kTable));
    const SweepTableData table = ParseSweepTable(kTable, "t.csv");
    EXPECT_EQ(table.axes,
              (std::vector<std::string>{"flow_rate [cm3/s]", "wall_temperature [degC]"}));
    EXPECT_EQ(table.outputs,
              (std::vector<std::string>{"pressure_drop [gf/cm2]", "pressure_drop_error [gf/cm2]",
                                        "exit_bulk_temperature [degC]"}));
    ASSERT_EQ(table.axisValues.size(), 4u);
    EXPECT_EQ(table.axisValues[3], (std::vector<double>{2, 280}));
    EXPECT_EQ(table.outputValues[2][1], 0.1);
    EXPECT_FALSE(table.outputValues[3][0].has_value());
}

TEST(SweepTableFile, EachValueOfTheSecondAxisIsACurveAgainstTheFirst) {
    const SweepTableData table = ParseSweepTable(kTable, "t.csv");
    const std::vector<SweepCurve> curves = SweepCurves(table, 0);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].label, "260 degC");
    EXPECT_EQ(curves[0].x, (std::vector<double>{1, 2}));
    EXPECT_EQ(curves[0].y, (std::vector<double>{100, 150}));
    EXPECT_EQ(curves[1].label, "280 degC");
    EXPECT_EQ(curves[1].x, (std::vector<double>{1}));  // the failed row left out
    EXPECT_EQ(curves[1].y, (std::vector<double>{80}));

    // One axis: one curve without a label; a count axis is named in a label.
    const SweepTableData one = ParseSweepTable(
        "layers,pressure_drop [gf/cm2],status,message\n10,5,completed,\n20,6,completed,\n", "o");
    const std::vector<SweepCurve> single = SweepCurves(one, 0);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].label, "");
    EXPECT_EQ(single[0].y, (std::vector<double>{5, 6}));
    const SweepTableData counts = ParseSweepTable(
        "tube_length [cm],layers,pressure_drop [gf/cm2],status,message\n1,10,5,completed,\n", "c");
    EXPECT_EQ(SweepCurves(counts, 0).at(0).label, "layers 10");
}

TEST(SweepTableFile, AFaultNamesTheFileAndTheLine) {
    // A result file's table or another CSV is no sweep table.
    EXPECT_FALSE(IsSweepTableText("z (cm),T0 (degC),pressure drop (gf/cm2)\n0,1,2\n"));
    EXPECT_FALSE(IsSweepTableText("pressure_drop [gf/cm2],status,message\n"));
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"a,b\n",
         "t.csv:1: not a sweep's table: the header names no axis before the "
         "outputs, or does not end in status,message"},
        {"x,pressure_drop [gf/cm2],status,message\n1,2,completed\n",
         "t.csv:2: a row of 3 fields where the header has 4"},
        {"x,pressure_drop [gf/cm2],status,message\n1,2,completed,\n1,2.5.1,completed,\n",
         "t.csv:3: \"2.5.1\" is not a number"},
        {"x,pressure_drop [gf/cm2],status,message\n,2,completed,\n",
         "t.csv:2: the value of x is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseSweepTable(c.text, "t.csv");
            ADD_FAILURE() << "accepted";
        } catch (const SweepTableError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace vellmar
