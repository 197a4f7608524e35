#include "app/RunCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/CaseSolution.h"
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
    void ExplainUnreadableField(InputField field, const std::string& text) override {
        calls.push_back("field " + std::to_string(static_cast<int>(field)) + ": " + text);
    }
    void ExplainFileFailure(const std::string& detail) override {
        calls.push_back("detail: " + detail);
    }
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
        Calls calls;
    };
    // A text that does not convert is named with its field, for a front end that can say
    // more than the message (the window does not).
    const Case cases[] = {
        {F::Edit12, "abc", {"message: Input value is not correct!", "field 10: abc"}},
        {F::Edit2, "0,4", {"message: Input value is not correct!", "field 0: 0,4"}},
        {F::Edit6, "2.5", {"message: Input value is not correct!", "field 4: 2.5"}},
        {F::Edit16, "", {"message: Input value is not correct!", "field 14: "}},
        {F::Edit5, "1", {"message: Value of No. of Layers is not correct"}},
        {F::Edit6, "1001", {"message: Number of Length Division is too large"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::WriteBytes(file, "an earlier run\r\n");
        InputTexts texts = DefaultInputTexts();
        texts[F::Edit18] = file;
        texts[c.field] = c.text;
        RecordingUi ui;
        EXPECT_EQ(RunCommand(texts, params_, ui), RunOutcome::InputRejected);
        EXPECT_EQ(ui.calls, c.calls);
        EXPECT_EQ(test::ReadBytes(file), "an earlier run\r\n");
    }
}

//! The standard march, during which another program puts a directory in the result
//! file's place: the finished file then cannot take it.
class DirectoryInPlaceDuringTheMarch final : public RunSolution {
  public:
    const StationRecords& Solve(const RunParameters& params) override {
        std::filesystem::remove(params.SaveFileName);
        std::filesystem::create_directory(params.SaveFileName);
        return standard_.Solve(params);
    }
    DesignQuantities Design(const RunParameters& params) const override {
        return standard_.Design(params);
    }
    JsonValue Summary(const RunParameters& params) const override {
        return standard_.Summary(params);
    }

  private:
    CaseSolution standard_;
};

// A file that cannot be written ends the run after its message: no march. A file that
// cannot take the tables ends it after the march with the tables writer's message.
// Neither is followed by the completion dialog; each names the path and the reason for a
// front end that shows more than the message.
TEST_F(RunCommandTest, EachFileFailureEndsTheRunWithItsOwnMessage) {
    CaseSolution standard;
    DirectoryInPlaceDuringTheMarch directory;
    const std::string fifo = dir_.File("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string missing = dir_.File("no-such-directory/result.txt");
    const std::string result = dir_.File("result.txt");
    struct Case {
        const char* name;
        std::string file;
        RunSolution* solution;
        RunOutcome outcome;
        Calls calls;
    };
    const Case cases[] = {
        {"directory missing", missing, &standard, RunOutcome::FileFailed,
         Calls{"message: File can not open!",
               "detail: " + missing + ": cannot be written (No such file or directory)"}},
        // Opening a FIFO for writing would wait for a reader for ever.
        {"a FIFO", fifo, &standard, RunOutcome::FileFailed,
         Calls{"message: File can not open!",
               "detail: " + fifo +
                   ": is not a regular file (a pipe, a device or a socket cannot be written "
                   "here)"}},
        {"a directory in the file's place after the march", result, &directory,
         RunOutcome::FileFailed,
         Calls{"message: Can not write result to file",
               "detail: " + result + ": is a directory, not a file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTexts texts = DefaultInputTexts();
        texts[F::Edit18] = c.file;
        texts[F::Edit5] = "2";
        texts[F::Edit6] = "2";
        RecordingUi ui;
        EXPECT_EQ(RunCommand(texts, params_, ui, *c.solution), c.outcome);
        EXPECT_EQ(ui.calls, c.calls);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(result));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("no-such-directory")));
    EXPECT_EQ(test::FilesIn(dir_.Path()).size(), 2u);  // no temporary left
}

// A file size limit refuses the bytes as a full disk does: the earlier file stays whole.
TEST_F(RunCommandTest, AFullDiskLeavesTheEarlierFileAsItWas) {
    InputTexts texts = DefaultInputTexts();
    texts[F::Edit18] = dir_.File("result.txt");
    const std::string earlier(5000, 'e');
    test::WriteBytes(texts[F::Edit18], earlier);
    RunOutcome outcome;
    {
        const test::FileSizeLimit limit(4096);  // the default run's file is larger
        outcome = RunCommand(texts, params_, ui_);
    }
    EXPECT_EQ(outcome, RunOutcome::FileFailed);
    EXPECT_EQ(ui_.calls,
              (Calls{"message: Can not write result to file",
                     "detail: Cannot write file \"" + texts[F::Edit18] + "\": File too large"}));
    EXPECT_EQ(test::ReadBytes(texts[F::Edit18]), earlier);
    EXPECT_EQ(test::FilesIn(dir_.Path()).size(), 1u);
}

TEST_F(RunCommandTest, AComputationErrorReachesTheCallerAndLeavesTheEarlierFile) {
    // B = 0 makes the Sutterby law divide zero by zero in the first viscosity.
    InputTexts texts = DefaultInputTexts();
    texts[F::Edit18] = dir_.File("result.txt");
    texts[F::Edit9] = "0";
    test::WriteBytes(texts[F::Edit18], "an earlier run\r\n");
    EXPECT_THROW(RunCommand(texts, params_, ui_), ComputationError);
    EXPECT_TRUE(ui_.calls.empty());
    EXPECT_EQ(test::ReadBytes(texts[F::Edit18]), "an earlier run\r\n");
    EXPECT_EQ(test::FilesIn(dir_.Path()).size(), 1u);

    // Without an earlier file, none is left.
    std::filesystem::remove(texts[F::Edit18]);
    EXPECT_THROW(RunCommand(texts, params_, ui_), ComputationError);
    EXPECT_TRUE(test::FilesIn(dir_.Path()).empty());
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
    EXPECT_EQ(lines[19].substr(0, 12), "  0,0  280,0");

    // The same texts under a full stop do not convert.
    RecordingUi ui;
    EXPECT_EQ(RunCommand(texts, params_, ui, '.'), RunOutcome::InputRejected);
    EXPECT_EQ(ui.calls, (Calls{"message: Input value is not correct!", "field 0: 0,4"}));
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
