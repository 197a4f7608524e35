#pragma once
// A typed case written as a case file: what a front end that edits a case (the studio)
// saves, so that opening the file again gives back the very same case.

#include <string>

#include "case/Case.h"

namespace vellmar {

//! The text of a case file at `casePath` that reads back to `c`: the sixteen inputs as the
//! doubles the case holds (a flow given by mass as its volumetric rate), the material file
//! by its name relative to the case file's directory, or an embedded material written into
//! the file, or else the five Sutterby keys; the solution, its tolerance and the summary's
//! file name when the case names one; a flow path as its [[section]] tables in place of the
//! tube and its wall.
std::string CaseFileTextOf(const Case& c, const std::string& casePath);

}  // namespace vellmar
