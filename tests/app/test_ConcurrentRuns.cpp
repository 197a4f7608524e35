// Cases run on several threads at once, as the Python module and the batch runner run them. Built
// also with the thread sanitizer (scripts/test.sh), which reports any state that two runs
// share without synchronisation: the solver's working arrays, the linear solver's per-thread
// workspaces, the floating-point fault flags, the conversion's locale.

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "app/CaseBatch.h"
#include "app/CaseRunner.h"
#include "app/RunCommand.h"
#include "common/TestFiles.h"
#include "kernels/Error.h"
#include "laws/CrossWlfLaw.h"

namespace vellmar {
namespace {

using F = InputField;

InputTexts Texts(std::vector<std::pair<F, const char*>> changes) {
    InputTexts texts = DefaultInputTexts();
    for (const auto& [field, text] : changes) {
        texts[field] = text;
    }
    return texts;
}

//! The case of `texts`, converted as the window converts them.
Case CaseOfTexts(const InputTexts& texts) {
    RunParameters params;
    EXPECT_TRUE(ReadRunParameters(texts, params));
    return CaseOf(params);
}

Case CaseWith(std::vector<std::pair<F, const char*>> changes) {
    return CaseOfTexts(Texts(std::move(changes)));
}

const Case kCaseA = CaseWith({{F::Edit4, "1.5"}, {F::Edit15, "320"}});
const Case kCaseB = CaseWith({{F::Edit5, "11"}, {F::Edit6, "80"}, {F::Edit2, "0.6"}});
// exp(BB) near the largest double overflows in the first viscosity of the march.
const Case kFault = CaseWith({{F::Edit11, "709"}});

void ExpectSameRun(const CaseResult& got, const CaseResult& expected) {
    EXPECT_EQ(got.output.Z, expected.output.Z);
    EXPECT_EQ(got.output.Radius, expected.output.Radius);
    EXPECT_EQ(got.output.Temp, expected.output.Temp);
    EXPECT_EQ(got.output.Velocity, expected.output.Velocity);
    EXPECT_EQ(got.output.PressureDrop, expected.output.PressureDrop);
    EXPECT_EQ(got.output.BulkTemp, expected.output.BulkTemp);
}

void WriteResult(const CaseResult& result, const std::string& path) {
    testing::WriteBytes(path, ResultFileText(result));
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
    InputTexts texts = Texts({{F::Edit5, "11"}, {F::Edit6, "80"}, {F::Edit2, "0.6"}});
    texts[F::Edit18] = dir.File("command.txt");
    RunParameters params;
    NoUi ui;
    ASSERT_EQ(RunCommand(texts, params, ui), RunOutcome::Completed);
    WriteResult(RunCase(kCaseB), dir.File("memory.txt"));
    EXPECT_EQ(testing::ReadBytes(dir.File("memory.txt")),
              testing::ReadBytes(dir.File("command.txt")));
}

TEST(ConcurrentRuns, TwoThreadsWithDifferentInputsGetWhatEachGetsAlone) {
    testing::ScratchDir dir;
    const CaseResult aloneA = RunCase(kCaseA);
    const CaseResult aloneB = RunCase(kCaseB);
    WriteResult(aloneA, dir.File("a.txt"));
    WriteResult(aloneB, dir.File("b.txt"));

    constexpr int kRepeats = 3;
    std::vector<CaseResult> runsA(kRepeats), runsB(kRepeats);
    std::vector<std::function<void(int)>> jobs = {
        [&](int k) {
            runsA[k] = RunCase(kCaseA);
            WriteResult(runsA[k], dir.File("a" + std::to_string(k) + ".txt"));
        },
        [&](int k) {
            runsB[k] = RunCase(kCaseB);
            WriteResult(runsB[k], dir.File("b" + std::to_string(k) + ".txt"));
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
        RunCase(kFault);
    } catch (const ComputationError& e) {
        aloneMessage = e.what();
    }
    ASSERT_EQ(aloneMessage, "Floating-point overflow at station 1");
    const CaseResult alone = RunCase(kCaseA);

    constexpr int kRepeats = 4;
    std::vector<std::string> messages(kRepeats);
    std::vector<CaseResult> runs(kRepeats);
    std::vector<std::function<void(int)>> jobs = {
        [&](int k) {
            try {
                RunCase(kFault);
            } catch (const ComputationError& e) {
                messages[k] = e.what();
            }
        },
        [&](int k) { runs[k] = RunCase(kCaseA); },
    };
    RunTogether(jobs, kRepeats);
    for (int k = 0; k < kRepeats; ++k) {
        EXPECT_EQ(messages[k], aloneMessage);
        ExpectSameRun(runs[k], alone);
    }
}

TEST(ConcurrentRuns, TheBatchGivesEachCaseItsOwnOutcome) {
    Case zeroFlow = kCaseA;
    zeroFlow.flow.volumetricFlowRate = 0;
    const std::vector<Case> cases = {kCaseA, kFault, kCaseB, zeroFlow, CaseWith({{F::Edit5, "9"}})};
    CaseBatchOptions options;
    options.threads = 2;
    options.keepGoing = [] { return true; };
    options.pollMilliseconds = 1;
    const std::vector<BatchOutcome> outcomes = RunCases(cases, options);
    ASSERT_EQ(outcomes.size(), cases.size());

    using Kind = BatchOutcome::Kind;
    for (std::size_t c : {0u, 2u, 4u}) {
        ASSERT_EQ(outcomes[c].kind, Kind::Completed) << c << ": " << outcomes[c].message;
        const CaseResult alone = RunCase(cases[c]);
        EXPECT_EQ(outcomes[c].pressureDrop, alone.output.PressureDrop.back());
        EXPECT_EQ(outcomes[c].bulkTemperature, alone.output.BulkTemp.back());
        EXPECT_EQ(outcomes[c].inputs.NumLayers, alone.parameters.NumLayers);
    }
    EXPECT_EQ(outcomes[1].kind, Kind::ComputationFailed);
    EXPECT_EQ(outcomes[1].message, "Floating-point overflow at station 1");
    EXPECT_EQ(outcomes[3].kind, Kind::InputRejected);
    EXPECT_EQ(outcomes[3].message, "Value of Flow Rate is not correct");
}

TEST(ConcurrentRuns, TheBatchChecksTheMaterialFieldsItNames) {
    Case negative = kCaseA;
    negative.material.fields.eta0 = -1;
    const std::vector<Case> cases = {negative};
    CaseBatchOptions options;
    options.materialFieldNames = {"--eta0", "--sutterby-a", "--sutterby-b", "--shift-aa",
                                  "--shift-bb"};
    const std::vector<BatchOutcome> outcomes = RunCases(cases, options);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, BatchOutcome::Kind::InputRejected);
    EXPECT_EQ(outcomes[0].message, "--eta0 -1 is out of its physical range 0 < eta0");
}

TEST(ConcurrentRuns, TheBatchStopsWhenToldOrAtAFailure) {
    const std::vector<Case> cases(6, kCaseB);
    CaseBatchOptions options;
    options.threads = 2;
    options.pollMilliseconds = 1;
    options.keepGoing = [] { return false; };
    // Each worker finishes the case it has taken and takes no other after the poll; how
    // many that is depends on the timing, but each is whole and the rest are not run.
    const double expected = RunCase(kCaseB).output.PressureDrop.back();
    for (const BatchOutcome& outcome : RunCases(cases, options)) {
        if (outcome.kind == BatchOutcome::Kind::Completed) {
            EXPECT_EQ(outcome.pressureDrop, expected);
        } else {
            EXPECT_EQ(outcome.kind, BatchOutcome::Kind::NotRun);
        }
    }

    std::vector<Case> failing(8, kCaseB);
    failing[0] = kFault;
    CaseBatchOptions once;
    once.threads = 1;
    once.stopAtFailure = true;
    const std::vector<BatchOutcome> outcomes = RunCases(failing, once);
    EXPECT_EQ(outcomes[0].kind, BatchOutcome::Kind::ComputationFailed);
    for (std::size_t c = 1; c < outcomes.size(); ++c) {
        EXPECT_EQ(outcomes[c].kind, BatchOutcome::Kind::NotRun);
    }
}

TEST(ConcurrentRuns, TheBatchRunsAccurateCasesAndMaterialLawsOnEveryThread) {
    // Small grids and a loose tolerance: the accurate solution on two threads at once, of
    // the five fields' law and of a material's own law shared by the cases, each case
    // exactly what it gives alone.
    const Case small = CaseWith({{F::Edit5, "4"}, {F::Edit6, "5"}});
    Case accurate = small;
    accurate.solution = {SolutionKind::Accurate, 1e-3};
    Case hot = accurate;
    hot.temperatures.wall = 320;
    // The polypropylene of examples/materials/hdpe-cross-wlf.toml in cgs units.
    auto material = std::make_shared<Material>();
    material->law = std::make_unique<CrossWlfLaw>(0.3935, 658.4205615577184, 38341329607970.1,
                                                  153.15, 0.0, 33.21, 51.6);
    Case melt = accurate;
    melt.thermal.thermalConductivity = 230;
    melt.temperatures.wall = 240;
    melt.material.material = material;
    Case standardMelt = melt;
    standardMelt.solution.kind = SolutionKind::Standard;
    const std::vector<Case> cases = {accurate, melt, hot, melt, standardMelt, small};
    CaseBatchOptions options;
    options.threads = 2;
    const std::vector<BatchOutcome> outcomes = RunCases(cases, options);
    ASSERT_EQ(outcomes.size(), cases.size());
    for (std::size_t c : {0u, 1u, 2u, 3u}) {
        ASSERT_EQ(outcomes[c].kind, BatchOutcome::Kind::Completed)
            << c << ": " << outcomes[c].message;
        const CaseResult alone = RunCase(cases[c]);
        EXPECT_EQ(outcomes[c].pressureDrop, alone.output.PressureDrop.back()) << c;
        EXPECT_EQ(outcomes[c].bulkTemperature, alone.output.BulkTemp.back()) << c;
        EXPECT_EQ(outcomes[c].pressureDropError, alone.accurate->pressureDrop.back()) << c;
        EXPECT_EQ(outcomes[c].bulkTemperatureError, alone.accurate->bulkTemperature.back()) << c;
    }
    // A material's law cannot be marched by the standard solution: refused before it runs.
    EXPECT_EQ(outcomes[4].kind, BatchOutcome::Kind::InputRejected);
    EXPECT_EQ(outcomes[4].message,
              "the material: the cross-wlf law needs the accurate solution: the standard "
              "solution knows only the Sutterby law of the five material fields");
    ASSERT_EQ(outcomes[5].kind, BatchOutcome::Kind::Completed);
    EXPECT_FALSE(outcomes[5].pressureDropError.has_value());
    EXPECT_FALSE(outcomes[5].bulkTemperatureError.has_value());
}

}  // namespace
}  // namespace vellmar
