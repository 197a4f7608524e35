#pragma once
// The head of the result file: one line per numeric input and the table's column headings.

#include "solver/RunParameters.h"

namespace vellmar {

//! Creates or truncates params.SaveFileName and writes the input summary and the two
//! heading lines. Returns false, writing nothing, when the file cannot be opened; an input
//! or output error afterwards throws FileError (the file is closed either way).
bool WriteInputSummary(const RunParameters& params, char separator = '.');

}  // namespace vellmar
