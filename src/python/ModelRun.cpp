#include "python/ModelRun.h"

#include <cerrno>
#include <memory>
#include <optional>

#include "app/AccurateRun.h"
#include "app/RunCommand.h"
#include "design/DesignQuantities.h"
#include "laws/SutterbyLaw.h"
#include "report/InputSummary.h"
#include "report/ResultTables.h"
#include "report/RunSummary.h"
#include "solver/SimulateFlow.h"
#include "solver/StationRecords.h"

namespace vellmar::scripting {

namespace {

//! Converts and checks `texts` into `run`: every conversion before any check, as in the
//! run command.
void ReadInputs(const InputTexts& texts, char separator, ModelRun& run) {
    if (!ReadRunParameters(texts, run.Inputs, separator)) {
        throw InputRejected(std::string(InputNotCorrectMessage));
    }
    if (const std::optional<std::string> message = CheckRunParameters(run.Inputs)) {
        throw InputRejected(*message);
    }
    run.Separator = separator;
}

}  // namespace

ModelRun RunModel(const InputTexts& texts, char separator) {
    ModelRun run;
    ReadInputs(texts, separator, run);

    // The records of the largest grid take about 1.6 MB; only the rows the march writes are
    // copied out, so a run held in memory costs what its own grid needs.
    const auto records = std::make_unique_for_overwrite<StationRecords>();
    SimulateFlow(run.Inputs, *records);
    run.Output = FullSolution(*records, run.Inputs);
    return run;
}

ModelRun RunAccurateModel(const InputTexts& texts, char separator, const AccurateOptions& options,
                          const ViscosityLaw* law) {
    ModelRun run;
    ReadInputs(texts, separator, run);
    // The run command's own solution object, with the material's law when there is one, so
    // that the law, the result and the summary are what vellmar-run --accurate makes.
    AccurateRun accurate(options, law != nullptr ? law->Clone() : nullptr);
    accurate.Solve(run.Inputs);
    const AccurateResult& result = accurate.Result();
    run.Output = FullSolution(result.records, run.Inputs);
    run.Solution = AccurateSolutionName;
    run.FieldLaw = law == nullptr;
    AccurateEstimates estimates;
    estimates.tolerance = options.tolerance;
    estimates.pressureDrop = result.pressureDropError;
    estimates.bulkTemperature = result.bulkTempError;
    estimates.exitTemperature = result.exitTempError;
    estimates.exitVelocity = result.exitVelocityError;
    run.Accurate = std::move(estimates);
    // Its design quantities come from the full solution, which the run does not keep.
    JsonValue summary = accurate.Summary(run.Inputs);
    summary.At("inputs").Set("output", JsonValue());
    run.SolvedSummary = std::move(summary);
    return run;
}

namespace {

//! The march's records of `run`, rebuilt from its copy: the same doubles, so that every
//! writer gives what it gives for the march itself.
std::unique_ptr<StationRecords> RecordsOf(const ModelRun& run) {
    const FlowSolution& out = run.Output;
    const int nodeCount = static_cast<int>(out.NodeCount());
    const int stationCount = static_cast<int>(out.StationCount());
    if (nodeCount < 2 || nodeCount > MaxNodes || stationCount < 2 || stationCount > MaxStations ||
        out.Temp.size() != out.Velocity.size() ||
        out.Temp.size() != static_cast<std::size_t>(nodeCount) * stationCount ||
        out.PressureDrop.size() != out.Z.size() || out.BulkTemp.size() != out.Z.size() ||
        out.PressureGradient.size() != out.Z.size() || out.WallShearRate.size() != out.Z.size()) {
        throw VellmarError(
            "The run's tables do not fit a result file: " + std::to_string(nodeCount) + " nodes, " +
            std::to_string(stationCount) + " stations");
    }
    auto records = std::make_unique_for_overwrite<StationRecords>();
    records->NodeCount = nodeCount;
    records->StationCount = stationCount;
    for (int j = 1; j <= stationCount; ++j) {
        records->StationZ[j] = out.Z[j - 1];
        records->StationPressureDrop[j] = out.PressureDrop[j - 1];
        records->StationBulkTemp[j] = out.BulkTemp[j - 1];
        records->StationPressureGradient[j] = out.PressureGradient[j - 1];
        records->StationWallShearRate[j] = out.WallShearRate[j - 1];
        for (int i = 1; i <= nodeCount; ++i) {
            records->StationTemp[j][i] = out.T(j - 1, i - 1);
            records->StationVelocity[j][i] = out.U(j - 1, i - 1);
        }
    }
    return records;
}

}  // namespace

void WriteModelRun(const ModelRun& run, const std::string& path) {
    const auto records = RecordsOf(run);
    RunParameters params = run.Inputs;
    params.SaveFileName = path;
    errno = 0;
    if (!WriteInputSummary(params, run.Separator)) {
        throw FileOpenFailed(std::string(FileCanNotOpenMessage), errno);
    }
    errno = 0;
    if (!WriteResults(*records, path, run.Separator)) {
        throw FileOpenFailed(std::string(CanNotWriteResultMessage), errno);
    }
}

JsonValue ModelRunSummary(const ModelRun& run) {
    if (run.SolvedSummary) {
        return *run.SolvedSummary;
    }
    if (run.Accurate || !run.FieldLaw) {
        throw VellmarError("The summary of this run was not kept");
    }
    // What vellmar-run --summary writes for the standard march: the law of the five
    // fields and the design quantities of the march's own grid, which Output holds whole.
    const auto records = RecordsOf(run);
    const SutterbyLaw law(run.Inputs.Eta0, run.Inputs.SutterbyA, run.Inputs.SutterbyB,
                          run.Inputs.ShiftAA, run.Inputs.ShiftBB);
    JsonValue summary = StandardRunSummary(run.Inputs, *records);
    AddLawSummary(summary, law);
    AddDesignSummary(summary, ComputeDesignQuantities(run.Output, run.Inputs, law), *records);
    summary.At("inputs").Set("output", JsonValue());
    return summary;
}

}  // namespace vellmar::scripting
