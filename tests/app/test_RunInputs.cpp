#include "app/RunInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vellmar {
namespace {

using F = InputField;

TEST(DefaultInputTexts, AreTheWindowTextsWithTheGivenSeparator) {
    const std::array<std::string, InputFieldCount> point = {
        "0.4",     "10.0",   "2.5", "20",   "50",     "1.47",  "0.24",  "0.0156",
        "13740.0", "-24.86", "1.2", "0.48", ".00052", "300.0", "280.0", "result.txt"};
    EXPECT_EQ(DefaultInputTexts('.').text, point);

    // Under a comma every number takes it for its full stop; the file name is no number
    // and keeps its own.
    std::array<std::string, InputFieldCount> comma = point;
    for (int f = 0; f < InputFieldCount; ++f) {
        if (static_cast<InputField>(f) != F::Edit18) {
            std::replace(comma[f].begin(), comma[f].end(), '.', ',');
        }
    }
    EXPECT_EQ(DefaultInputTexts(',').text, comma);
}

TEST(ReadRunParameters, ConvertsTheDefaultsIntoEveryField) {
    for (const char separator : {'.', ','}) {
        RunParameters p;
        ASSERT_TRUE(ReadRunParameters(DefaultInputTexts(separator), p, separator));
        EXPECT_EQ(p.TubeDiameter, 0.4);
        EXPECT_EQ(p.TubeLength, 10.0);
        EXPECT_EQ(p.FlowRate, 2.5);
        EXPECT_EQ(p.NumLayers, 20);
        EXPECT_EQ(p.NumLengthDivisions, 50);
        EXPECT_EQ(p.Eta0, 1.47);
        EXPECT_EQ(p.SutterbyA, 0.24);
        EXPECT_EQ(p.SutterbyB, 0.0156);
        EXPECT_EQ(p.ShiftAA, 13740.0);
        EXPECT_EQ(p.ShiftBB, -24.86);
        EXPECT_EQ(p.Density, 1.2);
        EXPECT_EQ(p.SpecificHeat, 0.48);
        EXPECT_EQ(p.ThermalConductivity, 0.00052);
        EXPECT_EQ(p.WallTemperature, 300.0);
        EXPECT_EQ(p.InitialTemperature, 280.0);
        EXPECT_EQ(p.SaveFileName, "result.txt");
    }
}

TEST(ReadRunParameters, StoresEachFieldAtOnceAndStopsAtTheFirstFailure) {
    RunParameters old;
    old.TubeDiameter = old.TubeLength = old.FlowRate = old.Eta0 = old.SutterbyA = old.SutterbyB =
        old.ShiftAA = old.ShiftBB = old.Density = old.SpecificHeat = old.ThermalConductivity =
            old.WallTemperature = old.InitialTemperature = -7.0;
    old.NumLayers = old.NumLengthDivisions = -7;
    old.SaveFileName = "old.txt";

    // Edit6 is read fifth: the four fields before it take their new values, the failing
    // one and all after it keep the old ones.
    InputTexts texts = DefaultInputTexts();
    texts[F::Edit6] = "fifty";
    texts[F::Edit12] = "also bad";
    RunParameters p = old;
    EXPECT_FALSE(ReadRunParameters(texts, p));
    EXPECT_EQ(p.TubeDiameter, 0.4);
    EXPECT_EQ(p.TubeLength, 10.0);
    EXPECT_EQ(p.FlowRate, 2.5);
    EXPECT_EQ(p.NumLayers, 20);
    EXPECT_EQ(p.NumLengthDivisions, -7);
    EXPECT_EQ(p.Eta0, -7.0);
    EXPECT_EQ(p.ShiftBB, -7.0);
    EXPECT_EQ(p.InitialTemperature, -7.0);
    EXPECT_EQ(p.SaveFileName, "old.txt");

    // The last numeric field failing leaves only the file name old.
    texts = DefaultInputTexts();
    texts[F::Edit16] = "";
    p = old;
    EXPECT_FALSE(ReadRunParameters(texts, p));
    EXPECT_EQ(p.WallTemperature, 300.0);
    EXPECT_EQ(p.InitialTemperature, -7.0);
    EXPECT_EQ(p.SaveFileName, "old.txt");
}

TEST(ReadRunParameters, CopiesTheFileNameAsTyped) {
    InputTexts texts = DefaultInputTexts();
    texts[F::Edit18] = "  out put.txt ";
    RunParameters p;
    ASSERT_TRUE(ReadRunParameters(texts, p));
    EXPECT_EQ(p.SaveFileName, "  out put.txt ");
}

//! What a press of the run button would show for the given texts: the conversion message,
//! a check's message, or "" when every check passes.
std::string Verdict(const InputTexts& texts) {
    RunParameters p;
    if (!ReadRunParameters(texts, p)) {
        return std::string(InputNotCorrectMessage);
    }
    return CheckRunParameters(p).value_or("");
}

TEST(CheckRunParameters, ConversionsFirstThenChecksInTheirOrder) {
    struct Case {
        std::vector<std::pair<InputField, const char*>> changes;
        const char* message;
    };
    const Case cases[] = {
        {{}, ""},
        // Layers: 2 and 100 pass; the upper bound is checked only after the file name.
        {{{F::Edit5, "1"}}, "Value of No. of Layers is not correct"},
        {{{F::Edit5, "2"}}, ""},
        {{{F::Edit5, "100"}}, ""},
        {{{F::Edit5, "101"}}, "Number of Layers is to large"},
        {{{F::Edit5, "-$FFFFFFFF"}}, "Value of No. of Layers is not correct"},
        // Length divisions likewise.
        {{{F::Edit6, "1"}}, "Value of No. of Height Division is not correct"},
        {{{F::Edit6, "2"}}, ""},
        {{{F::Edit6, "1000"}}, ""},
        {{{F::Edit6, "1001"}}, "Number of Length Division is too large"},
        {{{F::Edit5, "101"}, {F::Edit6, "1001"}}, "Number of Layers is to large"},
        // Lower bounds come before upper bounds, the file name before the upper bounds.
        {{{F::Edit5, "101"}, {F::Edit6, "1"}}, "Value of No. of Height Division is not correct"},
        {{{F::Edit5, "101"}, {F::Edit18, ""}}, "Save File Name is not correct"},
        {{{F::Edit6, "1001"}, {F::Edit18, ""}}, "Save File Name is not correct"},
        // Every real comparison is strict; each check has its own message.
        {{{F::Edit2, "0"}}, "Value of Tube Diameter is not correct"},
        {{{F::Edit2, "-5"}}, "Value of Tube Diameter is not correct"},
        {{{F::Edit2, "1e-400"}}, "Value of Tube Diameter is not correct"},
        {{{F::Edit3, "0"}}, "Value of Tube Length is not correct"},
        {{{F::Edit4, "-2.5"}}, "Value of Flow Rate is not correct"},
        {{{F::Edit12, "0"}}, "Value of Density is not correct"},
        {{{F::Edit13, "0"}}, "Value of Specific Heat is not correct"},
        {{{F::Edit14, "-.00052"}}, "Value of Thermal Conductivity is not correct"},
        {{{F::Edit15, "0"}}, "Value of Wall Temp. is not correct"},
        {{{F::Edit16, "-280"}}, "Value of Initial Temp is not correct"},
        {{{F::Edit18, ""}}, "Save File Name is not correct"},
        {{{F::Edit18, " "}}, ""},
        // The first failing check wins.
        {{{F::Edit3, "0"}, {F::Edit2, "0"}}, "Value of Tube Diameter is not correct"},
        {{{F::Edit4, "0"}, {F::Edit5, "1"}}, "Value of Flow Rate is not correct"},
        {{{F::Edit6, "1"}, {F::Edit12, "0"}}, "Value of No. of Height Division is not correct"},
        {{{F::Edit16, "0"}, {F::Edit18, ""}}, "Value of Initial Temp is not correct"},
        // Every conversion precedes every check.
        {{{F::Edit2, "0"}, {F::Edit12, "abc"}}, "Input value is not correct!"},
        {{{F::Edit5, "1"}, {F::Edit16, "x"}}, "Input value is not correct!"},
        // Conversion failures.
        {{{F::Edit5, "20.0"}}, "Input value is not correct!"},
        {{{F::Edit5, "2e1"}}, "Input value is not correct!"},
        {{{F::Edit5, "20 "}}, "Input value is not correct!"},
        {{{F::Edit5, "2147483648"}}, "Input value is not correct!"},
        {{{F::Edit2, " 0.4 "}}, ""},
        {{{F::Edit4, "1e400"}}, "Input value is not correct!"},
        {{{F::Edit10, "1e400"}}, "Input value is not correct!"},
        {{{F::Edit3, ""}}, "Input value is not correct!"},
        {{{F::Edit6, ""}}, "Input value is not correct!"},
        {{{F::Edit2, "0,4"}}, "Input value is not correct!"},
        // The material-law fields are converted but never checked.
        {{{F::Edit7, "0"}, {F::Edit8, "-1"}, {F::Edit9, "0"}, {F::Edit10, "-5"}, {F::Edit11, "0"}},
         ""},
        {{{F::Edit9, ""}}, "Input value is not correct!"},
    };
    for (const Case& c : cases) {
        InputTexts texts = DefaultInputTexts();
        std::string trace;
        for (const auto& [field, text] : c.changes) {
            texts[field] = text;
            trace +=
                "Edit" +
                std::to_string(static_cast<int>(field) < 15 ? static_cast<int>(field) + 2 : 18) +
                "=\"" + text + "\" ";
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(Verdict(texts), c.message);
    }
}

}  // namespace
}  // namespace vellmar
