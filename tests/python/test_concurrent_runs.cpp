// Runs held in memory on several threads at once, as the Python module makes them. Built
// also with the thread sanitizer (scripts/test.sh), which reports any state that two runs
// share without synchronisation: the solver's working arrays, the linear solver's per-thread
// workspaces, the floating-point fault flags, the conversion's locale.

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "app/RunCommand.h"
#include "common/TestFiles.h"
#include "kernels/Error.h"
#include "laws/CrossWlfLaw.h"
#include "python/CaseRunner.h"
#include "python/ModelRun.h"

namespace vellmar::scripting {
namespace {

using F = InputField;

InputTexts Texts(std::vector<std::pair<F, const char*>> changes) {
    InputTexts texts = DefaultInputTexts();
    for (const auto& [field, text] : changes) {
        texts[field] = text;
    }
    return texts;
}

const InputTexts kCaseA = Texts({{F::Edit4, "1.5"}, {F::Edit15, "320"}});
const InputTexts kCaseB = Texts({{F::Edit5, "11"}, {F::Edit6, "80"}, {F::Edit2, "0.6"}});
// exp(BB) near the largest double overflows in the first viscosity of the march.
const InputTexts kFault = Texts({{F::Edit11, "709"}});

void ExpectSameRun(const ModelRun& got, const ModelRun& expected) {
    EXPECT_EQ(got.Output.Z, expected.Output.Z);
    EXPECT_EQ(got.Output.Radius, expected.Output.Radius);
    EXPECT_EQ(got.Output.Temp, expected.Output.Temp);
    EXPECT_EQ(got.Output.Velocity, expected.Output.Velocity);
    EXPECT_EQ(got.Output.PressureDrop, expected.Output.PressureDrop);
    EXPECT_EQ(got.Output.BulkTemp, expected.Output.BulkTemp);
}

//! Runs each job `repeats` times on a thread of its own, all threads released at once.
template <typename Job>
void RunTogether(std::vector<Job>& jobs, int repeats) {
    std::latch start(static_cast<std::ptrdiff_t>(jobs.size()));
    std::vector<std::thread> threads;
    for (Job& job : jobs) {
        threads.emplace_back([&start, &job, repeats] {
            start.arrive_and_wait();
            for (int k = 0; k < repeats; ++k) {
                job(k);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

class NoUi final : public RunUi {
  public:
    void ShowMessage(const std::string&) override {}
    void ShowFinishForm() override {}
    void RefreshFileList() override {}
};

TEST(ConcurrentRuns, ARunWrittenFromMemoryIsTheRunCommandsFile) {
    testing::ScratchDir dir;
    InputTexts texts = kCaseB;
    texts[F::Edit18] = dir.File("command.txt");
    RunParameters params;
    NoUi ui;
    ASSERT_EQ(RunCommand(texts, params, ui), RunOutcome::Completed);
    WriteModelRun(RunModel(kCaseB), dir.File("memory.txt"));
    EXPECT_EQ(testing::ReadBytes(dir.File("memory.txt")),
              testing::ReadBytes(dir.File("command.txt")));
}

TEST(ConcurrentRuns, TwoThreadsWithDifferentInputsGetWhatEachGetsAlone) {
    testing::ScratchDir dir;
    const ModelRun aloneA = RunModel(kCaseA);
    const ModelRun aloneB = RunModel(kCaseB);
    WriteModelRun(aloneA, dir.File("a.txt"));
    WriteModelRun(aloneB, dir.File("b.txt"));

    constexpr int kRepeats = 3;
    std::vector<ModelRun> runsA(kRepeats), runsB(kRepeats);
    std::vector<std::function<void(int)>> jobs = {
        [&](int k) {
            runsA[k] = RunModel(kCaseA);
            WriteModelRun(runsA[k], dir.File("a" + std::to_string(k) + ".txt"));
        },
        [&](int k) {
            runsB[k] = RunModel(kCaseB);
            WriteModelRun(runsB[k], dir.File("b" + std::to_string(k) + ".txt"));
        },
    };
    RunTogether(jobs, kRepeats);

    for (int k = 0; k < kRepeats; ++k) {
        ExpectSameRun(runsA[k], aloneA);
        ExpectSameRun(runsB[k], aloneB);
        EXPECT_EQ(testing::ReadBytes(dir.File("a" + std::to_string(k) + ".txt")),
                  testing::ReadBytes(dir.File("a.txt")));
        EXPECT_EQ(testing::ReadBytes(dir.File("b" + std::to_string(k) + ".txt")),
                  testing::ReadBytes(dir.File("b.txt")));
    }
}

TEST(ConcurrentRuns, AFaultOnOneThreadLeavesTheOtherThreadsRunAlone) {
    // The fault flags belong to each thread: a fault never ends another thread's run, and
    // another thread's clean arithmetic never hides a fault.
    std::string aloneMessage;
    try {
        RunModel(kFault);
    } catch (const ComputationError& e) {
        aloneMessage = e.what();
    }
    ASSERT_EQ(aloneMessage, "Floating-point overflow at station 1");
    const ModelRun alone = RunModel(kCaseA);

    constexpr int kRepeats = 4;
    std::vector<std::string> messages(kRepeats);
    std::vector<ModelRun> runs(kRepeats);
    std::vector<std::function<void(int)>> jobs = {
        [&](int k) {
            try {
                RunModel(kFault);
            } catch (const ComputationError& e) {
                messages[k] = e.what();
            }
        },
        [&](int k) { runs[k] = RunModel(kCaseA); },
    };
    RunTogether(jobs, kRepeats);
    for (int k = 0; k < kRepeats; ++k) {
        EXPECT_EQ(messages[k], aloneMessage);
        ExpectSameRun(runs[k], alone);
    }
}

TEST(ConcurrentRuns, TheCaseRunnerGivesEachCaseItsOwnOutcome) {
    const std::vector<InputTexts> cases = {kCaseA, kFault, kCaseB, Texts({{F::Edit4, "0"}}),
                                           Texts({{F::Edit5, "9"}})};
    CaseRunnerOptions options;
    options.threads = 2;
    options.keepGoing = [] { return true; };
    options.pollMilliseconds = 1;
    const std::vector<CaseOutcome> outcomes = RunCases(cases, '.', options);
    ASSERT_EQ(outcomes.size(), cases.size());

    using Kind = CaseOutcome::Kind;
    for (std::size_t c : {0u, 2u, 4u}) {
        ASSERT_EQ(outcomes[c].kind, Kind::Completed) << c << ": " << outcomes[c].message;
        const ModelRun alone = RunModel(cases[c]);
        EXPECT_EQ(outcomes[c].pressureDrop, alone.Output.PressureDrop.back());
        EXPECT_EQ(outcomes[c].bulkTemperature, alone.Output.BulkTemp.back());
        EXPECT_EQ(outcomes[c].inputs.NumLayers, alone.Inputs.NumLayers);
    }
    EXPECT_EQ(outcomes[1].kind, Kind::ComputationFailed);
    EXPECT_EQ(outcomes[1].message, "Floating-point overflow at station 1");
    EXPECT_EQ(outcomes[3].kind, Kind::InputRejected);
    EXPECT_EQ(outcomes[3].message, "Value of Flow Rate is not correct");
}

TEST(ConcurrentRuns, TheCaseRunnerStopsWhenToldOrAtAFailure) {
    const std::vector<InputTexts> cases(6, kCaseB);
    CaseRunnerOptions options;
    options.threads = 2;
    options.pollMilliseconds = 1;
    options.keepGoing = [] { return false; };
    // Each worker finishes the case it has taken and takes no other after the poll; how
    // many that is depends on the timing, but each is whole and the rest are not run.
    const double expected = RunModel(kCaseB).Output.PressureDrop.back();
    for (const CaseOutcome& outcome : RunCases(cases, '.', options)) {
        if (outcome.kind == CaseOutcome::Kind::Completed) {
            EXPECT_EQ(outcome.pressureDrop, expected);
        } else {
            EXPECT_EQ(outcome.kind, CaseOutcome::Kind::NotRun);
        }
    }

    std::vector<InputTexts> failing(8, kCaseB);
    failing[0] = kFault;
    CaseRunnerOptions once;
    once.threads = 1;
    once.stopAtFailure = true;
    const std::vector<CaseOutcome> outcomes = RunCases(failing, '.', once);
    EXPECT_EQ(outcomes[0].kind, CaseOutcome::Kind::ComputationFailed);
    for (std::size_t c = 1; c < outcomes.size(); ++c) {
        EXPECT_EQ(outcomes[c].kind, CaseOutcome::Kind::NotRun);
    }
}

TEST(ConcurrentRuns, TheCaseRunnerRunsAccurateCasesAndMaterialLawsOnEveryThread) {
    // Small grids and a loose tolerance: the accurate solution on two threads at once, of
    // the five fields' law and of a material's own law shared by the cases, each case
    // exactly what it gives alone.
    const InputTexts small = Texts({{F::Edit5, "4"}, {F::Edit6, "5"}});
    InputTexts hot = small;
    hot[F::Edit15] = "320";
    AccurateOptions loose;
    loose.tolerance = 1e-3;
    // The polypropylene of examples/materials/pp-cross-wlf.toml in cgs units.
    const auto law = std::make_shared<const CrossWlfLaw>(
        0.3935, 658.4205615577184, 38341329607970.1, 153.15, 0.0, 33.21, 51.6);
    InputTexts melt = small;
    melt[F::Edit14] = "230";
    melt[F::Edit15] = "240";
    const std::vector<CaseInputs> cases = {
        {small, loose, nullptr, {}},   {melt, loose, law, {}},
        {hot, loose, nullptr, {}},     {melt, loose, law, {}},
        {melt, std::nullopt, law, {}}, {small, std::nullopt, nullptr, {}},
    };
    CaseRunnerOptions options;
    options.threads = 2;
    const std::vector<CaseOutcome> outcomes = RunCases(cases, '.', options);
    ASSERT_EQ(outcomes.size(), cases.size());
    for (std::size_t c : {0u, 1u, 2u, 3u}) {
        ASSERT_EQ(outcomes[c].kind, CaseOutcome::Kind::Completed)
            << c << ": " << outcomes[c].message;
        const ModelRun alone =
            RunAccurateModel(cases[c].texts, '.', loose, cases[c].law ? law.get() : nullptr);
        EXPECT_EQ(outcomes[c].pressureDrop, alone.Output.PressureDrop.back()) << c;
        EXPECT_EQ(outcomes[c].bulkTemperature, alone.Output.BulkTemp.back()) << c;
        EXPECT_EQ(outcomes[c].pressureDropError, alone.Accurate->pressureDrop.back()) << c;
        EXPECT_EQ(outcomes[c].bulkTemperatureError, alone.Accurate->bulkTemperature.back()) << c;
    }
    // A material's law cannot be marched by the standard solution.
    EXPECT_EQ(outcomes[4].kind, CaseOutcome::Kind::Failed);
    EXPECT_EQ(outcomes[4].message,
              "the cross-wlf law of a material runs only with the accurate solution");
    ASSERT_EQ(outcomes[5].kind, CaseOutcome::Kind::Completed);
    EXPECT_FALSE(outcomes[5].pressureDropError.has_value());
    EXPECT_FALSE(outcomes[5].bulkTemperatureError.has_value());
}

}  // namespace
}  // namespace vellmar::scripting
