// Solving for one input: closed-form answers of the Newtonian tube, every inverse applied
// to a forward run, a folded pressure-drop curve with two roots, and the messages of a
// target out of reach.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "InverseCases.h"
#include "app/CaseRunner.h"
#include "inverse/SolveFor.h"

namespace vellmar {
namespace {

using test::kDensity;
using test::kDiameter;
using test::kEta0;
using test::kFlowRate;
using test::kLength;
using test::kPi;

constexpr double kR = kDiameter / 2.0;  // [cm]

// Each row: an input, a target and the input's closed-form value that meets it
// (Hagen–Poiseuille; see InverseCases.h).
struct ClosedForm {
    const char* name;
    InverseInput input;
    InverseOutput output;
    double target;    // [the output's unit]
    double expected;  // [the input's unit]
};

const ClosedForm kClosedForms[] = {
    // Q = π ΔP R⁴ / (8 η0 L) = π·1e5·0.0016/117.6 = 4.27435 cm³/s
    {"flow rate for a pressure drop", InverseInput::FlowRate, InverseOutput::PressureDrop, 1e5,
     kPi * 1e5 * std::pow(kR, 4) / (8.0 * kEta0 * kLength)},
    // The same as a mass throughput: ρ Q = 5.12922 g/s.
    {"mass flow rate for a pressure drop", InverseInput::MassFlowRate,
     InverseOutput::PressureDrop, 1e5,
     kDensity * kPi * 1e5 * std::pow(kR, 4) / (8.0 * kEta0 * kLength)},
    // L = π ΔP R⁴ / (8 η0 Q) = 17.0974 cm
    {"length for a pressure drop", InverseInput::TubeLength, InverseOutput::PressureDrop, 1e5,
     kPi * 1e5 * std::pow(kR, 4) / (8.0 * kEta0 * kFlowRate)},
    // D = 2 (8 η0 L Q / (π ΔP))^(1/4) = 0.35236 cm
    {"diameter for a pressure drop", InverseInput::TubeDiameter, InverseOutput::PressureDrop, 1e5,
     2.0 * std::pow(8.0 * kEta0 * kLength * kFlowRate / (kPi * 1e5), 0.25)},
    // D = 2 (4 Q / (π γw))^(1/3) = 0.29420 cm
    {"diameter for a wall shear rate", InverseInput::TubeDiameter,
     InverseOutput::OutletWallShearRate, 1000.0,
     2.0 * std::cbrt(4.0 * kFlowRate / (kPi * 1000.0))},
    // τw = 4 η0 Q / (π R³), so Q = π R³ τw / (4 η0) = 4.27435 cm³/s for 1000 gf/cm²
    {"flow rate for a wall shear stress", InverseInput::FlowRate,
     InverseOutput::OutletWallShearStress, 1000.0, kPi * std::pow(kR, 3) * 1000.0 / (4.0 * kEta0)},
    // t = L / u(0) = π R² L / (2 Q), so L = 2 Q t / (π R²) = 39.789 cm for 1 s
    {"length for the shortest residence time", InverseInput::TubeLength,
     InverseOutput::ShortestResidenceTime, 1.0, 2.0 * kFlowRate * 1.0 / (kPi * kR * kR)},
};

TEST(SolveFor, TheNewtonianTubeGivesTheClosedFormAnswers) {
    for (const ClosedForm& row : kClosedForms) {
        SCOPED_TRACE(row.name);
        const InverseAnswer answer =
            SolveFor(test::NewtonianCase(), row.input, {row.output, row.target});
        ASSERT_EQ(answer.roots.size(), 1u) << answer.message;
        const InverseRoot& root = answer.roots.front();
        EXPECT_NEAR(root.input, row.expected, root.inputUncertainty);
        // The uncertainty is an honest bound, but a tight one: the tolerance 1e-5 carried
        // through slopes of order 1.
        EXPECT_LT(root.inputUncertainty, 1e-4 * row.expected);
        EXPECT_GT(root.inputUncertainty, 0.0);
        EXPECT_NEAR(root.output.value, row.target, 2.0 * root.output.error);
        std::printf("%s: %d scan, %d accurate\n", row.name, answer.counts.scanSolves,
                    answer.counts.accurateSolves);
    }
}

}  // namespace
}  // namespace vellmar
