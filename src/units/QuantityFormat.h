#pragma once
// Printing a quantity held in its internal unit in one of the unit systems.
//
//                cgs (result file)    SI          plant
//   length       cm                   m           mm
//   pressure     gf/cm²               Pa          bar
//   viscosity    gf·s/cm²             Pa·s        Pa·s
//   flow rate    cm³/s                m³/s        kg/h with the density, else cm³/s
//   temperature  ℃                    ℃           ℃
//   difference   ℃                    K           K
//   heat flow    cal/s                W           kW
//   velocity     cm/s                 m/s         mm/s
// (the whole table: units/QuantityTable.cpp). Numbers are written with a given number of
// significant digits and decimal separator, whatever the process's locale; a printed
// value read back with ParseQuantity gives the value again to within the rounding of its
// digits (to round-off for 17 digits).

#include <optional>
#include <string>
#include <string_view>

#include "units/Quantity.h"

namespace vellmar {

//! How a unit is spelled: with the symbols of print (cm³, Pa·s, ℃) or in plain ASCII
//! (cm3, Pa.s, degC), for a CSV heading or a terminal without UTF-8. Both read back.
enum class UnitSpelling { Unicode, Ascii };

//! The unit a `quantity` is printed in by `system`; "-" for a pure number.
std::string_view UnitText(Quantity quantity, UnitSystem system,
                          UnitSpelling spelling = UnitSpelling::Unicode);

//! `internal` (in the quantity's internal unit) in the unit of `system`.
double InUnitSystem(double internal, Quantity quantity, UnitSystem system);

//! `value` with `significantDigits` (1 to 17) significant digits, in the shortest of fixed
//! or exponent notation ("0.4", "1.5e+05"), with `separator` as the decimal separator.
std::string FormatNumber(double value, int significantDigits, char separator = '.');

//! `internal` printed in `system`'s unit, number and unit apart by a space ("4 mm"); a pure
//! number has no unit.
std::string FormatQuantity(double internal, Quantity quantity, UnitSystem system,
                           int significantDigits = 6, char separator = '.',
                           UnitSpelling spelling = UnitSpelling::Unicode);

//! The kind a flow rate is printed as in `system`: by mass in plant units when the density
//! is known, otherwise by volume.
Quantity PrintedFlowQuantity(UnitSystem system, bool densityKnown);

//! A volumetric flow rate `volumeFlowRate` [cm³/s] printed as PrintedFlowQuantity says,
//! by mass with `density` [g/cm³] ("72 kg/h"), else by volume.
std::string FormatFlowRate(double volumeFlowRate, UnitSystem system, std::optional<double> density,
                           int significantDigits = 6, char separator = '.',
                           UnitSpelling spelling = UnitSpelling::Unicode);

}  // namespace vellmar
