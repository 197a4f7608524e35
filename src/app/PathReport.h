#pragma once
// The report of a flow path (vellmar-run --report): per section and for the whole path,
// the pressure drop, the bulk temperature in and out, the heat through the wall and the
// largest melt temperature, each with its error estimate; a loss given at a section's entry
// beside its own pressure drop, and in the whole path's.

#include <string>
#include <utility>
#include <vector>

#include "app/CaseRunner.h"
#include "units/Quantity.h"

namespace vellmar {

//! The numbers of a whole flow path: the drops and the wall's heat of its sections add up,
//! and so do their error bounds; the hottest melt is the hottest section's.
struct PathTotals {
    double length = 0.0;                                 //!< [cm]
    //! The flow's drop over every section plus the entry losses given [gf/cm²].
    double pressureDrop = 0.0, pressureDropError = 0.0;
    double entryLosses = 0.0;                            //!< the given losses alone [gf/cm²]
    double bulkIn = 0.0, bulkInError = 0.0;              //!< at the path's entry [℃]
    double bulkOut = 0.0, bulkOutError = 0.0;            //!< at its exit [℃]
    double wallHeat = 0.0, wallHeatError = 0.0;          //!< into the melt [cal/s]
    double maxTemp = 0.0, maxTempError = 0.0;            //!< [℃]
};

//! The totals of `result`, an accurate run of a flow path. Throws VellmarError when the
//! result has no section estimates.
PathTotals PathTotalsOf(const CaseResult& result);

//! The wall of `section` in words, its values in `units`: "wall held at 240 ℃",
//! "adiabatic wall", "wall flux ... into the melt", "wall h = ... to 25 ℃".
std::string PathWallText(const PathSection& section, UnitSystem units);

//! "value ± error unit" of a `kind` in `units`, the value to nine significant digits and
//! its error to two; a temperature's error is a difference of temperatures.
std::string ValueWithErrorText(double value, double error, Quantity kind, UnitSystem units);

//! The report's lines as label and value: per section ("Section 2", where it lies, its bore
//! and wall; then "  Pressure drop" and the others, each with its error bar), then the whole
//! path. Throws VellmarError when the result has no section estimates.
std::vector<std::pair<std::string, std::string>> PathReportRows(const CaseResult& result,
                                                                UnitSystem units);

//! The report of `result`, an accurate run of a flow path, in `units`: its rows, the values
//! in one column. Throws VellmarError when the result has no section estimates.
std::string PathReportText(const CaseResult& result, UnitSystem units);

}  // namespace vellmar
