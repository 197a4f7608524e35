#pragma once
// What the accurate solution of the window's default inputs at the default tolerance costs,
// in counts of work rather than seconds: recorded from the release build, and the budget the
// tests hold it to.
//
// The counts are deterministic for one build, but the integrator's step-size choices shift
// by a few per cent with the compiler, the optimisation level and the SUNDIALS release, so
// each budget allows 15 % over the record. A change of the method's own settings shows far
// beyond that: one more refinement round or a ten times looser integrator share (which
// ends in a refinement) nearly doubles the steps. The grid is set by a rule, not by the
// integrator, so its size is held exactly.

namespace vellmar::testing {

struct DefaultRunCost {
    long long steps;           //!< accepted axial steps of the three runs
    long long rhsEvaluations;  //!< right-hand sides of the energy equation
    long long flowSolutions;   //!< solutions of the flow-rate condition
    long long lawEvaluations;  //!< viscosity-law calls
    int radialNodes;           //!< nodes of the fine grid
};

inline constexpr DefaultRunCost kDefaultRunRecord = {682, 865, 1168, 0, 37};
inline constexpr double kDefaultRunMargin = 0.15;  //!< allowed above the record [-]

//! The most `recorded` may grow to.
inline constexpr long long Budget(long long recorded) {
    return static_cast<long long>(static_cast<double>(recorded) * (1.0 + kDefaultRunMargin));
}

}  // namespace vellmar::testing
