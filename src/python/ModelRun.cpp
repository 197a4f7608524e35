#include "python/ModelRun.h"

#include <cerrno>
#include <memory>
#include <optional>

#include "app/AccurateRun.h"
#include "app/MaterialFieldChecks.h"
#include "app/RunCommand.h"
#include "design/DesignQuantities.h"
#include "files/OutputFile.h"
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
    // The window fixes its material fields; keywords can hold any value.
    if (const std::optional<std::string> message = CheckMaterialFields(
            run.Inputs, {"eta0", "sutterby_a", "sutterby_b", "shift_aa", "shift_bb"})) {
        throw InputRejected(*message);
    }
    run.Separator = separator;
}

}  // namespace

ModelRun RunModel(const InputTexts& texts, char separator, const MaterialRanges& ranges) {
    ModelRun run;
    ReadInputs(texts, separator, run);

    // The records of the largest grid take about 1.6 MB; only the rows the march writes are
    // copied out, so a run held in memory costs what its own grid needs.
    const auto records = std::make_unique_for_overwrite<StationRecords>();
    SimulateFlow(run.Inputs, *records);
    run.Output = FullSolution(*records, run.Inputs);
    const RunParameters& p = run.Inputs;
    run.Warnings =
        CollectRunWarnings(p, *records, run.Output,
                           SutterbyLaw(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB),
                           SolutionKind::Standard, ranges, {});
    return run;
}

ModelRun RunAccurateModel(const InputTexts& texts, char separator, const AccurateOptions& options,
                          const ViscosityLaw* law, const MaterialRanges& ranges) {
    ModelRun run;
    ReadInputs(texts, separator, run);
    // Without a law of its own, the run command's own solution object, so that the law of
    // the five fields is built as vellmar-run --accurate builds it.
    AccurateRun accurate(options);
    std::unique_ptr<AccurateResult> own;
    const AccurateResult* solved = nullptr;
    if (law == nullptr) {
        accurate.Solve(run.Inputs);
        solved = &accurate.Result();
    } else {
        own = std::make_unique_for_overwrite<AccurateResult>();
        SolveAccurate(run.Inputs, *law, options, *own);
        solved = own.get();
    }
    const AccurateResult& result = *solved;
    run.Output = FullSolution(result.records, run.Inputs);
    const RunParameters& p = run.Inputs;
    const SutterbyLaw fieldLaw(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB);
    run.Warnings =
        CollectRunWarnings(p, result.records, result.full, law != nullptr ? *law : fieldLaw,
                           SolutionKind::Accurate, ranges, result.warnings);
    run.Solution = AccurateSolutionName;
    run.FieldLaw = law == nullptr;
    run.Full = std::make_shared<const FlowSolution>(result.full);
    if (law != nullptr) {
        run.MaterialLaw = std::shared_ptr<const ViscosityLaw>(law->Clone());
    }
    AccurateEstimates estimates;
    estimates.tolerance = options.tolerance;
    estimates.pressureDrop = result.pressureDropError;
    estimates.bulkTemperature = result.bulkTempError;
    estimates.exitTemperature = result.exitTempError;
    estimates.exitVelocity = result.exitVelocityError;
    run.Accurate = std::move(estimates);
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
    // The whole text before the file is touched; the file replaced whole, so that a write
    // that fails (a full disk) leaves an earlier file as it was.
    const std::string text =
        InputSummaryText(params, run.Separator) + ResultTablesText(*records, run.Separator);
    ReplacedFile file;
    try {
        file.Open(path);
    } catch (const OutputFileError& e) {
        // A refusal without an error number (a FIFO, a device) says why in its message.
        throw FileOpenFailed(e.Error() != 0 ? std::string(FileCanNotOpenMessage) : e.what(),
                             e.Error());
    }
    try {
        file.Write(text);
        file.Commit();
    } catch (const OutputFileError& e) {
        throw FileOpenFailed(std::string(CanNotWriteResultMessage), e.Error());
    }
}

JsonValue ModelRunSummary(const ModelRun& run) {
    const auto records = RecordsOf(run);
    JsonValue summary;
    if (run.Accurate) {
        const AccurateEstimates& estimates = *run.Accurate;
        if (estimates.pressureDrop.empty() || estimates.bulkTemperature.empty()) {
            throw VellmarError("Summary of an accurate run without error estimates");
        }
        ExitErrorEstimates errors;
        errors.pressureDrop = estimates.pressureDrop.back();
        errors.bulkTemperature = estimates.bulkTemperature.back();
        errors.temperature = estimates.exitTemperature;
        errors.velocity = estimates.exitVelocity;
        summary = AccurateRunSummary(
            run.Inputs, *records, estimates.tolerance, errors,
            run.FieldLaw ? SummaryMaterialInputs::Written : SummaryMaterialInputs::LeftOut);
    } else {
        summary = StandardRunSummary(run.Inputs, *records);
    }
    // The law and the design quantities, from the same full solution vellmar-run uses: the
    // accurate solution's own grid when the run still holds it, else the reported one.
    const RunParameters& p = run.Inputs;
    if (!run.FieldLaw && !run.MaterialLaw) {
        throw VellmarError(
            "The summary of a material's own law needs that law, which a result pickled by an "
            "older vellmar does not carry");
    }
    const SutterbyLaw fieldLaw(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB);
    const ViscosityLaw& law = run.MaterialLaw ? *run.MaterialLaw : fieldLaw;
    AddLawSummary(summary, law);
    AddDesignSummary(summary, ComputeDesignQuantities(run.Full ? *run.Full : run.Output, p, law),
                     *records);
    AddWarningsSummary(summary, run.Warnings);
    summary.At("inputs").Set("output", JsonValue());
    return summary;
}

}  // namespace vellmar::scripting
