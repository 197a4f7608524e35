#pragma once
// The body of the result file: station table, exit profile and exit mean temperature.

#include <string>

#include "solver/StationRecords.h"

namespace vellmar {

//! Appends the tables of `records` (rows 1..StationCount, nodes 1..NodeCount) to
//! `fileName`, which must exist. Returns false, writing nothing, when the file cannot be
//! opened for appending; an input or output error afterwards throws FileError (the file is
//! closed either way). Counts outside the records' capacity throw VellmarError before the
//! file is touched.
bool WriteResults(const StationRecords& records, const std::string& fileName, char separator = '.');

}  // namespace vellmar
