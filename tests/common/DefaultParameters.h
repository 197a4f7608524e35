#pragma once
// The main window's default inputs as checked RunParameters, for tests and benchmarks.

#include <string>

#include "solver/RunParameters.h"

namespace vellmar::testing {

inline RunParameters DefaultParameters(const std::string& fileName = "result.txt") {
    RunParameters p;
    p.TubeDiameter = 0.4;
    p.TubeLength = 10.0;
    p.FlowRate = 2.5;
    p.NumLayers = 20;
    p.NumLengthDivisions = 50;
    p.Eta0 = 1.47;
    p.SutterbyA = 0.24;
    p.SutterbyB = 0.0156;
    p.ShiftAA = 13740.0;
    p.ShiftBB = -24.86;
    p.Density = 1.2;
    p.SpecificHeat = 0.48;
    p.ThermalConductivity = 0.00052;
    p.WallTemperature = 300.0;
    p.InitialTemperature = 280.0;
    p.SaveFileName = fileName;
    return p;
}

}  // namespace vellmar::testing
