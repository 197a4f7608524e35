#pragma once
// Cases of the inverse tests: the window's default case and a Newtonian tube whose flow
// has closed-form answers.

#include "case/Case.h"
#include "common/DefaultParameters.h"

namespace vellmar::test {

//! The window's default inputs, run with the accurate solution at `tolerance`.
inline Case DefaultAccurateCase(double tolerance = 1e-5) {
    Case c = CaseOf(vellmar::testing::DefaultParameters());
    c.solution.kind = SolutionKind::Accurate;
    c.solution.tolerance = tolerance;
    return c;
}

// The Newtonian tube: the Sutterby law with A = 0 is η = η0 at every shear rate, and with
// AA = BB = 0 its shift factor is 1 at every temperature, so that the heating the flow
// still computes does not touch the flow. Its flow is Hagen–Poiseuille's exactly:
//   ΔP = 8 η0 L Q / (π R⁴),  τw = ΔP R / (2 L),  γw = 4 Q / (π R³),  u(0) = 2 Q / (π R²).
// Stress and viscosity are both in gram-force (gf/cm², gf·s/cm²), so no g = 980.665
// enters: (gf·s/cm²)(cm)(cm³/s)/cm⁴ = gf/cm².
inline constexpr double kEta0 = 1.47;     // [gf·s/cm²]
inline constexpr double kDiameter = 0.4;  // [cm]
inline constexpr double kLength = 10.0;   // [cm]
inline constexpr double kFlowRate = 2.5;  // [cm³/s]
inline constexpr double kDensity = 1.2;   // [g/cm³]
inline constexpr double kPi = 3.14159265358979323846;

inline Case NewtonianCase(double tolerance = 1e-5) {
    Case c = DefaultAccurateCase(tolerance);
    c.material.fields.eta0 = kEta0;
    c.material.fields.a = 0.0;
    c.material.fields.aa = 0.0;
    c.material.fields.bb = 0.0;
    c.tube = {kDiameter, kLength};
    c.flow.volumetricFlowRate = kFlowRate;
    c.thermal.density = kDensity;
    return c;
}

}  // namespace vellmar::test
