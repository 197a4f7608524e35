#pragma once
// The kinds of physical quantity a case holds or a front end prints, and the unit systems
// they can be printed in. Inside the program every quantity stays in the result file's
// units (cm, s, g, gram-force, calorie, ℃); units are a matter of the boundary only.

namespace vellmar {

//! A kind of quantity, named with its internal unit.
enum class Quantity {
    Dimensionless,            //!< [-]
    Length,                   //!< [cm]
    Time,                     //!< [s]
    VolumeFlowRate,           //!< [cm³/s]
    MassFlowRate,             //!< [g/s]
    Pressure,                 //!< pressure or stress [gf/cm²]
    Viscosity,                //!< [gf·s/cm²]
    ShearRate,                //!< [1/s]
    Temperature,              //!< [℃]
    TemperatureDifference,    //!< [K], the same as ℃ of difference
    Density,                  //!< [g/cm³]
    SpecificHeat,             //!< [cal/(g·℃)]
    ThermalConductivity,      //!< [cal/(cm·s·℃)]
    HeatFlow,                 //!< [cal/s]
    HeatFlux,                 //!< [cal/(cm²·s)]
    Velocity,                 //!< [cm/s]
    HeatTransferCoefficient,  //!< [cal/(cm²·s·℃)]
};

//! The units a front end prints in: the result file's (cgs), SI, or a plant's (mm, bar,
//! kg/h, ℃, kW).
enum class UnitSystem { Cgs, Si, Plant };

}  // namespace vellmar
