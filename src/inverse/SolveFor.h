#pragma once
// Solving for one input: the value of a case's input (its flow rate, a length, a
// temperature) at which one output (its pressure drop, a temperature, a wall shear rate)
// meets a target.
//
// The input's range is scanned first with cheap solves at a loose tolerance, in equal
// steps of the logarithm for a scale and in equal steps for a temperature; every sign
// change of (output − target) between neighbouring points is a bracket. In each bracket
// the accurate solution at the case's own tolerance is then solved a few times, starting
// from where the scan puts the root, until two solves bracket it closely, and GSL's Brent
// solver closes the bracket. A target can have several roots, where the curve folds back
// (the melt heats and thins as it flows faster), or none; every root found is reported
// with the slope's sign, and a target out of reach names what the range reaches.
//
// A fold narrower than the scan's steps can hide between two of its points: more scan
// points (SolveOptions::scanPoints) find it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case/Case.h"
#include "inverse/CaseQuantities.h"
#include "inverse/ForwardSolves.h"
#include "units/Quantity.h"

namespace vellmar {

//! What an output is to equal.
struct InverseTarget {
    InverseOutput output = InverseOutput::PressureDrop;
    double value = 0.0;  //!< [the output's unit]
};

struct SolveOptions {
    //! The range searched; empty: DefaultInputRange.
    std::optional<InputRange> range;
    //! Points of the scan, ends included; 0 chooses four per decade of a scale and one per
    //! 12.5 K of a temperature, at least 5 and at most 41.
    int scanPoints = 0;
    //! Relative tolerance of the scan's solves [-]: loose, since they only bracket roots.
    double scanTolerance = 1e-3;
    //! The units of the messages' numbers.
    UnitSystem units = UnitSystem::Cgs;
    //! Called after every step of every forward solve (CaseRunOptions::progress); returning
    //! false stops the question with RunCancelled. May be empty.
    std::function<bool(const AccurateProgress&)> progress;
};

enum class Branch {
    Rising,   //!< the output grows with the input there
    Falling,  //!< the output falls as the input grows
};

//! One root: an input value that meets the target.
struct InverseRoot {
    double input = 0.0;  //!< [the input's unit]
    //! How far the exact model's root may lie from `input` [the input's unit]: the output's
    //! error estimate carried through the local slope, plus the root finder's own
    //! tolerance.
    double inputUncertainty = 0.0;
    //! The root finder's share of the uncertainty: the distance to the root of the line
    //! through the last two solves around it [the input's unit].
    double finderTolerance = 0.0;
    //! The output the accurate solution gives at `input`, with its error estimate.
    OutputValue output;
    //! d output / d input there, from the solves around the root [output unit/input unit]
    double slope = 0.0;
    Branch branch = Branch::Rising;
};

struct InverseAnswer {
    InverseInput input = InverseInput::FlowRate;
    InverseTarget target;
    InputRange range;  //!< the range searched
    //! Every root found, the input increasing.
    std::vector<InverseRoot> roots;
    //! The output over the scan's points, lowest and highest [the output's unit]: the
    //! scan's loose solves, to within their tolerance. Empty when no scan point solved.
    std::optional<InputRange> reachable;
    //! Why no root is reported; empty when there are roots.
    std::string message;
    //! What else a reader should know: scan points where the solution failed, a bracket of
    //! the scan that the accurate solution did not confirm.
    std::vector<std::string> notes;
    ForwardCounts counts;
};

//! The values of `input` of case `c` (its other inputs as they are, the accurate solution
//! at its tolerance; its solution kind does not matter) where `target.output` equals
//! `target.value`. Throws CaseRejected naming what is wrong with a range that cannot be
//! scanned, a target that is not finite, a scan of fewer than 3 points or a scan tolerance
//! outside the accurate solution's range; RunCancelled passes through.
InverseAnswer SolveFor(const Case& c, InverseInput input, const InverseTarget& target,
                       const SolveOptions& options = {});

//! `value` of `quantity` printed in `system`, as the answers' messages print numbers.
std::string QuantityText(double value, Quantity quantity, UnitSystem system);

namespace detail {

//! The scan's input values: `points` from range.low to range.high, in equal steps of the
//! logarithm for a scale input.
std::vector<double> ScanPoints(InverseInput input, const InputRange& range, int points);

//! The default number of scan points of `range`.
int DefaultScanPoints(InverseInput input, const InputRange& range);

//! The root of (output `index` of `solves` − `target`) between the scan's points `a` and
//! `b` (whose loose values lie on either side of it), by solves at the case's tolerance;
//! nothing, with the reason in `note`, when those solves do not confirm a root there.
std::optional<InverseRoot> RefineRoot(ForwardSolves& solves, std::size_t index, double target,
                                      const ForwardSample& a, const ForwardSample& b,
                                      const InputRange& range, UnitSystem units, std::string& note);

//! Refuses, with CaseRejected naming what is wrong, a question that cannot be asked: a range
//! that cannot be scanned, too few scan points, a tolerance out of the accurate solution's
//! range.
void CheckQuestion(const Case& c, InverseInput input, const InputRange& range,
                   const SolveOptions& options);

//! The scan's solves over `range`, in the order of the input, a failed loose solve tried
//! again at a tighter tolerance; a note on the points that failed all the same.
std::vector<const ForwardSample*> Scan(ForwardSolves& solves, const InputRange& range,
                                       const SolveOptions& options,
                                       std::vector<std::string>& notes);

}  // namespace detail

}  // namespace vellmar
