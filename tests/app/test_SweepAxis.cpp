// The axes of a sweep: the values each form of the grammar gives (worked out by hand), and
// the message of each fault, which names the option, the axis and what is wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SweepAxis.h"
#include "app/SweepTable.h"

namespace vellmar {
namespace {

// Feeds axis specifications as typed after --sweep to ParseSweepAxis and compares the resulting
// name, field, quantity and values, or the text of the SweepError, with tables. Parsed axes then
// go to SweepCaseCount and SweepPoint, which number the combinations, and to SweepValueText, which
// turns a value back into field text. Values are held in internal units from parsing onwards, so a
// typed unit matters later only through the axis's quantity, which tells a mass flow from a volume
// flow. Where the separator argument is left out, a comma lists values.
TEST(SweepAxis, EachFormGivesItsValuesInTheInternalUnit) {
    struct Row {
        const char* spec;
        char separator;
        InputField field;
        Quantity kind;
        std::vector<double> values;
    };
    const Row rows[] = {
        // Linear: COUNT points, both ends included, step (10 − 1)/3 = 3.
        {"flow-rate=1:10:4", '.', InputField::Edit4, Quantity::VolumeFlowRate, {1, 4, 7, 10}},
        // Descending works the same way.
        {"tube-length=10:4:3", '.', InputField::Edit3, Quantity::Length, {10, 7, 4}},
        // Logarithmic: 1, 10, 100 (decades).
        {"flow-rate=log:1:100:3", '.', InputField::Edit4, Quantity::VolumeFlowRate, {1, 10, 100}},
        // Units on the ends, spaced in cm: 2 mm = 0.2 cm, 6 mm = 0.6 cm.
        {"tube-diameter=2 mm:0.6 cm:3", '.', InputField::Edit2, Quantity::Length, {0.2, 0.4, 0.6}},
        {"wall-temperature=260,280,300",
         '.',
         InputField::Edit15,
         Quantity::Temperature,
         {260, 280, 300}},
        // Kelvin shifted to degrees Celsius; ';' separates too.
        {"initial-temperature=533.15 K; 553.15 K",
         '.',
         InputField::Edit16,
         Quantity::Temperature,
         {260, 280}},
        // A mass flow stays a mass flow [g/s]: 36 kg/h = 10 g/s.
        {"flow-rate=36 kg/h,72 kg/h", '.', InputField::Edit4, Quantity::MassFlowRate, {10, 20}},
        {"flow-rate=log:3.6 kg/h:360 kg/h:3",
         '.',
         InputField::Edit4,
         Quantity::MassFlowRate,
         {1, 10, 100}},
        // The counts take whole numbers.
        {"layers=2:10:5", '.', InputField::Edit5, Quantity::Dimensionless, {2, 4, 6, 8, 10}},
        {"length-divisions=20,40", '.', InputField::Edit6, Quantity::Dimensionless, {20, 40}},
        // A comma as the decimal separator: ';' lists.
        {"flow-rate=2,5;3", ',', InputField::Edit4, Quantity::VolumeFlowRate, {2.5, 3}},
        {"eta0=0,5:1,5:3", ',', InputField::Edit7, Quantity::Viscosity, {0.5, 1, 1.5}},
        // One value is a list of one.
        {"density=0.9", '.', InputField::Edit12, Quantity::Density, {0.9}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.spec);
        const SweepAxis axis = ParseSweepAxis(row.spec, row.separator);
        EXPECT_EQ(axis.name, std::string(row.spec).substr(0, std::string(row.spec).find('=')));
        EXPECT_EQ(axis.field, row.field);
        // The field alone doesn't settle the quantity: flow-rate fills Edit4 either way, but
        // "1:10:4" gives a volume flow and "36 kg/h" a mass flow.
        EXPECT_EQ(axis.kind, row.kind);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same counter.
        ASSERT_EQ(axis.values.size(), row.values.size());
        for (std::size_t k = 0; k < row.values.size(); ++k) {
            // The tolerance is relative, since computed points may differ by rounding: a point of
            // 10 may be off by 1e-11. It relies on the expected values being positive; a negative
            // one would give a negative tolerance.
            EXPECT_NEAR(axis.values[k], row.values[k], 1e-12 * row.values[k]) << "point " << k;
        }
        // The ends are the values as written, exactly.
        EXPECT_EQ(axis.values.front(), row.values.front());
        // No tolerance here: the last point must be the typed end itself, not the first value plus
        // accumulated steps. For "2 mm:0.6 cm:3" it has to equal 0.6 to the last bit.
        EXPECT_EQ(axis.values.back(), row.values.back());
    }
}

TEST(SweepAxis, AFaultNamesTheOptionTheAxisAndWhatIsWrong) {
    struct Row {
        const char* spec;
        char separator;
        const char* message;  // whole, or its start when it ends in "..."
    };
    // Most rows break one rule each. In "layers=2:5:3" both ends are whole, but the step is (5 −
    // 2)/2 = 1.5, so the middle point 3.5 is what gets refused. "1:10:200000" has a whole count
    // that lies above the limit of 100000.
    const Row rows[] = {
        {"flow-rate", '.',
         "--sweep \"flow-rate\": an axis is NAME=VALUES, such as flow-rate=1:10:19"},
        {"flow=1:2:3", '.',
         "--sweep \"flow=1:2:3\": \"flow\" is no input to sweep; an axis takes one of "
         "tube-diameter, tube-length, flow-rate, layers, length-divisions, eta0, sutterby-a, "
         "sutterby-b, shift-aa, shift-bb, density, specific-heat, thermal-conductivity, "
         "wall-temperature, initial-temperature"},
        {"output=a,b", '.', "--sweep \"output=a,b\": \"output\" is no input to sweep; ..."},
        {"flow-rate=1:10", '.',
         "--sweep \"flow-rate=1:10\": a range is FIRST:LAST:COUNT or log:FIRST:LAST:COUNT"},
        {"flow-rate=1:2:3:4", '.', "--sweep \"flow-rate=1:2:3:4\": a range is FIRST:LAST:..."},
        {"flow-rate=1:10:1", '.',
         "--sweep \"flow-rate=1:10:1\": the count \"1\" is not a whole number from 2 to 100000"},
        {"flow-rate=1:10:2.5", '.', "--sweep \"flow-rate=1:10:2.5\": the count \"2.5\" is not..."},
        {"flow-rate=1:10:200000", '.', "--sweep \"flow-rate=1:10:200000\": the count ..."},
        {"flow-rate=log:0:10:3", '.',
         "--sweep \"flow-rate=log:0:10:3\": a logarithmic range needs values above 0"},
        {"wall-temperature=log:-10:10:3", '.',
         "--sweep \"wall-temperature=log:-10:10:3\": a "
         "logarithmic range needs values above 0"},
        {"tube-diameter=4 bar,5", '.',
         "--sweep \"tube-diameter=4 bar,5\": \"4 bar\": \"bar\" is a unit of pressure ..."},
        {"flow-rate=1 cm3/s:36 kg/h:3", '.',
         "--sweep \"flow-rate=1 cm3/s:36 kg/h:3\": a range of flow rates cannot run from a "
         "volume flow to a mass flow"},
        {"flow-rate=1,36 kg/h", '.',
         "--sweep \"flow-rate=1,36 kg/h\": a list of flow rates cannot mix volume and mass "
         "flows"},
        {"layers=2:5:3", '.',
         "--sweep \"layers=2:5:3\": the point 3.5 is not a whole number: a count takes whole "
         "numbers"},
        {"layers=2.5,3", '.', "--sweep \"layers=2.5,3\": \"2.5\" is not a whole number"},
        {"flow-rate=1,,2", '.', "--sweep \"flow-rate=1,,2\": a value is missing"},
        {"flow-rate=", '.', "--sweep \"flow-rate=\": a value is missing"},
        {"flow-rate=abc", '.', "--sweep \"flow-rate=abc\": \"abc\": ..."},
        // With a comma as the decimal separator a comma does not list.
        {"flow-rate=1,2,3", ',', "--sweep \"flow-rate=1,2,3\": \"1,2,3\": ..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.spec);
        try {
            ParseSweepAxis(row.spec, row.separator);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // rows run.
            ADD_FAILURE() << "accepted";
        } catch (const SweepError& e) {
            // A copy, because the trailing dots may be cut off below.
            std::string expected = row.message;
            if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
                expected.resize(expected.size() - 3);
                // Compares only as many characters as the shortened text has. A message shorter
                // than that is taken whole by substr and so fails the comparison instead of
                // throwing.
                EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
            } else {
                EXPECT_EQ(e.what(), expected);
            }
        }
    }
}

TEST(SweepAxis, TheCasesRunThroughEveryCombinationTheFirstAxisSlowest) {
    // Two flow rates times three wall temperatures give the 6 cases expected below.
    const std::vector<SweepAxis> axes = {ParseSweepAxis("flow-rate=1,2"),
                                         ParseSweepAxis("wall-temperature=260,280,300")};
    EXPECT_EQ(SweepCaseCount(axes), 6u);
    const std::vector<std::vector<std::size_t>> points = {{0, 0}, {0, 1}, {0, 2},
                                                          {1, 0}, {1, 1}, {1, 2}};
    for (std::size_t c = 0; c < points.size(); ++c) {
        // The last axis turns fastest, as the last digit of a counter does. Case 4 is 1 × 3 + 1,
        // so it takes the second flow rate and the second temperature.
        EXPECT_EQ(SweepPoint(axes, c), points[c]) << "case " << c;
    }
    // 400 × 400 × 1000 cases is more than a sweep takes.
    const std::vector<SweepAxis> huge = {ParseSweepAxis("flow-rate=1:2:400"),
                                         ParseSweepAxis("tube-length=1:2:400"),
                                         ParseSweepAxis("layers=2:1001:1000")};
    // Each axis is acceptable alone, with a count below 100000 and whole numbers for the layers.
    // Only the product, 160 million, is refused.
    EXPECT_THROW(SweepCaseCount(huge), SweepError);
}

TEST(SweepAxis, AValueIsTheFieldTextOfItsValueAndAMassFlowKeepsItsUnit) {
    const SweepAxis flow = ParseSweepAxis("flow-rate=36 kg/h,72 kg/h");
    // 36 kg/h is 36000 g over 3600 s. The unit has to stay in the text, because a bare "10" for
    // the flow rate would be read as a volume flow.
    EXPECT_EQ(SweepValueText(flow, 0), "10 g/s");
    // The index counts from 0, so this is the 5 mm point: 0.5 in the internal cm, written without
    // a unit and with the requested comma.
    EXPECT_EQ(SweepValueText(ParseSweepAxis("tube-diameter=4 mm,5 mm"), 1, ','), "0,5");
    // Five points from 1 to 2 are (2 − 1)/4 = 0.25 apart, which puts the second at 1.25.
    EXPECT_EQ(SweepValueText(ParseSweepAxis("flow-rate=1:2:5"), 1), "1.25");
}

}  // namespace
}  // namespace vellmar
