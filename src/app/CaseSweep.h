#pragma once
// A sweep over a case that is already made (the studio's case, not a command line's
// texts): the base of its cases, and an axis's values typed in a unit of the user's
// choosing.

#include <string>
#include <string_view>

#include "app/SweepTable.h"
#include "case/Case.h"

namespace vellmar {

//! The sweep base of `c`: its sixteen inputs as the field texts that read back as exactly
//! its doubles (written with `separator`), its material and solution as they are. A flow
//! given by mass stays a mass flow rate, converted with each case's density; the density
//! counts as given, so that an axis of mass flow rates converts with it.
SweepBase SweepBaseOfCase(const Case& c, char separator = '.');

//! The values text of an axis ("1:10:19", "log:0.1:10:5", "2;3,5") with every bare number
//! but a range's count written in `unit` ("1 mm:10 mm:19"); values that carry a unit of
//! their own keep it. `unit` empty leaves the text as it is, as does a text that is no
//! range or list the axis grammar reads: the axis's reader then says what is wrong.
std::string SweepValuesInUnit(std::string_view values, std::string_view unit, char separator = '.');

}  // namespace vellmar
