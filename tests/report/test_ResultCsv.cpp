/*
 * Checks the CSV text made from a result: first the number format, then the station table and the
 * exit profile that use it. Numbers are compared as text where the wanted form is fixed, and as
 * bit patterns after reading them back where only exactness counts. Both table tests start from
 * the same small result.
 */
#include "report/ResultCsv.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

namespace vellmar {
namespace {

double ReadBack(const std::string& text) {
    double value = 0.0;
    // from_chars ignores the locale and stops at the first character it cannot use, so the end
    // pointer is checked too: "1.5x" would otherwise pass as 1.5.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(std::errc(), error) << text;
    EXPECT_EQ(text.data() + text.size(), end) << text;
    return value;
}

TEST(ResultCsv, NumbersAreShortAndReadBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers stay in plain digits even where an exponent would be shorter: 1e5 gives
    // "100000", not "1e+05". At 1.2345e20 the exponent form is used.
    for (const Case& c :
         {Case{0.0, "0"}, Case{0.1, "0.1"}, Case{281.9, "281.9"}, Case{-1.5, "-1.5"},
          Case{123460.0, "123460"}, Case{1e5, "100000"}, Case{0.00052, "0.00052"},
          Case{1.7704e14, "177040000000000"}, Case{1e-9, "1e-09"}, Case{1.2345e20, "1.2345e+20"}}) {
        EXPECT_EQ(c.text, CsvNumber(c.value));
    }
    // Values no printed decimal hits exactly still come back bit for bit.
    for (const double value : {0.1 + 0.2, 1.0 / 3.0, -2.0 / 7.0, 9059499.999999998, 5e-324,
                               1.7976931348623157e308, 1e-6, 1e15}) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value),
                  std::bit_cast<std::uint64_t>(ReadBack(CsvNumber(value))))
            << CsvNumber(value);
    }
}

// Two layers (reported nodes 1, 1, 2, 2, 3), two divisions, wide values.
ResultData SmallResult() {
    ResultData data;
    data.Inputs.NumLayers = 2;
    data.Inputs.NumLengthDivisions = 2;
    data.Stations = {
        {0.0, {280, 280, 280, 280, 280}, {42.42, 42.42, 32.72, 32.72, 0}, 0.0},
        {5.0, {280.1, 280.1, 281.9, 281.9, 300}, {39.73, 39.73, 33.17, 33.17, 0}, 123460.0},
        {10.0, {-0.1, -0.1, 12346, 12346, 300}, {1.4943e7, 1.4943e7, 33.16, 33.16, 0}, 1e5},
    };
    data.ExitProfile = {{1, -0.1, 1.4943e7}, {2, 12346, 33.16}, {3, 300, 0}};
    // Neither table prints the mean temperature, so 287.3 must not turn up in the expected texts.
    data.ExitMeanTemp = 287.3;
    return data;
}

TEST(ResultCsv, StationTable) {
    EXPECT_EQ(
        "z (cm),T0 (degC),T25 (degC),T50 (degC),T75 (degC),T100 (degC),"
        "V0 (cm/s),V25 (cm/s),V50 (cm/s),V75 (cm/s),V100 (cm/s),pressure drop (gf/cm2)\n"
        "0,280,280,280,280,280,42.42,42.42,32.72,32.72,0,0\n"
        "5,280.1,280.1,281.9,281.9,300,39.73,39.73,33.17,33.17,0,123460\n"
        "10,-0.1,-0.1,12346,12346,300,14943000,14943000,33.16,33.16,0,100000\n",
        StationTableCsv(SmallResult()));
}

// The rows hold no radius; r/R follows from the node and the layer count, (2 - 1) / 2 = 0.5 for
// node 2.
TEST(ResultCsv, ExitProfileWithRadiusFraction) {
    EXPECT_EQ(
        "node,r/R (-),T (degC),V (cm/s)\n"
        "1,0,-0.1,14943000\n"
        "2,0.5,12346,33.16\n"
        "3,1,300,0\n",
        ExitProfileCsv(SmallResult()));
}

}  // namespace
}  // namespace vellmar
