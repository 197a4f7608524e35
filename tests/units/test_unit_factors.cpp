// Every unit of the table against its value written out from its definition. The expected
// values are the exact ratios of the definitions (1 gf = 980.665 dyn, 1 in = 2.54 cm,
// 1 lb = 0.45359237 kg, 1 cal = 42723 gf·cm, 1 h = 3600 s, ...) worked out as fractions
// and rounded once to 17 digits, not computed from the program's table.

#include <gtest/gtest.h>

#include <string>

#include "units/QuantityParse.h"

namespace vellmar {
namespace {

// One row of a table: the text to read, the quantity to read it as and the result it must give.
struct FactorCase {
    const char* text;
    Quantity quantity;
    double expected;  // in the quantity's internal unit
};

// EXPECT_DOUBLE_EQ allows 4 units in the last place. The expected values are rounded once from
// exact fractions, whereas a parsed value may be rounded at more than one step.
void ExpectAll(std::initializer_list<FactorCase> cases) {
    for (const FactorCase& c : cases) {
        // All rows fail at the same source line, so the trace is what tells which text was wrong.
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseQuantity(c.text, c.quantity), c.expected);
    }
}

// In "1 1/s" the first 1 is the value and the second the numerator of the unit. The exponent -1
// may follow the symbol directly, after a caret or as a superscript, and the three spellings must
// agree.
TEST(UnitFactors, LengthsTimesAndSpeeds) {
    // The two µm rows look alike but hold different characters, U+00B5 and U+03BC. Retyping one
    // from the other, or normalizing the file, would leave one of the spellings untested.
    ExpectAll({
        {"1 cm", Quantity::Length, 1.0},
        {"1 mm", Quantity::Length, 0.1},
        {"1 m", Quantity::Length, 100.0},
        {"1 µm", Quantity::Length, 1e-4},  // micro sign
        {"1 μm", Quantity::Length, 1e-4},  // Greek mu
        {"1 um", Quantity::Length, 1e-4},
        {"1 in", Quantity::Length, 2.54},
        {"1 ft", Quantity::Length, 30.48},  // 12 in
        {"1 s", Quantity::Time, 1.0},
        {"1 ms", Quantity::Time, 1e-3},
        {"1 min", Quantity::Time, 60.0},
        {"1 h", Quantity::Time, 3600.0},
        {"1 mm/s", Quantity::Velocity, 0.1},
        {"1 m/s", Quantity::Velocity, 100.0},
        {"1 m/min", Quantity::Velocity, 1.6666666666666667},  // 100/60
        {"1 1/s", Quantity::ShearRate, 1.0},
        {"1 s-1", Quantity::ShearRate, 1.0},
        {"1 s^-1", Quantity::ShearRate, 1.0},
        {"1 s⁻¹", Quantity::ShearRate, 1.0},
        {"1 1/min", Quantity::ShearRate, 0.016666666666666666},  // 1/60
    });
}

// A power applies to the prefixed unit as a whole: 1 mm3 is (0.1 cm)³ = 1e-3 cm³, not a thousandth
// of a cubic metre, and 1 m3 is 100³ = 1e6 cm³.
TEST(UnitFactors, FlowRates) {
    // 1 m³/h and 1 t/h share the number 277.78 because a cubic metre is 10^6 cm³ and a tonne 10^6
    // g, each divided by 3600 s. The kinds stay apart through the quantity, not the number.
    ExpectAll({
        {"1 cm3/s", Quantity::VolumeFlowRate, 1.0},
        {"1 cm^3/s", Quantity::VolumeFlowRate, 1.0},
        {"1 cm³/s", Quantity::VolumeFlowRate, 1.0},
        {"1 cc/s", Quantity::VolumeFlowRate, 1.0},
        {"1 mm3/s", Quantity::VolumeFlowRate, 1e-3},
        {"1 m3/s", Quantity::VolumeFlowRate, 1e6},
        {"1 m³/h", Quantity::VolumeFlowRate, 277.77777777777777},   // 10^6/3600
        {"1 l/min", Quantity::VolumeFlowRate, 16.666666666666668},  // 1000/60
        {"1 L/min", Quantity::VolumeFlowRate, 16.666666666666668},
        {"1 l/h", Quantity::VolumeFlowRate, 0.27777777777777779},  // 1000/3600
        {"1 g/s", Quantity::MassFlowRate, 1.0},
        {"1 kg/s", Quantity::MassFlowRate, 1000.0},
        {"1 kg/h", Quantity::MassFlowRate, 0.27777777777777779},  // 1000/3600
        {"1 lb/h", Quantity::MassFlowRate, 0.12599788055555555},  // 453.59237/3600
        {"1 t/h", Quantity::MassFlowRate, 277.77777777777777},    // 10^6/3600
    });
}

// The internal pressure is gf/cm², so SI units pass through dynes: 1 Pa is 10 dyn/cm², and
// dividing by 980.665 dyn per gf gives 0.0101972. The case of a prefix counts, since MPa and mPa
// differ by 10^9.
TEST(UnitFactors, PressuresAndViscosities) {
    // The rows from "Pa.s" to "Pa*s" are one unit with five signs of multiplication: point, middle
    // dot, dot operator, space and asterisk. mPa.s and cP must give the same number, as 1 P is 0.1
    // Pa·s.
    ExpectAll({
        {"1 gf/cm2", Quantity::Pressure, 1.0},
        {"1 gf/cm²", Quantity::Pressure, 1.0},
        {"1 kgf/cm2", Quantity::Pressure, 1000.0},
        {"1 Pa", Quantity::Pressure, 0.010197162129779282},        // 10/980.665
        {"1 kPa", Quantity::Pressure, 10.197162129779283},         // 10^4/980.665
        {"1 MPa", Quantity::Pressure, 10197.162129779283},         // 10^7/980.665
        {"1 bar", Quantity::Pressure, 1019.7162129779282},         // 10^6/980.665
        {"1 mbar", Quantity::Pressure, 1.0197162129779282},        // 10^3/980.665
        {"1 psi", Quantity::Pressure, 70.306957963915934},         // 453.59237/2.54²
        {"1 dyn/cm2", Quantity::Pressure, 0.0010197162129779282},  // 1/980.665
        {"1 atm", Quantity::Pressure, 1033.2274527998859},         // 1013250/980.665
        {"1 N/m2", Quantity::Pressure, 0.010197162129779282},      // = 1 Pa
        {"1 gf.s/cm2", Quantity::Viscosity, 1.0},
        {"1 gf·s/cm²", Quantity::Viscosity, 1.0},
        {"1 Pa.s", Quantity::Viscosity, 0.010197162129779282},  // 10/980.665
        {"1 Pa·s", Quantity::Viscosity, 0.010197162129779282},
        {"1 Pa⋅s", Quantity::Viscosity, 0.010197162129779282},
        {"1 Pa s", Quantity::Viscosity, 0.010197162129779282},
        {"1 Pa*s", Quantity::Viscosity, 0.010197162129779282},
        {"1 kPa.s", Quantity::Viscosity, 10.197162129779283},      // 10^4/980.665
        {"1 mPa.s", Quantity::Viscosity, 1.0197162129779282e-05},  // 10^-2/980.665
        {"1 P", Quantity::Viscosity, 0.0010197162129779282},       // 1/980.665
        {"1 cP", Quantity::Viscosity, 1.0197162129779282e-05},     // 10^-2/980.665
    });
}

// A slash takes the whole product after it into the denominator, so "W/m.K" equals "W/(m.K)" and
// "W/m/K". In all of them 1 W is 10^7 erg/s, and per metre, or 100 cm, that leaves 10^5; divided
// by 41896950.795 erg per cal it gives 0.0023868. In kcal/(kg.K) the two factors of 1000 cancel,
// which leaves exactly 1. Per ℃ and per K agree because inside a compound unit both are steps of
// the same size.
TEST(UnitFactors, ThermalProperties) {
    // 1 cal = 42723 gf·cm = 41896950.795 erg (the model's calorie).
    ExpectAll({
        {"1 g/cm3", Quantity::Density, 1.0},
        {"1 kg/m3", Quantity::Density, 1e-3},
        {"1 kg/m³", Quantity::Density, 1e-3},
        {"1 kg/l", Quantity::Density, 1.0},
        {"1 cal/(g.K)", Quantity::SpecificHeat, 1.0},
        {"1 cal/(g.degC)", Quantity::SpecificHeat, 1.0},
        {"1 cal/(g·℃)", Quantity::SpecificHeat, 1.0},
        {"1 kcal/(kg.K)", Quantity::SpecificHeat, 1.0},
        {"1 J/(kg.K)", Quantity::SpecificHeat, 0.00023868085410152102},  // 10^4 / cal[erg]
        {"1 kJ/(kg.K)", Quantity::SpecificHeat, 0.23868085410152101},    // 10^7 / cal[erg]
        {"1 kJ/(kg·°C)", Quantity::SpecificHeat, 0.23868085410152101},
        {"1 cal/(cm.s.K)", Quantity::ThermalConductivity, 1.0},
        {"1 cal/(cm·s·℃)", Quantity::ThermalConductivity, 1.0},
        {"1 W/(m.K)", Quantity::ThermalConductivity, 0.0023868085410152103},  // 10^5 / cal[erg]
        {"1 W/(m·K)", Quantity::ThermalConductivity, 0.0023868085410152103},
        {"1 W/m/K", Quantity::ThermalConductivity, 0.0023868085410152103},
        {"1 W/m.K", Quantity::ThermalConductivity, 0.0023868085410152103},
        {"1 W / (m K)", Quantity::ThermalConductivity, 0.0023868085410152103},
        {"1 cal/s", Quantity::HeatFlow, 1.0},
        {"1 W", Quantity::HeatFlow, 0.23868085410152101},  // 10^7 / cal[erg]
        {"1 kW", Quantity::HeatFlow, 238.68085410152102},  // 10^10 / cal[erg]
        {"1 J/s", Quantity::HeatFlow, 0.23868085410152101},
        {"1 cal/(cm2.s)", Quantity::HeatFlux, 1.0},
        {"1 cal/(cm²·s)", Quantity::HeatFlux, 1.0},
        {"1 W/m2", Quantity::HeatFlux, 2.3868085410152101e-05},  // 10^3 / cal[erg]
        {"1 kW/m²", Quantity::HeatFlux, 0.0238680854101521},     // 10^6 / cal[erg]
        {"1 cal/(cm2.s.K)", Quantity::HeatTransferCoefficient, 1.0},
        {"1 W/(m2.K)", Quantity::HeatTransferCoefficient, 2.3868085410152101e-05},  // as W/m2
        {"1 W/m2/K", Quantity::HeatTransferCoefficient, 2.3868085410152101e-05},
        {"0.5 -", Quantity::Dimensionless, 0.5},
    });
}

// These rows use only powers of ten, where a single rounding is possible: mm to cm divides by 10,
// l to cm³ multiplies by 1000. Units such as psi or bar have no such decimal factor into the
// internal unit and are left to the tolerant tests above.
TEST(UnitFactors, DecimalConversionsRoundOnceToTheNearestDouble) {
    // A conversion by a power of ten gives the double nearest the decimal result, the same
    // double as that result typed in the internal unit (1.7 × 0.1 in doubles is not).
    struct Case {
        const char* text;
        Quantity quantity;
        // The result written as a literal in the internal unit, which the compiler rounds to the
        // nearest double. For 1.7 mm that is 0.17.
        double same;
    } cases[] = {
        {"4 mm", Quantity::Length, 0.4},          {"1.7 mm", Quantity::Length, 0.17},
        {"0.3 m", Quantity::Length, 30.0},        {"2.9 kg/m3", Quantity::Density, 0.0029},
        {"123.456 ms", Quantity::Time, 0.123456}, {"7.3 l/s", Quantity::VolumeFlowRate, 7300.0},
    };
    // The check does not go through ExpectAll, because its tolerance of 4 units in the last place
    // would hide the very error looked for here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // EXPECT_EQ asks for the identical double. A conversion that multiplied by the inexact
        // constant 0.1 would miss 0.17 by one unit in the last place and fail.
        EXPECT_EQ(ParseQuantity(c.text, c.quantity), c.same);
    }
}

}  // namespace
}  // namespace vellmar
