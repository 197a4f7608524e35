#pragma once
// The forward solves of an inverse question: the case with one input set to a value, run
// through the case runner with the accurate solution at a given tolerance, and the outputs
// the question looks at read off with their error estimates. Every solve is kept, so that
// a value asked for twice is solved once, and counted.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accurate/AccurateSolution.h"
#include "case/Case.h"
#include "inverse/CaseQuantities.h"

namespace vellmar {

//! One forward solve.
struct ForwardSample {
    double input = 0.0;  //!< [the input's unit]
    //! The outputs asked for, in the order they were asked; empty when the solve failed.
    std::vector<OutputValue> outputs;
    //! Why the solve failed: the case runner's refusal or the solution's failure.
    std::string failure;
    bool Solved() const { return failure.empty(); }
};

//! How many forward solves an inverse question ran.
struct ForwardCounts {
    int scanSolves = 0;      //!< at the scan's loose tolerance
    int accurateSolves = 0;  //!< at the case's own tolerance
};

class ForwardSolves {
  public:
    //! Solves of `base` varying `input`, reading `outputs`. The case's solution becomes the
    //! accurate one at `tolerance`; the scan's solves use `scanTolerance`. `progress`, when
    //! given, is every solve's CaseRunOptions::progress: returning false stops the question
    //! with RunCancelled.
    ForwardSolves(const Case& base, InverseInput input, std::vector<InverseOutput> outputs,
                  double tolerance, double scanTolerance,
                  std::function<bool(const AccurateProgress&)> progress = {});

    //! The solve at `value` at the case's tolerance (`loose` false) or the scan's.
    //! Refusals and failures of the solution are kept in the sample, never thrown;
    //! RunCancelled and other errors pass.
    const ForwardSample& At(double value, bool loose);
    //! The solve at `value` at a tolerance between the scan's and the case's (their
    //! geometric mean), for a scan point whose loose solve failed; counted as a scan solve.
    const ForwardSample& Retry(double value);

    const ForwardCounts& Counts() const { return counts_; }
    InverseInput Input() const { return input_; }
    const std::vector<InverseOutput>& Outputs() const { return outputs_; }
    double Tolerance() const { return tolerance_; }

  private:
    //! The solve at `value` at `tolerance`, kept under `kind`.
    const ForwardSample& Solve(double value, int kind, double tolerance);

    Case base_;
    InverseInput input_;
    std::vector<InverseOutput> outputs_;
    double tolerance_;
    double scanTolerance_;
    bool design_ = false;
    std::function<bool(const AccurateProgress&)> progress_;
    std::map<std::pair<int, double>, ForwardSample> solved_;
    ForwardCounts counts_;
};

}  // namespace vellmar
