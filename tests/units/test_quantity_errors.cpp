// Texts that are refused: each with a message that quotes the text and says what is wrong,
// and no input, however hostile, gets anything but a UnitError.

#include <gtest/gtest.h>

#include <string>

#include "units/QuantityParse.h"

namespace vellmar {
namespace {

//! The error `text` gets as a `quantity`; fails the test if the text is accepted.
UnitError ErrorOf(const std::string& text, Quantity quantity, char separator = '.') {
    // Only UnitError is caught here. Any other exception leaves the helper and gtest fails the
    // test, so each call also checks the type of the error.
    try {
        const double value = ParseQuantity(text, quantity, separator);
        // ADD_FAILURE records the failure and goes on. A fatal ASSERT would not compile here,
        // because it returns without a value.
        ADD_FAILURE() << "accepted as " << value;
    } catch (const UnitError& e) {
        return e;
    }
    // Reached only once the failure above is recorded, so nothing the caller checks on this
    // placeholder can make the test pass.
    return UnitError(UnitErrorKind::Syntax, "");
}

// Each part is searched from the start of the message, so the order of the parts is not checked.
// EXPECT rather than ASSERT lets one run report every part that is missing.
void ExpectContains(const std::string& message, std::initializer_list<const char*> parts) {
    for (const char* part : parts) {
        EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
    }
}

// The units here are all known and well formed; only their dimension is wrong. A dimension with a
// name is reported by it, but W/m is M L^2 T^-3 over L, and the row expects the bare M L T^-3. A
// space multiplies, so "4 m m" is an area and not 4 mm.
TEST(QuantityErrors, AUnitOfAnotherDimensionNamesBoth) {
    struct Case {
        const char* text;
        Quantity quantity;
        // The list only points at its elements. Initialized in place inside this aggregate, the
        // arrays behind it live as long as `cases`; a list assigned later from a temporary would
        // dangle.
        std::initializer_list<const char*> parts;
    } cases[] = {
        {"4 bar", Quantity::Length, {"\"4 bar\"", "pressure (M L^-1 T^-2)", "not of length (L)"}},
        {"4 mm", Quantity::Pressure, {"length (L)", "not of pressure (M L^-1 T^-2)"}},
        {"20 kg/h",
         Quantity::VolumeFlowRate,
         {"mass flow rate (M T^-1)", "not of volumetric flow rate (L^3 T^-1)"}},
        {"0.18 W/m",
         Quantity::ThermalConductivity,
         {"\"W/m\"", "M L T^-3", "not of thermal conductivity (M L T^-3 Θ^-1)"}},
        {"1.44e4 Pa", Quantity::Viscosity, {"pressure", "not of viscosity (M L^-1 T^-1)"}},
        {"250 K/s", Quantity::Temperature, {"T^-1 Θ", "not of temperature (Θ)"}},
        {"4 m m", Quantity::Length, {"area (L^2)", "not of length"}},
        {"4 mm mm", Quantity::Length, {"area (L^2)", "not of length"}},
        {"0.5 s", Quantity::Dimensionless, {"time (T)", "not of pure number (1)"}},
        {"4 -", Quantity::Length, {"a pure number", "not of length"}},
        // "W/m.K" is W/(m·K); left to right it would be a conductivity times K².
        {"1 W/m.K", Quantity::HeatFlow, {"thermal conductivity", "not of heat flow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const UnitError e = ErrorOf(c.text, c.quantity);
        EXPECT_EQ(e.kind(), UnitErrorKind::Dimension);
        ExpectContains(e.what(), c.parts);
    }
}

// The message quotes the symbol that failed, not the whole unit: "hr" out of "kg/hr". "Pas" is not
// split into Pa and s, and K takes no milli prefix.
TEST(QuantityErrors, AnUnknownUnitListsTheAcceptedOnes) {
    struct Case {
        const char* text;
        Quantity quantity;
        std::initializer_list<const char*> parts;
    } cases[] = {
        {"4 furlong",
         Quantity::Length,
         {"unknown unit \"furlong\"", "a length takes cm, mm, m, µm, in, ft"}},
        {"4 mK", Quantity::Temperature, {"unknown unit \"mK\"", "℃ (°C, degC), K, °F"}},
        {"10 Pas", Quantity::Viscosity, {"unknown unit \"Pas\"", "Pa·s (Pa.s, Pa s)", "cP"}},
        {"2 kg/hr", Quantity::MassFlowRate, {"unknown unit \"hr\"", "kg/h"}},
        {"1 kJ/(kg.C)", Quantity::SpecificHeat, {"unknown unit \"C\"", "kJ/(kg·K)"}},
        {"4 ° C", Quantity::Temperature, {"unknown unit \"°\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const UnitError e = ErrorOf(c.text, c.quantity);
        EXPECT_EQ(e.kind(), UnitErrorKind::UnknownUnit);
        ExpectContains(e.what(), c.parts);
    }
}

// "1e400 Pa" is read as a length, yet the expected message is about the number, so the number is
// judged before the dimension. "0x10 mm" yields the number 0 followed by a unit "x", so
// hexadecimal is not read.
TEST(QuantityErrors, NumbersThatAreMissingOrBeyondADouble) {
    struct Case {
        const char* text;
        const char* part;
    } cases[] = {
        {"", "\"\": no number"},
        {"   ", "no number"},
        {"mm", "\"mm\": no number before the unit"},
        {"nan mm", "no number before the unit"},
        {"inf mm", "no number before the unit"},
        {"- mm", "\"-\" is not a number"},
        {". mm", "\".\" is not a number"},
        {"1e400 Pa", "\"1e400\" is not a number that a double can hold"},
        {"0x10 mm", "unknown unit \"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const UnitError e = ErrorOf(c.text, Quantity::Length);
        ExpectContains(e.what(), {c.part});
    }
    // Within a double as written, beyond one once converted.
    const UnitError e = ErrorOf("1e300 Gm^3/s", Quantity::VolumeFlowRate);
    // The power covers the prefix too: 1 Gm is 1e11 cm, its cube 1e33 cm³, and 1e300 times that is
    // 1e333, past the largest double of about 1.8e308.
    EXPECT_EQ(e.kind(), UnitErrorKind::Range);
    ExpectContains(e.what(), {"beyond the range of a double in cm3/s"});
}

TEST(QuantityErrors, HostileTextsAreRefusedCleanly) {
    const std::string longUnit = "4 " + std::string(100000, 'm');
    // A length, but longer than any unit need be.
    const std::string manyProducts = [] {
        // Every "(m/m)." is a pure number, so the 181 characters of unit still reduce to a length.
        // The dimension check would pass them, and the refusal has to come from a limit on size.
        std::string s = "4 ";
        for (int i = 0; i < 30; ++i) {
            s += "(m/m).";
        }
        return s + "m";
    }();
    const std::string deep = "4 " + std::string(1000, '(') + "m" + std::string(1000, ')');
    // The elements are std::string so that one can hold a NUL. Its explicit length of 5 matters:
    // built from the bare literal it would end at the NUL and become "4 m", a valid length.
    const std::string cases[] = {
        "4 mm^999999",
        "4 mm^",
        "4 mm^-",
        "4 m⁻",
        "4 ^2",
        "4 /s",
        "4 mm/",
        "4 mm.",
        "4 (mm",
        "4 mm)",
        "4 ()",
        "4 ((((m))))",
        "4 2/s",
        "4 1e3",
        "4 m^0",
        "4 m**2",
        "4 mm\n",
        "4 \x01mm",
        "4 \xff\xfe",
        "4 m\xc2",
        "4 \xe2\x84",
        "4 ℃m",
        "4,5 mm",
        std::string("4 m\0m", 5),
        "4 ((Gm/m)^9)^9",
        "4 (((lb/g)^9)^9)^9",
        longUnit,
        manyProducts,
        deep,
        std::string(5000, '4') + " mm",
        "4 " + std::string(50, '/'),
    };
    for (const std::string& text : cases) {
        // The cut keeps the 100000-character text out of the trace, and PrintToString escapes
        // control characters.
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 60)));
        const UnitError e = ErrorOf(text, Quantity::Length);
        const std::string message = e.what();
        // The message is bounded and holds no control character from the input.
        EXPECT_LT(message.size(), 400u);
        for (const char c : message) {
            // Where char is signed, the bytes of UTF-8 symbols such as ³ are negative and would
            // count as below 0x20 without the cast.
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << message;
        }
    }
}

// ParseFlowRate takes no quantity, so ErrorOf cannot be used and each call has its own try block.
TEST(QuantityErrors, FlowRatesNameBothKinds) {
    try {
        ParseFlowRate("4 bar");
        ADD_FAILURE();
    } catch (const UnitError& e) {
        ExpectContains(e.what(), {"pressure",
                                  "not of volumetric flow rate (L^3 T^-1) or mass "
                                  "flow rate (M T^-1)"});
    }
    try {
        ParseFlowRate("4 kg/hour");
        ADD_FAILURE();
    } catch (const UnitError& e) {
        // The suggestions must cover both kinds: cm³/s comes from the volume units, kg/h from the
        // mass units.
        ExpectContains(e.what(), {"unknown unit \"hour\"", "cm³/s", "kg/h"});
    }
}

}  // namespace
}  // namespace vellmar
