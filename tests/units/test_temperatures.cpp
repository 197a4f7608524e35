// Temperatures are read on their scale (K and °F shifted to ℃); the same symbols as a
// temperature difference, or inside a compound unit, are steps with no offset.

#include <gtest/gtest.h>

#include "units/QuantityParse.h"

namespace vellmar {
namespace {

struct TemperatureCase {
    const char* text;
    Quantity quantity;
    double expected;
};

TEST(Temperatures, ScalesAreShiftedAndDifferencesAreNot) {
    const TemperatureCase cases[] = {
        // 0 ℃ = 273.15 K = 32 °F; a degree F is 5/9 of a kelvin.
        {"523.15 K", Quantity::Temperature, 250.0},
        {"273.15 K", Quantity::Temperature, 0.0},
        {"0 K", Quantity::Temperature, -273.15},
        {"-10 K", Quantity::Temperature, -283.15},  // below absolute zero: the caller's check
        {"32 °F", Quantity::Temperature, 0.0},
        {"212 degF", Quantity::Temperature, 100.0},
        {"-40 °F", Quantity::Temperature, -40.0},
        {"482 degF", Quantity::Temperature, 250.0},
        {"250 ℃", Quantity::Temperature, 250.0},
        {"250 °C", Quantity::Temperature, 250.0},
        {"250 degC", Quantity::Temperature, 250.0},
        {"250", Quantity::Temperature, 250.0},
        // Differences: a kelvin is a degree Celsius, a degree Fahrenheit 5/9 of either.
        {"10 K", Quantity::TemperatureDifference, 10.0},
        {"10 degC", Quantity::TemperatureDifference, 10.0},
        {"9 °F", Quantity::TemperatureDifference, 5.0},
        {"-9 degF", Quantity::TemperatureDifference, -5.0},
        // Inside a compound unit the symbol is a step: 1 cal/(g·°F) = 9/5 cal/(g·K).
        {"1 cal/(g.degF)", Quantity::SpecificHeat, 1.8},
        {"1 cal/(g.K)", Quantity::SpecificHeat, 1.0},
    };
    for (const TemperatureCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseQuantity(c.text, c.quantity), c.expected);
    }
}

TEST(Temperatures, PrintOnTheirScale) {
    EXPECT_DOUBLE_EQ(FromInternal(250.0, Quantity::Temperature, "K"), 523.15);
    EXPECT_DOUBLE_EQ(FromInternal(100.0, Quantity::Temperature, "°F"), 212.0);
    EXPECT_DOUBLE_EQ(FromInternal(-40.0, Quantity::Temperature, "degF"), -40.0);
    EXPECT_DOUBLE_EQ(FromInternal(5.0, Quantity::TemperatureDifference, "degF"), 9.0);
    EXPECT_DOUBLE_EQ(FromInternal(5.0, Quantity::TemperatureDifference, "K"), 5.0);
}

TEST(Temperatures, ATemperatureTakesOneScaleAlone) {
    for (const char* text : {"250 mK", "250 K.m/m", "250 K^2", "250 kK"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseQuantity(text, Quantity::Temperature), UnitError);
    }
}

}  // namespace
}  // namespace vellmar
