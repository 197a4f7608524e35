#pragma once
// One axis of a sweep: an input option and the values it takes, read from a text such as
// "flow-rate=1:10:19", "flow-rate=log:0.1:10:5" or "wall-temperature=260,280,300".
//
// The grammar (every value is written as the option's own value would be: a bare number in
// the option's unit, or a number with its unit):
//     AXIS   = NAME "=" VALUES
//     VALUES = FIRST ":" LAST ":" COUNT          COUNT points, evenly spaced, both ends included
//            | "log:" FIRST ":" LAST ":" COUNT   evenly spaced in the logarithm (FIRST, LAST > 0)
//            | VALUE { SEP VALUE }               the values as listed
// SEP is ',' when the decimal separator is '.', and ';' with either separator (so that a
// locale writing "2,5" lists "2,5;3"). FIRST and LAST may carry units of their own ("2 mm:6
// mm:5", "0.2 cm:6 mm:5"); the points are spaced in the option's internal unit. A flow rate
// may be given by mass ("10 kg/h:40 kg/h:4"); it is then converted with each case's density.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/RunInputs.h"
#include "kernels/Error.h"
#include "units/Quantity.h"

namespace vellmar {

//! A sweep axis that cannot be read; the message names the axis and what is wrong.
class SweepError : public VellmarError {
  public:
    using VellmarError::VellmarError;
};

//! The most points one axis, and one sweep, may have.
inline constexpr std::size_t MaximumSweepCases = 100000;

struct SweepAxis {
    std::string name;  //!< the option's name without "--", e.g. "flow-rate"
    InputField field = InputField::Edit2;
    //! What the values are: the field's quantity, MassFlowRate for a flow given by mass, or
    //! Dimensionless for the two counts.
    Quantity kind = Quantity::Dimensionless;
    std::vector<double> values;  //!< in the internal unit of `kind`, in the order given
};

//! The values of an axis of `field`, read from `values` (the text after "NAME="). Throws
//! SweepError with what is wrong, without naming the axis (the caller puts that in front):
//! a malformed range, a count that is not a whole number from 2 to MaximumSweepCases, a
//! value that does not read (the unit reader's message), a logarithmic range over values
//! that are not positive, a count field given a value that is not a whole number, a flow
//! rate mixing volume and mass.
SweepAxis ReadSweepValues(InputField field, std::string_view values, char separator = '.');

//! The axis `spec` ("NAME=VALUES") of vellmar-run's --sweep. NAME is the option of a
//! numeric input field. Throws SweepError naming the option and the axis:
//!     --sweep "flow-rate=1:10": a range is FIRST:LAST:COUNT or log:FIRST:LAST:COUNT
SweepAxis ParseSweepAxis(std::string_view spec, char separator = '.');

//! The options an axis may name, for a message: "tube-diameter, tube-length, ...".
std::string SweepOptionNames();

//! The text of the input field for value `index` of `axis`, as a case's field takes it:
//! the exact field text of the value, or of a mass flow rate "X g/s" (converted with the
//! case's density when the case is made).
std::string SweepValueText(const SweepAxis& axis, std::size_t index, char separator = '.');

}  // namespace vellmar
