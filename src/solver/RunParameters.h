#pragma once
// The inputs of one run, as the run command has converted and checked them.

#include <cstdint>
#include <string>

namespace vellmar {

struct RunParameters {
    double TubeDiameter = 0.0;         //!< [cm]
    double TubeLength = 0.0;           //!< [cm]
    double FlowRate = 0.0;             //!< volumetric flow rate [cm³/s]
    double Eta0 = 0.0;                 //!< zero-shear viscosity [gf·s/cm²]
    double SutterbyA = 0.0;            //!< exponent of the Sutterby law [-]
    double SutterbyB = 0.0;            //!< time constant of the Sutterby law [s]
    double ShiftAA = 0.0;              //!< coefficient of 1/(T + 273) in the shift factor [K]
    double ShiftBB = 0.0;              //!< constant of the shift factor's exponent [-]
    double Density = 0.0;              //!< [g/cm³]
    double SpecificHeat = 0.0;         //!< [cal/(g·℃)]
    double ThermalConductivity = 0.0;  //!< [cal/(cm·s·℃)]
    double WallTemperature = 0.0;      //!< [℃]
    double InitialTemperature = 0.0;   //!< inlet temperature of the fluid [℃]
    std::int32_t NumLayers = 0;            //!< radial layers, 2..100
    std::int32_t NumLengthDivisions = 0;   //!< axial steps, 2..1000
    std::string SaveFileName;          //!< result file, relative to the current directory
};

}  // namespace vellmar
