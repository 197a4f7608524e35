/*
 * Copies a run's sixteen inputs between the flat RunParameters and the nested Case, in both
 * directions. CaseOf is WithParameters applied to a default Case, so the two fill the same
 * members. What RunParameters has no place for, such as sections, the material and the summary
 * file, is dropped by ParametersOf and left as it was by WithParameters.
 */
#include "case/Case.h"

#include <utility>

namespace vellmar {

RunParameters ParametersOf(const Case& c) {
    RunParameters p;
    p.TubeDiameter = c.tube.diameter;
    p.TubeLength = c.tube.length;
    p.FlowRate = c.flow.volumetricFlowRate;
    p.Eta0 = c.material.fields.eta0;
    p.SutterbyA = c.material.fields.a;
    p.SutterbyB = c.material.fields.b;
    p.ShiftAA = c.material.fields.aa;
    p.ShiftBB = c.material.fields.bb;
    p.Density = c.thermal.density;
    p.SpecificHeat = c.thermal.specificHeat;
    p.ThermalConductivity = c.thermal.thermalConductivity;
    p.WallTemperature = c.temperatures.wall;
    p.InitialTemperature = c.temperatures.inlet;
    p.NumLayers = c.output.layers;
    p.NumLengthDivisions = c.output.lengthDivisions;
    p.SaveFileName = c.output.resultFile;
    return p;
}

Case CaseOf(const RunParameters& params) {
    return WithParameters(Case{}, params);
}

Case WithParameters(Case c, const RunParameters& params) {
    // A flow given by mass stays so only while the volumetric rate is still the one it
    // gave: another rate is a flow given by volume.
    if (params.FlowRate != c.flow.volumetricFlowRate) {
        // This must run before the new rate is stored below; afterwards the two rates would be
        // equal and the mass flow never dropped.
        c.flow.massFlowRate.reset();
    }
    c.tube.diameter = params.TubeDiameter;
    c.tube.length = params.TubeLength;
    c.flow.volumetricFlowRate = params.FlowRate;
    c.material.fields = {params.Eta0, params.SutterbyA, params.SutterbyB, params.ShiftAA,
                         params.ShiftBB};
    c.thermal = {params.Density, params.SpecificHeat, params.ThermalConductivity};
    c.temperatures = {params.WallTemperature, params.InitialTemperature};
    c.output.layers = params.NumLayers;
    c.output.lengthDivisions = params.NumLengthDivisions;
    c.output.resultFile = params.SaveFileName;
    return c;
}

}  // namespace vellmar
