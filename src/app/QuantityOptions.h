#pragma once
// Field texts from quantities written with their units ("4 mm", "20 kg/h", "523.15 K").
//
// The run reads every input through the window's field texts, in the result file's units.
// A text written with a unit is converted here, once, into the text of the field that
// converts back to exactly the same double: the run, its checks and its result file are
// then those of the same value typed in the field's own unit. A bare number is the field's
// text as it stands, so that every input that reads today reads as today, byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "app/RunInputs.h"
#include "units/Quantity.h"

namespace vellmar {

//! The kind of quantity `field` holds in its internal unit; none for the two counts and the
//! result file's name, which take no unit. The flow rate's field is a volumetric flow rate
//! (its text may give a mass flow rate, see FieldTextOf).
std::optional<Quantity> FieldQuantity(InputField field);

//! The shortest text that the field conversion (TextToDouble with `separator`) reads as
//! exactly `value`, such as "0.4" or "1.5e-05"; more digits where the field's rounding,
//! first to extended precision and then to double, would read the shortest text otherwise
//! (see case/FieldText.h).
std::string ExactFieldText(double value, char separator = '.');

//! The text of `field` for a value written as `text`:
//!  - `text` itself when the field takes no unit, when `text` is a bare number (it keeps
//!    its meaning in the field's unit), or when it is not a number followed by a unit at
//!    all ("abc", "0,4" with a full stop as the separator): the run's own conversion then
//!    refuses it with the window's message, as it does today;
//!  - for a number with a unit of the field's quantity, the value in the internal unit as
//!    ExactFieldText writes it ("4 mm" gives "0.4");
//!  - for the flow rate, a mass flow rate ("20 kg/h") divided by `density` [g/cm³].
//! Numbers are read and written with `separator`. On a refusal returns nothing and, when
//! `error` is given, sets it to what is wrong, starting with `text` in quotes and naming no
//! place, for the caller to put the option, key or line in front:
//!     "4 bar": "bar" is a unit of pressure (M L^-1 T^-2), not of length (L)
//!     "4 furlong": unknown unit "furlong"; a length takes cm, mm, m, µm, in, ft
//!     "20 kg/h": a mass flow rate needs the melt's density to give ..., and none is known
std::optional<std::string> FieldTextOf(InputField field, std::string_view text, char separator,
                                       std::optional<double> density, std::string* error);

//! Whether `text` gives a mass flow rate ("20 kg/h"), which needs the melt's density.
bool IsMassFlowText(std::string_view text, char separator = '.');

//! Every field of `texts` through FieldTextOf, in place, in the fields' order, up to the
//! first text that is no number at all (left for the run to refuse). A mass flow rate is
//! converted with the density field's value only when `densityGiven` (a default density is
//! no melt's own). Returns the line that follows "Input value is not correct!" on a
//! refusal, naming the option: `--tube-diameter "4 bar": "bar" is a unit of pressure ...`.
std::optional<std::string> ConvertQuantityTexts(InputTexts& texts, char separator,
                                                bool densityGiven);

}  // namespace vellmar
