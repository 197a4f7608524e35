#include "app/Convert.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "app/Locale.h"

namespace vellmar {
namespace {

// The largest double is 2^1024 - 2^971; halfway from it to 2^1024 lies 2^1024 - 2^970, which
// rounds up to infinity and must be refused. One step of the 64-bit mantissa below it
// (2^1024 - 2^970 - 2^960) reads exactly and rounds down to the largest double. Both texts
// are the exact decimal values of those numbers.
const std::string kHalfwayToTwoTo1024 =
    "17976931348623158079372897140530341507993413271003782693617377898044496829276475"
    "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
    "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
    "936475292719074168444365510704342711559699508093042880177904174497792";
const std::string kOneStepBelowHalfway =
    "17976931348623158078398365739390341599958075032216263862529755212284996076589684"
    "44894360692868207809938646713508108776517212506316205317344471983188063027266353"
    "30914704395730256742577145861238501893686074780016207218567366143624535946175237"
    "011080417773327804828896545091514972756595230545961051587912260386816";

struct DoubleCase {
    std::string text;
    char separator;
    std::optional<double> expected;
};

TEST(TextToDouble, AcceptsTheNumberGrammarAndNothingElse) {
    const DoubleCase cases[] = {
        // Plain numbers, signs, missing integer or fraction digits.
        {"0.4", '.', 0.4},
        {"+2.5", '.', 2.5},
        {"-24.86", '.', -24.86},
        {".00052", '.', 0.00052},
        {"5.", '.', 5.0},
        {".5", '.', 0.5},
        {"13740.0", '.', 13740.0},
        {"007", '.', 7.0},
        // Blanks (spaces) around the number are skipped, other white space is not.
        {"  0.4  ", '.', 0.4},
        {" -1 ", '.', -1.0},
        {"\t1", '.', std::nullopt},
        {"1\t", '.', std::nullopt},
        {"1\n", '.', std::nullopt},
        {"1 2", '.', std::nullopt},
        {"- 1", '.', std::nullopt},
        // Exponents, either case, optional sign, at least one digit.
        {"1e3", '.', 1000.0},
        {"1E+3", '.', 1000.0},
        {"2.5e-3", '.', 0.0025},
        {".5e1", '.', 5.0},
        {"5.E1", '.', 50.0},
        {"1e", '.', std::nullopt},
        {"1e+", '.', std::nullopt},
        {"1e5.5", '.', std::nullopt},
        {"1e 5", '.', std::nullopt},
        {"e5", '.', std::nullopt},
        {".e5", '.', std::nullopt},
        // Not numbers at all.
        {"", '.', std::nullopt},
        {"   ", '.', std::nullopt},
        {".", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"+.", '.', std::nullopt},
        {"--1", '.', std::nullopt},
        {"abc", '.', std::nullopt},
        {"1.2.3", '.', std::nullopt},
        // strtold's own extensions stay out.
        {"0x1p3", '.', std::nullopt},
        {"0x10", '.', std::nullopt},
        {"inf", '.', std::nullopt},
        {"-infinity", '.', std::nullopt},
        {"nan", '.', std::nullopt},
        {"1d3", '.', std::nullopt},
        // The range of a double: too large fails, too small underflows and converts. The
        // range ends at the midpoint to 2^1024: that fails, one extended step below converts.
        {"1e400", '.', std::nullopt},
        {"-1e400", '.', std::nullopt},
        {"1.8e308", '.', std::nullopt},
        {"1e99999999999999999999", '.', std::nullopt},
        {"1.7976931348623157e308", '.', DBL_MAX},
        {"-1.7976931348623157e308", '.', -DBL_MAX},
        {kHalfwayToTwoTo1024, '.', std::nullopt},
        {"-" + kHalfwayToTwoTo1024, '.', std::nullopt},
        {" " + kHalfwayToTwoTo1024 + ".0 ", '.', std::nullopt},
        {kOneStepBelowHalfway, '.', DBL_MAX},
        {"-" + kOneStepBelowHalfway, '.', -DBL_MAX},
        {kOneStepBelowHalfway + ".0", '.', DBL_MAX},
        {"4.9406564584124654e-324", '.', std::numeric_limits<double>::denorm_min()},
        {"1e-400", '.', 0.0},
        {"1e-99999999999999999999", '.', 0.0},
        {"0e99999999999999999999", '.', 0.0},
        // The separator is the locale's and only the locale's.
        {"1,5", ',', 1.5},
        {" ,00052 ", ',', 0.00052},
        {"-24,86", ',', -24.86},
        {"1.5", ',', std::nullopt},
        {"1,5", '.', std::nullopt},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\" separator '" + c.separator + "'");
        const std::optional<double> value = TextToDouble(c.text, c.separator);
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            EXPECT_EQ(*value, *c.expected);
        }
    }
}

TEST(TextToDouble, KeepsTheSignOfZero) {
    EXPECT_TRUE(std::signbit(*TextToDouble("-0")));
    EXPECT_FALSE(std::signbit(*TextToDouble("0.0")));
}

TEST(TextToDouble, RoundsThroughExtendedPrecision) {
    // 1 + 2^-53 + 2^-65 lies just above the halfway point between 1 and the next double,
    // so a direct rounding gives 1 + 2^-52. Read into the 64-bit mantissa first, it rounds
    // to exactly 1 + 2^-53 (the 2^-65 is lost), which then ties to the even double 1.
    const char* text = "1.00000000000000011104940751682779165321335312910377979278564453125";
    EXPECT_EQ(*TextToDouble(text), 1.0);
}

TEST(TextToDouble, LeavesTheCallersFloatingPointFlagsAlone) {
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_FALSE(TextToDouble("1e400").has_value());
    EXPECT_EQ(*TextToDouble("1e-400"), 0.0);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
}

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

TEST(TextToInteger, AcceptsDecimalAndHexadecimalIn32Bits) {
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const IntegerCase cases[] = {
        // Decimal: leading blanks and a sign, nothing after the digits.
        {"20", 20},
        {"  20", 20},
        {"+20", 20},
        {"-5", -5},
        {"-0", 0},
        {"0000000000000000000020", 20},
        {"20 ", std::nullopt},
        {"20.0", std::nullopt},
        {"2e1", std::nullopt},
        {"20x", std::nullopt},
        {"\t20", std::nullopt},
        {"- 5", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"1,000", std::nullopt},
        // The signed 32-bit range.
        {"2147483647", max},
        {"2147483648", std::nullopt},
        {"-2147483648", min},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        // Hexadecimal: every prefix, either case of digit.
        {"$FF", 255},
        {"$ff", 255},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"  $10", 16},
        {"+$10", 16},
        // Eight significant digits make a 32-bit pattern; the sign negates the pattern.
        {"$7FFFFFFF", max},
        {"$80000000", min},
        {"$FFFFFFFF", -1},
        {"-$FFFFFFFF", 1},
        {"-$80000000", min},
        {"-$1", -1},
        {"$0000000FF", 255},
        {"0x00000000000000000001", 1},
        {"$100000000", std::nullopt},
        {"$FFFFFFFFF", std::nullopt},
        // Malformed hexadecimal.
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"-$", std::nullopt},
        {"$G", std::nullopt},
        {"$ 1", std::nullopt},
        {"$-1", std::nullopt},
        {"$1 ", std::nullopt},
        {"0x0x1", std::nullopt},
        {"00x1", std::nullopt},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        const std::optional<std::int32_t> value = TextToInteger(c.text);
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            EXPECT_EQ(*value, *c.expected);
        }
    }
}

TEST(LocaleDecimalSeparator, FollowsLcNumericAndNeverTheConversions) {
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(LocaleDecimalSeparator(), '.');

    const test::CommaLocale comma =
        test::FindCommaLocale(std::filesystem::temp_directory_path() / "vellmar-test-locale");
    if (comma.name.empty()) {
        GTEST_SKIP() << "no locale with a comma separator can be had on this machine";
    }
    if (!comma.locpath.empty()) {
        setenv("LOCPATH", comma.locpath.c_str(), 1);
    }
    ASSERT_NE(std::setlocale(LC_NUMERIC, comma.name.c_str()), nullptr);
    EXPECT_EQ(LocaleDecimalSeparator(), ',');
    // The process's locale does not reach the conversion: the separator passed in rules.
    EXPECT_EQ(*TextToDouble("0.4", '.'), 0.4);
    EXPECT_EQ(*TextToDouble("0,4", ','), 0.4);
    EXPECT_FALSE(TextToDouble("0,4", '.').has_value());
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}

}  // namespace
}  // namespace vellmar
