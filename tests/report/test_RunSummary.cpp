#include "report/RunSummary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/DefaultParameters.h"
#include "kernels/Error.h"

namespace vellmar {
namespace {

// The default inputs on a grid of 2 layers and 2 divisions, with hand-picked records:
// every value a number whose shortest text is known. Station 4 lies beyond the outlet
// and must never be read.
RunParameters SmallParameters() {
    RunParameters p = testing::DefaultParameters("out/run \"1\".txt");
    p.NumLayers = 2;
    p.NumLengthDivisions = 2;
    return p;
}

std::unique_ptr<StationRecords> SmallRecords() {
    auto r = std::make_unique<StationRecords>();
    r->NodeCount = 3;
    r->StationCount = 3;
    const double temp[][3] = {
        {280.0, 280.0, 300.0}, {281.0, 290.0, 300.0}, {281.25, 290.5, 300.0}, {777, 777, 777}};
    const double velocity[][3] = {
        {37.5, 28.125, 0.0}, {38.0, 28.0, 0.0}, {38.25, 1.0 / 3.0, 0.0}, {777, 777, 777}};
    const double drop[] = {0.0, 600.0, 1234.5, 777.0};
    const double bulk[] = {280.0, 284.0, 285.125, 777.0};
    for (int j = 1; j <= 4; ++j) {
        r->StationZ[j] = 5.0 * (j - 1);
        r->StationPressureDrop[j] = drop[j - 1];
        r->StationBulkTemp[j] = bulk[j - 1];
        for (int i = 1; i <= 3; ++i) {
            r->StationTemp[j][i] = temp[j - 1][i - 1];
            r->StationVelocity[j][i] = velocity[j - 1][i - 1];
        }
    }
    return r;
}

constexpr const char* kUnitsAndInputs =
    "  \"units\": {\n"
    "    \"tube_diameter\": \"cm\",\n"
    "    \"tube_length\": \"cm\",\n"
    "    \"flow_rate\": \"cm3/s\",\n"
    "    \"eta0\": \"gf.s/cm2\",\n"
    "    \"sutterby_a\": \"-\",\n"
    "    \"sutterby_b\": \"s\",\n"
    "    \"shift_aa\": \"K\",\n"
    "    \"shift_bb\": \"-\",\n"
    "    \"density\": \"g/cm3\",\n"
    "    \"specific_heat\": \"cal/(g.degC)\",\n"
    "    \"thermal_conductivity\": \"cal/(cm.s.degC)\",\n"
    "    \"wall_temperature\": \"degC\",\n"
    "    \"initial_temperature\": \"degC\",\n";

constexpr const char* kInputs =
    "  \"inputs\": {\n"
    "    \"tube_diameter\": 0.4,\n"
    "    \"tube_length\": 10,\n"
    "    \"flow_rate\": 2.5,\n"
    "    \"layers\": 2,\n"
    "    \"length_divisions\": 2,\n"
    "    \"eta0\": 1.47,\n"
    "    \"sutterby_a\": 0.24,\n"
    "    \"sutterby_b\": 0.0156,\n"
    "    \"shift_aa\": 13740,\n"
    "    \"shift_bb\": -24.86,\n"
    "    \"density\": 1.2,\n"
    "    \"specific_heat\": 0.48,\n"
    "    \"thermal_conductivity\": 0.00052,\n"
    "    \"wall_temperature\": 300,\n"
    "    \"initial_temperature\": 280,\n"
    "    \"output\": \"out/run \\\"1\\\".txt\"";

TEST(RunSummary, OfAStandardRunHoldsTheInputsAndTheOutletWithoutErrorKeys) {
    const std::string expected = std::string("{\n  \"solution\": \"standard\",\n") +
                                 kUnitsAndInputs +
                                 "    \"r\": \"cm\",\n"
                                 "    \"pressure_drop\": \"gf/cm2\",\n"
                                 "    \"bulk_temperature\": \"degC\",\n"
                                 "    \"temperature\": \"degC\",\n"
                                 "    \"velocity\": \"cm/s\"\n"
                                 "  },\n" +
                                 kInputs +
                                 "\n"
                                 "  },\n"
                                 "  \"exit\": {\n"
                                 "    \"pressure_drop\": 1234.5,\n"
                                 "    \"bulk_temperature\": 285.125,\n"
                                 "    \"profile\": [\n"
                                 "      {\"r\": 0, \"temperature\": 281.25, \"velocity\": 38.25},\n"
                                 "      {\"r\": 0.1, \"temperature\": 290.5, "
                                 "\"velocity\": 0.3333333333333333},\n"
                                 "      {\"r\": 0.2, \"temperature\": 300, \"velocity\": 0}\n"
                                 "    ]\n"
                                 "  }\n"
                                 "}\n";
    EXPECT_EQ(JsonText(StandardRunSummary(SmallParameters(), *SmallRecords())), expected);
}

TEST(RunSummary, OfAnAccurateRunAddsTheToleranceAndAnErrorBesideEveryOutletNumber) {
    ExitErrorEstimates errors;
    errors.pressureDrop = 0.0125;
    errors.bulkTemperature = 2e-6;
    errors.temperature = {1e-6, 3e-6, 0.0};
    errors.velocity = {1.5e-5, 2.5e-5, 0.0};
    const std::string expected = std::string("{\n  \"solution\": \"accurate\",\n") +
                                 kUnitsAndInputs +
                                 "    \"tolerance\": \"-\",\n"
                                 "    \"r\": \"cm\",\n"
                                 "    \"pressure_drop\": \"gf/cm2\",\n"
                                 "    \"bulk_temperature\": \"degC\",\n"
                                 "    \"temperature\": \"degC\",\n"
                                 "    \"velocity\": \"cm/s\"\n"
                                 "  },\n" +
                                 kInputs +
                                 ",\n"
                                 "    \"tolerance\": 1e-05\n"
                                 "  },\n"
                                 "  \"exit\": {\n"
                                 "    \"pressure_drop\": 1234.5,\n"
                                 "    \"pressure_drop_error\": 0.0125,\n"
                                 "    \"bulk_temperature\": 285.125,\n"
                                 "    \"bulk_temperature_error\": 2e-06,\n"
                                 "    \"profile\": [\n"
                                 "      {\"r\": 0, \"temperature\": 281.25, "
                                 "\"temperature_error\": 1e-06, \"velocity\": 38.25, "
                                 "\"velocity_error\": 1.5e-05},\n"
                                 "      {\"r\": 0.1, \"temperature\": 290.5, "
                                 "\"temperature_error\": 3e-06, \"velocity\": 0.3333333333333333, "
                                 "\"velocity_error\": 2.5e-05},\n"
                                 "      {\"r\": 0.2, \"temperature\": 300, "
                                 "\"temperature_error\": 0, \"velocity\": 0, "
                                 "\"velocity_error\": 0}\n"
                                 "    ]\n"
                                 "  }\n"
                                 "}\n";
    EXPECT_EQ(JsonText(AccurateRunSummary(SmallParameters(), *SmallRecords(), 1e-5, errors)),
              expected);
}

TEST(RunSummary, LaterSectionsAppendWithoutDisturbingTheKeys) {
    JsonValue summary = StandardRunSummary(SmallParameters(), *SmallRecords());
    summary.At("units").Set("z", "cm");
    summary.Set("stations", JsonValue::Array()).Append(JsonValue::Object()).Set("z", 0.0);
    EXPECT_EQ(summary.Keys(),
              (std::vector<std::string>{"solution", "units", "inputs", "exit", "stations"}));
    EXPECT_EQ(summary.At("units").Keys().back(), "z");
    EXPECT_EQ(summary.At("exit").Keys(),
              (std::vector<std::string>{"pressure_drop", "bulk_temperature", "profile"}));
}

TEST(RunSummary, RefusesRecordsOrEstimatesOfAnotherGrid) {
    const auto records = SmallRecords();
    RunParameters finer = SmallParameters();
    finer.NumLayers = 3;
    EXPECT_THROW(StandardRunSummary(finer, *records), VellmarError);
    RunParameters longer = SmallParameters();
    longer.NumLengthDivisions = 3;
    EXPECT_THROW(StandardRunSummary(longer, *records), VellmarError);

    ExitErrorEstimates errors;
    errors.temperature = {0.0, 0.0, 0.0};
    errors.velocity = {0.0, 0.0};
    EXPECT_THROW(AccurateRunSummary(SmallParameters(), *records, 1e-5, errors), VellmarError);
}

TEST(OutputNodeRadius, SpacesTheNodesEquallyFromTheAxisToTheWall) {
    RunParameters p = SmallParameters();
    p.TubeDiameter = 0.3;
    p.NumLayers = 3;
    EXPECT_EQ(OutputNodeRadius(p, 1), 0.0);
    EXPECT_DOUBLE_EQ(OutputNodeRadius(p, 2), 0.05);
    EXPECT_DOUBLE_EQ(OutputNodeRadius(p, 3), 0.1);
    EXPECT_EQ(OutputNodeRadius(p, 4), 0.15);
    p.TubeDiameter = 0.7;
    p.NumLayers = 7;
    EXPECT_EQ(OutputNodeRadius(p, 8), 0.35);
}

}  // namespace
}  // namespace vellmar
