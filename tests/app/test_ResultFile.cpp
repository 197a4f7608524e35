// The result file as a whole run writes it: the run command, the solver and both writers
// together.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "app/RunCommand.h"

namespace vellmar {
namespace {

using F = InputField;

class NoUi final : public RunUi {
  public:
    void ShowMessage(const std::string& text) override { ADD_FAILURE() << text; }
    void ShowFinishForm() override {}
    void RefreshFileList() override {}
};

//! Runs the default texts with the given changes and returns the file's bytes.
std::string RunToFile(const test::ScratchDir& dir, std::vector<std::pair<F, const char*>> changes) {
    InputTexts texts = DefaultInputTexts();
    texts[F::Edit18] = dir.File("result.txt");
    for (const auto& [field, text] : changes) {
        texts[field] = text;
    }
    RunParameters params;
    NoUi ui;
    EXPECT_EQ(RunCommand(texts, params, ui), RunOutcome::Completed);
    return test::ReadBytes(texts[F::Edit18]);
}

// Whole runs against files recomputed independently: run_check.py beside them re-derives
// each march from the model's equations in plain doubles and prints its file, which
// matches byte for byte (a ctest runs the script against both files where Python is
// installed). Every printed number lies at least 1e-6 of its value from a rounding
// boundary of its text, and every tolerance test 1 % of its threshold from the threshold,
// so extended and double intermediates print alike.
//   run_2x2.txt: the default inputs with 2 layers and 2 length divisions; unrounded, the
//     outlet has pressure drop 44251.38, bulk temperature 287.345, axis 280.187 ℃ and
//     39.7540 cm/s.
//   run_5x7.txt: 5 layers (reported nodes 1, 2, 3, 4, 6; probe layers 2, 3, 4), 7 length
//     divisions (z a running sum of 10/7) and the wall at 330 ℃; unrounded, the outlet has
//     pressure drop 24080.03, bulk temperature 290.869, axis 280.0217 ℃ and 30.2963 cm/s.
TEST(ResultFile, RunsMatchTheirIndependentlyRecomputedFilesByteForByte) {
    struct Case {
        const char* file;
        std::vector<std::pair<F, const char*>> changes;
    };
    const Case cases[] = {
        {"run_2x2.txt", {{F::Edit5, "2"}, {F::Edit6, "2"}}},
        {"run_5x7.txt", {{F::Edit5, "5"}, {F::Edit6, "7"}, {F::Edit15, "330"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::ScratchDir dir;
        ASSERT_TRUE(dir.Ok());
        const std::string golden =
            test::ReadBytes(std::string(VELLMAR_TEST_DATA_DIR) + "/" + c.file);
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(RunToFile(dir, c.changes), golden);
    }
}

double Number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(end != text.c_str() && *end == '\0') << '"' << text << '"';
    return value;
}

TEST(ResultFile, ADefaultRunHasItsLinesAndColumnsInPlace) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.Ok());
    const std::string bytes = RunToFile(dir, {});
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = test::Lines(bytes);
    // Summary 19, stations 51, empty 2, exit headings 3, nodes 21, empty 2, average 1.
    ASSERT_EQ(lines.size(), 19u + 51 + 2 + 3 + 21 + 2 + 1);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }

    // Summary: a 42-byte label ending in " =  ", the value from byte 43.
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(lines[k]);
        ASSERT_GT(lines[k].size(), 42u);
        EXPECT_EQ(lines[k].substr(38, 4), " =  ");
        EXPECT_NE(lines[k][42], ' ');
    }
    EXPECT_EQ(lines[5].substr(0, 25), "Suttery Model Para. (\x83\xc5o)");  // η in Shift_JIS
    EXPECT_EQ(lines[13].substr(0, 38), "Wall Temperature                  (\x81\x8e)");  // ℃
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[16], "");
    const std::string& heading = lines[17];
    EXPECT_EQ(heading.size(), 78u);
    EXPECT_EQ(lines[18].size(), 77u);

    // Station rows: every number right-aligned in its 5-byte field under its heading.
    struct Column {
        std::size_t first;  // 1-based byte of the field
        const char* label;  // the heading above it
    };
    const Column columns[] = {{1, "Z"},    {8, "T0"},    {14, "T25"}, {20, "T50"},
                              {26, "T75"}, {32, "T100"}, {39, "V0"},  {45, "V25"},
                              {51, "V50"}, {57, "V75"},  {63, "V100"}};
    for (const Column& c : columns) {
        SCOPED_TRACE(c.label);
        // The label ends within the five bytes of its field.
        const std::size_t at = heading.find(std::string(" ") + c.label + " ");
        ASSERT_NE(at, std::string::npos);
        const std::size_t last = at + std::char_traits<char>::length(c.label);  // 1-based
        EXPECT_GE(last, c.first);
        EXPECT_LE(last, c.first + 4);
    }
    EXPECT_EQ(heading.find("PRESS DROP"), 68u);
    for (int j = 1; j <= 51; ++j) {
        const std::string& row = lines[18 + j];
        SCOPED_TRACE(row);
        ASSERT_GE(row.size(), 74u);
        for (const Column& c : columns) {
            const std::string field = row.substr(c.first - 1, 5);
            EXPECT_NE(field.back(), ' ');
            if (c.first > 1) {
                EXPECT_EQ(row[c.first - 2], ' ');
            }
            Number(field.substr(field.find_first_not_of(' ')));
        }
        EXPECT_EQ(row.substr(5, 2), "  ");
        EXPECT_EQ(row.substr(36, 2), "  ");
        EXPECT_EQ(row.substr(67, 2), "  ");
        EXPECT_NEAR(Number(row.substr(0, 5)), 0.2 * (j - 1), 1e-9);
        EXPECT_EQ(row.substr(62, 5), " 0.00");  // the wall does not move
        if (j > 1) {
            EXPECT_EQ(row.substr(31, 5), "300.0");  // the wall temperature
        }
        Number(row.substr(69 + row.substr(69).find_first_not_of(' ')));
    }
    EXPECT_EQ(lines[19],
              "  0.0  280.0 280.0 280.0 280.0 280.0" + lines[19].substr(36, 33) + "  0.0");

    // Exit profile: the outlet station, node by node.
    EXPECT_EQ(lines[70], "");
    EXPECT_EQ(lines[71], "");
    EXPECT_EQ(lines[72], " [EXIT CONDITION]");
    EXPECT_EQ(lines[73], "         Temperature        Velocity");
    EXPECT_EQ(lines[74], "           (\x81\x8e)              (cm/s)");
    const std::string& outlet = lines[69];
    const int reported[] = {1, 6, 11, 16, 21};
    for (int i = 1; i <= 21; ++i) {
        const std::string& row = lines[74 + i];
        SCOPED_TRACE(row);
        ASSERT_EQ(row.size(), 34u);
        EXPECT_EQ(Number(row.substr(0, 3)), i);
        EXPECT_EQ(row.substr(3, 8), std::string(8, ' '));
        EXPECT_EQ(row.substr(16, 13), std::string(13, ' '));
        for (int k = 0; k < 5; ++k) {
            if (reported[k] == i) {
                EXPECT_EQ(row.substr(11, 5), outlet.substr(columns[1 + k].first - 1, 5));
                EXPECT_EQ(row.substr(29, 5), outlet.substr(columns[6 + k].first - 1, 5));
            }
        }
    }
    EXPECT_EQ(lines[95].substr(29), " 0.00");
    EXPECT_EQ(lines[95].substr(11, 5), "300.0");

    // The exit mean temperature, between the inlet and the wall temperature.
    EXPECT_EQ(lines[96], "");
    EXPECT_EQ(lines[97], "");
    const std::string& average = lines[98];
    ASSERT_EQ(average.size(), 39u);
    EXPECT_EQ(average.substr(0, 34), "Average Temperature (\x81\x8e)        = ");
    const double mean = Number(average.substr(34));
    EXPECT_GT(mean, 280.0);
    EXPECT_LT(mean, 300.0);
}

}  // namespace
}  // namespace vellmar
