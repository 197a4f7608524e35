#pragma once
// The text of an input field that gives a value exactly: what a case file's number or
// quantity becomes, so that the run reads it through the window's own conversion.

#include <string>
#include <string_view>

#include "units/Quantity.h"

namespace vellmar {

//! The shortest text, written with `separator`, that TextToDouble turns back into exactly
//! `value` (a finite double); checked with that conversion, and given more digits until it
//! passes. Throws VellmarError for a value that is not finite.
std::string FieldTextOf(double value, char separator = '.');

//! A quantity written with its unit (read with '.' as the decimal separator, as TOML
//! writes numbers), converted to the `quantity`'s internal unit, as the field text of that
//! value. Throws UnitError as ParseQuantity does.
std::string FieldTextOfQuantity(std::string_view text, Quantity quantity, char separator = '.');

//! A mass flow rate `massFlowRate` [g/s] of a melt of `density` [g/cm³] as the field text
//! of its volumetric flow rate [cm³/s]. Throws UnitError unless the density is finite and
//! positive.
std::string FieldTextOfMassFlow(double massFlowRate, double density, char separator = '.');

}  // namespace vellmar
