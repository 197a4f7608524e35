// Field texts from quantities written with their units: the text the run reads for each
// kind of text, the separator it is written with, and the refusals a case file or an
// option puts its place in front of.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Convert.h"
#include "app/QuantityOptions.h"

namespace vellmar {
namespace {

TEST(FieldTextOf, GivesTheTextThatReadsAsTheConvertedValue) {
    struct Case {
        InputField field;
        const char* text;
        char separator;
        std::optional<double> density;  // [g/cm³]
        const char* expected;
    };
    const Case cases[] = {
        // With a unit: the value in the field's unit, shortest, with the separator.
        {InputField::Edit2, "4 mm", '.', std::nullopt, "0.4"},
        {InputField::Edit2, "4,0 mm", ',', std::nullopt, "0,4"},
        {InputField::Edit3, "2 in", '.', std::nullopt, "5.08"},       // 2 × 2.54 cm
        {InputField::Edit15, "523.15 K", '.', std::nullopt, "250"},   // 523.15 − 273.15
        {InputField::Edit16, "212 degF", '.', std::nullopt, "100"},   // (212 − 32) × 5/9
        {InputField::Edit7, "98.0665 Pa.s", '.', std::nullopt, "1"},  // 980.665/980.665
        {InputField::Edit9, "2 min", '.', std::nullopt, "120"},
        {InputField::Edit4, "36 kg/h", '.', 2.0, "5"},   // 36000 g / 3600 s / 2 g/cm³
        {InputField::Edit4, "7,2 kg/h", ',', 0.5, "4"},  // 7200 / 3600 / 0.5
        {InputField::Edit12, "0.0012 kg/cm3", '.', std::nullopt, "1.2"},
        // A bare number stays as typed, whatever its spelling.
        {InputField::Edit14, ".00052", '.', std::nullopt, ".00052"},
        {InputField::Edit3, " 10.0 ", '.', std::nullopt, " 10.0 "},
        // No quantity at all: left for the field's own refusal.
        {InputField::Edit2, "abc", '.', std::nullopt, "abc"},
        {InputField::Edit2, "0,4", '.', std::nullopt, "0,4"},
        {InputField::Edit2, "0.4", ',', std::nullopt, "0.4"},
        // The counts and the file name take no unit.
        {InputField::Edit5, "20 mm", '.', std::nullopt, "20 mm"},
        {InputField::Edit18, "4 mm", '.', std::nullopt, "4 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<std::string> text =
            FieldTextOf(c.field, c.text, c.separator, c.density, &error);
        ASSERT_TRUE(text.has_value()) << error;
        EXPECT_EQ(*text, c.expected);
        EXPECT_EQ(error, "");
    }
}

// 20 kg/h of a melt of 1.2 g/cm³ is 20000/3600/1.2 = 4.6296296296296296… cm³/s; the text
// reads back as a double within round-off of it.
TEST(FieldTextOf, AMassFlowRateIsDividedByTheDensity) {
    const std::optional<std::string> text =
        FieldTextOf(InputField::Edit4, "20 kg/h", '.', 1.2, nullptr);
    ASSERT_TRUE(text.has_value());
    const std::optional<double> value = TextToDouble(*text, '.');
    ASSERT_TRUE(value.has_value()) << *text;
    EXPECT_NEAR(*value, 4.6296296296296296, 1e-15);
}

TEST(FieldTextOf, RefusesNamingTheTextAndWhatIsWrong) {
    struct Case {
        InputField field;
        const char* text;
        std::optional<double> density;
        const char* error;
    };
    const Case cases[] = {
        {InputField::Edit2, "4 bar", std::nullopt,
         "\"4 bar\": \"bar\" is a unit of pressure (M L^-1 T^-2), not of length (L)"},
        {InputField::Edit13, "2 W/(m.K)", std::nullopt,
         "\"2 W/(m.K)\": \"W/(m.K)\" is a unit of thermal conductivity (M L T^-3 Θ^-1), not of "
         "specific heat (L^2 T^-2 Θ^-1)"},
        {InputField::Edit4, "20 kg/h", std::nullopt,
         "\"20 kg/h\": a mass flow rate needs the melt's density to give the volumetric flow "
         "rate, and none is known"},
        {InputField::Edit4, "20 kg/h", -1.0,
         "\"20 kg/h\": a mass flow rate needs a positive density to give the volumetric flow "
         "rate; the density is -1 g/cm3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(FieldTextOf(c.field, c.text, '.', c.density, &error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

TEST(ExactFieldText, ReadsBackAsTheSameDouble) {
    // 77.1503300666106 is a double whose shortest text the field's two roundings (to the
    // extended format, then to double) read as its neighbour: it needs more digits.
    for (const double value :
         {0.4, 1e-5, 4.6296296296296296, 146.83913466882167, -24.86, 1e300, 77.1503300666106}) {
        SCOPED_TRACE(value);
        for (const char separator : {'.', ','}) {
            const std::string text = ExactFieldText(value, separator);
            EXPECT_EQ(TextToDouble(text, separator), value) << text;
        }
    }
    EXPECT_EQ(ExactFieldText(0.4, ','), "0,4");
    EXPECT_EQ(ExactFieldText(1e-5, '.'), "1e-05");
}

}  // namespace
}  // namespace vellmar
