#include "app/CaseRunner.h"

#include <utility>

#include "app/MaterialFieldChecks.h"
#include "app/RunInputs.h"
#include "app/RunWarnings.h"
#include "laws/ParameterLimits.h"
#include "laws/SutterbyLaw.h"
#include "report/InputSummary.h"
#include "report/ResultTables.h"
#include "report/RunSummary.h"
#include "solver/SimulateFlow.h"

namespace vellmar {

namespace {

//! The law a case runs: the material's own when it is not a Sutterby law (whose parameters
//! the five fields hold), else the Sutterby law of the five fields.
std::shared_ptr<const ViscosityLaw> LawOf(const Case& c, const RunParameters& p, bool& fieldLaw) {
    const Material* material = c.material.material.get();
    if (material != nullptr && material->law && material->law->Name() != "sutterby") {
        fieldLaw = false;
        return std::shared_ptr<const ViscosityLaw>(material->law->Clone());
    }
    fieldLaw = true;
    return std::make_shared<const SutterbyLaw>(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA,
                                               p.ShiftBB);
}

//! What `c`'s material is called in a refusal: its file, or what it is.
std::string MaterialName(const Case& c) {
    if (c.material.file) {
        return *c.material.file;
    }
    if (c.material.material && !c.material.material->file.empty()) {
        return c.material.material->file;
    }
    return "the material";
}

void Check(const Case& c, const RunParameters& p, const CaseRunOptions& options,
           const ViscosityLaw& law, bool fieldLaw) {
    if (const std::optional<std::string> message = CheckRunParameters(p)) {
        throw CaseRejected(*message);
    }
    bool named = false;
    for (std::string_view name : options.materialFieldNames) {
        named = named || !name.empty();
    }
    if (named) {
        if (const std::optional<std::string> message =
                CheckMaterialFields(p, options.materialFieldNames)) {
            throw CaseRejected(*message);
        }
    }
    if (c.solution.kind == SolutionKind::Standard && !fieldLaw) {
        throw CaseRejected(MaterialName(c) + ": the " + law.Name() +
                           " law needs the accurate solution: the standard solution knows only "
                           "the Sutterby law of the five material fields");
    }
    if (c.solution.kind == SolutionKind::Accurate &&
        !(c.solution.tolerance >= MinimumAccurateTolerance &&
          c.solution.tolerance <= MaximumAccurateTolerance)) {
        throw CaseRejected("Tolerance " + ShortestNumberText(c.solution.tolerance) +
                           " is outside the range " + ShortestNumberText(MinimumAccurateTolerance) +
                           " to " + ShortestNumberText(MaximumAccurateTolerance));
    }
}

}  // namespace

CaseResult RunCase(const Case& c, const CaseRunOptions& options) {
    CaseResult result;
    result.inputs = c;
    result.parameters = ParametersOf(c);
    const RunParameters& p = result.parameters;
    result.law = LawOf(c, p, result.fieldLaw);
    Check(c, p, options, *result.law, result.fieldLaw);

    const MaterialRanges ranges =
        c.material.material ? RangesOf(*c.material.material) : MaterialRanges{};
    if (c.solution.kind == SolutionKind::Standard) {
        // The records of the largest grid take about 1.6 MB; only the rows the march writes
        // are copied out, so that a result costs what its own grid needs.
        const auto records = std::make_unique_for_overwrite<StationRecords>();
        SimulateFlow(p, *records);
        auto full = std::make_shared<const FlowSolution>(FullSolution(*records, p));
        result.output = *full;
        result.full = std::move(full);
        result.warnings = CollectRunWarnings(p, *records, result.output, *result.law,
                                             SolutionKind::Standard, ranges, {});
    } else {
        AccurateOptions accurate;
        accurate.tolerance = c.solution.tolerance;
        accurate.progress = options.progress;
        const auto solved = std::make_unique_for_overwrite<AccurateResult>();
        SolveAccurate(p, *result.law, accurate, *solved);
        result.output = FullSolution(solved->records, p);
        result.warnings = CollectRunWarnings(p, solved->records, solved->full, *result.law,
                                             SolutionKind::Accurate, ranges, solved->warnings);
        AccurateEstimates estimates;
        estimates.tolerance = accurate.tolerance;
        estimates.pressureDrop = std::move(solved->pressureDropError);
        estimates.bulkTemperature = std::move(solved->bulkTempError);
        estimates.exitTemperature = std::move(solved->exitTempError);
        estimates.exitVelocity = std::move(solved->exitVelocityError);
        result.accurate = std::move(estimates);
        result.full = std::make_shared<const FlowSolution>(std::move(solved->full));
    }
    if (options.designQuantities) {
        ComputeCaseDesign(result);
    }
    return result;
}

void ComputeCaseDesign(CaseResult& result) {
    result.design.reset();
    result.designFailure.clear();
    if (!result.law) {
        result.designFailure =
            "the design quantities of a material's own law need that law, which this result "
            "does not carry";
        return;
    }
    try {
        result.design = ComputeDesignQuantities(result.full ? *result.full : result.output,
                                                result.parameters, *result.law);
    } catch (const ComputationError& e) {
        result.designFailure = e.what();
    }
}

std::unique_ptr<StationRecords> RecordsOf(const CaseResult& result) {
    const FlowSolution& out = result.output;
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

std::string ResultFileText(const CaseResult& result, char separator) {
    const auto records = RecordsOf(result);
    // A law other than the five fields' names itself in the input block, as the run
    // command writes it.
    const ViscosityLaw* law = result.fieldLaw ? nullptr : result.law.get();
    if (!result.fieldLaw && law == nullptr) {
        throw VellmarError(
            "The result file of a material's own law needs that law, which this result does "
            "not carry");
    }
    return InputSummaryText(result.parameters, separator, law) +
           ResultTablesText(*records, separator);
}

JsonValue CaseSummary(const CaseResult& result) {
    const auto records = RecordsOf(result);
    const RunParameters& p = result.parameters;
    JsonValue summary;
    if (result.accurate) {
        const AccurateEstimates& estimates = *result.accurate;
        if (estimates.pressureDrop.empty() || estimates.bulkTemperature.empty()) {
            throw VellmarError("Summary of an accurate run without error estimates");
        }
        ExitErrorEstimates errors;
        errors.pressureDrop = estimates.pressureDrop.back();
        errors.bulkTemperature = estimates.bulkTemperature.back();
        errors.temperature = estimates.exitTemperature;
        errors.velocity = estimates.exitVelocity;
        summary = AccurateRunSummary(
            p, *records, estimates.tolerance, errors,
            result.fieldLaw ? SummaryMaterialInputs::Written : SummaryMaterialInputs::LeftOut);
    } else {
        summary = StandardRunSummary(p, *records);
    }
    if (!result.law) {
        throw VellmarError(
            "The summary of a material's own law needs that law, which this result does not "
            "carry");
    }
    if (!result.design) {
        throw ComputationError(result.designFailure);
    }
    AddLawSummary(summary, *result.law);
    AddDesignSummary(summary, *result.design, *records);
    AddWarningsSummary(summary, result.warnings);
    return summary;
}

}  // namespace vellmar
