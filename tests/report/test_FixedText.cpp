/*
 * Checks how a double becomes fixed-decimal report text, from the 18-digit expansion up to the
 * padded column. ExpandDecimal18 yields decimal digits and an exponent; FixedText cuts them to the
 * wanted decimals or to the precision, whichever keeps fewer digits, and writes plain or
 * scientific form; FormatFixed pads that text, its first argument being both precision and width.
 * Most tests pin exact strings, so a change in rounding, sign, exponent or padding shows as a text
 * difference. The last test compares the expansion with printf on random bit patterns.
 */
#include "report/FixedText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace vellmar {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FormatFixedTest, WidthFiveExamples) {
    EXPECT_EQ("0.0", FixedText(0.0, 5, 1));
    EXPECT_EQ("  0.0", FormatFixed(5, 1, 0.0));
    EXPECT_EQ("2.3", FixedText(2.34, 5, 1));
    EXPECT_EQ("  2.3", FormatFixed(5, 1, 2.34));
    // A value that rounds to zero drops its minus sign, while -0.05 rounds away from zero to -0.1
    // and keeps it.
    EXPECT_EQ("0.0", FixedText(-0.04, 5, 1));
    EXPECT_EQ("  0.0", FormatFixed(5, 1, -0.04));
    EXPECT_EQ("-0.1", FixedText(-0.05, 5, 1));
    EXPECT_EQ(" -0.1", FormatFixed(5, 1, -0.05));
    EXPECT_EQ("1.50", FixedText(1.5, 5, 2));
    EXPECT_EQ(" 1.50", FormatFixed(5, 2, 1.5));
    EXPECT_EQ("-1.50", FixedText(-1.5, 5, 2));
    EXPECT_EQ("-1.50", FormatFixed(5, 2, -1.5));
    EXPECT_EQ("5", FixedText(5.0, 5, 0));
    // Texts of one or two characters come back unpadded even at width 5, whereas "123" gets two
    // blanks.
    EXPECT_EQ("5", FormatFixed(5, 0, 5.0));
    EXPECT_EQ("12", FixedText(12.0, 5, 0));
    EXPECT_EQ("12", FormatFixed(5, 0, 12.0));
    EXPECT_EQ("123", FixedText(123.0, 5, 0));
    EXPECT_EQ("  123", FormatFixed(5, 0, 123.0));
}

TEST(FixedTextTest, SmallPrecisionExamples) {
    // Precision 2 keeps two significant digits, so 1.25 becomes 1.3 and the second decimal is
    // filled with a zero.
    EXPECT_EQ("1.30", FixedText(1.25, 2, 2));
    EXPECT_EQ("10.0", FixedText(9.96, 2, 1));
    // Three integer digits exceed precision 2, which forces the scientific form. The decimals
    // argument then sets the least number of exponent digits: 1 gives E2, 2 gives E02.
    EXPECT_EQ("1.5E2", FixedText(150.0, 2, 1));
    EXPECT_EQ("1.5E02", FixedText(150.0, 2, 2));
    EXPECT_EQ("1E2", FixedText(100.0, 2, 1));
    EXPECT_EQ("0.3", FixedText(0.25, 5, 1));
    // 0.15 is stored as 0.1499999999999999944..., so its first dropped digit is 4 and it rounds
    // down; 0.25 is exact and its half rounds up.
    EXPECT_EQ("0.1", FixedText(0.15, 5, 1));
}

TEST(FixedTextTest, ZeroAndValuesRoundingToZeroHaveNoSign) {
    EXPECT_EQ("0.0", FixedText(-0.0, 5, 1));
    EXPECT_EQ("0.00", FixedText(-0.004, 5, 2));
    EXPECT_EQ("0", FixedText(-0.4, 5, 0));
    EXPECT_EQ("0.00", FixedText(-5e-324, 5, 2));
    EXPECT_EQ("0.000000000000000000", FixedText(-0.0, 18, 18));
    EXPECT_EQ("0", FixedText(0.0, 5, 0));
    EXPECT_EQ("0", FixedText(0.0, 5, -3));
}

TEST(FixedTextTest, InfinityAndNaNFollowTheSignBit) {
    EXPECT_EQ("INF", FixedText(kInf, 5, 1));
    EXPECT_EQ("-INF", FixedText(-kInf, 5, 1));
    EXPECT_EQ("NAN", FixedText(kNaN, 5, 1));
    // Negating a NaN flips its sign bit, and the text must show that although a NaN has no numeric
    // sign.
    EXPECT_EQ("-NAN", FixedText(-kNaN, 5, 1));
    EXPECT_EQ("  INF", FormatFixed(5, 1, kInf));
    EXPECT_EQ(" -NAN", FormatFixed(5, 2, -kNaN));
}

// The cut rounds on the first dropped digit of the 18-digit expansion, so a double lying a
// hair below a half, whose expansion rounds up to ...5000, rounds up.
TEST(FixedTextTest, CutRoundsOnTheEighteenDigitExpansion) {
    // 0.0195 is 0.019499999999999999972..., whose 18 digits are 0.0195000000000000000.
    EXPECT_EQ("0.020", FixedText(0.0195, 5, 3));
    // The digits are 195000000000000000 with exponent -1. Three decimals keep -1 + 3 = 2 of them,
    // and the dropped 5 turns 19 into 20.
    EXPECT_EQ("0.020", FixedText(0.0195, 18, 3));
    // 1.005 is 1.00499999999999989..., clearly below the half at 18 digits.
    EXPECT_EQ("1.00", FixedText(1.005, 5, 2));
    // 0.05 lies just above the half.
    EXPECT_EQ("0.1", FixedText(0.05, 5, 1));
    EXPECT_EQ("1", FixedText(0.5, 5, 0));
    EXPECT_EQ("-1", FixedText(-0.5, 5, 0));
    EXPECT_EQ("-2.5", FixedText(-2.45, 5, 1));  // -2.4500000000000000177...
}

TEST(FixedTextTest, NegativeDecimalsRoundToTensAndHundreds) {
    EXPECT_EQ("1200", FixedText(1234.5, 8, -2));
    EXPECT_EQ("1300", FixedText(1250.0, 8, -2));
    EXPECT_EQ("120", FixedText(123.0, 8, -1));
    EXPECT_EQ("0", FixedText(49.0, 8, -2));    // K = 0, d1 = 4: rounds to zero
    EXPECT_EQ("0", FixedText(-49.0, 8, -2));   // ... and loses its sign
    EXPECT_EQ("100", FixedText(51.0, 8, -2));  // K = 0, d1 = 5: carry gives 1 × 10^2
    EXPECT_EQ("0", FixedText(4e10, 8, -11));   // K = 0 beyond the precision's reach
    EXPECT_EQ("0", FixedText(1e10, 8, -20));   // K < 0
}

TEST(FixedTextTest, ValuesBelowTheLastDecimal) {
    // 0.0004 has exponent -3, so K = -3 + 2 = -1. The first digit then lies beyond the rounding
    // place and cannot carry, whatever its value.
    EXPECT_EQ("0.00", FixedText(0.0004, 5, 2));   // K < 0
    EXPECT_EQ("0.00", FixedText(0.0009, 5, 2));   // K < 0, even though d1 = 9
    EXPECT_EQ("0.00", FixedText(0.004, 5, 2));    // K = 0, no carry
    EXPECT_EQ("0.01", FixedText(0.006, 5, 2));    // K = 0, carry from d1
    EXPECT_EQ("-0.01", FixedText(-0.005, 5, 2));  // -0.00500000000000000010...
    EXPECT_EQ("1", FixedText(0.6, 5, 0));
    EXPECT_EQ("0.000520", FixedText(0.00052, 8, 6));
}

TEST(FixedTextTest, CarryOutOfTheFirstDigit) {
    EXPECT_EQ("100.0", FixedText(99.96, 5, 1));
    EXPECT_EQ("1.00", FixedText(0.996, 5, 2));
    EXPECT_EQ("-1.00", FixedText(-0.996, 5, 2));
    // Whether the integer part fits the precision has to be decided after rounding: 999999.5 has
    // six integer digits before the carry and seven after it.
    EXPECT_EQ("1E6", FixedText(999999.5, 6, 0));  // the carry adds a seventh integer digit
    EXPECT_EQ("1E5", FixedText(99999.96, 5, 1));
    EXPECT_EQ("  1E5", FormatFixed(5, 1, 99999.96));
    EXPECT_EQ("99999.0", FixedText(99999.4, 5, 1));
}

TEST(FixedTextTest, PrecisionCapsTheSignificantDigits) {
    EXPECT_EQ("12346.0", FormatFixed(5, 1, 12345.67));
    EXPECT_EQ("1234.60", FormatFixed(5, 2, 1234.567));
    EXPECT_EQ("123456.00", FixedText(123456.0, 6, 2));
    EXPECT_EQ("1.23457E06", FixedText(1234567.0, 6, 2));
    EXPECT_EQ("1.2346E5", FormatFixed(5, 1, 123456.0));
    EXPECT_EQ("1.2346E05", FormatFixed(5, 2, 123456.0));
    EXPECT_EQ("-1.2346E5", FormatFixed(5, 1, -123456.0));
    EXPECT_EQ("1E20", FixedText(1e20, 5, 2));
    // Precision below 2 counts as 2.
    EXPECT_EQ("1.30", FixedText(1.25, 1, 2));
    EXPECT_EQ("1.30", FixedText(1.25, -5, 2));
    EXPECT_EQ("1.5E2", FixedText(150.0, 0, 1));
}

TEST(FixedTextTest, PrecisionAndDecimalsOfEighteenAndAbove) {
    // 0.1 is 0.10000000000000000555..., 18 digits 0.100000000000000006.
    EXPECT_EQ("0.100000000000000006", FixedText(0.1, 18, 18));
    EXPECT_EQ("0.100000000000000006", FixedText(0.1, 25, 18));
    EXPECT_EQ("0.100000000000000006", FixedText(0.1, 18, 25));
    // Seventeen digits round the final 06 of the expansion to 1, and the eighteenth place is
    // filled with 0.
    EXPECT_EQ("0.100000000000000010", FixedText(0.1, 17, 18));
    EXPECT_EQ("0.333333333333333315", FixedText(1.0 / 3.0, 18, 30));
    // Rounding uses all 20 decimals (17 digits kept); writing stops at 18 places.
    EXPECT_EQ("0.000123000000000000", FixedText(0.000123, 18, 20));
    EXPECT_EQ("0.000000000000000000", FixedText(5e-324, 18, 18));
}

// 2^44 + 1/32 and 2^44 + 3/32 end in an exact 5 at the 19th digit: ties to even.
TEST(FixedTextTest, EighteenthDigitTiesGoToEven) {
    // The 19 digits end in 03125, so the tie keeps the even 2; 09375 goes up to the even 8. This
    // happens while expanding to 18 digits, before the cut, which rounds halves up.
    EXPECT_EQ("17592186044416.031200000000000000", FixedText(17592186044416.03125, 18, 18));
    EXPECT_EQ("17592186044416.093800000000000000", FixedText(17592186044416.09375, 18, 18));
}

TEST(FixedTextTest, LargeExponents) {
    EXPECT_EQ("1E300", FixedText(1e300, 5, 1));
    EXPECT_EQ("1E300", FormatFixed(5, 1, 1e300));
    EXPECT_EQ("1E0300", FixedText(1e300, 5, 4));  // padded to four digits
    EXPECT_EQ("-1E0300", FixedText(-1e300, 5, 4));
    EXPECT_EQ("1E300", FixedText(1e300, 5, 7));  // no padding above four decimals
    EXPECT_EQ("1.00000000000000005E300", FixedText(1e300, 18, 2));
    EXPECT_EQ("1.7977E308", FixedText(std::numeric_limits<double>::max(), 5, 1));
    EXPECT_EQ("1E2", FixedText(100.0, 2, 0));
    EXPECT_EQ("1E002", FixedText(100.0, 2, 3));
}

TEST(FixedTextTest, CommaSeparator) {
    EXPECT_EQ("  2,3", FormatFixed(5, 1, 2.34, ','));
    EXPECT_EQ("-1,50", FormatFixed(5, 2, -1.5, ','));
    EXPECT_EQ("1,5E2", FixedText(150.0, 2, 1, ','));
    EXPECT_EQ("12", FormatFixed(5, 0, 12.0, ','));
}

TEST(FormatFixedTest, PaddingLeavesShortAndLongTextsAlone) {
    EXPECT_EQ("-5", FormatFixed(5, 0, -5.0));
    EXPECT_EQ("5", FormatFixed(2, 0, 5.0));
    EXPECT_EQ("5.0", FormatFixed(2, 1, 5.0));
    EXPECT_EQ("   -1.50", FormatFixed(8, 2, -1.5));
    EXPECT_EQ("12346.0", FormatFixed(5, 1, 12345.6));
}

// The report is written inside a floating-point fault check: formatting must raise no flag,
// not even for infinities, NaNs and subnormals.
TEST(FixedTextTest, RaisesNoFloatingPointFlags) {
    // Exception flags stay set until cleared, so one left by earlier arithmetic would fail the
    // test.
    std::feclearexcept(FE_ALL_EXCEPT);
    for (double v : {0.1, -2.5, 1e300, 5e-324, kInf, -kNaN, 99999.96}) {
        (void)FormatFixed(5, 1, v);
        (void)FixedText(v, 18, 18);
    }
    // FE_INEXACT is left out of the mask, so formatting may still raise it.
    EXPECT_EQ(0, std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID | FE_UNDERFLOW));
}

// The digits read as 0.d1d2...d18 times ten to the exponent, so 1.0 gives 1 followed by 17 zeros
// and e1. The sign is not part of the text.
std::string Expansion(double v) {
    const Decimal18 d = ExpandDecimal18(v);
    return std::string(d.digits.begin(), d.digits.end()) + "e" + std::to_string(d.exponent);
}

TEST(ExpandDecimal18Test, KnownExpansions) {
    EXPECT_EQ("494065645841246544e-323", Expansion(5e-324));
    EXPECT_EQ("222507385850720089e-307", Expansion(2.2250738585072009e-308));  // top subnormal
    EXPECT_EQ("179769313486231571e309", Expansion(std::numeric_limits<double>::max()));
    EXPECT_EQ("100000000000000000e1", Expansion(1.0));
    EXPECT_EQ("100000000000000000e1", Expansion(-1.0));
    EXPECT_EQ("195000000000000000e-1", Expansion(0.0195));
    EXPECT_EQ("922337203685477581e19", Expansion(9223372036854775808.0));  // 2^63
}

// glibc's printf converts exactly and, in the default rounding mode, rounds ties to even:
// "%.17e" gives the same 18 significant digits.
TEST(ExpandDecimal18Test, AgreesWithExactPrintfOnRandomDoubles) {
    // printf follows the current rounding mode, so its digits are a valid reference just in this
    // one.
    ASSERT_EQ(FE_TONEAREST, std::fegetround());
    std::mt19937_64 random(20240611);
    // These are the nonzero bit patterns with sign and exponent fields of zero. Uniform random
    // bits hit that exponent about once in 2048 draws, hence the forced draw on each tenth pass.
    std::uniform_int_distribution<std::uint64_t> subnormal(1, (std::uint64_t{1} << 52) - 1);
    for (int n = 0; n < 60000; ++n) {
        std::uint64_t bits = random();
        if (n % 10 == 0) {
            bits = subnormal(random);
        }
        const double v = std::bit_cast<double>(bits);
        if (!std::isfinite(v) || v == 0.0) {
            continue;
        }
        char text[40];
        std::snprintf(text, sizeof text, "%.17e", std::fabs(v));
        std::string expected(1, text[0]);
        // The text is laid out as d.ddddddddddddddddde-324: the point is at index 1, 17 digits
        // follow from index 2, and the signed exponent starts at index 20.
        expected.append(text + 2, 17);
        expected += 'e';
        // printf puts the point after the first digit and the expansion puts it before, so the
        // exponents differ by one: 5e-324 prints e-324 and expands to e-323.
        expected += std::to_string(std::atoi(text + 20) + 1);
        ASSERT_EQ(expected, Expansion(v)) << text;
    }
}

}  // namespace
}  // namespace vellmar
