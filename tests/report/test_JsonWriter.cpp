/*
 * Pins down the exact text of the JSON writer by comparing whole strings, so a change in digits,
 * escapes, spacing or line breaks fails a test. The checks go from the scalar helpers JsonNumber
 * and JsonString to the JsonValue tree, and from there to JsonText, which turns a tree into text
 * that ends with a line feed. Nested trees are filled through the references that Set and Append
 * return, so a child is completed after it has been placed in its parent.
 */
#include "report/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kernels/Error.h"

namespace vellmar {
namespace {

TEST(JsonNumber, IsTheShortestTextThatReadsBackExactly) {
    EXPECT_EQ(JsonNumber(0.0), "0");
    // The sign of negative zero has to be checked in the text: as numbers, 0.0 == -0.0 holds and
    // would hide its loss.
    EXPECT_EQ(JsonNumber(-0.0), "-0");
    EXPECT_EQ(JsonNumber(280.0), "280");
    EXPECT_EQ(JsonNumber(0.4), "0.4");
    // The sum is not the double nearest to 0.3, so "0.3" would read back as another value and all
    // 17 digits are needed.
    EXPECT_EQ(JsonNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(JsonNumber(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(JsonNumber(-24.86), "-24.86");
    EXPECT_EQ(JsonNumber(1e-5), "1e-05");
    // Plain and exponent form are equally long here ("0.00052" and "5.2e-04" have 7 characters),
    // and the plain one wins. For 1e-5 above, "1e-05" is shorter than "0.00001".
    EXPECT_EQ(JsonNumber(0.00052), "0.00052");
    EXPECT_EQ(JsonNumber(123456789012.0), "123456789012");
    EXPECT_EQ(JsonNumber(1e22), "1e+22");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::max()), "1.7976931348623157e+308");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::denorm_min()), "5e-324");
}

// JSON has no literal for infinity or NaN, so the only choices are a substitute or an error, and
// the writer throws.
TEST(JsonNumber, RefusesWhatJsonCannotHold) {
    EXPECT_THROW(JsonNumber(std::numeric_limits<double>::infinity()), ComputationError);
    EXPECT_THROW(JsonNumber(-std::numeric_limits<double>::infinity()), ComputationError);
    EXPECT_THROW(JsonNumber(std::numeric_limits<double>::quiet_NaN()), ComputationError);
}

TEST(JsonString, EscapesWhatJsonRequiresAndKeepsUtf8) {
    EXPECT_EQ(JsonString(""), R"("")");
    EXPECT_EQ(JsonString("result.txt"), R"("result.txt")");
    EXPECT_EQ(JsonString("a\"b\\c/d"), R"("a\"b\\c/d")");
    EXPECT_EQ(JsonString("line\nfeed\r\ttab"), R"("line\nfeed\r\ttab")");
    EXPECT_EQ(JsonString(std::string("\x01\x1f\x7f", 3)), R"("\u0001\u001f\u007f")");
    // The explicit length 7 keeps the text behind the NUL; built from the bare literal, the string
    // would end after "nul".
    EXPECT_EQ(JsonString(std::string("nul\0end", 7)), R"("nul\u0000end")");
    // Valid UTF-8 passes as it is: ℃ (3 bytes), é (2 bytes), 😀 (4 bytes).
    EXPECT_EQ(JsonString("\xE2\x84\x83 \xC3\xA9 \xF0\x9F\x98\x80"),
              "\"\xE2\x84\x83 \xC3\xA9 \xF0\x9F\x98\x80\"");
}

TEST(JsonString, ReplacesBytesThatAreNotUtf8) {
    // Shift_JIS ℃ (a result file's bytes), a lone continuation byte, a cut-off sequence,
    // an overlong "/", a UTF-16 surrogate, a code point above U+10FFFF.
    EXPECT_EQ(JsonString("\x81\x8E"), R"("\ufffd\ufffd")");
    EXPECT_EQ(JsonString("a\x80z"), R"("a\ufffdz")");
    // One replacement is written per byte, not per broken sequence: these two bytes give two, and
    // the four bytes of F4 90 80 80 give four.
    EXPECT_EQ(JsonString("\xE2\x84"), R"("\ufffd\ufffd")");
    EXPECT_EQ(JsonString("\xC0\xAF"), R"("\ufffd\ufffd")");
    EXPECT_EQ(JsonString("\xED\xA0\x80"), R"("\ufffd\ufffd\ufffd")");
    EXPECT_EQ(JsonString("\xF4\x90\x80\x80"), R"("\ufffd\ufffd\ufffd\ufffd")");
}

TEST(JsonValue, ObjectsKeepTheirKeysInOrderAndReplaceInPlace) {
    JsonValue object = JsonValue::Object();
    object.Set("b", 1);
    object.Set("a", "x");
    object.Set("c", nullptr);
    object.Set("b", 2.5);  // an existing key keeps its place
    EXPECT_EQ(object.Keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(object.At("b").AsNumber(), 2.5);
    // A missing key is a null pointer from Find but an exception from At. Calling an operation on
    // the wrong kind of value throws as well, even for the lookup with Find.
    EXPECT_EQ(object.Find("missing"), nullptr);
    EXPECT_THROW(object.At("missing"), VellmarError);
    EXPECT_THROW(object.Append(1), VellmarError);
    EXPECT_THROW(JsonValue::Array().Set("a", 1), VellmarError);
    EXPECT_THROW(JsonValue(1.0).Find("a"), VellmarError);
    EXPECT_EQ(JsonText(object), "{\"b\": 2.5, \"a\": \"x\", \"c\": null}\n");

    // An absent number leaves its key out; a present one is set like any other.
    object.SetIfPresent("d", std::nullopt);
    // The new value may have another type: "a" held the string "x" and now holds a number, still
    // in second place.
    object.SetIfPresent("a", 0.25);
    EXPECT_EQ(JsonText(object), "{\"b\": 2.5, \"a\": 0.25, \"c\": null}\n");
    EXPECT_THROW(JsonValue::Array().SetIfPresent("a", 1.0), VellmarError);
}

TEST(JsonText, ScalarsAndEmptyContainers) {
    EXPECT_EQ(JsonText(JsonValue()), "null\n");
    EXPECT_EQ(JsonText(true), "true\n");
    EXPECT_EQ(JsonText(false), "false\n");
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the direct literal
    // would have a wider type.
    EXPECT_EQ(JsonText(-2147483647 - 1), "-2147483648\n");
    // An empty optional given as a value becomes null, whereas SetIfPresent leaves the whole key
    // out.
    EXPECT_EQ(JsonText(std::optional<double>()), "null\n");
    EXPECT_EQ(JsonText(std::optional<double>(0.5)), "0.5\n");
    EXPECT_EQ(JsonText(JsonValue::Object()), "{}\n");
    EXPECT_EQ(JsonText(JsonValue::Array()), "[]\n");
}

TEST(JsonText, NestedContainersGoOneElementALine) {
    JsonValue root = JsonValue::Object();
    root.Set("name", "run");
    // The reference points at the array inside `root`, so the Append calls below change the tree
    // that is printed.
    JsonValue& list = root.Set("list", JsonValue::Array());
    list.Append(JsonValue::Object()).Set("r", 0);
    list.Append(JsonValue::Object()).Set("r", 0.1);
    list.Append(JsonValue::Array());
    root.Set("flat", JsonValue::Array()).Append(1);
    EXPECT_EQ(JsonText(root),
              "{\n"
              "  \"name\": \"run\",\n"
              "  \"list\": [\n"
              "    {\"r\": 0},\n"
              "    {\"r\": 0.1},\n"
              "    []\n"
              "  ],\n"
              "  \"flat\": [1]\n"
              "}\n");
}

TEST(JsonText, ALongRowOfScalarsIsBrokenIntoLines) {
    // 200 characters fit on one line, 201 do not.
    JsonValue row = JsonValue::Array();
    row.Append(std::string(196, 'x'));  // ["xxx…"] is 200 characters
    EXPECT_EQ(JsonText(row), "[\"" + std::string(196, 'x') + "\"]\n");
    JsonValue longer = JsonValue::Array();
    longer.Append(std::string(197, 'x'));
    EXPECT_EQ(JsonText(longer), "[\n  \"" + std::string(197, 'x') + "\"\n]\n");
}

TEST(JsonText, ANumberThatIsNotFiniteIsRefusedNamingItsPlace) {
    JsonValue root = JsonValue::Object();
    JsonValue& exit = root.Set("exit", JsonValue::Object());
    exit.Set("pressure_drop", 1.0);
    JsonValue& profile = exit.Set("profile", JsonValue::Array());
    // Four good elements come first, so the bad one has index 4, counted from 0, in the path of
    // the message.
    for (int i = 0; i < 4; ++i) {
        profile.Append(JsonValue::Object()).Set("temperature", 280.0);
    }
    JsonValue bad = JsonValue::Object();
    bad.Set("temperature", std::nan(""));
    profile.Append(std::move(bad));
    try {
        JsonText(root);
        // Reached only when JsonText returns normally; without it, a missing exception would let
        // the test pass.
        ADD_FAILURE() << "no ComputationError";
    } catch (const ComputationError& e) {
        EXPECT_STREQ(e.what(),
                     "The summary value exit.profile[4].temperature is not a finite number");
    }
    EXPECT_THROW(JsonText(std::numeric_limits<double>::infinity()), ComputationError);
}

}  // namespace
}  // namespace vellmar
