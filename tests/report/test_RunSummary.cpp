/*
 * Checks the JSON summary of a run: what it holds, in which order, and when it is refused. The
 * small parameters and records below describe one and the same grid, and the tests turn them into
 * a summary for a standard or an accurate run, then compare its text or its keys. The law, the
 * stations and the design quantities are added afterwards to that same summary, which also extends
 * its "units" object. The expected texts are exact, so a changed key order, indentation or number
 * format fails here.
 */
#include "report/RunSummary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/DefaultParameters.h"
#include "kernels/Error.h"
#include "laws/SutterbyLaw.h"

namespace vellmar {
namespace {

// The default inputs on a grid of 2 layers and 2 divisions, with hand-picked records:
// every value a number whose shortest text is known. Station 4 lies beyond the outlet
// and must never be read.
RunParameters SmallParameters() {
    // The quotes in the output path are there for the JSON escaping: the expected inputs hold them
    // with a backslash before each.
    RunParameters p = testing::DefaultParameters("out/run \"1\".txt");
    // 2 layers mean 3 nodes across the radius and 2 divisions mean 3 stations along the tube. The
    // counts in SmallRecords have to match, or the summary is refused.
    p.NumLayers = 2;
    p.NumLengthDivisions = 2;
    return p;
}

std::unique_ptr<StationRecords> SmallRecords() {
    auto r = std::make_unique<StationRecords>();
    // One more than the layers and the divisions of SmallParameters. Whoever changes one of the
    // two functions must change the other.
    r->NodeCount = 3;
    r->StationCount = 3;
    // One row per station, from the axis on the left to the wall on the right. The wall column
    // holds the 300 degrees of the wall temperature, and the velocity there is 0.
    const double temp[][3] = {
        {280.0, 280.0, 300.0}, {281.0, 290.0, 300.0}, {281.25, 290.5, 300.0}, {777, 777, 777}};
    // One third shows how a number without a finite decimal form is written: 0.3333333333333333 in
    // the expected texts.
    const double velocity[][3] = {
        {37.5, 28.125, 0.0}, {38.0, 28.0, 0.0}, {38.25, 1.0 / 3.0, 0.0}, {777, 777, 777}};
    const double drop[] = {0.0, 600.0, 1234.5, 777.0};
    const double bulk[] = {280.0, 284.0, 285.125, 777.0};
    // The record arrays count from 1 and the tables above from 0, hence the shifts by one. The
    // loop goes one station past StationCount on purpose: a reader that overruns the count picks
    // up 777, which no expected text contains.
    for (int j = 1; j <= 4; ++j) {
        // Stations at 0, 5, 10 and 15 cm; the tube ends at 10.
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

// The text stops inside the "units" object, after a comma, because the two kinds of run go on
// differently: an accurate one puts the unit of "tolerance" next, a standard one goes straight to
// the units of the exit. The layers, the divisions and the output path have no unit.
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

// Ends without a comma or a line break, so that a test can either close the object or add
// "tolerance" behind the output path. Whole numbers are written without a decimal point, as in 10
// for the tube length.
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
    // The exit is the last counted station, number 3: pressure drop 1234.5, bulk temperature
    // 285.125 and the third rows of the temperature and velocity tables. The radii follow from the
    // inputs: half of 0.4 cm over 2 layers is a step of 0.1, which gives 0, 0.1 and 0.2.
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
    // One entry per node from the axis outwards, counted from 0, while the records count from 1:
    // the 1e-6 here belongs to node 1 at r = 0. The last entry, at the wall, is zero and is still
    // written, as 0.
    errors.temperature = {1e-6, 3e-6, 0.0};
    errors.velocity = {1.5e-5, 2.5e-5, 0.0};
    // Every error stands directly behind its value, under the same key with "_error" added. Small
    // numbers take a two-digit exponent, so 2e-6 becomes 2e-06. The error keys get no units of
    // their own.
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
    // `At` gives access to the object inside the summary, so this changes the summary itself; the
    // new key goes to the end.
    summary.At("units").Set("z", "cm");
    // `Set` hands back the array just stored and `Append` the object just added, so the last call
    // fills that new object and not the summary.
    summary.Set("stations", JsonValue::Array()).Append(JsonValue::Object()).Set("z", 0.0);
    // `Keys` keeps the order in which keys were set, which is what lets later parts be added
    // behind "exit".
    EXPECT_EQ(summary.Keys(),
              (std::vector<std::string>{"solution", "units", "inputs", "exit", "stations"}));
    EXPECT_EQ(summary.At("units").Keys().back(), "z");
    EXPECT_EQ(summary.At("exit").Keys(),
              (std::vector<std::string>{"pressure_drop", "bulk_temperature", "profile"}));
}

TEST(RunSummary, ARunOfALawFromElsewhereLeavesTheMaterialFieldsOut) {
    ExitErrorEstimates errors;
    // The values do not matter here, but there must be one per node: 3 for 2 layers.
    errors.temperature = {0.0, 0.0, 0.0};
    errors.velocity = {0.0, 0.0, 0.0};
    const JsonValue summary = AccurateRunSummary(SmallParameters(), *SmallRecords(), 1e-5, errors,
                                                 SummaryMaterialInputs::LeftOut);
    // The keys that go are "eta0", "sutterby_a", "sutterby_b", "shift_aa" and "shift_bb". The
    // others keep their order, with "tolerance" still at the end.
    EXPECT_EQ(summary.At("inputs").Keys(),
              (std::vector<std::string>{"tube_diameter", "tube_length", "flow_rate", "layers",
                                        "length_divisions", "density", "specific_heat",
                                        "thermal_conductivity", "wall_temperature",
                                        "initial_temperature", "output", "tolerance"}));
    // The units of every key a summary may hold stay, in their place.
    const JsonValue written = AccurateRunSummary(SmallParameters(), *SmallRecords(), 1e-5, errors);
    EXPECT_EQ(summary.At("units").Keys(), written.At("units").Keys());
    // Without the last argument the material fields are written, so the shorter list above is due
    // to LeftOut alone.
    EXPECT_EQ(written.At("inputs").At("eta0").AsNumber(), 1.47);
}

TEST(RunSummary, RefusesRecordsOrEstimatesOfAnotherGrid) {
    const auto records = SmallRecords();
    RunParameters finer = SmallParameters();
    // 3 layers need 4 nodes, and the records have 3. The stations still fit, so the nodes alone
    // cause the refusal.
    finer.NumLayers = 3;
    EXPECT_THROW(StandardRunSummary(finer, *records), VellmarError);
    RunParameters longer = SmallParameters();
    // The same along the tube: 3 divisions need 4 stations, and the records have 3.
    longer.NumLengthDivisions = 3;
    EXPECT_THROW(StandardRunSummary(longer, *records), VellmarError);

    ExitErrorEstimates errors;
    errors.temperature = {0.0, 0.0, 0.0};
    // Two velocities for three nodes. The temperatures are complete, so the length of each list
    // has to be checked on its own.
    errors.velocity = {0.0, 0.0};
    EXPECT_THROW(AccurateRunSummary(SmallParameters(), *records, 1e-5, errors), VellmarError);
}

// Design quantities on their own stations 0, 2, 5 and 10 cm, one more than the records'
// output stations 0, 5 and 10 cm. Every number differs from the records' where both have
// one, so that the test shows whose is written.
DesignQuantities SmallDesign() {
    DesignQuantities d;
    const double z[] = {0.0, 2.0, 5.0, 10.0};
    const double hottest[] = {0.2, 0.15, 0.1, 0.05};
    // The output stations 0, 5 and 10 cm are found at j = 0, 2 and 3. The values of j = 1, at 2
    // cm, must not turn up in the text, such as its wall shear stress of 375.
    for (int j = 0; j < 4; ++j) {
        StationQuantities q;
        q.z = z[j];
        q.pressureDrop = 100.0 * j + 1.0;      // the records' 0, 600, 1234.5 are written
        q.bulkTemperature = 290.0 + j;         // the records' 280, 284, 285.125 are written
        q.wallShearStress = 400.0 - 25.0 * j;  // 400, 375, 350, 325
        q.wallShearRate = 500.0 + 0.5 * j;
        q.maxTemperature = 300.0 + 0.25 * j;
        q.maxTemperatureRadius = hottest[j];
        // Gives 0.125, 0.0625, 0.041666666666666664 and 0.03125; the third checks the digits of a
        // number without a finite decimal form.
        q.wallHeatFlux = 0.125 / (j + 1);
        q.wallHeat = 1.5 * j;
        q.dissipation = 0.75 * j;
        d.stations.push_back(q);
    }
    // Higher than the 300.75 of the hottest station and at a place, 7.5 cm, where no station lies,
    // so a maximum taken from the stations instead would show.
    d.maxTemperature = 301.5;
    d.maxTemperatureZ = 7.5;
    d.maxTemperatureR = 0.0625;
    d.energyBalanceError = 0.175;
    d.modelEnergyBalanceError = -0.0078125;
    d.profileReshapingHeat = 0.0546875;
    d.minResidenceTime = 0.25;
    d.meanResidenceTime = 0.5;
    d.residenceTimeDistribution = {{0.25, 0.0}, {2.5, 0.99}};
    d.numbers.reynolds = 0.0083;
    d.numbers.peclet = 8814.5;
    d.numbers.graetz = 352.5;
    d.numbers.brinkman = 1.04;
    d.numbers.nahme = 0.9375;
    return d;
}

TEST(RunSummary, TheLawAndTheDesignQuantitiesFollowTheExitWithTheirUnits) {
    // The parameters and records passed here are temporaries that are gone after this statement,
    // so the summary must not depend on them when it is turned into text further down.
    JsonValue summary = StandardRunSummary(SmallParameters(), *SmallRecords());
    // The arguments are in the order of the written parameters: eta0, A, B, AA, BB.
    AddLawSummary(summary, SutterbyLaw(1.47, 0.24, 0.0156, 13740.0, -24.86));
    AddDesignSummary(summary, SmallDesign(), *SmallRecords());
    // The parts stand in the order of the calls: the law first, then the stations and the design,
    // which come from one call.
    EXPECT_EQ(summary.Keys(), (std::vector<std::string>{"solution", "units", "inputs", "exit",
                                                        "law", "stations", "design"}));
    const std::string text = JsonText(summary);
    // Written on its own, the object is indented by 2 spaces instead of the 4 it has inside the
    // summary.
    const std::string units = JsonText(summary.At("units"));
    // The match starts at the last exit unit and runs to the closing brace, so nothing may stand
    // between or behind. A key used twice has its unit once: "max_temperature" is there from the
    // stations, and the design adds "max_temperature_z" but not the temperature again.
    EXPECT_NE(units.find("  \"velocity\": \"cm/s\",\n"
                         "  \"z\": \"cm\",\n"
                         "  \"wall_shear_stress\": \"gf/cm2\",\n"
                         "  \"wall_shear_rate\": \"1/s\",\n"
                         "  \"max_temperature\": \"degC\",\n"
                         "  \"max_temperature_r\": \"cm\",\n"
                         "  \"wall_heat_flux\": \"cal/(cm2.s)\",\n"
                         "  \"wall_heat\": \"cal/s\",\n"
                         "  \"dissipation\": \"cal/s\",\n"
                         "  \"max_temperature_z\": \"cm\",\n"
                         "  \"energy_balance_error\": \"-\",\n"
                         "  \"model_energy_balance_error\": \"-\",\n"
                         "  \"profile_reshaping_heat\": \"cal/s\",\n"
                         "  \"min_residence_time\": \"s\",\n"
                         "  \"mean_residence_time\": \"s\",\n"
                         "  \"t\": \"s\",\n"
                         "  \"F\": \"-\",\n"
                         "  \"reynolds\": \"-\",\n"
                         "  \"peclet\": \"-\",\n"
                         "  \"graetz\": \"-\",\n"
                         "  \"brinkman\": \"-\",\n"
                         "  \"nahme\": \"-\"\n"
                         "}\n"),
              std::string::npos)
        << units;
    // Everything from the law to the end of the text. If the key were missing, `substr` would
    // throw std::out_of_range and fail the test.
    const std::string tail = text.substr(text.find("  \"law\""));
    // Pressure drop and bulk temperature come from the records, the rest of a station from the
    // design. At 5 cm, which is j = 2 in SmallDesign, that gives 600 and 284 beside 400 - 50 =
    // 350, 500 + 1 = 501 and a wall heat of 1.5 * 2 = 3.
    EXPECT_EQ(tail,
              "  \"law\": {\n"
              "    \"name\": \"sutterby\",\n"
              "    \"parameters\": {\"eta0\": 1.47, \"A\": 0.24, \"B\": 0.0156, \"AA\": 13740, "
              "\"BB\": -24.86},\n"
              "    \"units\": {\"eta0\": \"gf.s/cm2\", \"A\": \"-\", \"B\": \"s\", \"AA\": \"K\", "
              "\"BB\": \"-\"}\n"
              "  },\n"
              "  \"stations\": [\n"
              "    {\n"
              "      \"z\": 0,\n"
              "      \"pressure_drop\": 0,\n"
              "      \"bulk_temperature\": 280,\n"
              "      \"wall_shear_stress\": 400,\n"
              "      \"wall_shear_rate\": 500,\n"
              "      \"max_temperature\": 300,\n"
              "      \"max_temperature_r\": 0.2,\n"
              "      \"wall_heat_flux\": 0.125,\n"
              "      \"wall_heat\": 0,\n"
              "      \"dissipation\": 0\n"
              "    },\n"
              "    {\n"
              "      \"z\": 5,\n"
              "      \"pressure_drop\": 600,\n"
              "      \"bulk_temperature\": 284,\n"
              "      \"wall_shear_stress\": 350,\n"
              "      \"wall_shear_rate\": 501,\n"
              "      \"max_temperature\": 300.5,\n"
              "      \"max_temperature_r\": 0.1,\n"
              "      \"wall_heat_flux\": 0.041666666666666664,\n"
              "      \"wall_heat\": 3,\n"
              "      \"dissipation\": 1.5\n"
              "    },\n"
              "    {\n"
              "      \"z\": 10,\n"
              "      \"pressure_drop\": 1234.5,\n"
              "      \"bulk_temperature\": 285.125,\n"
              "      \"wall_shear_stress\": 325,\n"
              "      \"wall_shear_rate\": 501.5,\n"
              "      \"max_temperature\": 300.75,\n"
              "      \"max_temperature_r\": 0.05,\n"
              "      \"wall_heat_flux\": 0.03125,\n"
              "      \"wall_heat\": 4.5,\n"
              "      \"dissipation\": 2.25\n"
              "    }\n"
              "  ],\n"
              "  \"design\": {\n"
              "    \"max_temperature\": 301.5,\n"
              "    \"max_temperature_z\": 7.5,\n"
              "    \"max_temperature_r\": 0.0625,\n"
              "    \"energy_balance_error\": 0.175,\n"
              "    \"model_energy_balance_error\": -0.0078125,\n"
              "    \"profile_reshaping_heat\": 0.0546875,\n"
              "    \"min_residence_time\": 0.25,\n"
              "    \"mean_residence_time\": 0.5,\n"
              "    \"residence_time_distribution\": [\n"
              "      {\"t\": 0.25, \"F\": 0},\n"
              "      {\"t\": 2.5, \"F\": 0.99}\n"
              "    ],\n"
              "    \"reynolds\": 0.0083,\n"
              "    \"peclet\": 8814.5,\n"
              "    \"graetz\": 352.5,\n"
              "    \"brinkman\": 1.04,\n"
              "    \"nahme\": 0.9375\n"
              "  }\n"
              "}\n");
}

TEST(RunSummary, DesignNumbersThatDoNotExistAreLeftOut) {
    DesignQuantities design = SmallDesign();
    design.energyBalanceError.reset();  // no heat entered at all
    design.modelEnergyBalanceError.reset();
    design.numbers.brinkman.reset();  // the wall at the inlet temperature
    // An empty distribution loses its key altogether; no empty array is written.
    design.residenceTimeDistribution.clear();
    JsonValue summary = StandardRunSummary(SmallParameters(), *SmallRecords());
    AddDesignSummary(summary, design, *SmallRecords());
    // The four keys cleared above are missing and the others close up without a change of order;
    // no null stands in for a missing number.
    EXPECT_EQ(
        summary.At("design").Keys(),
        (std::vector<std::string>{"max_temperature", "max_temperature_z", "max_temperature_r",
                                  "profile_reshaping_heat", "min_residence_time",
                                  "mean_residence_time", "reynolds", "peclet", "graetz", "nahme"}));
    // Their units stay: "units" describes keys, whether a run has a number for them or not.
    EXPECT_EQ(summary.At("units").At("brinkman").AsString(), "-");
}

TEST(RunSummary, RefusesOutputStationsOutsideTheDesignsTube) {
    auto records = SmallRecords();
    records->StationZ[3] = 10.5;  // beyond the design's last station at 10 cm
    // This succeeds although a station was moved: the counts still fit the grid. The refusal has
    // to come from AddDesignSummary, which compares positions with the design.
    JsonValue summary = StandardRunSummary(SmallParameters(), *records);
    EXPECT_THROW(AddDesignSummary(summary, SmallDesign(), *records), VellmarError);
    // Records without a single station are refused as well, rather than giving an empty "stations"
    // list.
    records->StationCount = 0;
    EXPECT_THROW(AddDesignSummary(summary, SmallDesign(), *records), VellmarError);
}

TEST(OutputNodeRadius, SpacesTheNodesEquallyFromTheAxisToTheWall) {
    RunParameters p = SmallParameters();
    p.TubeDiameter = 0.3;
    p.NumLayers = 3;
    // The two ends are compared exactly and the nodes between them with EXPECT_DOUBLE_EQ, which
    // allows a few units in the last place. With a radius of 0.15 and 3 layers, node i lies at (i
    // - 1) * 0.05.
    EXPECT_EQ(OutputNodeRadius(p, 1), 0.0);
    EXPECT_DOUBLE_EQ(OutputNodeRadius(p, 2), 0.05);
    EXPECT_DOUBLE_EQ(OutputNodeRadius(p, 3), 0.1);
    EXPECT_EQ(OutputNodeRadius(p, 4), 0.15);
    // A second grid whose step, 0.35 / 7, is not exact in binary. Halving a double is exact, so
    // the last node, number 8 for 7 layers, must be 0.35 to the last bit and not a sum of rounded
    // steps that misses it.
    p.TubeDiameter = 0.7;
    p.NumLayers = 7;
    EXPECT_EQ(OutputNodeRadius(p, 8), 0.35);
}

}  // namespace
}  // namespace vellmar
