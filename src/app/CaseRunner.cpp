/*
 * Runs one case from its inputs to everything a front end shows or writes of it. RunCase turns the
 * case into parameters, chooses the law, checks both, solves with the standard or the accurate
 * solution and gathers output, warnings and design quantities in a CaseResult. The writers below
 * it take only that CaseResult: RecordsOf rebuilds the station records from its output, and
 * ResultFileText and CaseSummary build on them. A refused case leaves RunCase as an exception,
 * while design quantities that cannot be computed leave their reason in designFailure and the run
 * still counts.
 */
#include "app/CaseRunner.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "app/LargestMeltTemperature.h"
#include "app/MaterialFieldChecks.h"
#include "app/PathEntryLosses.h"
#include "app/PathSummary.h"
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
    // A missing material, a material without a law and one whose law is named sutterby all end at
    // the five fields below, with fieldLaw true.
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

// The half-angle of a taper [degrees].
double HalfAngle(const PathSection& s) {
    // Half the change in diameter over the length is the tangent of the angle: from 2 to 1 over a
    // length of 5 it is 0.1, or about 5.7 degrees. A widening counts like a narrowing, and the
    // length must be above 0, which CheckPath ensures.
    return std::atan(std::fabs(s.diameterOut - s.diameterIn) / 2.0 / s.length) * 180.0 /
           std::numbers::pi;
}

// Needs at least one section, since it reads the front one. The reasons are tried in turn and the
// first that fits is named: a path of two tapered sections is refused for its two sections, not
// for a taper.
void CheckPath(const Case& c) {
    if (c.solution.kind == SolutionKind::Standard && IsFlowPath(c)) {
        std::string why;
        if (c.sections.size() > 1) {
            why = "a path of " + std::to_string(c.sections.size()) + " sections";
        } else if (c.sections.front().Tapered()) {
            why = "a taper";
        } else if (c.sections.front().wall.kind == WallKind::Temperature) {
            why = "a loss at the entry";
        } else {
            why = "a wall that is " + std::string(WallKindName(c.sections.front().wall.kind)) +
                  " rather than held at a temperature";
        }
        throw CaseRejected(
            "The flow path needs the accurate solution (--accurate, or solution = "
            "\"accurate\" in the case file): " +
            why +
            " is beyond the standard solution, which marches one straight tube "
            "with one wall temperature");
    }
    for (std::size_t k = 0; k < c.sections.size(); ++k) {
        const PathSection& s = c.sections[k];
        const std::string name = "Section " + std::to_string(k + 1);
        // The negated form refuses a NaN along with zero and negative values, since a comparison
        // with NaN is false; the two checks below use the same form.
        if (!(s.length > 0.0 && s.diameterIn > 0.0 && s.diameterOut > 0.0 &&
              std::isfinite(s.length) && std::isfinite(s.diameterIn) &&
              std::isfinite(s.diameterOut))) {
            throw CaseRejected(name +
                               ": its length and diameters must be finite and greater "
                               "than 0");
        }
        if (s.wall.kind == WallKind::HeatTransfer && !(s.wall.transferCoefficient >= 0.0)) {
            throw CaseRejected(name + ": its heat-transfer coefficient must be 0 or more");
        }
        if (!(s.entryLoss >= 0.0 && std::isfinite(s.entryLoss))) {
            throw CaseRejected(name + ": its entry loss must be finite and 0 or more");
        }
    }
}

// Throws at the first check that fails, so the order decides which message the user sees: the
// sections come before the parameters that SetPathTube has filled from them, and the law and the
// tolerance come last.
void Check(const Case& c, const RunParameters& p, const CaseRunOptions& options,
           const ViscosityLaw& law, bool fieldLaw) {
    if (!c.sections.empty()) {
        CheckPath(c);
    }
    if (const std::optional<std::string> message = CheckRunParameters(p)) {
        throw CaseRejected(*message);
    }
    // One non-empty name is enough to have the material fields checked, so a caller gives all five
    // names or none.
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
    // Both limits are themselves allowed and a NaN is refused. The standard march passes whatever
    // the tolerance says, because it does not use it.
    if (c.solution.kind == SolutionKind::Accurate &&
        !(c.solution.tolerance >= MinimumAccurateTolerance &&
          c.solution.tolerance <= MaximumAccurateTolerance)) {
        throw CaseRejected("Tolerance " + ShortestNumberText(c.solution.tolerance) +
                           " is outside the range " + ShortestNumberText(MinimumAccurateTolerance) +
                           " to " + ShortestNumberText(MaximumAccurateTolerance));
    }
}

// Only advises: the run has already been solved when this is called. An angle equal to the limit
// gives no warning, and a case without sections gives none at all.
std::vector<std::string> TaperWarnings(const Case& c) {
    std::vector<std::string> warnings;
    for (std::size_t k = 0; k < c.sections.size(); ++k) {
        const double angle = HalfAngle(c.sections[k]);
        if (angle > LubricationHalfAngleLimit) {
            char text[600];
            std::snprintf(text, sizeof text,
                          "Section %zu tapers at a half-angle of %.3g degrees, above %.0f: the "
                          "lubrication approximation takes the flow as fully developed at the "
                          "local radius, which needs the radial velocity and the stretching of "
                          "the melt small beside its shear; the section's pressure drop and "
                          "heating are less reliable than their error bars say",
                          k + 1, angle, LubricationHalfAngleLimit);
            warnings.emplace_back(text);
        }
    }
    return warnings;
}

}  // namespace

bool IsFlowPath(const Case& c) {
    return IsMoreThanOneTube(c.sections);
}

CaseResult RunCase(const Case& c, const CaseRunOptions& options) {
    CaseResult result;
    result.inputs = c;
    result.parameters = ParametersOf(c);
    // Must come before LawOf and Check, which both read the parameters; result.inputs keeps the
    // sections as they were given.
    SetPathTube(c.sections, result.parameters);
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
        if (c.sections.empty()) {
            SolveAccurate(p, *result.law, accurate, *solved);
        } else {
            SolveAccuratePath(p, c.sections, *result.law, accurate, *solved);
            // The user's losses at the entries, which the solution does not compute.
            AddEntryLosses(c.sections, solved->records, solved->full);
        }
        // Taken after AddEntryLosses has worked on the records, so that the reported tables carry
        // the entry losses; the warnings too need the records and the full solution in that state.
        result.output = FullSolution(solved->records, p);
        result.warnings = CollectRunWarnings(p, solved->records, solved->full, *result.law,
                                             SolutionKind::Accurate, ranges, solved->warnings);
        for (std::string& warning : TaperWarnings(c)) {
            result.warnings.push_back(std::move(warning));
        }
        AccurateEstimates estimates;
        estimates.tolerance = accurate.tolerance;
        // These moves give up solved's own lists, so whatever needs the estimates or the sections
        // from here on reads them from result.accurate.
        estimates.pressureDrop = std::move(solved->pressureDropError);
        estimates.bulkTemperature = std::move(solved->bulkTempError);
        estimates.exitTemperature = std::move(solved->exitTempError);
        estimates.exitVelocity = std::move(solved->exitVelocityError);
        estimates.sections = std::move(solved->sections);
        result.accurate = std::move(estimates);
        if (IsFlowPath(c) && options.designQuantities) {
            // A design failure must not cost the user the solved run, so a ComputationError ends
            // here as text; other exceptions still leave RunCase.
            try {
                result.pathDesign = ComputePathDesign(solved->sectionFull, c.sections, p);
                if (const auto hottest = LargestMeltOf(result.accurate->sections))
                    UseLargestMelt(*hottest, *result.pathDesign);
            } catch (const ComputationError& e) {
                result.designFailure = e.what();
            }
        }
        result.full = std::make_shared<const FlowSolution>(std::move(solved->full));
    }
    // For a path designFailure is filled even when pathDesign was computed, so success shows in
    // pathDesign and not in an empty reason. A reason left by ComputePathDesign is kept.
    if (IsFlowPath(c)) {
        // The design quantities belong to one straight tube with one wall temperature; a
        // path reports its numbers per section instead.
        if (result.designFailure.empty()) {
            result.designFailure =
                "the design quantities are those of one straight tube with one wall "
                "temperature; a flow path gives its numbers per section, and " +
                std::string(PathDesignOmissions());
        }
    } else if (options.designQuantities) {
        ComputeCaseDesign(result);
    }
    return result;
}

void ComputeCaseDesign(CaseResult& result) {
    // Cleared first, so that a second call on the same result cannot leave old quantities beside a
    // new reason, or an old reason beside new quantities.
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
        // The accurate solution knows its largest melt temperature between the nodes.
        if (result.accurate) {
            if (const auto hottest = LargestMeltOf(result.accurate->sections))
                UseLargestMelt(*hottest, *result.design);
        }
    } catch (const ComputationError& e) {
        result.designFailure = e.what();
    }
}

std::unique_ptr<StationRecords> RecordsOf(const CaseResult& result) {
    const FlowSolution& out = result.output;
    const int nodeCount = static_cast<int>(out.NodeCount());
    const int stationCount = static_cast<int>(out.StationCount());
    // The records are tables of fixed size, so the counts are checked before anything is copied,
    // and the arrays must match them: 3 nodes at 4 stations need 12 temperatures and 12
    // velocities. Fewer than two nodes or stations are refused as well.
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
    // The records count from 1 and the solution from 0, so station 1, node 1 comes from T(0, 0).
    // Index 0 and the places past the counts are not written here and must not be read.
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
    // The pointer is null on purpose for the five fields' law, so only a null under a false
    // fieldLaw means that the result lacks its law.
    if (!result.fieldLaw && law == nullptr) {
        throw VellmarError(
            "The result file of a material's own law needs that law, which this result does "
            "not carry");
    }
    return InputSummaryText(result.parameters, separator, law,
                            IsFlowPath(result.inputs) ? &result.inputs.sections : nullptr) +
           ResultTablesText(*records, separator);
}

JsonValue CaseSummary(const CaseResult& result) {
    const auto records = RecordsOf(result);
    const RunParameters& p = result.parameters;
    JsonValue summary;
    if (result.accurate) {
        const AccurateEstimates& estimates = *result.accurate;
        // The lists run from inlet to outlet, so back() is the estimate at the outlet; an empty
        // list has no last element and is refused first.
        if (estimates.pressureDrop.empty() || estimates.bulkTemperature.empty()) {
            throw VellmarError("Summary of an accurate run without error estimates");
        }
        ExitErrorEstimates errors;
        errors.pressureDrop = estimates.pressureDrop.back();
        errors.bulkTemperature = estimates.bulkTemperature.back();
        errors.temperature = estimates.exitTemperature;
        errors.velocity = estimates.exitVelocity;
        // When the material's own law ran, the five fields did not shape the flow, so they are
        // left out of the summary's inputs.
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
    // A path returns here because RunCase leaves its design empty: going on would throw its
    // designFailure although the run is complete.
    if (result.accurate && IsFlowPath(result.inputs)) {
        AddLawSummary(summary, *result.law);
        AddPathSummary(summary, result, *records);
        AddWarningsSummary(summary, result.warnings);
        return summary;
    }
    // A run made with designQuantities off has neither design nor reason, so a single tube needs
    // them on to be summarised.
    if (!result.design) {
        throw ComputationError(result.designFailure);
    }
    AddLawSummary(summary, *result.law);
    AddDesignSummary(summary, *result.design, *records);
    AddWarningsSummary(summary, result.warnings);
    return summary;
}

}  // namespace vellmar
