// Printing in each unit system, and reading the printed text back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "units/QuantityFormat.h"
#include "units/QuantityParse.h"

namespace vellmar {
namespace {

// The round-trip test runs over this hand-written list. A quantity added to the enum is not
// covered there until it is added here as well.
constexpr Quantity kAll[] = {
    Quantity::Dimensionless,
    Quantity::Length,
    Quantity::Time,
    Quantity::VolumeFlowRate,
    Quantity::MassFlowRate,
    Quantity::Pressure,
    Quantity::Viscosity,
    Quantity::ShearRate,
    Quantity::Temperature,
    Quantity::TemperatureDifference,
    Quantity::Density,
    Quantity::SpecificHeat,
    Quantity::ThermalConductivity,
    Quantity::HeatFlow,
    Quantity::HeatFlux,
    Quantity::Velocity,
    Quantity::HeatTransferCoefficient,
};
constexpr UnitSystem kSystems[] = {UnitSystem::Cgs, UnitSystem::Si, UnitSystem::Plant};

// A temperature stays in ℃ in all three systems, while a difference prints in K outside cgs. The
// number is the same either way, since the two steps are equal.
TEST(QuantityFormat, UnitsOfEachSystem) {
    struct Case {
        Quantity quantity;
        const char* cgs;
        const char* si;
        const char* plant;
    } cases[] = {
        {Quantity::Length, "cm", "m", "mm"},
        {Quantity::Pressure, "gf/cm²", "Pa", "bar"},
        {Quantity::Viscosity, "gf·s/cm²", "Pa·s", "Pa·s"},
        {Quantity::VolumeFlowRate, "cm³/s", "m³/s", "cm³/s"},
        {Quantity::MassFlowRate, "g/s", "kg/s", "kg/h"},
        {Quantity::Temperature, "℃", "℃", "℃"},
        {Quantity::TemperatureDifference, "℃", "K", "K"},
        {Quantity::HeatFlow, "cal/s", "W", "kW"},
        {Quantity::ThermalConductivity, "cal/(cm·s·℃)", "W/(m·K)", "W/(m·K)"},
        {Quantity::ShearRate, "1/s", "1/s", "1/s"},
        {Quantity::Velocity, "cm/s", "m/s", "mm/s"},
        {Quantity::HeatTransferCoefficient, "cal/(cm²·s·℃)", "W/(m²·K)", "W/(m²·K)"},
        {Quantity::Dimensionless, "-", "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(QuantityName(c.quantity)));
        EXPECT_EQ(UnitText(c.quantity, UnitSystem::Cgs), c.cgs);
        EXPECT_EQ(UnitText(c.quantity, UnitSystem::Si), c.si);
        EXPECT_EQ(UnitText(c.quantity, UnitSystem::Plant), c.plant);
    }
    // The loop above names no spelling and expects Unicode, so that is the default. ASCII replaces
    // the middle dot by a point, the superscript by a plain digit and ℃ by degC.
    EXPECT_EQ(UnitText(Quantity::Viscosity, UnitSystem::Cgs, UnitSpelling::Ascii), "gf.s/cm2");
    EXPECT_EQ(UnitText(Quantity::Temperature, UnitSystem::Si, UnitSpelling::Ascii), "degC");
}

// Digits are significant digits, not decimals: 8 of them turn 101971.62129779283 into 101971,62.
// Trailing zeros are dropped. The exponent form appears once the exponent reaches the digit count,
// as 7 does with 4 digits, or falls below -4, as in 2e-05. A pure number prints without the "-"
// that UnitText gives for it.
TEST(QuantityFormat, PrintsValuesWithDigitsAndSeparator) {
    struct Case {
        double internal;
        Quantity quantity;
        UnitSystem system;
        int digits;
        char separator;
        const char* expected;
    } cases[] = {
        {0.4, Quantity::Length, UnitSystem::Plant, 6, '.', "4 mm"},
        {0.4, Quantity::Length, UnitSystem::Si, 6, '.', "0.004 m"},
        {0.45, Quantity::Length, UnitSystem::Plant, 6, ',', "4,5 mm"},
        // 100 bar = 10^7 Pa = 10^8 / 980.665 gf/cm² = 101971.62129779283 gf/cm².
        {101971.62129779283, Quantity::Pressure, UnitSystem::Plant, 6, '.', "100 bar"},
        {101971.62129779283, Quantity::Pressure, UnitSystem::Si, 4, '.', "1e+07 Pa"},
        {101971.62129779283, Quantity::Pressure, UnitSystem::Cgs, 8, ',', "101971,62 gf/cm²"},
        // 1 gf·s/cm² = 98.0665 Pa·s.
        {1.0, Quantity::Viscosity, UnitSystem::Si, 6, '.', "98.0665 Pa·s"},
        {250.0, Quantity::Temperature, UnitSystem::Si, 6, '.', "250 ℃"},
        // 1 cal/s = 4.1896950795 W.
        {1000.0, Quantity::HeatFlow, UnitSystem::Plant, 5, '.', "4.1897 kW"},
        {0.5, Quantity::Dimensionless, UnitSystem::Plant, 6, '.', "0.5"},
        // 20 cm³/s = 2e-5 m³/s.
        {20.0, Quantity::VolumeFlowRate, UnitSystem::Si, 3, '.', "2e-05 m³/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatQuantity(c.internal, c.quantity, c.system, c.digits, c.separator),
                  c.expected);
    }
    EXPECT_EQ(FormatNumber(1.0 / 3.0, 3, '.'), "0.333");
    EXPECT_EQ(FormatNumber(1.0 / 3.0, 0, '.'), "0.3");             // at least one digit
    EXPECT_EQ(FormatNumber(0.1, 99, '.'), "0.10000000000000001");  // at most 17
}

// Printing and converting treat a bad density differently. FormatFlowRate falls back to the volume
// flow, whereas VolumeFlowRateOf throws, because a mass flow has no volume without a density.
TEST(QuantityFormat, FlowRatesByMassNeedTheDensity) {
    // 20 cm³/s of a melt of 0.75 g/cm³: 15 g/s = 54 kg/h.
    EXPECT_EQ(FormatFlowRate(20.0, UnitSystem::Plant, 0.75), "54 kg/h");
    EXPECT_EQ(FormatFlowRate(20.0, UnitSystem::Plant, std::nullopt), "20 cm³/s");
    // A density of zero counts as none.
    EXPECT_EQ(FormatFlowRate(20.0, UnitSystem::Plant, 0.0), "20 cm³/s");
    // A usable density alone does not switch to mass; the cgs system keeps the volume flow.
    EXPECT_EQ(FormatFlowRate(20.0, UnitSystem::Cgs, 0.75), "20 cm³/s");
    EXPECT_EQ(PrintedFlowQuantity(UnitSystem::Plant, true), Quantity::MassFlowRate);
    EXPECT_EQ(PrintedFlowQuantity(UnitSystem::Si, true), Quantity::VolumeFlowRate);

    // The result carries its kind, and the value is in the internal unit of that kind: 54 kg/h is
    // 54000 g over 3600 s, or 15 g/s. Dividing by 0.75 g/cm³ gives back 20 cm³/s.
    const FlowRate flow = ParseFlowRate("54 kg/h");
    EXPECT_EQ(flow.kind, Quantity::MassFlowRate);
    EXPECT_DOUBLE_EQ(flow.value, 15.0);
    EXPECT_DOUBLE_EQ(VolumeFlowRateOf(flow, 0.75), 20.0);
    EXPECT_DOUBLE_EQ(ParseFlowRate("72 l/h").value, 20.0);
    EXPECT_THROW(VolumeFlowRateOf(flow, std::nullopt), UnitError);
    // NaN fails every ordered comparison, so a test for density <= 0 would let it through.
    // Infinity would pass such a test too and give a flow of 0.
    for (const double density : {0.0, -0.75, double(NAN), double(INFINITY)}) {
        // EXPECT_THROW would check only the type; the handler is needed to look at the kind.
        try {
            VolumeFlowRateOf(flow, density);
            ADD_FAILURE() << density;
        } catch (const UnitError& e) {
            EXPECT_EQ(e.kind(), UnitErrorKind::Density);
        }
    }
    EXPECT_DOUBLE_EQ(MassFlowRateOfVolume(20.0, 0.75), 15.0);
    EXPECT_DOUBLE_EQ(VolumeFlowRateOfMass(15.0, 0.75), 20.0);
}

// The nested loops cover 17 quantities, 3 systems, 2 spellings, 7 values and 2 separators, which
// makes 1428 combinations, each printed with 17 and with 6 digits.
TEST(QuantityFormat, PrintedTextsReadBack) {
    // With 17 digits a value comes back to within 4 units in the last place (the two
    // conversions round once each, and the printing is exact); with 6 digits to within
    // half a unit in the sixth.
    const double values[] = {0.4, 231.7, -3.25e-4, 1.44e4, 7.0e-9, 98765.4321, -0.0};
    for (const Quantity q : kAll) {
        for (const UnitSystem s : kSystems) {
            for (const UnitSpelling spelling : {UnitSpelling::Unicode, UnitSpelling::Ascii}) {
                for (const double x : values) {
                    for (const char separator : {'.', ','}) {
                        const std::string text17 = FormatQuantity(x, q, s, 17, separator, spelling);
                        SCOPED_TRACE(text17);
                        // The text must be read with the separator it was printed with, as a comma
                        // is refused when the point is expected.
                        const double back = ParseQuantity(text17, q, separator);
                        EXPECT_DOUBLE_EQ(back, x);
                        // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign of the last
                        // value needs its own check.
                        EXPECT_EQ(std::signbit(back), std::signbit(x));
                        const std::string text6 = FormatQuantity(x, q, s, 6, separator, spelling);
                        // Half a unit in the sixth digit is at most 5e-6 of the printed number,
                        // reached when that number starts with 1. For 231.7 the bound is about
                        // 0.00116. A temperature is measured by its printed number, because on a
                        // scale with an offset the rounding follows that number and not x. For
                        // -0.0 the bound is 0, so zero must come back exactly.
                        EXPECT_NEAR(
                            ParseQuantity(text6, q, separator), x,
                            5e-6 *
                                std::abs(q == Quantity::Temperature ? InUnitSystem(x, q, s) : x));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace vellmar
