#pragma once
// The tables of a result file as comma-separated values, for spreadsheets and scripts: a
// full stop as the decimal separator whatever the file used, one header row naming each
// column with its unit, lines ending in LF. The header is plain ASCII ("degC" for ℃) so
// that no program has to guess the text's encoding.

#include <string>

#include "report/ResultReader.h"

namespace vellmar {

//! The shortest decimal text that reads back as exactly `value`: "0.1", "281.9", "123460",
//! "-1.5". Plain fixed-point for everyday magnitudes, the scientific form ("1e-09") only
//! for very small or very large ones.
std::string CsvNumber(double value);

//! The station table: z, the five temperatures, the five velocities and the pressure
//! drop, one row per station.
std::string StationTableCsv(const ResultData& result);

//! The exit profile: node number, r/R (the node's radius over the tube radius), temperature
//! and velocity, one row per node.
std::string ExitProfileCsv(const ResultData& result);

}  // namespace vellmar
