#include "units/QuantityTable.h"

#include "kernels/Error.h"

namespace vellmar::units {

namespace {

// Printed units. The cgs system is the result file's. Temperatures are printed in ℃ in
// every system: the degree Celsius is a unit of SI, and a melt's temperature reads
// naturally in it; differences of temperature are kelvins in SI and plant units. The plant
// system is a processing plant's: mm, bar, kg/h (a flow needs the density for it; the
// volumetric flow rate itself stays cm³/s), ℃, kW, Pa·s.
constexpr QuantityInfo kQuantities[] = {
    {Quantity::Dimensionless, "pure number", "-", "- (no unit)", {"-", "-", "-"}, {"-", "-", "-"}},
    {Quantity::Length,
     "length",
     "cm",
     "cm, mm, m, µm, in, ft",
     {"cm", "m", "mm"},
     {"cm", "m", "mm"}},
    {Quantity::Time, "time", "s", "s, ms, min, h", {"s", "s", "s"}, {"s", "s", "s"}},
    {Quantity::VolumeFlowRate,
     "volumetric flow rate",
     "cm3/s",
     "cm³/s (cm3/s, cc/s), mm³/s, m³/s, m³/h, l/min (L/min), l/h",
     {"cm³/s", "m³/s", "cm³/s"},
     {"cm3/s", "m3/s", "cm3/s"}},
    {Quantity::MassFlowRate,
     "mass flow rate",
     "g/s",
     "g/s, kg/s, kg/h, lb/h, t/h",
     {"g/s", "kg/s", "kg/h"},
     {"g/s", "kg/s", "kg/h"}},
    {Quantity::Pressure,
     "pressure",
     "gf/cm2",
     "gf/cm², kgf/cm², Pa, kPa, MPa, bar, mbar, psi, dyn/cm²",
     {"gf/cm²", "Pa", "bar"},
     {"gf/cm2", "Pa", "bar"}},
    {Quantity::Viscosity,
     "viscosity",
     "gf.s/cm2",
     "gf·s/cm², Pa·s (Pa.s, Pa s), mPa·s, kPa·s, P, cP",
     {"gf·s/cm²", "Pa·s", "Pa·s"},
     {"gf.s/cm2", "Pa.s", "Pa.s"}},
    {Quantity::ShearRate,
     "shear rate",
     "1/s",
     "1/s (s-1, s⁻¹)",
     {"1/s", "1/s", "1/s"},
     {"1/s", "1/s", "1/s"}},
    {Quantity::Temperature,
     "temperature",
     "degC",
     "℃ (°C, degC), K, °F (degF)",
     {"℃", "℃", "℃"},
     {"degC", "degC", "degC"}},
    {Quantity::TemperatureDifference,
     "temperature difference",
     "K",
     "K, ℃ (°C, degC), °F (degF)",
     {"℃", "K", "K"},
     {"degC", "K", "K"}},
    {Quantity::Density,
     "density",
     "g/cm3",
     "g/cm³, kg/m³, kg/l",
     {"g/cm³", "kg/m³", "g/cm³"},
     {"g/cm3", "kg/m3", "g/cm3"}},
    {Quantity::SpecificHeat,
     "specific heat",
     "cal/(g.K)",
     "cal/(g·K) (cal/(g·℃)), J/(kg·K), kJ/(kg·K)",
     {"cal/(g·℃)", "J/(kg·K)", "kJ/(kg·K)"},
     {"cal/(g.degC)", "J/(kg.K)", "kJ/(kg.K)"}},
    {Quantity::ThermalConductivity,
     "thermal conductivity",
     "cal/(cm.s.K)",
     "cal/(cm·s·K) (cal/(cm·s·℃)), W/(m·K) (W/m/K, W/(m.K))",
     {"cal/(cm·s·℃)", "W/(m·K)", "W/(m·K)"},
     {"cal/(cm.s.degC)", "W/(m.K)", "W/(m.K)"}},
    {Quantity::HeatFlow,
     "heat flow",
     "cal/s",
     "cal/s, W, kW",
     {"cal/s", "W", "kW"},
     {"cal/s", "W", "kW"}},
    {Quantity::HeatFlux,
     "heat flux",
     "cal/(cm2.s)",
     "cal/(cm²·s), W/m², kW/m²",
     {"cal/(cm²·s)", "W/m²", "kW/m²"},
     {"cal/(cm2.s)", "W/m2", "kW/m2"}},
    {Quantity::Velocity,
     "velocity",
     "cm/s",
     "cm/s, mm/s, m/s, m/min",
     {"cm/s", "m/s", "mm/s"},
     {"cm/s", "m/s", "mm/s"}},
    {Quantity::HeatTransferCoefficient,
     "heat-transfer coefficient",
     "cal/(cm2.s.K)",
     "cal/(cm²·s·K) (cal/(cm²·s·℃)), W/(m²·K) (W/(m2.K), W/m2/K)",
     {"cal/(cm²·s·℃)", "W/(m²·K)", "W/(m²·K)"},
     {"cal/(cm2.s.degC)", "W/(m2.K)", "W/(m2.K)"}},
};

}  // namespace

const QuantityInfo& InfoOf(Quantity quantity) {
    for (const QuantityInfo& info : kQuantities) {
        if (info.quantity == quantity) {
            return info;
        }
    }
    throw VellmarError("a quantity without its entry in the table of quantities");
}

std::span<const QuantityInfo> AllQuantities() {
    return kQuantities;
}

}  // namespace vellmar::units
