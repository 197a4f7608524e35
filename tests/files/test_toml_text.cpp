// The texts of values in the TOML files the programs write: one line a case, literal.

#include <gtest/gtest.h>

#include "files/TomlText.h"

namespace vellmar {
namespace {

TEST(TomlText, StringsEscapeWhatTomlWouldMisread) {
    EXPECT_EQ(TomlString("PP grade 7"), "\"PP grade 7\"");
    EXPECT_EQ(TomlString("a \"b\""), "\"a \\\"b\\\"\"");
    EXPECT_EQ(TomlString("C:\\data"), "\"C:\\\\data\"");
    EXPECT_EQ(TomlString("line\nbreak\t"), "\"line\\u000abreak\\u0009\"");
    EXPECT_EQ(TomlString("\x7f"), "\"\\u007f\"");
    EXPECT_EQ(TomlString("η0 ℃"), "\"η0 ℃\"");  // UTF-8 passes as it is
}

TEST(TomlText, FloatsAreShortestAndAlwaysFloats) {
    EXPECT_EQ(TomlFloat(2.0), "2.0");
    EXPECT_EQ(TomlFloat(-24.86), "-24.86");
    EXPECT_EQ(TomlFloat(0.1), "0.1");
    EXPECT_EQ(TomlFloat(1e300), "1e+300");
    EXPECT_EQ(TomlFloat(5e-324), "5e-324");
    EXPECT_EQ(TomlFloat(0.30000000000000004), "0.30000000000000004");
    EXPECT_EQ(TomlFloat(-0.0), "-0.0");
}

}  // namespace
}  // namespace vellmar
