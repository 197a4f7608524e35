// A number without a unit keeps its meaning: the internal unit, bit for bit as the input
// fields read it; the number part of any text follows the fields' rules, the decimal
// separator included.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "kernels/Convert.h"
#include "units/QuantityParse.h"

namespace vellmar {
namespace {

TEST(BareNumbers, AreReadAsTheFieldsReadThemBitForBit) {
    struct Case {
        const char* text;
        char separator;
    } cases[] = {
        {"0.4", '.'},
        {"  0.4  ", '.'},
        {"-24.86", '.'},
        {"13740.0", '.'},
        {"1.44e4", '.'},
        {"0.00052", '.'},
        {"4.9e-324", '.'},
        {"-0", '.'},
        {"0,4", ','},
        {"2,5E-3", ','},
        {"0.1", '.'},
        {"250", '.'},
        {"1.7976931348623157e308", '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> field = TextToDouble(c.text, c.separator);
        ASSERT_TRUE(field.has_value());
        for (const Quantity q : {Quantity::Length, Quantity::Pressure, Quantity::Temperature,
                                 Quantity::ThermalConductivity, Quantity::Dimensionless}) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(ParseQuantity(c.text, q, c.separator)),
                      std::bit_cast<std::uint64_t>(*field));
        }
        const FlowRate flow = ParseFlowRate(c.text, c.separator);
        EXPECT_EQ(flow.kind, Quantity::VolumeFlowRate);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(flow.value), std::bit_cast<std::uint64_t>(*field));
    }
}

TEST(BareNumbers, TheInternalUnitWrittenOutChangesNothing) {
    EXPECT_EQ(ParseQuantity("0.4 cm", Quantity::Length), 0.4);
    EXPECT_EQ(ParseQuantity("1.44e4 gf.s/cm2", Quantity::Viscosity), 1.44e4);
    EXPECT_EQ(ParseQuantity("0.00052 cal/(cm.s.degC)", Quantity::ThermalConductivity), 0.00052);
    EXPECT_EQ(ParseQuantity("231.7 ℃", Quantity::Temperature), 231.7);
}

TEST(BareNumbers, TheDecimalSeparatorIsTheCallersAlsoBeforeAUnit) {
    EXPECT_EQ(ParseQuantity("4,5 mm", Quantity::Length, ','), 0.45);
    EXPECT_DOUBLE_EQ(ParseQuantity("1,44e4 Pa.s", Quantity::Viscosity, ','),
                     146.83913466882166);  // 1.44e5 / 980.665
    EXPECT_EQ(ParseQuantity("523,15 K", Quantity::Temperature, ','), 250.0);
    // A full stop is then no separator, and a comma none with the full stop.
    EXPECT_THROW(ParseQuantity("4.5 mm", Quantity::Length, ','), UnitError);
    EXPECT_THROW(ParseQuantity("4,5 mm", Quantity::Length, '.'), UnitError);
    EXPECT_THROW(ParseQuantity("4.5", Quantity::Length, ','), UnitError);
}

TEST(BareNumbers, BlanksBetweenNumberAndUnitAreOptional) {
    for (const char* text : {"4mm", "4 mm", "4   mm", "4\u00A0mm", "4\u202Fmm", " 4 mm "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseQuantity(text, Quantity::Length), 0.4);
    }
    EXPECT_EQ(ParseQuantity("4e1mm", Quantity::Length), 4.0);
}

}  // namespace
}  // namespace vellmar
