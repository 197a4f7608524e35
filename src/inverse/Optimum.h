#pragma once
// The largest (or smallest) value of one input for which every limit on the outputs
// holds: "the largest flow rate such that the pressure drop stays below 200 bar and the
// melt below 290 ℃", with the limit that binds.
//
// The input's range is scanned as SolveFor scans it, with every limited output at each
// point. From the range's far end (its top for the largest value) the first point where
// every limit holds is found; between it and its neighbour beyond, each limit that its
// neighbour breaks is solved for, as SolveFor solves, and the nearest of those roots is the
// answer, with that limit active. When the range's end itself meets every limit, the end
// is the answer and no limit binds.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "case/Case.h"
#include "inverse/CaseQuantities.h"
#include "inverse/SolveFor.h"

namespace vellmar {

//! One limit on an output.
struct OutputLimit {
    InverseOutput output = InverseOutput::PressureDrop;
    bool atMost = true;  //!< output ≤ limit; false: output ≥ limit
    double limit = 0.0;  //!< [the output's unit]
};

//! "pressure drop ≤ 200 bar", with the limit printed in `system`.
std::string LimitText(const OutputLimit& limit, UnitSystem system);

enum class Extreme { Largest, Smallest };

struct OptimumAnswer {
    InverseInput input = InverseInput::FlowRate;
    Extreme extreme = Extreme::Largest;
    InputRange range;  //!< the range searched
    //! The extreme value with its uncertainty, and the active limit's output there; empty,
    //! with the reason in `message`, when no value of the range meets every limit.
    std::optional<InverseRoot> optimum;
    //! The index of the active limit among those given; empty when the range's end bounds
    //! the answer.
    std::optional<std::size_t> active;
    //! Every limited output at the answer, in the limits' order, with its error estimate.
    std::vector<OutputValue> outputs;
    std::string message;
    std::vector<std::string> notes;
    ForwardCounts counts;
};

//! The largest or smallest value of `input` of case `c` within the range for which every
//! limit holds. Throws CaseRejected as SolveFor does, and for no limits or a limit that is
//! not finite.
OptimumAnswer Optimize(const Case& c, InverseInput input, Extreme extreme,
                       std::span<const OutputLimit> limits, const SolveOptions& options = {});

}  // namespace vellmar
