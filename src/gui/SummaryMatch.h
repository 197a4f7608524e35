#pragma once
// Whether a run summary (.json) belongs to a result file: a summary lying beside a result
// file may be left from an earlier run of other inputs, and its design numbers would then
// be read as those of the run shown.

#include <QString>

#include "gui/DesignSummary.h"
#include "report/ResultReader.h"

namespace vellmar {

//! "" when `summary` is that of the run in `result`, otherwise what differs, e.g.
//! "wall_temperature is 300 in the summary, 250.0 in the result file". Compared are the
//! numeric inputs the result file prints, each to the digits the file prints it with, the
//! viscosity law and its parameters, and the count and axial positions of the stations.
//! The result file's name (`output`) is not compared: a renamed or copied pair still
//! belongs together.
QString SummaryMismatch(const DesignSummary& summary, const ResultData& result);

}  // namespace vellmar
