/*
 * Names a stored number with its unit for display and does no arithmetic on it. The unit system is
 * checked first, then a lookup by kind supplies the text, so an unsupported request throws instead
 * of showing a number under the wrong unit.
 */
#include "report/CgsDisplay.h"

#include "kernels/Error.h"

namespace vellmar {

namespace {

const char* CgsUnit(Quantity kind) {
    switch (kind) {
        case Quantity::Dimensionless:
            return "";
        case Quantity::Length:
            return "cm";
        case Quantity::Time:
            return "s";
        case Quantity::VolumeFlowRate:
            return "cm³/s";
        case Quantity::MassFlowRate:
            return "g/s";
        case Quantity::Pressure:
            return "gf/cm²";
        case Quantity::Viscosity:
            return "gf·s/cm²";
        case Quantity::ShearRate:
            return "1/s";
        // A temperature and a temperature difference get different names, though a step of 1 ℃
        // equals one of 1 K.
        case Quantity::Temperature:
            return "℃";
        case Quantity::TemperatureDifference:
            return "K";
        case Quantity::Density:
            return "g/cm³";
        case Quantity::SpecificHeat:
            return "cal/(g·℃)";
        case Quantity::ThermalConductivity:
            return "cal/(cm·s·℃)";
        case Quantity::HeatFlow:
            return "cal/s";
        case Quantity::HeatFlux:
            return "cal/(cm²·s)";
        case Quantity::Velocity:
            return "cm/s";
        case Quantity::HeatTransferCoefficient:
            return "cal/(cm²·s·℃)";
    }
    // With no default label above, a compiler can warn about an enumerator left out of the switch.
    throw VellmarError("A kind of quantity without a unit");
}

}  // namespace

DisplayValue CgsDisplay(double value, Quantity kind, UnitSystem units) {
    if (units != UnitSystem::Cgs) {
        throw VellmarError("Only the result file's units can be printed here");
    }
    return {value, CgsUnit(kind)};
}

}  // namespace vellmar
