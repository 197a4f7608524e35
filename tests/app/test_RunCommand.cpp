/*
 * Drives the run command from input texts to finished file in a scratch directory and compares
 * three results: the returned outcome, the ordered calls on the window, and the bytes left on
 * disk. The recorder turns each window call into a string, so a run's whole dialogue is checked as
 * one list. Failures divide into two kinds here: some end in a message and an outcome, others are
 * thrown to the caller with no window call at all. Calls accumulate in a recorder, so tests that
 * loop over cases make a new one for each case.
 */
#include "app/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "kernels/Error.h"

namespace vellmar {
namespace {

using F = InputField;

//! Records what the run command asks of the window, in order.
class RecordingUi final : public RunUi {
  public:
    void ShowMessage(const std::string& text) override { calls.push_back("message: " + text); }
    void ShowFinishForm() override { calls.push_back("finish form"); }
    void RefreshFileList() override { calls.push_back("refresh file list"); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class RunCommandTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }

    test::ScratchDir dir_;
    RecordingUi ui_;
    RunParameters params_;
};

TEST_F(RunCommandTest, DefaultTextsCompleteARunInTheCurrentDirectory) {
    // The default file name is the relative "result.txt", so the run has to happen inside the
    // scratch directory for the file to land there.
    const test::CurrentDir inside(dir_.Path());
    EXPECT_EQ(RunCommand(DefaultInputTexts(), params_, ui_), RunOutcome::Completed);
    EXPECT_EQ(ui_.calls, (Calls{"finish form", "refresh file list"}));
    const std::vector<std::string> lines = test::Lines(test::ReadBytes(dir_.File("result.txt")));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Tube Diameter                     (cm) =  0.40");
    EXPECT_EQ(lines.back().substr(0, 11), "Average Tem");
}

TEST_F(RunCommandTest, RejectedInputWritesNothingAndLeavesAnExistingFileAlone) {
    const std::string file = dir_.File("result.txt");
    struct Case {
        InputField field;
        const char* text;
        const char* message;
    };
    // One case for each stage of rejection: a text that does not convert, a count below its lower
    // bound of 2, and a count just above its upper bound of 1000.
    const Case cases[] = {
        {F::Edit12, "abc", "Input value is not correct!"},
        {F::Edit5, "1", "Value of No. of Layers is not correct"},
        {F::Edit6, "1001", "Number of Length Division is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Written again for each case, so a file damaged by one case cannot affect the verdict on
        // the next.
        test::WriteBytes(file, "an earlier run\r\n");
        InputTexts texts = DefaultInputTexts();
        texts[F::Edit18] = file;
        texts[c.field] = c.text;
        RecordingUi ui;
        EXPECT_EQ(RunCommand(texts, params_, ui), RunOutcome::InputRejected);
        EXPECT_EQ(ui.calls, Calls{std::string("message: ") + c.message});
        EXPECT_EQ(test::ReadBytes(file), "an earlier run\r\n");
    }
}

//! The standard march, during which another program removes the result file: the tables
//! writer then finds no file to append to.
class FileRemovedDuringTheMarch final : public RunSolution {
  public:
    const StationRecords& Solve(const RunParameters& params) override {
        // The removal falls between the two writers: the input block is written before Solve is
        // called, the tables after it returns.
        std::filesystem::remove(params.SaveFileName);
        return standard_.Solve(params);
    }
    DesignQuantities Design(const RunParameters& params) const override {
        return standard_.Design(params);
    }
    JsonValue Summary(const RunParameters& params) const override {
        return standard_.Summary(params);
    }

  private:
    StandardSolution standard_;
};

// A file that cannot be created ends the run after its message: no march, no second
// message from the tables writer. A file that cannot take the tables ends it after the
// march with the tables writer's message. Neither is followed by the completion dialog.
TEST_F(RunCommandTest, EachFileFailureEndsTheRunWithItsOwnMessage) {
    StandardSolution standard;
    FileRemovedDuringTheMarch removed;
    struct Case {
        const char* name;
        const char* file;
        RunSolution* solution;
        RunOutcome outcome;
        Calls calls;
        // Whether the result file exists afterwards. False for the removed file means that the
        // tables writer must not create a new one holding tables without their input block.
        bool fileLeft;
    };
    const Case cases[] = {
        {"directory missing", "no-such-directory/result.txt", &standard, RunOutcome::FileFailed,
         Calls{"message: File can not open!"}, false},
        {"file removed during the march", "result.txt", &removed, RunOutcome::FileFailed,
         Calls{"message: Can not write result to file"}, false},
        {"nothing fails", "result.txt", &standard, RunOutcome::Completed,
         Calls{"finish form", "refresh file list"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTexts texts = DefaultInputTexts();
        texts[F::Edit18] = dir_.File(c.file);
        // The smallest grid the checks accept, 2 by 2, keeps the march short.
        texts[F::Edit5] = "2";
        texts[F::Edit6] = "2";
        RecordingUi ui;
        EXPECT_EQ(RunCommand(texts, params_, ui, *c.solution), c.outcome);
        EXPECT_EQ(ui.calls, c.calls);
        EXPECT_EQ(std::filesystem::exists(texts[F::Edit18]), c.fileLeft);
    }
}

TEST_F(RunCommandTest, AWriteErrorAfterTheOpenReachesTheCaller) {
    InputTexts texts = DefaultInputTexts();
    // This device opens normally and fails on writing with "no space left", so the error arises
    // past the point where the open is checked. It is thrown instead of becoming FileFailed.
    texts[F::Edit18] = "/dev/full";
    EXPECT_THROW(RunCommand(texts, params_, ui_), FileError);
    EXPECT_TRUE(ui_.calls.empty());
}

TEST_F(RunCommandTest, AComputationErrorReachesTheCallerAndLeavesTheSummaryOnly) {
    // B = 0 makes the Sutterby law divide zero by zero in the first viscosity.
    InputTexts texts = DefaultInputTexts();
    texts[F::Edit18] = dir_.File("result.txt");
    texts[F::Edit9] = "0";
    EXPECT_THROW(RunCommand(texts, params_, ui_), ComputationError);
    EXPECT_TRUE(ui_.calls.empty());
    const std::vector<std::string> lines = test::Lines(test::ReadBytes(texts[F::Edit18]));
    // The 19 lines are the input block, written before the march; an exception during the march
    // leaves them without tables.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[7], "Suttery Model Para. (B)                =  0.00000");
}

TEST_F(RunCommandTest, ReadsAndWritesWithTheGivenSeparator) {
    InputTexts texts = DefaultInputTexts(',');
    texts[F::Edit18] = dir_.File("comma.txt");
    texts[F::Edit5] = "2";
    texts[F::Edit6] = "2";
    EXPECT_EQ(RunCommand(texts, params_, ui_, ','), RunOutcome::Completed);
    EXPECT_EQ(params_.ThermalConductivity, 0.00052);
    const std::vector<std::string> lines = test::Lines(test::ReadBytes(texts[F::Edit18]));
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[0], "Tube Diameter                     (cm) =  0,40");
    // Index 19 is the first station row, just after the 19 lines of the input block: z = 0 and the
    // inlet temperature.
    EXPECT_EQ(lines[19].substr(0, 12), "  0,0  280,0");

    // The same texts under a full stop do not convert.
    RecordingUi ui;
    EXPECT_EQ(RunCommand(texts, params_, ui, '.'), RunOutcome::InputRejected);
    EXPECT_EQ(ui.calls, Calls{"message: Input value is not correct!"});
}

TEST_F(RunCommandTest, EachRunRecreatesTheFile) {
    InputTexts texts = DefaultInputTexts();
    texts[F::Edit18] = dir_.File("result.txt");
    texts[F::Edit5] = "2";
    texts[F::Edit6] = "2";
    // Far longer than a 2 by 2 result, so writing over the old bytes without truncating would
    // leave some 'x' behind.
    test::WriteBytes(texts[F::Edit18], std::string(100000, 'x'));
    ASSERT_EQ(RunCommand(texts, params_, ui_), RunOutcome::Completed);
    const std::string first = test::ReadBytes(texts[F::Edit18]);
    EXPECT_EQ(first.find('x'), std::string::npos);
    ASSERT_EQ(RunCommand(texts, params_, ui_), RunOutcome::Completed);
    // Equal bytes show that the second run neither appends to the first file nor depends on what
    // the first left in params_.
    EXPECT_EQ(test::ReadBytes(texts[F::Edit18]), first);
    EXPECT_EQ(ui_.calls,
              (Calls{"finish form", "refresh file list", "finish form", "refresh file list"}));
}

}  // namespace
}  // namespace vellmar
