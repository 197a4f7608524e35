#include "inverse/SolveFor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "accurate/AccurateSolution.h"
#include "app/CaseRunner.h"
#include "inverse/BrentRoot.h"
#include "kernels/Error.h"
#include "laws/ParameterLimits.h"
#include "units/QuantityFormat.h"

namespace vellmar {

namespace {

//! A solve inside a root's refinement that failed; its message becomes the root's note.
class RefinementFailure : public VellmarError {
  public:
    using VellmarError::VellmarError;
};

//! How close the root finder brings the output to the target, as a share of the output's
//! own error estimate [-]: its part of the uncertainty then stays a tenth of the estimate's.
constexpr double kTargetShare = 0.1;
//! How far the first steps of a refinement reach past the root the slope predicts [-], so
//! that the two solves bracket it although the slope is only roughly known.
constexpr double kOvershoot = 1.5;
//! Steps a refinement takes to bracket its root before it falls back on the scan's points.
constexpr int kBracketSteps = 4;
//! How far the two solves that give a root's slope must differ, in their errors [-].
constexpr double kSlopeClearance = 20.0;
//! Iterations of the Brent solver after the bracket.
constexpr int kBrentIterations = 40;
//! Brackets narrower than this share of the input stop the root finder: rounding [-].
constexpr double kNarrowestBracket = 1e-13;

//! The coordinate the scan is equally spaced in: the logarithm of a scale, a temperature
//! itself.
double Coordinate(InverseInput input, double x) {
    return IsScaleInput(input) ? std::log(x) : x;
}

double FromCoordinate(InverseInput input, double u) {
    return IsScaleInput(input) ? std::exp(u) : u;
}

//! A solve of a root's refinement.
struct Point {
    double x = 0.0;      //!< the input [its unit]
    double u = 0.0;      //!< its coordinate
    double g = 0.0;      //!< output − target [the output's unit]
    double m = 0.0;      //!< the same measured for the steps: see RefineRoot [-]
    double error = 0.0;  //!< the output's estimate [the output's unit]
};

}  // namespace

std::string QuantityText(double value, Quantity quantity, UnitSystem system) {
    return FormatQuantity(value, quantity, system, 6);
}

namespace detail {

int DefaultScanPoints(InverseInput input, const InputRange& range) {
    double points = 0.0;
    if (IsScaleInput(input)) {
        points = 4.0 * std::log10(range.high / range.low) + 1.0;
    } else {
        points = (range.high - range.low) / 12.5 + 1.0;
    }
    return static_cast<int>(std::clamp(std::ceil(points), 5.0, 41.0));
}

std::vector<double> ScanPoints(InverseInput input, const InputRange& range, int points) {
    std::vector<double> xs;
    const double u0 = Coordinate(input, range.low);
    const double u1 = Coordinate(input, range.high);
    for (int i = 0; i < points; ++i) {
        xs.push_back(i == 0            ? range.low
                     : i == points - 1 ? range.high
                                       : FromCoordinate(input, u0 + (u1 - u0) * i / (points - 1)));
    }
    return xs;
}

std::optional<InverseRoot> RefineRoot(ForwardSolves& solves, std::size_t index, double target,
                                      const ForwardSample& a, const ForwardSample& b,
                                      const InputRange& range, UnitSystem units,
                                      std::string& note) {
    const InverseInput input = solves.Input();
    const InverseOutput output = solves.Outputs()[index];
    const Quantity inputKind = InputQuantity(input);
    // The steps are taken on ln(output) against the coordinate where the output is a
    // positive quantity (a pressure, a rate, a time): a flow that follows a power law is a
    // straight line there, so that the secant lands on the root at once. Temperatures
    // stay as they are.
    const bool logarithmic = OutputQuantity(output) != Quantity::Temperature && target > 0.0;
    auto measure = [&](double y) {
        return logarithmic && y > 0.0 ? std::log(y / target) : (y - target) / std::abs(target);
    };
    std::vector<Point> tight;  // the solves at the case's tolerance, in the order made
    // The solve at coordinate `u`, or at input `x` exactly when it is given.
    auto solveAt = [&](double u, std::optional<double> x) -> Point {
        for (const Point& p : tight) {
            if (p.u == u) {
                return p;
            }
        }
        const double value = x ? *x : FromCoordinate(input, u);
        const ForwardSample& sample = solves.At(value, false);
        if (!sample.Solved()) {
            throw RefinementFailure(sample.failure);
        }
        const OutputValue& out = sample.outputs[index];
        tight.push_back({value, u, out.value - target, measure(out.value), out.error});
        return tight.back();
    };
    auto solve = [&](double u) { return solveAt(u, std::nullopt); };
    auto solveInput = [&](double x) { return solveAt(Coordinate(input, x), x); };
    auto between = [&] {
        return "Between " + QuantityText(a.input, inputKind, units) + " and " +
               QuantityText(b.input, inputKind, units);
    };
    const double ua = Coordinate(input, a.input);
    const double ub = Coordinate(input, b.input);
    const double ma = measure(a.outputs[index].value);
    const double mb = measure(b.outputs[index].value);
    const double uLow = Coordinate(input, range.low);
    const double uHigh = Coordinate(input, range.high);
    try {
        // Where the scan's line puts the root, and the slope it gives.
        double slope = (mb - ma) / (ub - ua);
        Point best = solve(ua + (ub - ua) * ma / (ma - mb));
        std::optional<std::pair<Point, Point>> bracket;
        for (int step = 0; step < kBracketSteps && !bracket && best.g != 0.0; ++step) {
            if (!(slope != 0.0) || !std::isfinite(slope)) {
                break;
            }
            const Point p = solve(std::clamp(best.u - kOvershoot * best.m / slope, uLow, uHigh));
            if ((p.g < 0.0) != (best.g < 0.0)) {
                bracket = best.u < p.u ? std::make_pair(best, p) : std::make_pair(p, best);
                break;
            }
            slope = (p.m - best.m) / (p.u - best.u);
            if (std::abs(p.g) < std::abs(best.g)) {
                best = p;
            }
        }
        if (!bracket && best.g != 0.0) {
            // The steps did not bracket the root: the closest pair of the solves made and
            // the scan's own two points, at the case's tolerance, may.
            solveInput(a.input);
            solveInput(b.input);
            std::vector<Point> sorted = tight;
            std::sort(sorted.begin(), sorted.end(),
                      [](const Point& l, const Point& r) { return l.u < r.u; });
            for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
                if ((sorted[i].g < 0.0) != (sorted[i + 1].g < 0.0)) {
                    bracket = std::make_pair(sorted[i], sorted[i + 1]);
                    break;
                }
            }
            if (!bracket) {
                note = between() +
                       " the scan's loose solves cross the target but the accurate solution "
                       "does not: the " +
                       std::string(OutputWords(output)) +
                       " stays within the scan's error of the target there, or folds back";
                return std::nullopt;
            }
        }
        bool converged = best.g == 0.0;
        if (bracket) {
            auto f = [&](double u) { return solve(u).m; };
            auto done = [&](double root, double lower, double upper) {
                const Point p = solve(root);
                return std::abs(p.g) <= kTargetShare * p.error ||
                       upper - lower <=
                           kNarrowestBracket * std::max(std::abs(lower), std::abs(upper));
            };
            const BrentOutcome outcome =
                BrentRoot(f, bracket->first.u, bracket->second.u, done, kBrentIterations);
            converged = outcome.converged;
            best = solve(outcome.root);
            // Brent's estimate is one of its evaluations, but the closest solve of all
            // counts.
            for (const Point& p : tight) {
                if (std::abs(p.g) < std::abs(best.g)) {
                    best = p;
                }
            }
        }
        // The slope from the nearest other solve whose difference from the root's stands
        // well clear of the two solves' errors, so that their noise does not make it; when
        // none does, from the one that differs most.
        std::optional<Point> other;
        std::optional<Point> widest;
        for (const Point& p : tight) {
            if (p.u == best.u) {
                continue;
            }
            const double difference = std::abs(p.g - best.g);
            if (!widest || difference > std::abs(widest->g - best.g)) {
                widest = p;
            }
            if (difference >= kSlopeClearance * (p.error + best.error) &&
                (!other || std::abs(p.u - best.u) < std::abs(other->u - best.u))) {
                other = p;
            }
        }
        if (!other) {
            other = widest;
        }
        if (!other || std::abs(other->g - best.g) < kSlopeClearance * (other->error + best.error)) {
            // The solves lie too close together: the scan's far point gives the slope.
            other = solveInput(std::abs(a.input - best.x) > std::abs(b.input - best.x) ? a.input
                                                                                       : b.input);
        }
        const double dx = other->x - best.x;
        const double localSlope = (other->g - best.g) / dx;
        if (!(localSlope != 0.0) || !std::isfinite(localSlope)) {
            note = "At " + QuantityText(best.x, inputKind, units) + " the " +
                   std::string(OutputWords(output)) + " does not change with the " +
                   std::string(InputWords(input));
            return std::nullopt;
        }
        InverseRoot root;
        root.input = best.x;
        root.finderTolerance = converged ? std::abs(best.g / localSlope) : std::abs(dx);
        root.inputUncertainty = best.error / std::abs(localSlope) + root.finderTolerance;
        root.output = {best.g + target, best.error};
        root.slope = localSlope;
        root.branch = localSlope >= 0.0 ? Branch::Rising : Branch::Falling;
        return root;
    } catch (const RefinementFailure& e) {
        note = between() + " the accurate solution failed: " + e.what();
        return std::nullopt;
    }
}

void CheckQuestion(const Case& c, InverseInput input, const InputRange& range,
                   const SolveOptions& options) {
    if (const std::optional<std::string> problem = CheckInputRange(input, range)) {
        throw CaseRejected(*problem);
    }
    // A flow path's bores, lengths and walls are its sections' own: the case's one tube
    // length, diameter and wall temperature do not reach its run.
    if (IsMoreThanOneTube(c.sections) &&
        (input == InverseInput::TubeLength || input == InverseInput::TubeDiameter ||
         input == InverseInput::WallTemperature)) {
        throw CaseRejected("The case is a flow path of " + std::to_string(c.sections.size()) +
                           " sections, each with its own length, bore and wall: its " +
                           std::string(InputWords(input)) +
                           " cannot be solved for; ask for the flow rate or the inlet "
                           "temperature instead");
    }
    if (options.scanPoints != 0 && options.scanPoints < 3) {
        throw CaseRejected("A scan needs at least 3 points, not " +
                           std::to_string(options.scanPoints));
    }
    for (const double tolerance : {options.scanTolerance, c.solution.tolerance}) {
        if (!(tolerance >= MinimumAccurateTolerance && tolerance <= MaximumAccurateTolerance)) {
            throw CaseRejected("Tolerance " + ShortestNumberText(tolerance) +
                               " is outside the range " +
                               ShortestNumberText(MinimumAccurateTolerance) + " to " +
                               ShortestNumberText(MaximumAccurateTolerance));
        }
    }
}

std::vector<const ForwardSample*> Scan(ForwardSolves& solves, const InputRange& range,
                                       const SolveOptions& options,
                                       std::vector<std::string>& notes) {
    const InverseInput input = solves.Input();
    const Quantity inputKind = InputQuantity(input);
    const std::string inputWords(InputWords(input));
    std::vector<const ForwardSample*> samples;
    const int points =
        options.scanPoints != 0 ? options.scanPoints : detail::DefaultScanPoints(input, range);
    std::vector<const ForwardSample*> failed;
    for (double x : detail::ScanPoints(input, range, points)) {
        const ForwardSample* sample = &solves.At(x, true);
        if (!sample->Solved()) {
            // A loose solve can lose a steep front of viscous heating that a tighter one
            // follows: the point is tried once more, between the two tolerances.
            sample = &solves.Retry(x);
        }
        samples.push_back(sample);
        if (!sample->Solved()) {
            failed.push_back(sample);
        }
    }
    const UnitSystem units = options.units;
    if (!failed.empty()) {
        notes.push_back("The solution failed at " + std::to_string(failed.size()) + " of the " +
                        std::to_string(points) + " scan points (" + inputWords + " " +
                        QuantityText(failed.front()->input, inputKind, units) +
                        (failed.size() > 1
                             ? " to " + QuantityText(failed.back()->input, inputKind, units)
                             : std::string()) +
                        "): " + failed.front()->failure);
    }
    return samples;
}

}  // namespace detail

InverseAnswer SolveFor(const Case& c, InverseInput input, const InverseTarget& target,
                       const SolveOptions& options) {
    InverseAnswer answer;
    answer.input = input;
    answer.target = target;
    answer.range = options.range ? *options.range : DefaultInputRange(c, input);
    const std::string inputWords(InputWords(input));
    const std::string outputWords(OutputWords(target.output));
    const Quantity inputKind = InputQuantity(input);
    const Quantity outputKind = OutputQuantity(target.output);
    detail::CheckQuestion(c, input, answer.range, options);
    if (!std::isfinite(target.value)) {
        throw CaseRejected("The target of the " + outputWords + " must be a finite number");
    }
    ForwardSolves solves(c, input, {target.output}, c.solution.tolerance,
                         std::max(options.scanTolerance, c.solution.tolerance), options.progress);
    std::vector<const ForwardSample*> solved;
    std::vector<const ForwardSample*> failed;
    for (const ForwardSample* sample : detail::Scan(solves, answer.range, options, answer.notes)) {
        (sample->Solved() ? solved : failed).push_back(sample);
    }
    const UnitSystem units = options.units;
    const std::string rangeText = QuantityText(answer.range.low, inputKind, units) + " to " +
                                  QuantityText(answer.range.high, inputKind, units);
    if (solved.empty()) {
        answer.message = "The case could not be solved at any " + inputWords + " from " +
                         rangeText + ": " + failed.front()->failure;
        answer.counts = solves.Counts();
        return answer;
    }
    InputRange reachable{solved.front()->outputs[0].value, solved.front()->outputs[0].value};
    for (const ForwardSample* s : solved) {
        reachable.low = std::min(reachable.low, s->outputs[0].value);
        reachable.high = std::max(reachable.high, s->outputs[0].value);
    }
    answer.reachable = reachable;

    int brackets = 0;
    for (std::size_t i = 0; i + 1 < solved.size(); ++i) {
        const double g0 = solved[i]->outputs[0].value - target.value;
        const double g1 = solved[i + 1]->outputs[0].value - target.value;
        if ((g0 < 0.0) == (g1 < 0.0)) {
            continue;
        }
        ++brackets;
        std::string note;
        std::optional<InverseRoot> root = detail::RefineRoot(
            solves, 0, target.value, *solved[i], *solved[i + 1], answer.range, units, note);
        if (!root) {
            answer.notes.push_back(note);
            continue;
        }
        // Two brackets may lead to the same root of the accurate solution.
        const bool known =
            std::any_of(answer.roots.begin(), answer.roots.end(), [&](const InverseRoot& r) {
                return std::abs(r.input - root->input) <=
                       r.inputUncertainty + root->inputUncertainty;
            });
        if (!known) {
            answer.roots.push_back(*root);
        }
    }
    std::sort(answer.roots.begin(), answer.roots.end(),
              [](const InverseRoot& l, const InverseRoot& r) { return l.input < r.input; });
    if (answer.roots.empty()) {
        const std::string targetText = QuantityText(target.value, outputKind, units);
        if (brackets == 0) {
            answer.message = "No " + inputWords + " from " + rangeText + " gives a " + outputWords +
                             " of " + targetText + ": over that range it reaches " +
                             QuantityText(reachable.low, outputKind, units) + " to " +
                             QuantityText(reachable.high, outputKind, units) +
                             " (to within the scan's tolerance " +
                             ShortestNumberText(options.scanTolerance) + ")";
        } else {
            answer.message = "The scan of the " + inputWords + " from " + rangeText +
                             " crosses a " + outputWords + " of " + targetText +
                             ", but the accurate solution confirmed no root there";
        }
    }
    answer.counts = solves.Counts();
    return answer;
}

}  // namespace vellmar
