#pragma once
// Reading a quantity written with its unit ("4 mm", "20 kg/h", "523.15 K",
// "0.18 W/(m.K)", "1.44e4 Pa.s") into the quantity's internal unit.
//
// The text is a number, optional blanks, and a unit (the grammar of units/UnitExpression.h).
// The number follows the input fields' rules (TextToDouble: the given decimal separator, an
// optional exponent, a value a double can hold). A bare number is already in the internal
// unit and is returned bit for bit as TextToDouble reads it. Otherwise the number is scaled
// in extended precision by the unit's exact factor and rounded once.
//
// A temperature written in K or °F is shifted to ℃ (523.15 K is 250 ℃); the same symbols
// inside a compound unit, or for a temperature difference, are steps without an offset.
// Values are not checked for physical sense (a temperature below absolute zero converts like
// any other); that is the caller's part.

#include <optional>
#include <string_view>

#include "units/Quantity.h"
#include "units/UnitError.h"

namespace vellmar {

//! The quantity's name in a message, such as "length".
std::string_view QuantityName(Quantity quantity);

//! The common units of the quantity, for a message or a help text, such as
//! "cm, mm, m, µm, in, ft".
std::string_view AcceptedUnits(Quantity quantity);

//! The internal unit's text, in ASCII (such as "gf/cm2"; "-" for a pure number).
std::string_view InternalUnit(Quantity quantity);

//! `text` read as a `quantity`, in its internal unit. Throws UnitError whose message quotes
//! the text and says what is wrong: no number; an unknown unit (with the accepted ones);
//! a unit of another dimension (naming the quantity and both dimensions); a value beyond a
//! double.
double ParseQuantity(std::string_view text, Quantity quantity, char separator = '.');

//! `value` given in `unit` (empty: the internal unit) as a `quantity` in its internal unit.
//! Throws UnitError as ParseQuantity does.
double ToInternal(double value, std::string_view unit, Quantity quantity);

//! `internal`, a `quantity` in its internal unit, in `unit`; ±infinity when it exceeds a
//! double there. Throws UnitError if `unit` is not a unit of the quantity.
double FromInternal(double internal, Quantity quantity, std::string_view unit);

//! A flow rate read from a text that may give it by volume or by mass.
struct FlowRate {
    Quantity kind = Quantity::VolumeFlowRate;  //!< VolumeFlowRate or MassFlowRate
    double value = 0.0;                        //!< [cm³/s] or [g/s] by `kind`
};

//! `text` read as a volumetric flow rate (a bare number: cm³/s) or a mass flow rate.
//! Throws UnitError as ParseQuantity does.
FlowRate ParseFlowRate(std::string_view text, char separator = '.');

//! The volumetric flow rate [cm³/s] of a mass flow rate `massFlowRate` [g/s] of a melt of
//! `density` [g/cm³]. Throws UnitError (Density) unless the density is finite and positive.
double VolumeFlowRateOfMass(double massFlowRate, double density);

//! The mass flow rate [g/s] of a volumetric flow rate `volumeFlowRate` [cm³/s] of a melt of
//! `density` [g/cm³]. Throws UnitError (Density) unless the density is finite and positive.
double MassFlowRateOfVolume(double volumeFlowRate, double density);

//! A flow rate as a volumetric flow rate [cm³/s]: as it is, or by `density` [g/cm³] for a
//! mass flow rate (no density, or one not finite and positive, is refused: UnitError).
double VolumeFlowRateOf(const FlowRate& flow, std::optional<double> density);

}  // namespace vellmar
