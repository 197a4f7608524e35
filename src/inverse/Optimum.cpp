/*
 * Searches an input's range for its largest or smallest value at which every output limit holds. A
 * loose scan, walked from the far end, brackets the boundary between a point that holds and its
 * neighbour beyond. Each limit the neighbour breaks is refined to a root, and the root nearest the
 * holding point wins. The solves go through one ForwardSolves, whose counts are copied into the
 * answer before it is returned. Limits and sample outputs share one order, so index k pairs them
 * throughout.
 */
#include "inverse/Optimum.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/CaseRunner.h"
#include "inverse/ForwardSolves.h"
#include "kernels/Error.h"

namespace vellmar {

namespace {

// Equality counts as holding: with a limit of 200, a value of 200 passes in both directions. A NaN
// value fails both comparisons and so breaks the limit.
bool Holds(const OutputLimit& limit, double value) {
    return limit.atMost ? value <= limit.limit : value >= limit.limit;
}

// Call it only on a solved sample: a failed one has empty outputs, which the loop would index
// past.
bool AllHold(std::span<const OutputLimit> limits, const ForwardSample& sample) {
    for (std::size_t k = 0; k < limits.size(); ++k) {
        if (!Holds(limits[k], sample.outputs[k].value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string LimitText(const OutputLimit& limit, UnitSystem system) {
    return std::string(OutputWords(limit.output)) + (limit.atMost ? " ≤ " : " ≥ ") +
           QuantityText(limit.limit, OutputQuantity(limit.output), system);
}

OptimumAnswer Optimize(const Case& c, InverseInput input, Extreme extreme,
                       std::span<const OutputLimit> limits, const SolveOptions& options) {
    OptimumAnswer answer;
    answer.input = input;
    answer.extreme = extreme;
    answer.range = options.range ? *options.range : DefaultInputRange(c, input);
    detail::CheckQuestion(c, input, answer.range, options);
    if (limits.empty()) {
        throw CaseRejected("The " + std::string(InputWords(input)) + " needs a limit to be " +
                           (extreme == Extreme::Largest ? "largest" : "smallest") + " within");
    }
    std::vector<InverseOutput> outputs;
    for (const OutputLimit& limit : limits) {
        if (!std::isfinite(limit.limit)) {
            throw CaseRejected("The limit of the " + std::string(OutputWords(limit.output)) +
                               " must be a finite number");
        }
        outputs.push_back(limit.output);
    }
    const UnitSystem units = options.units;
    const Quantity inputKind = InputQuantity(input);
    const std::string inputWords(InputWords(input));
    const std::string rangeText = QuantityText(answer.range.low, inputKind, units) + " to " +
                                  QuantityText(answer.range.high, inputKind, units);

    ForwardSolves solves(c, input, outputs, c.solution.tolerance,
                         std::max(options.scanTolerance, c.solution.tolerance), options.progress);
    // Pointers to samples that `solves` keeps. Later solves leave them valid, since std::map does
    // not move its elements, but they must not outlive `solves`.
    std::vector<const ForwardSample*> samples =
        detail::Scan(solves, answer.range, options, answer.notes);
    // From the far end inwards: the top of the range for the largest value.
    if (extreme == Extreme::Largest) {
        std::reverse(samples.begin(), samples.end());
    }
    // The size stands for "none found". For the largest input with a limit of at most 200, outputs
    // of 310, 180 and 120 at inputs 40, 20 and 10 give first = 1, so the boundary lies between 20
    // and 40.
    std::size_t first = samples.size();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i]->Solved() && AllHold(limits, *samples[i])) {
            first = i;
            break;
        }
    }
    if (first == samples.size()) {
        // Where each limit holds on its own, so that the message says which cannot be met.
        answer.message = "No " + inputWords + " from " + rangeText + " meets every limit:";
        for (std::size_t k = 0; k < limits.size(); ++k) {
            // `where` spans the inputs at which this limit alone holds, `reach` the output's
            // values, each as a minimum and maximum over the solved samples. Gaps do not show:
            // holding at 10 and 40 but not at 20 is reported as 10 to 40.
            std::optional<InputRange> where;
            std::optional<InputRange> reach;
            for (const ForwardSample* s : samples) {
                if (!s->Solved()) {
                    continue;
                }
                const double v = s->outputs[k].value;
                reach = reach ? InputRange{std::min(reach->low, v), std::max(reach->high, v)}
                              : InputRange{v, v};
                if (Holds(limits[k], v)) {
                    where = where ? InputRange{std::min(where->low, s->input),
                                               std::max(where->high, s->input)}
                                  : InputRange{s->input, s->input};
                }
            }
            const Quantity outputKind = OutputQuantity(limits[k].output);
            answer.message += (k == 0 ? " " : "; ") + LimitText(limits[k], units);
            if (!reach) {
                answer.message += " could not be checked: the case solves nowhere in the range";
            } else if (where) {
                answer.message += " holds for " + inputWords + " " +
                                  QuantityText(where->low, inputKind, units) + " to " +
                                  QuantityText(where->high, inputKind, units) + " of the scan";
            } else {
                answer.message += " holds nowhere: the " +
                                  std::string(OutputWords(limits[k].output)) + " reaches " +
                                  QuantityText(reach->low, outputKind, units) + " to " +
                                  QuantityText(reach->high, outputKind, units);
            }
        }
        answer.counts = solves.Counts();
        return answer;
    }

    // Completes an answer from its root. The counts are read after the accurate solve so that they
    // include it. When that solve fails, the optimum stands but `outputs` stays empty.
    auto finish = [&](const InverseRoot& root) {
        answer.optimum = root;
        const ForwardSample& at = solves.At(root.input, false);
        if (at.Solved()) {
            answer.outputs = at.outputs;
            for (std::size_t k = 0; k < limits.size(); ++k) {
                if (answer.active && *answer.active == k) {
                    continue;
                }
                const OutputValue& v = at.outputs[k];
                // Slack is positive on the permitted side, and a breach is noted only beyond the
                // solve's own error: for at most 200 with error 0.5, a value of 200.3 passes and
                // 201 is noted. The active limit is left out because its slack at its own root is
                // near zero.
                const double slack =
                    limits[k].atMost ? limits[k].limit - v.value : v.value - limits[k].limit;
                if (slack < -v.error) {
                    answer.notes.push_back("At the answer the " + LimitText(limits[k], units) +
                                           " does not hold: the scan's loose solves passed it");
                }
            }
        }
        answer.counts = solves.Counts();
        return answer;
    };

    // Null only when the far end itself holds; the branch below then either returns or points it
    // at the accurate solve of that end.
    const ForwardSample* beyondSample = first > 0 ? samples[first - 1] : nullptr;
    if (first == 0) {
        // The range's end meets every limit at the scan's tolerance; the case's own
        // tolerance confirms it, or the limits are solved for between the end and its
        // neighbour.
        const ForwardSample& end = solves.At(samples[0]->input, false);
        if (end.Solved() && AllHold(limits, end)) {
            InverseRoot root;
            root.input = end.input;
            root.output = end.outputs[0];
            answer.notes.push_back("No limit binds: the end of the range " + rangeText +
                                   " does; a wider range may give more");
            return finish(root);
        }
        // The neighbour must be solved and meet every limit, because it becomes the holding side
        // of the bracket once the accurate solve has ruled out the end.
        if (samples.size() < 2 || !samples[1]->Solved() || !AllHold(limits, *samples[1])) {
            answer.message =
                "The end of the range meets every limit only to within the scan's "
                "tolerance, and its neighbour does not";
            answer.counts = solves.Counts();
            return answer;
        }
        first = 1;
        beyondSample = &end;
    }
    const ForwardSample& inside = *samples[first];
    const ForwardSample& beyond = *beyondSample;
    // A failed solve has no outputs to compare with the limits, so no root can be bracketed and
    // `active` stays empty.
    if (!beyond.Solved()) {
        InverseRoot root;
        root.input = inside.input;
        root.output = inside.outputs[0];
        answer.notes.push_back("Beyond " + QuantityText(inside.input, inputKind, units) +
                               " the solution failed: " + beyond.failure +
                               "; the answer is the last scan point that holds, at the scan's "
                               "tolerance");
        return finish(root);
    }
    std::optional<InverseRoot> best;
    for (std::size_t k = 0; k < limits.size(); ++k) {
        // Only a limit that holds inside and breaks beyond needs a root. At least one does:
        // `beyond` is solved here and did not meet every limit.
        if (Holds(limits[k], beyond.outputs[k].value)) {
            continue;
        }
        std::string note;
        const ForwardSample& low = inside.input < beyond.input ? inside : beyond;
        const ForwardSample& high = inside.input < beyond.input ? beyond : inside;
        std::optional<InverseRoot> root =
            detail::RefineRoot(solves, k, limits[k].limit, low, high, answer.range, units, note);
        if (!root) {
            answer.notes.push_back(note);
            continue;
        }
        // The root closest to `inside` wins, since a limit already breaks past it. For the largest
        // input, roots at 32 and 27 with `inside` at 20 give 27; on a tie the earlier limit stays
        // active.
        const bool nearer = !best || (extreme == Extreme::Largest ? root->input < best->input
                                                                  : root->input > best->input);
        if (nearer) {
            best = root;
            answer.active = k;
        }
    }
    if (!best) {
        answer.message = "Between " + QuantityText(inside.input, inputKind, units) + " and " +
                         QuantityText(beyond.input, inputKind, units) +
                         " a limit stops holding, but the accurate solution did not find where";
        answer.counts = solves.Counts();
        return answer;
    }
    return finish(*best);
}

}  // namespace vellmar
