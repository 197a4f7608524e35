/*
 * Solves a base case at trial values of one input and keeps every finished sample, so that a
 * repeated request costs no new run. At and Retry choose a kind and a tolerance, and Solve looks
 * the pair of kind and value up before it runs the case.
 */
#include "inverse/ForwardSolves.h"

#include <cmath>
#include <utility>

#include "app/CaseRunner.h"
#include "kernels/Error.h"
#include "units/UnitError.h"

namespace vellmar {

ForwardSolves::ForwardSolves(const Case& base, InverseInput input,
                             std::vector<InverseOutput> outputs, double tolerance,
                             double scanTolerance,
                             std::function<bool(const AccurateProgress&)> progress)
    : base_(base),
      input_(input),
      outputs_(std::move(outputs)),
      tolerance_(tolerance),
      scanTolerance_(scanTolerance),
      progress_(std::move(progress)) {
    // OutputOf refuses a result without the accurate solution's estimates.
    base_.solution.kind = SolutionKind::Accurate;
    for (InverseOutput output : outputs_) {
        // All outputs are read from one run, so a single one that needs design quantities requests
        // them for every solve.
        design_ = design_ || NeedsDesign(output);
    }
}

const ForwardSample& ForwardSolves::At(double value, bool loose) {
    // A scan no looser than the case's own tolerance shares the case's solves.
    loose = loose && scanTolerance_ > tolerance_;
    return Solve(value, loose ? 1 : 0, loose ? scanTolerance_ : tolerance_);
}

const ForwardSample& ForwardSolves::Retry(double value) {
    if (!(scanTolerance_ > tolerance_)) {
        return At(value, false);
    }
    // The geometric mean lies midway in the logarithm: 1e-2 and 1e-4 give 1e-3. Kind 2 keeps these
    // samples apart from the scan's.
    return Solve(value, 2, std::sqrt(scanTolerance_ * tolerance_));
}

const ForwardSample& ForwardSolves::Solve(double value, int kind, double tolerance) {
    const auto key = std::make_pair(kind, value);
    if (const auto found = solved_.find(key); found != solved_.end()) {
        return found->second;
    }
    ForwardSample sample;
    sample.input = value;
    (kind == 0 ? counts_.accurateSolves : counts_.scanSolves) += 1;
    // These three exceptions become a stored failure, so a failing value is not solved again;
    // others leave with nothing stored.
    try {
        Case c = WithInput(base_, input_, value);
        c.solution.tolerance = tolerance;
        CaseRunOptions options;
        options.designQuantities = design_;
        options.progress = progress_;
        const CaseResult result = RunCase(c, options);
        for (InverseOutput output : outputs_) {
            sample.outputs.push_back(OutputOf(result, output));
        }
    } catch (const CaseRejected& e) {
        sample.failure = e.what();
    } catch (const ComputationError& e) {
        sample.failure = e.what();
    } catch (const UnitError& e) {
        sample.failure = e.what();
    }
    // Drops outputs read before the failure.
    if (!sample.failure.empty()) {
        sample.outputs.clear();
    }
    return solved_.emplace(key, std::move(sample)).first->second;
}

}  // namespace vellmar
