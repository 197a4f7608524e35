// The typed case and the sixteen inputs of the run command: each field lands in its own
// place, and what the sixteen inputs do not hold stays with the case.

#include <gtest/gtest.h>

#include <memory>

#include "case/Case.h"

namespace vellmar {
namespace {

//! Sixteen inputs, each a value no other field holds, so that two fields swapped show.
RunParameters DistinctParameters() {
    // The values are plain markers, not a realistic melt. A new field needs a value unlike all the
    // others here, or a mix-up of two fields would pass unnoticed.
    RunParameters p;
    p.TubeDiameter = 0.41;
    p.TubeLength = 10.2;
    p.FlowRate = 2.53;
    p.Eta0 = 14400.4;
    p.SutterbyA = 0.55;
    p.SutterbyB = 0.066;
    p.ShiftAA = 7777.7;
    p.ShiftBB = -18.8;
    p.Density = 0.99;
    p.SpecificHeat = 0.1010;
    p.ThermalConductivity = 0.00111;
    p.WallTemperature = 312.0;
    p.InitialTemperature = 213.0;
    // The two counts are both integers and sit next to each other, so they differ too: 14 against
    // 15.
    p.NumLayers = 14;
    p.NumLengthDivisions = 15;
    p.SaveFileName = "sixteen.txt";
    return p;
}

TEST(Case, HoldsEachOfTheSixteenInputsInItsOwnField) {
    // The comparisons below are exact, also for the doubles: CaseOf must hand each value over as
    // it is, since a unit conversion on the way could change its last digit.
    const Case c = CaseOf(DistinctParameters());
    EXPECT_EQ(c.tube.diameter, 0.41);
    EXPECT_EQ(c.tube.length, 10.2);
    EXPECT_EQ(c.flow.volumetricFlowRate, 2.53);
    EXPECT_EQ(c.material.fields.eta0, 14400.4);
    EXPECT_EQ(c.material.fields.a, 0.55);
    EXPECT_EQ(c.material.fields.b, 0.066);
    EXPECT_EQ(c.material.fields.aa, 7777.7);
    EXPECT_EQ(c.material.fields.bb, -18.8);
    EXPECT_EQ(c.thermal.density, 0.99);
    EXPECT_EQ(c.thermal.specificHeat, 0.1010);
    EXPECT_EQ(c.thermal.thermalConductivity, 0.00111);
    EXPECT_EQ(c.temperatures.wall, 312.0);
    EXPECT_EQ(c.temperatures.inlet, 213.0);
    EXPECT_EQ(c.output.layers, 14);
    EXPECT_EQ(c.output.lengthDivisions, 15);
    EXPECT_EQ(c.output.resultFile, "sixteen.txt");
    // The sixteen inputs say nothing of these three, so a case made from them alone has the
    // standard solution, no mass flow and a null material pointer.
    EXPECT_EQ(c.solution.kind, SolutionKind::Standard);
    EXPECT_FALSE(c.flow.massFlowRate.has_value());
    EXPECT_FALSE(c.material.material);

    // The way back must lose nothing: the thirteen doubles are compared as arrays, the two counts
    // and the file name one by one.
    const RunParameters back = ParametersOf(c);
    const RunParameters p = DistinctParameters();
    const double got[] = {back.TubeDiameter,
                          back.TubeLength,
                          back.FlowRate,
                          back.Eta0,
                          back.SutterbyA,
                          back.SutterbyB,
                          back.ShiftAA,
                          back.ShiftBB,
                          back.Density,
                          back.SpecificHeat,
                          back.ThermalConductivity,
                          back.WallTemperature,
                          back.InitialTemperature};
    // Same order as in got, entry for entry. The loop takes its length from got alone, so an entry
    // added only there would read past the end of this array.
    const double expected[] = {
        p.TubeDiameter,        p.TubeLength,      p.FlowRate,          p.Eta0,    p.SutterbyA,
        p.SutterbyB,           p.ShiftAA,         p.ShiftBB,           p.Density, p.SpecificHeat,
        p.ThermalConductivity, p.WallTemperature, p.InitialTemperature};
    // A failure prints k, the position in the lists: 3 is Eta0, for example.
    for (std::size_t k = 0; k < std::size(got); ++k) {
        EXPECT_EQ(got[k], expected[k]) << k;
    }
    EXPECT_EQ(back.NumLayers, 14);
    EXPECT_EQ(back.NumLengthDivisions, 15);
    EXPECT_EQ(back.SaveFileName, "sixteen.txt");
}

TEST(Case, NewInputsLeaveMaterialSolutionAndSummaryAsTheyWere) {
    Case c = CaseOf(DistinctParameters());
    // An empty Material is enough, because the check below compares the shared pointers and so
    // asks for the very same object, not an equal one.
    c.material.material = std::make_shared<const Material>();
    c.material.file = "pp.toml";
    c.solution = {SolutionKind::Accurate, 1e-4};
    c.output.summaryFile = "s.json";
    // The mass flow that belongs to the case's own flow rate and density, 2.53 * 0.99 = 2.5047.
    c.flow.massFlowRate = 2.53 * 0.99;

    // Only the length changes, so flow rate and density still agree with the mass flow.
    RunParameters same = DistinctParameters();
    same.TubeLength = 20.0;
    const Case kept = WithParameters(c, same);
    EXPECT_EQ(kept.tube.length, 20.0);
    EXPECT_EQ(kept.material.material, c.material.material);
    EXPECT_EQ(kept.material.file, "pp.toml");
    EXPECT_EQ(kept.solution.kind, SolutionKind::Accurate);
    EXPECT_EQ(kept.solution.tolerance, 1e-4);
    EXPECT_EQ(kept.output.summaryFile, "s.json");
    // The flow is still the one the mass gave.
    EXPECT_EQ(kept.flow.massFlowRate, 2.53 * 0.99);

    RunParameters otherFlow = same;
    otherFlow.FlowRate = 3.0;
    // Starts again from c, which still holds its mass flow. At 3.0 cm3/s that 2.5047 would
    // contradict the flow, as 3.0 * 0.99 is 2.97, so it has to be dropped.
    const Case byVolume = WithParameters(c, otherFlow);
    EXPECT_EQ(byVolume.flow.volumetricFlowRate, 3.0);
    EXPECT_FALSE(byVolume.flow.massFlowRate.has_value());
}

}  // namespace
}  // namespace vellmar
