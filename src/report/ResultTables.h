#pragma once
// The body of the result file: station table, exit profile and exit mean temperature.

#include <array>
#include <string>

#include "solver/GridPoints.h"
#include "solver/StationRecords.h"

namespace vellmar {

//! The five nodes whose values a station row reports for a grid of `nodeCount` nodes, in
//! the order of its columns: the axis, the nodes at (or just inside) a quarter, a half and
//! three quarters of the radius, and the wall.
constexpr std::array<int, 5> ReportedNodes(int nodeCount) {
    const std::array<int, 3> quarters = QuarterPoints(nodeCount - 1);
    return {1, quarters[0], quarters[1], quarters[2], nodeCount};
}

//! The tables of `records` (rows 1..StationCount, nodes 1..NodeCount) as they follow the
//! input summary in the result file: station table, exit profile, exit mean temperature.
//! Counts outside the records' capacity throw VellmarError.
std::string ResultTablesText(const StationRecords& records, char separator = '.');

//! Appends the tables of `records` (rows 1..StationCount, nodes 1..NodeCount) to
//! `fileName`, which must exist. Returns false, writing nothing, when the file cannot be
//! opened for appending; an input or output error afterwards throws FileError (the file is
//! closed either way). Counts outside the records' capacity throw VellmarError before the
//! file is touched.
bool WriteResults(const StationRecords& records, const std::string& fileName, char separator = '.');

}  // namespace vellmar
