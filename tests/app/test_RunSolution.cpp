// The run command with a solution other than the window's: where the solution's steps fall
// in the run sequence, and the summary file written beside the result file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/CaseSolution.h"
#include "app/DesignReportSolution.h"
#include "app/RunCommand.h"
#include "app/SummaryFile.h"
#include "common/DefaultParameters.h"
#include "design/DesignReport.h"
#include "kernels/Error.h"
#include "report/ResultReader.h"
#include "report/RunSummary.h"

namespace vellmar {
namespace {

using F = InputField;
using Log = std::vector<std::string>;

//! Half a unit of the last digit the result file prints for `value` with `decimals`
//! decimals: it keeps at most five significant digits, so 34226.2 is printed as 34226.
double PrintedHalfUnit(double value, int decimals) {
    const double magnitude = std::fabs(value);
    // Values below 1 are set apart because log10(0) is minus infinity, which cannot be converted
    // to an int.
    const int integerDigits =
        magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    // The coarser of two limits wins, decimals or five digits. With one decimal, 280.0 has 3
    // integer digits: max(-1, -2) = -1 gives 0.05. For 34226.2 there are 5: max(-1, 0) = 0 gives
    // 0.5.
    return 0.5 * std::pow(10.0, std::max(-decimals, integerDigits - 5));
}

std::size_t LineCount(const std::string& path) {
    // A missing file counts as 0 lines, so a step that runs too early shows up as a wrong number
    // in the log instead of an exception from the read.
    return std::filesystem::exists(path) ? test::Lines(test::ReadBytes(path)).size() : 0;
}

class LoggingUi final : public RunUi {
  public:
    // Holds a reference to the log that the solution writes too, so window calls and solution
    // steps form one sequence. The log must outlive this object.
    explicit LoggingUi(Log& log) : log_(log) {}
    void ShowMessage(const std::string& text) override { log_.push_back("message: " + text); }
    void ShowFinishForm() override { log_.push_back("finish form"); }
    void RefreshFileList() override { log_.push_back("refresh file list"); }

  private:
    Log& log_;
};

//! A solution that logs each step with what the files hold at that moment, and fills
//! records of the right grid with plain numbers.
class LoggingSolution final : public RunSolution {
  public:
    // Without a summary file the solve entry is plain "solve"; with one it also tells whether that
    // file exists and its size at that moment.
    LoggingSolution(Log& log, std::string resultFile, std::string summaryFile = {})
        : log_(log), result_(std::move(resultFile)), summary_(std::move(summaryFile)) {}

    // Left empty, the run goes on; when set, the run shows the text and ends as a file failure.
    std::optional<std::string> prepareMessage;
    std::optional<std::string> finishMessage;
    bool failSolve = false;
    bool failDesign = false;

    std::optional<std::string> Prepare(const RunParameters&) override {
        log_.push_back("prepare: " + std::to_string(LineCount(result_)) + " lines");
        return prepareMessage;
    }
    const StationRecords& Solve(const RunParameters& params) override {
        std::string entry = "solve";
        if (!summary_.empty()) {
            entry +=
                std::filesystem::exists(summary_)
                    ? ", summary " + std::to_string(std::filesystem::file_size(summary_)) + " bytes"
                    : ", no summary";
        }
        log_.push_back(entry);
        if (failSolve) {
            throw ComputationError("no convergence at z = 5 cm");
        }
        records_ = std::make_unique<StationRecords>();
        records_->NodeCount = params.NumLayers + 1;
        records_->StationCount = params.NumLengthDivisions + 1;
        for (int j = 1; j <= records_->StationCount; ++j) {
            records_->StationZ[j] = j - 1.0;
            for (int i = 1; i <= records_->NodeCount; ++i) {
                records_->StationTemp[j][i] = 280.0;
                records_->StationVelocity[j][i] = 1.0;
            }
        }
        return *records_;
    }
    std::optional<std::string> Finish(const RunParameters&) override {
        log_.push_back("finish: " + std::to_string(LineCount(result_)) + " lines");
        return finishMessage;
    }
    void Commit() override {
        log_.push_back("commit: " + std::to_string(LineCount(result_)) + " lines");
    }
    DesignQuantities Design(const RunParameters&) const override {
        log_.push_back("design: " + std::to_string(LineCount(result_)) + " lines");
        if (failDesign) {
            throw ComputationError("Velocity 0 cm/s is not positive at z = 5 cm, r = 0.1 cm");
        }
        DesignQuantities design;
        design.stations.resize(2);
        design.stations[1].z = 2.0;
        return design;
    }
    JsonValue Summary(const RunParameters& params) const override {
        log_.push_back("summary: " + std::to_string(LineCount(result_)) + " lines");
        Design(params);
        JsonValue summary = JsonValue::Object();
        summary.Set("solution", "logging");
        return summary;
    }

  private:
    Log& log_;
    std::string result_;
    std::string summary_;
    std::unique_ptr<StationRecords> records_;
};

class RunSolutionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.Ok());
        texts_ = DefaultInputTexts();
        texts_[F::Edit5] = "2";
        texts_[F::Edit6] = "2";
        texts_[F::Edit18] = result_;
        test::WriteBytes(result_, kEarlierResult);
    }
    RunOutcome Run(RunSolution& solution) { return RunCommand(texts_, params_, ui_, solution); }

    test::ScratchDir dir_;
    const std::string result_ = dir_.File("result.txt");
    const std::string summary_ = dir_.File("summary.json");
    // 19 summary lines; 3 stations, 2 empty, 3 headings, 3 nodes, 2 empty, 1 average.
    static constexpr std::size_t kInputBlock = 19, kWholeFile = 19 + 3 + 2 + 3 + 3 + 2 + 1;
    // An earlier run's files, which every run that does not complete leaves as they are.
    static constexpr const char* kEarlierResult = "an earlier run\r\n";
    static constexpr const char* kEarlierSummary = "the summary of an earlier run";
    Log log_;
    LoggingUi ui_{log_};
    InputTexts texts_;
    RunParameters params_;
};

// Until the run has completed the result file is an earlier run's; it takes its new
// content at once, after the solution's Finish and before its Commit.
TEST_F(RunSolutionTest, StepsFallBeforeTheResultFileIsReplacedAndCommitsAfterIt) {
    LoggingSolution solution(log_, result_);
    EXPECT_EQ(Run(solution), RunOutcome::Completed);
    EXPECT_EQ(log_, (Log{"prepare: 1 lines", "solve", "finish: 1 lines", "commit: 33 lines",
                         "finish form", "refresh file list"}));
    static_assert(kWholeFile == 33 && kInputBlock == 19);
    EXPECT_EQ(LineCount(result_), kWholeFile);
}

TEST_F(RunSolutionTest, MessagesOfPrepareAndFinishEndTheRunAsAFileFailure) {
    LoggingSolution early(log_, result_);
    early.prepareMessage = "cannot prepare";
    EXPECT_EQ(Run(early), RunOutcome::FileFailed);
    EXPECT_EQ(log_, (Log{"prepare: 1 lines", "message: cannot prepare"}));
    EXPECT_EQ(test::ReadBytes(result_), kEarlierResult);

    log_.clear();
    LoggingSolution late(log_, result_);
    late.finishMessage = "cannot finish";
    EXPECT_EQ(Run(late), RunOutcome::FileFailed);
    EXPECT_EQ(log_,
              (Log{"prepare: 1 lines", "solve", "finish: 1 lines", "message: cannot finish"}));
    EXPECT_EQ(test::ReadBytes(result_), kEarlierResult);

    log_.clear();
    texts_[F::Edit2] = "0";
    LoggingSolution rejected(log_, result_);
    EXPECT_EQ(Run(rejected), RunOutcome::InputRejected);
    EXPECT_EQ(log_, Log{"message: Value of Tube Diameter is not correct"});
}

TEST_F(RunSolutionTest, TheSummaryIsMadeAfterTheMarchAndReplacedAfterTheResultFile) {
    test::WriteBytes(summary_, kEarlierSummary);
    LoggingSolution inner(log_, result_, summary_);
    SummaryFileSolution solution(inner, summary_);
    EXPECT_EQ(Run(solution), RunOutcome::Completed);
    EXPECT_EQ(log_, (Log{"prepare: 1 lines", "solve, summary 29 bytes", "summary: 1 lines",
                         "design: 1 lines", "finish: 1 lines", "commit: 33 lines", "finish form",
                         "refresh file list"}));
    EXPECT_EQ(test::ReadBytes(summary_), "{\"solution\": \"logging\"}\n");
}

TEST_F(RunSolutionTest, TheDesignReportIsMadeAfterTheMarchAndKeptForTheCaller) {
    LoggingSolution inner(log_, result_);
    DesignReportSolution solution(inner);
    EXPECT_EQ(solution.Report(), "");
    EXPECT_EQ(Run(solution), RunOutcome::Completed);
    EXPECT_EQ(log_, (Log{"prepare: 1 lines", "solve", "design: 1 lines", "finish: 1 lines",
                         "commit: 33 lines", "finish form", "refresh file list"}));
    EXPECT_EQ(solution.Report(), DesignReport(inner.Design(params_)));
}

// A march that fails, or design quantities that cannot be computed after it, leave both
// files of an earlier run byte for byte, and no temporary beside them.
TEST_F(RunSolutionTest, AFailedRunLeavesTheEarlierFilesAsTheyWere) {
    test::WriteBytes(summary_, kEarlierSummary);
    for (const char* failure : {"march", "summary", "report"}) {
        SCOPED_TRACE(failure);
        log_.clear();
        {
            LoggingSolution inner(log_, result_, summary_);
            inner.failSolve = std::string(failure) == "march";
            inner.failDesign = !inner.failSolve;
            SummaryFileSolution summary(inner, summary_);
            DesignReportSolution reporting(inner);
            RunSolution& solution = std::string(failure) == "report"
                                        ? static_cast<RunSolution&>(reporting)
                                        : static_cast<RunSolution&>(summary);
            EXPECT_THROW(Run(solution), ComputationError);
            if (inner.failDesign) {
                EXPECT_EQ(log_.back(), "design: 1 lines");
            }
        }
        EXPECT_EQ(test::ReadBytes(result_), kEarlierResult);
        EXPECT_EQ(test::ReadBytes(summary_), kEarlierSummary);
        EXPECT_EQ(test::FilesIn(dir_.Path()).size(), 2u);
    }
}

TEST_F(RunSolutionTest, ASummaryThatCannotBeWrittenIsNamedInItsMessage) {
    const std::string missing = dir_.File("no-such-directory/summary.json");
    const std::string fifo = dir_.File("pipe.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {missing, "Cannot create summary file \"" + missing + "\": " + std::strerror(ENOENT)},
        {dir_.Path().string(), "Cannot create summary file \"" + dir_.Path().string() +
                                   "\": it is a directory, not a file"},
        // Opening a FIFO for writing would wait for a reader for ever.
        {fifo, "Cannot create summary file \"" + fifo +
                   "\": it is not a regular file (a pipe, a device or a socket cannot be "
                   "written here)"},
        // The result file under other spellings: replacing it would replace the result.
        {dir_.Path().string() + "/./result.txt", "Cannot write summary file \"" +
                                                     dir_.Path().string() +
                                                     "/./result.txt\": it is the result file"},
        {dir_.File("link.txt"),
         "Cannot write summary file \"" + dir_.File("link.txt") + "\": it is the result file"},
    };
    std::filesystem::create_symlink("result.txt", dir_.File("link.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        log_.clear();
        LoggingSolution inner(log_, result_);
        SummaryFileSolution solution(inner, c.path);
        EXPECT_EQ(Run(solution), RunOutcome::FileFailed);
        EXPECT_EQ(log_, (Log{"prepare: 1 lines", "message: " + c.message}));
        EXPECT_EQ(test::ReadBytes(result_), kEarlierResult);
        EXPECT_FALSE(std::filesystem::exists(missing));
        EXPECT_EQ(test::FilesIn(dir_.Path()).size(), 3u);  // result, FIFO, link
    }
}

// A file size limit refuses the bytes as a full disk does: the summary's are written
// before the result file is replaced, so both files stay as they were.
TEST_F(RunSolutionTest, ASummaryTheDiskRefusesThrowsAFileErrorNamingThePath) {
    test::WriteBytes(summary_, kEarlierSummary);
    LoggingSolution inner(log_, result_);
    SummaryFileSolution solution(inner, summary_);
    std::string message;
    {
        const test::FileSizeLimit limit(10);
        try {
            Run(solution);
        } catch (const FileError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message, "Cannot write file \"" + summary_ + "\": " + std::strerror(EFBIG));
    EXPECT_EQ(log_, (Log{"prepare: 1 lines", "solve", "summary: 1 lines", "design: 1 lines",
                         "finish: 1 lines"}));
    EXPECT_EQ(test::ReadBytes(result_), kEarlierResult);
    EXPECT_EQ(test::ReadBytes(summary_), kEarlierSummary);
    EXPECT_EQ(test::FilesIn(dir_.Path()).size(), 2u);
}

TEST_F(RunSolutionTest, TheStandardSummaryHoldsTheNumbersOfTheResultFile) {
    texts_[F::Edit5] = "10";  // reported nodes 1, 3, 6, 8, 11
    texts_[F::Edit6] = "20";
    CaseSolution standard;
    SummaryFileSolution solution(standard, summary_);
    ASSERT_EQ(Run(solution), RunOutcome::Completed);
    const JsonValue summary = standard.Summary(params_);
    EXPECT_EQ(test::ReadBytes(summary_), JsonText(summary));

    const ResultData file = ReadResultFile(result_);
    EXPECT_EQ(summary.At("solution").AsString(), "standard");
    const JsonValue& exit = summary.At("exit");
    // The file prints one decimal for temperatures and pressures, two for velocities.
    const double drop = file.Stations.back().PressureDrop;
    ASSERT_GT(drop, 10000.0);  // a pressure drop printed to five digits, whole units
    EXPECT_NEAR(exit.At("pressure_drop").AsNumber(), drop, PrintedHalfUnit(drop, 1));
    EXPECT_NEAR(exit.At("bulk_temperature").AsNumber(), file.ExitMeanTemp, 0.05);
    const JsonValue& profile = exit.At("profile");
    ASSERT_EQ(profile.Size(), 11u);
    ASSERT_EQ(file.ExitProfile.size(), 11u);
    for (std::size_t i = 0; i < profile.Size(); ++i) {
        SCOPED_TRACE(i);
        const JsonValue& node = profile.Elements()[i];
        EXPECT_EQ(node.Keys(), (std::vector<std::string>{"r", "temperature", "velocity"}));
        EXPECT_DOUBLE_EQ(node.At("r").AsNumber(), 0.02 * static_cast<double>(i));  // R = 0.2 cm
        EXPECT_NEAR(node.At("temperature").AsNumber(), file.ExitProfile[i].Temp, 0.05);
        EXPECT_NEAR(node.At("velocity").AsNumber(), file.ExitProfile[i].Velocity, 0.005);
    }
    // The axis and wall ends of the profile are the outlet row of the station table.
    EXPECT_NEAR(profile.Elements()[0].At("temperature").AsNumber(), file.Stations.back().Temp[0],
                0.05);
    EXPECT_EQ(profile.Elements()[10].At("velocity").AsNumber(), 0.0);
    EXPECT_EQ(profile.Elements()[10].At("temperature").AsNumber(), 300.0);
    // Every input as the run read it.
    const JsonValue& inputs = summary.At("inputs");
    EXPECT_EQ(inputs.At("layers").AsInteger(), 10);
    EXPECT_EQ(inputs.At("length_divisions").AsInteger(), 20);
    EXPECT_EQ(inputs.At("thermal_conductivity").AsNumber(), 0.00052);
    EXPECT_EQ(inputs.At("output").AsString(), result_);

    // The sections that follow: the law of the five fields, a station entry per row of the
    // station table, whose position, pressure drop and bulk temperature are the march's
    // own (the last entry repeats the exit's), the run's design quantities, and its
    // warnings, appended behind everything that was there before.
    EXPECT_EQ(summary.Keys(), (std::vector<std::string>{"solution", "units", "inputs", "exit",
                                                        "law", "stations", "design", "warnings"}));
    EXPECT_EQ(summary.At("law").At("name").AsString(), "sutterby");
    EXPECT_EQ(summary.At("law").At("parameters").At("BB").AsNumber(), -24.86);
    const JsonValue& stations = summary.At("stations");
    ASSERT_EQ(stations.Size(), file.Stations.size());
    for (std::size_t j = 0; j < stations.Size(); ++j) {
        SCOPED_TRACE(j);
        const JsonValue& station = stations.Elements()[j];
        EXPECT_NEAR(station.At("z").AsNumber(), file.Stations[j].Z, 0.05);
        const double printed = file.Stations[j].PressureDrop;
        EXPECT_NEAR(station.At("pressure_drop").AsNumber(), printed,
                    PrintedHalfUnit(std::max(printed, 1.0), 1));
    }
    const JsonValue& outlet = stations.Elements().back();
    EXPECT_EQ(outlet.At("pressure_drop").AsNumber(), exit.At("pressure_drop").AsNumber());
    EXPECT_EQ(outlet.At("bulk_temperature").AsNumber(), exit.At("bulk_temperature").AsNumber());
    // The hottest node of the run is the wall, hotter than the inlet.
    EXPECT_EQ(summary.At("design").At("max_temperature").AsNumber(), 300.0);
    EXPECT_EQ(summary.At("design").At("max_temperature_r").AsNumber(), 0.2);
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

TEST(CaseSolution, TheAccurateSummaryTakesTheOutletsEstimates) {
    RunParameters params = testing::DefaultParameters();
    params.NumLayers = 4;
    params.NumLengthDivisions = 5;
    Case accurate;
    accurate.solution.kind = SolutionKind::Accurate;
    accurate.solution.tolerance = 1e-3;
    CaseSolution run(accurate);
    EXPECT_THROW(run.Summary(params), VellmarError);  // nothing solved yet

    const StationRecords& records = run.Solve(params);
    ASSERT_TRUE(run.Result().accurate.has_value());
    const AccurateEstimates& result = *run.Result().accurate;
    ASSERT_EQ(records.StationCount, 6);
    const JsonValue summary = run.Summary(params);
    EXPECT_EQ(summary.At("solution").AsString(), "accurate");
    EXPECT_EQ(summary.At("inputs").At("tolerance").AsNumber(), 1e-3);
    const JsonValue& exit = summary.At("exit");
    // The outlet's estimates, not the inlet's (which are zero).
    ASSERT_GT(result.pressureDrop[5], 0.0);
    EXPECT_EQ(exit.At("pressure_drop").AsNumber(), records.StationPressureDrop[6]);
    EXPECT_EQ(exit.At("pressure_drop_error").AsNumber(), result.pressureDrop[5]);
    EXPECT_EQ(exit.At("bulk_temperature").AsNumber(), records.StationBulkTemp[6]);
    EXPECT_EQ(exit.At("bulk_temperature_error").AsNumber(), result.bulkTemperature[5]);
    const JsonValue& profile = exit.At("profile");
    ASSERT_EQ(profile.Size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const JsonValue& node = profile.Elements()[i];
        EXPECT_EQ(node.At("temperature").AsNumber(), records.StationTemp[6][i + 1]);
        EXPECT_EQ(node.At("temperature_error").AsNumber(), result.exitTemperature[i]);
        EXPECT_EQ(node.At("velocity").AsNumber(), records.StationVelocity[6][i + 1]);
        EXPECT_EQ(node.At("velocity_error").AsNumber(), result.exitVelocity[i]);
    }
}

}  // namespace
}  // namespace vellmar
