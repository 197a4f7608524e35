// The curves of an answer: profiles between stations, each plot's numbers taken from the
// full solution and the design quantities, units, and the text of a plot's table. The
// fixtures are small hand-made solutions whose every expected number is worked out by hand
// in the comments.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AnswerCurves.h"
#include "kernels/Error.h"

namespace vellmar {
namespace {

//! Three nodes (r = 0, 0.5, 1 cm) at three stations (z = 0, 1, 3 cm). T(j, i) = 100 j + 10 i
//! except at the wall, which is the hottest (500 + j); u(j, i) = (3 - i) (j + 1), 0 at the wall.
FlowSolution SmallSolution() {
    FlowSolution s;
    s.Radius = {0.0, 0.5, 1.0};
    s.Z = {0.0, 1.0, 3.0};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            s.Temp.push_back(i == 2 ? 500.0 + j : 100.0 * j + 10.0 * i);
            s.Velocity.push_back(i == 2 ? 0.0 : (3.0 - i) * (j + 1));
        }
    }
    s.PressureGradient = {7.0, 8.0, 9.0};
    s.PressureDrop = {0.0, 10.0, 25.0};
    s.BulkTemp = {1.0, 2.0, 4.0};
    s.WallShearRate = {5.0, 6.0, 7.0};
    return s;
}

TEST(ProfileAt, TakesStationsAndInterpolatesBetweenThem) {
    const FlowSolution s = SmallSolution();
    struct Case {
        double z;
        bool velocity;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {0.0, false, {0.0, 10.0, 500.0}},
        {1.0, false, {100.0, 110.0, 501.0}},
        {3.0, true, {9.0, 6.0, 0.0}},
        // Halfway from z = 1 to z = 3: the mean of stations 1 and 2.
        {2.0, false, {150.0, 160.0, 501.5}},
        // A quarter of the way from z = 0 to z = 1: u = 3, 2 -> 6, 4.
        {0.25, true, {3.75, 2.5, 0.0}},
        // Within 1e-9 L of the outlet: the outlet itself.
        {3.0 + 1e-10, false, {200.0, 210.0, 502.0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> profile = ProfileAt(s, c.z, c.velocity);
        ASSERT_EQ(profile.size(), c.expected.size()) << c.z;
        for (std::size_t i = 0; i < profile.size(); ++i) {
            EXPECT_DOUBLE_EQ(profile[i], c.expected[i]) << "z = " << c.z << ", node " << i;
        }
    }
    for (const double outside : {-0.01, 3.01}) {
        EXPECT_THROW(ProfileAt(s, outside, true), VellmarError) << outside;
    }
}

CaseResult SmallResult(bool withDesign) {
    CaseResult result;
    result.full = std::make_shared<const FlowSolution>(SmallSolution());
    // The reported stations: the inlet and the outlet, with numbers of their own (an
    // accurate solution's are sharper than its grid's).
    result.output.Radius = {0.0, 1.0};
    result.output.Z = {0.0, 3.0};
    result.output.Temp = {0.0, 500.0, 200.0, 502.0};
    result.output.Velocity = {3.0, 0.0, 9.0, 0.0};
    result.output.PressureDrop = {0.0, 24.5};
    result.output.BulkTemp = {1.0, 3.9};
    if (withDesign) {
        DesignQuantities design;
        for (int j = 0; j < 3; ++j) {
            StationQuantities station;
            station.z = SmallSolution().Z[static_cast<std::size_t>(j)];
            station.wallHeatFlux = 0.5 - j;
            station.wallShearStress = 40.0 + j;
            design.stations.push_back(station);
        }
        design.residenceTimeDistribution = {{2.0, 0.0}, {20.0, 0.9}, {200.0, 0.99}};
        result.design = design;
    }
    return result;
}

TEST(AnswerCurves, EachPlotHoldsTheSolutionsNumbers) {
    const std::vector<double> stations = {0.0, 2.0, 3.0};
    const std::vector<CurvePlot> plots = AnswerCurves(SmallResult(true), stations);
    ASSERT_EQ(plots.size(), static_cast<std::size_t>(AnswerPlotCount));
    for (int p = 0; p < AnswerPlotCount; ++p) {
        EXPECT_EQ(plots[static_cast<std::size_t>(p)].plot, static_cast<AnswerPlot>(p));
    }
    const CurvePlot& velocity = plots[0];
    ASSERT_EQ(velocity.curves.size(), 3u);
    EXPECT_EQ(velocity.curves[0].name, "z/L = 0 (inlet)");
    EXPECT_EQ(velocity.curves[1].name, "z/L = 0.6667");
    EXPECT_EQ(velocity.curves[2].name, "z/L = 1 (outlet)");
    EXPECT_EQ(velocity.curves[1].x, (std::vector<double>{0.0, 0.5, 1.0}));
    // Halfway between u = 6, 4 and u = 9, 6.
    EXPECT_EQ(velocity.curves[1].y, (std::vector<double>{7.5, 5.0, 0.0}));
    EXPECT_EQ(velocity.xUnit, "cm");
    EXPECT_EQ(velocity.yUnit, "cm/s");
    EXPECT_EQ(plots[1].curves[2].y, (std::vector<double>{200.0, 210.0, 502.0}));

    const CurvePlot& pressure = plots[2];
    ASSERT_EQ(pressure.curves.size(), 1u);
    // The reported stations' pressure drop and bulk temperature, not the grid's.
    EXPECT_EQ(pressure.curves[0].x, (std::vector<double>{0.0, 3.0}));
    EXPECT_EQ(pressure.curves[0].y, (std::vector<double>{0.0, 24.5}));

    const CurvePlot& temperatures = plots[3];
    ASSERT_EQ(temperatures.curves.size(), 2u);
    EXPECT_EQ(temperatures.curves[0].y, (std::vector<double>{1.0, 3.9}));
    EXPECT_EQ(temperatures.curves[1].x, (std::vector<double>{0.0, 1.0, 3.0}));
    // The wall (500 + j) is hotter than the melt but prescribed: node 1 is the hottest.
    EXPECT_EQ(temperatures.curves[1].name, "largest melt temperature");
    EXPECT_EQ(temperatures.curves[1].y, (std::vector<double>{10.0, 110.0, 210.0}));

    EXPECT_EQ(plots[4].curves.at(0).y, (std::vector<double>{0.5, -0.5, -1.5}));
    EXPECT_EQ(plots[5].curves.at(0).y, (std::vector<double>{40.0, 41.0, 42.0}));
    EXPECT_EQ(plots[5].curves.at(0).x, (std::vector<double>{0.0, 1.0, 3.0}));
    const CurvePlot& residence = plots[6];
    EXPECT_TRUE(residence.logX);
    EXPECT_EQ(residence.curves.at(0).x, (std::vector<double>{2.0, 20.0, 200.0}));
    EXPECT_EQ(residence.curves.at(0).y, (std::vector<double>{0.0, 0.9, 0.99}));
    EXPECT_FALSE(plots[0].logX);
}

TEST(AnswerCurves, WithoutDesignQuantitiesTheirPlotsAreEmpty) {
    const std::vector<double> stations = {1.0};
    const std::vector<CurvePlot> plots = AnswerCurves(SmallResult(false), stations);
    ASSERT_EQ(plots.size(), static_cast<std::size_t>(AnswerPlotCount));
    for (const std::size_t p : {0u, 1u, 2u, 3u}) {
        EXPECT_FALSE(plots[p].curves.empty()) << p;
    }
    for (const std::size_t p : {4u, 5u, 6u}) {
        EXPECT_TRUE(plots[p].curves.empty()) << p;
    }
    const std::vector<double> outside = {4.0};
    EXPECT_THROW(AnswerCurves(SmallResult(false), outside), VellmarError);
}

TEST(CurvesInUnits, ConvertsBothAxesAndNamesTheUnits) {
    CurvePlot plot;
    plot.xKind = Quantity::Length;
    plot.yKind = Quantity::Pressure;
    plot.curves.push_back({"p", {1.0, 2.5}, {1000.0, -2.0}});
    // Plant units: mm and bar; 1 gf/cm² = 9.80665e-3 N / 1e-4 m² = 98.0665 Pa.
    const CurvePlot plant = CurvesInUnits(plot, UnitSystem::Plant);
    EXPECT_EQ(plant.xUnit, "mm");
    EXPECT_EQ(plant.yUnit, "bar");
    EXPECT_DOUBLE_EQ(plant.curves[0].x[0], 10.0);
    EXPECT_DOUBLE_EQ(plant.curves[0].x[1], 25.0);
    EXPECT_NEAR(plant.curves[0].y[0], 0.980665, 1e-12);
    EXPECT_NEAR(plant.curves[0].y[1], -1.96133e-3, 1e-15);
    const CurvePlot si = CurvesInUnits(plot, UnitSystem::Si);
    EXPECT_EQ(si.xUnit, "m");
    EXPECT_EQ(si.yUnit, "Pa");
    EXPECT_DOUBLE_EQ(si.curves[0].x[1], 0.025);
    EXPECT_NEAR(si.curves[0].y[0], 98066.5, 1e-6);
    EXPECT_EQ(si.curves[0].name, "p");
}

CurvePlot TablePlot() {
    CurvePlot plot;
    plot.xLabel = "z, distance";
    plot.yLabel = "T";
    plot.xUnit = "cm";
    plot.yUnit = "℃";
    plot.curves.push_back({"bulk", {0.0, 0.5, 1.0}, {280.0, 281.25, 0.1}});
    plot.curves.push_back({"a \"b\", c", {0.0, 1e-7}, {-3.0, 2e20}});
    return plot;
}

TEST(CurvesTable, WritesCsvAndTabTextColumnPairsPerCurve) {
    struct Case {
        char delimiter;
        char decimal;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {',', '.',
         "\"bulk: z, distance (cm)\",bulk: T (℃),\"a \"\"b\"\", c: z, distance (cm)\","
         "\"a \"\"b\"\", c: T (℃)\"\n"
         "0,280,0,-3\n"
         "0.5,281.25,1e-07,2e+20\n"
         "1,0.1,,\n"},
        {'\t', '.',
         "bulk: z, distance (cm)\tbulk: T (℃)\ta \"b\", c: z, distance (cm)\t"
         "a \"b\", c: T (℃)\n"
         "0\t280\t0\t-3\n"
         "0.5\t281.25\t1e-07\t2e+20\n"
         "1\t0.1\t\t\n"},
        {'\t', ',',
         "bulk: z, distance (cm)\tbulk: T (℃)\ta \"b\", c: z, distance (cm)\t"
         "a \"b\", c: T (℃)\n"
         "0\t280\t0\t-3\n"
         "0,5\t281,25\t1e-07\t2e+20\n"
         "1\t0,1\t\t\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurvesTable(TablePlot(), c.delimiter, c.decimal), c.expected)
            << "delimiter " << int(c.delimiter) << ", decimal " << c.decimal;
    }
    CurvePlot tabbed;
    tabbed.xLabel = "x";
    tabbed.yLabel = "y";
    tabbed.curves.push_back({"one\ttwo\nthree", {1.0}, {2.0}});
    EXPECT_EQ(CurvesTable(tabbed, '\t'), "one two three: x\tone two three: y\n1\t2\n");
    EXPECT_EQ(CurvesTable(tabbed, ','), "\"one\ttwo\nthree: x\",\"one\ttwo\nthree: y\"\n1,2\n");
}

TEST(OverlaidCurves, NamesEachAnswersCurves) {
    const std::vector<CurvePlot> plots = {TablePlot(), TablePlot()};
    const std::vector<std::string> names = {"now", "pinned"};
    const CurvePlot overlaid = OverlaidCurves(plots, names);
    ASSERT_EQ(overlaid.curves.size(), 4u);
    EXPECT_EQ(overlaid.curves[0].name, "now: bulk");
    EXPECT_EQ(overlaid.curves[3].name, "pinned: a \"b\", c");
    EXPECT_EQ(overlaid.curves[3].y, (std::vector<double>{-3.0, 2e20}));
    EXPECT_EQ(overlaid.xLabel, "z, distance");
}

}  // namespace
}  // namespace vellmar
