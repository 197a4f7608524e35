// Solving for one input: closed-form answers of the Newtonian tube, every inverse applied
// to a forward run, a folded pressure-drop curve with two roots, and the messages of a
// target out of reach.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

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
    {"mass flow rate for a pressure drop", InverseInput::MassFlowRate, InverseOutput::PressureDrop,
     1e5, kDensity* kPi * 1e5 * std::pow(kR, 4) / (8.0 * kEta0 * kLength)},
    // L = π ΔP R⁴ / (8 η0 Q) = 17.0974 cm
    {"length for a pressure drop", InverseInput::TubeLength, InverseOutput::PressureDrop, 1e5,
     kPi * 1e5 * std::pow(kR, 4) / (8.0 * kEta0 * kFlowRate)},
    // D = 2 (8 η0 L Q / (π ΔP))^(1/4) = 0.35236 cm
    {"diameter for a pressure drop", InverseInput::TubeDiameter, InverseOutput::PressureDrop, 1e5,
     2.0 * std::pow(8.0 * kEta0 * kLength * kFlowRate / (kPi * 1e5), 0.25)},
    // D = 2 (4 Q / (π γw))^(1/3) = 0.29420 cm
    {"diameter for a wall shear rate", InverseInput::TubeDiameter,
     InverseOutput::OutletWallShearRate, 1000.0, 2.0 * std::cbrt(4.0 * kFlowRate / (kPi * 1000.0))},
    // τw = 4 η0 Q / (π R³), so Q = π R³ τw / (4 η0) = 4.27435 cm³/s for 1000 gf/cm²
    {"flow rate for a wall shear stress", InverseInput::FlowRate,
     InverseOutput::OutletWallShearStress, 1000.0, kPi* std::pow(kR, 3) * 1000.0 / (4.0 * kEta0)},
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
    }
}

// A Newtonian path of two bores, both walls at the inlet temperature. Hagen–Poiseuille in
// each bore: u(0) = 2Q/(πR²), so the axis stays Σ πR²L/(2Q); the wall shear stress
// 4η0Q/(πR³) and rate 4Q/(πR³) are largest in the narrower bore; ΔP = 8η0Q Σ L/R⁴ / π.
constexpr double kWideR = 0.2, kWideL = 6.0;      // [cm]
constexpr double kNarrowR = 0.1, kNarrowL = 4.0;  // [cm]

Case NewtonianPath(bool narrowFirst) {
    Case c = test::NewtonianCase();
    auto bore = [&](double r, double length) {
        PathSection s;
        s.length = length;
        s.diameterIn = s.diameterOut = 2.0 * r;
        s.wall.kind = WallKind::Temperature;
        s.wall.temperature = c.temperatures.inlet;
        return s;
    };
    c.sections = {bore(kWideR, kWideL), bore(kNarrowR, kNarrowL)};
    if (narrowFirst)
        std::swap(c.sections[0], c.sections[1]);
    return c;
}

TEST(SolveFor, ANewtonianPathGivesTheClosedFormFlowRates) {
    const double volume = kPi * (kWideR * kWideR * kWideL + kNarrowR * kNarrowR * kNarrowL);
    const double resistance = kWideL / std::pow(kWideR, 4) + kNarrowL / std::pow(kNarrowR, 4);
    const struct {
        const char* name;
        bool narrowFirst;
        InverseOutput output;
        double target;    // [the output's unit]
        double expected;  // [cm³/s]
    } rows[] = {
        // Q = V/(2t) = 0.43982 cm³/s for t = 1 s
        {"shortest residence time", false, InverseOutput::ShortestResidenceTime, 1.0, volume / 2.0},
        {"shortest residence time, narrow first", true, InverseOutput::ShortestResidenceTime, 1.0,
         volume / 2.0},
        // Q = π R³ τ / (4 η0) in the narrow bore = 0.53420 cm³/s for 1000 gf/cm²
        {"largest wall shear stress", false, InverseOutput::LargestWallShearStress, 1000.0,
         kPi * std::pow(kNarrowR, 3) * 1000.0 / (4.0 * kEta0)},
        {"largest wall shear stress, narrow first", true, InverseOutput::LargestWallShearStress,
         1000.0, kPi * std::pow(kNarrowR, 3) * 1000.0 / (4.0 * kEta0)},
        // At the outlet of the wide bore when it comes last: 4.27 cm³/s.
        {"outlet wall shear stress, wide last", true, InverseOutput::OutletWallShearStress, 1000.0,
         kPi * std::pow(kWideR, 3) * 1000.0 / (4.0 * kEta0)},
        {"outlet wall shear stress, narrow last", false, InverseOutput::OutletWallShearStress,
         1000.0, kPi * std::pow(kNarrowR, 3) * 1000.0 / (4.0 * kEta0)},
        // Q = π R³ γ / 4 = 0.78540 cm³/s for 1000 1/s
        {"largest wall shear rate", true, InverseOutput::LargestWallShearRate, 1000.0,
         kPi * std::pow(kNarrowR, 3) * 1000.0 / 4.0},
        // Q = π ΔP / (8 η0 Σ L/R⁴) = 0.26680 cm³/s for 1e5 gf/cm²
        {"pressure drop", false, InverseOutput::PressureDrop, 1e5,
         kPi * 1e5 / (8.0 * kEta0 * resistance)},
    };
    SolveOptions options;
    options.range = InputRange{0.1, 10.0};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const InverseAnswer answer =
            SolveFor(NewtonianPath(row.narrowFirst), InverseInput::FlowRate,
                     {row.output, row.target}, options);
        if (answer.roots.size() != 1u) {
            ADD_FAILURE() << answer.roots.size() << " roots: " << answer.message;
            continue;
        }
        const InverseRoot& root = answer.roots.front();
        EXPECT_NEAR(root.input, row.expected, root.inputUncertainty);
        EXPECT_LT(root.inputUncertainty, 1e-4 * row.expected);
    }
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// Every inverse applied to a forward run: the default case solved at an input value x0
// gives an output y0; the inverse of y0, searched from a case whose input is elsewhere,
// finds x0 again within its uncertainty.
TEST(SolveFor, EveryInverseOfAForwardRunGivesBackItsInput) {
    const Case base = test::DefaultAccurateCase();
    for (InverseInput input : AllInverseInputs()) {
        const double x0 = InputValue(base, input);
        const Case start = WithInput(base, input, IsScaleInput(input) ? 1.7 * x0 : x0 + 20.0);
        CaseRunOptions options;
        const CaseResult forward = RunCase(WithInput(base, input, x0), options);
        for (InverseOutput output : AllInverseOutputs()) {
            const bool alongTube = output == InverseOutput::LargestWallShearRate ||
                                   output == InverseOutput::LargestWallShearStress;
            if (input == InverseInput::TubeLength && alongTube) {
                // The wall's largest shear rate and stress lie at or just behind the inlet,
                // where the wall's heat has only begun to reach the melt: no length changes
                // them.
                continue;
            }
            if (input != InverseInput::WallTemperature &&
                output == InverseOutput::LargestMeltTemperature) {
                // The wall, 20 K above the inlet, is the hottest melt: its 300 ℃ is the
                // largest melt temperature for every flow rate, length, bore and inlet
                // temperature up to where the shear heats the melt above it, so every one
                // of them is a root.
                continue;
            }
            if (input == InverseInput::WallTemperature &&
                output == InverseOutput::LargestWallShearStress) {
                // Against a wall hotter than the inlet the melt thins along the tube, so the
                // largest stress is the inlet's, which the wall's temperature does not reach:
                // every hotter wall is a root.
                continue;
            }
            const OutputValue y0 = OutputOf(forward, output);
            SCOPED_TRACE(std::string(InputKey(input)) + " for " + std::string(OutputKey(output)));
            SolveOptions search;
            search.range = IsScaleInput(input) ? InputRange{x0 / 2.0, 3.0 * x0}
                                               : InputRange{x0 - 30.0, x0 + 40.0};
            const InverseAnswer answer = SolveFor(start, input, {output, y0.value}, search);
            ASSERT_FALSE(answer.roots.empty()) << answer.message;
            const InverseRoot* nearest = &answer.roots.front();
            for (const InverseRoot& root : answer.roots) {
                if (std::abs(root.input - x0) < std::abs(nearest->input - x0)) {
                    nearest = &root;
                }
            }
            EXPECT_NEAR(nearest->input, x0, nearest->inputUncertainty);
        }
    }
}

}  // namespace
}  // namespace vellmar

namespace vellmar {
namespace {

// A melt a hundred times more viscous than the default, with the wall at the inlet
// temperature: the viscous heating thins it so much as it flows faster that the pressure
// drop rises to a largest value near 10 cm³/s and falls beyond (accurate forward runs at
// 1e-4: ΔP(5) = 1.2336e6, ΔP(10) = 1.2809e6, ΔP(20) = 1.2678e6, ΔP(50) = 1.1596e6 gf/cm²).
Case FoldedCase() {
    Case c = test::DefaultAccurateCase(1e-4);
    c.material.fields.eta0 = 147.0;
    c.temperatures = {280.0, 280.0};
    c.flow.volumetricFlowRate = 5.0;
    return c;
}

TEST(SolveFor, AFoldedPressureDropCurveGivesBothRootsWithTheirBranches) {
    const Case folded = FoldedCase();
    SolveOptions options;
    options.range = InputRange{1.0, 40.0};
    const double target = 1.25e6;  // [gf/cm²], below the fold's top
    const InverseAnswer answer =
        SolveFor(folded, InverseInput::FlowRate, {InverseOutput::PressureDrop, target}, options);
    ASSERT_EQ(answer.roots.size(), 2u) << answer.message;
    const InverseRoot& rising = answer.roots[0];
    const InverseRoot& falling = answer.roots[1];
    EXPECT_EQ(rising.branch, Branch::Rising);
    EXPECT_EQ(falling.branch, Branch::Falling);
    EXPECT_GT(rising.slope, 0.0);
    EXPECT_LT(falling.slope, 0.0);
    // Where the forward runs above put them.
    EXPECT_GT(rising.input, 5.0);
    EXPECT_LT(rising.input, 10.0);
    EXPECT_GT(falling.input, 20.0);
    EXPECT_LT(falling.input, 50.0);
    // Each root's forward run meets the target within its error bar, and between the two the
    // curve stands above it: a fold, not one root found twice.
    for (const InverseRoot& root : answer.roots) {
        const CaseResult run = RunCase(WithInput(folded, InverseInput::FlowRate, root.input));
        const OutputValue reached = OutputOf(run, InverseOutput::PressureDrop);
        EXPECT_NEAR(reached.value, target, reached.error + root.output.error);
    }
    const double middle = std::sqrt(rising.input * falling.input);
    const CaseResult top = RunCase(WithInput(folded, InverseInput::FlowRate, middle));
    EXPECT_GT(OutputOf(top, InverseOutput::PressureDrop).value, target * 1.01);
}

// A target beyond what the range reaches names that reach: the scan's lowest and highest,
// to within the scan's tolerance 1e-3, which for the Newtonian tube are Hagen–Poiseuille's
// ΔP = 8 η0 L Q / (π R⁴) = 23395.8 gf/cm² per cm³/s at its ends Q = 1 and 10 cm³/s.
TEST(SolveFor, ATargetOutOfReachNamesTheReachableInterval) {
    SolveOptions options;
    options.range = InputRange{1.0, 10.0};
    const double perFlowRate = 8.0 * kEta0 * kLength / (kPi * std::pow(kR, 4));
    for (const double target : {1e6, 1000.0}) {
        SCOPED_TRACE(target);
        const InverseAnswer answer = SolveFor(test::NewtonianCase(), InverseInput::FlowRate,
                                              {InverseOutput::PressureDrop, target}, options);
        EXPECT_TRUE(answer.roots.empty());
        ASSERT_TRUE(answer.reachable.has_value());
        EXPECT_NEAR(answer.reachable->low, perFlowRate, 1e-3 * perFlowRate);
        EXPECT_NEAR(answer.reachable->high, 10.0 * perFlowRate, 1e-2 * perFlowRate);
        const std::string expected =
            "No flow rate from 1 cm³/s to 10 cm³/s gives a pressure drop of " +
            std::string(target == 1e6 ? "1e+06" : "1000") + " gf/cm²: over that range it reaches " +
            QuantityText(answer.reachable->low, Quantity::Pressure, UnitSystem::Cgs) + " to " +
            QuantityText(answer.reachable->high, Quantity::Pressure, UnitSystem::Cgs) +
            " (to within the scan's tolerance 0.001)";
        EXPECT_EQ(answer.message, expected);
    }
}

// What cannot be scanned is refused, naming what is wrong.
TEST(SolveFor, ARangeOrTargetThatCannotBeScannedIsRefused) {
    const struct {
        const char* name;
        InverseInput input;
        InputRange range;
        double target;
        const char* message;
    } rows[] = {
        {"reversed",
         InverseInput::FlowRate,
         {10.0, 1.0},
         1e5,
         "The range of the flow rate must run from a lower to a higher value, not 10 to 1"},
        {"through zero",
         InverseInput::TubeLength,
         {0.0, 1.0},
         1e5,
         "The tube length must stay positive: its range cannot start at 0"},
        {"below 0 ℃",
         InverseInput::WallTemperature,
         {-10.0, 300.0},
         1e5,
         "The wall temperature must stay above 0 ℃: its range cannot start at -10 ℃"},
        {"infinite",
         InverseInput::FlowRate,
         {1.0, HUGE_VAL},
         1e5,
         "The range of the flow rate must have finite ends"},
        {"no target",
         InverseInput::FlowRate,
         {1.0, 10.0},
         NAN,
         "The target of the pressure drop must be a finite number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SolveOptions options;
        options.range = row.range;
        try {
            SolveFor(test::NewtonianCase(), row.input, {InverseOutput::PressureDrop, row.target},
                     options);
            ADD_FAILURE() << "not refused";
        } catch (const CaseRejected& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
    }
}

}  // namespace
}  // namespace vellmar
