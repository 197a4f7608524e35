#pragma once
// The JSON summary of a run: the numbers a script or a spreadsheet wants, at full
// precision and in the result file's units (cm, s, gf, cal, ℃), without parsing the
// result file's fixed-width texts.
//
//     {"solution": "standard" | "accurate",
//      "units":  {key: unit, ...},   the unit of every key that holds a quantity
//      "inputs": {...},              the fifteen numeric inputs and the result file's name
//      "exit":   {"pressure_drop", "bulk_temperature",
//                 "profile": [{"r", "temperature", "velocity"}, ...]}}
//
// The exit profile holds every output node, from the axis to the wall. Beside a quantity,
// a key ending in "_error" holds an estimate of its distance from the exact solution of
// the continuous model, in the quantity's unit; it is there only when the solution gives
// one (the accurate solution does, the standard one does not).
//
// The summary is an ordinary JsonValue object: a feature that reports more appends its
// own sections to it (and the units of its keys to "units") before it is written. Keys
// are added, never renamed.

#include <vector>

#include "report/JsonWriter.h"
#include "solver/RunParameters.h"
#include "solver/StationRecords.h"

namespace vellmar {

//! Error estimates of the exit numbers, as a solution that estimates its error gives them.
struct ExitErrorEstimates {
    double pressureDrop = 0.0;        //!< outlet pressure drop [gf/cm²]
    double bulkTemperature = 0.0;     //!< outlet bulk temperature [℃]
    std::vector<double> temperature;  //!< per output node, axis first [℃]
    std::vector<double> velocity;     //!< per output node, axis first [cm/s]
};

//! The summary of a standard run from the march's records of the checked inputs `params`.
//! Throws VellmarError when the records do not belong to `params`' grid.
JsonValue StandardRunSummary(const RunParameters& params, const StationRecords& records);

//! The summary of an accurate run: the same keys as a standard run's, the requested
//! relative `tolerance` among the inputs, and the exit's error estimates. Throws
//! VellmarError when the records or the estimates do not match `params`' grid.
JsonValue AccurateRunSummary(const RunParameters& params, const StationRecords& records,
                             double tolerance, const ExitErrorEstimates& errors);

//! The radius of output node `node` (1 on the axis .. NumLayers + 1 on the wall) [cm]:
//! equally spaced, the last exactly the tube's radius.
double OutputNodeRadius(const RunParameters& params, int node);

}  // namespace vellmar
