#pragma once
// The JSON summary of a run: the numbers a script or a spreadsheet wants, at full
// precision and in the result file's units (cm, s, gf, cal, ℃), without parsing the
// result file's fixed-width texts.
//
//     {"solution": "standard" | "accurate",
//      "units":  {key: unit, ...},   the unit of every key that holds a quantity
//      "inputs": {...},              the fifteen numeric inputs and the result file's name
//      "exit":   {"pressure_drop", "bulk_temperature",
//                 "profile": [{"r", "temperature", "velocity"}, ...]},
//      "law":      {"name", "parameters": {...}, "units": {...}},   AddLawSummary
//      "stations": [{"z", "pressure_drop", ...}, ...],             AddDesignSummary
//      "design":   {"max_temperature", ..., "nahme"},              AddDesignSummary
//      "warnings": ["...", ...]}                                    AddWarningsSummary
//
// The exit profile holds every output node, from the axis to the wall. Beside a quantity,
// a key ending in "_error" holds an estimate of its distance from the exact solution of
// the continuous model, in the quantity's unit; it is there only when the solution gives
// one (the accurate solution does, the standard one does not).
//
// The summary is an ordinary JsonValue object: a feature that reports more appends its
// own sections to it (and the units of its keys to "units") before it is written. Keys
// are added, never renamed.

#include <span>
#include <string>
#include <vector>

#include "design/DesignQuantities.h"
#include "laws/ViscosityLaw.h"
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

//! Whether "inputs" holds the five material fields (eta0, sutterby_a, sutterby_b,
//! shift_aa, shift_bb): always for a run of their Sutterby law, never for a run of a law
//! from elsewhere (a material file's), which they did not produce; "law" says what did.
enum class SummaryMaterialInputs { Written, LeftOut };

//! The summary of an accurate run: the same keys as a standard run's, the requested
//! relative `tolerance` among the inputs, and the exit's error estimates. Throws
//! VellmarError when the records or the estimates do not match `params`' grid.
JsonValue AccurateRunSummary(const RunParameters& params, const StationRecords& records,
                             double tolerance, const ExitErrorEstimates& errors,
                             SummaryMaterialInputs material = SummaryMaterialInputs::Written);

//! Adds "law" to `summary`: {"name": the law's name, "parameters": {name: value, ...},
//! "units": {name: unit, ...}}, the parameters in the law's own order and units. The units
//! stay inside "law" because parameter names ("A", "n") would clash with other keys.
void AddLawSummary(JsonValue& summary, const ViscosityLaw& law);

//! Adds the design quantities of a run to `summary`, with the units of their keys in
//! "units":
//! - "stations": one entry per output station of `records` (the result file's rows), inlet
//!   first: {"z", "pressure_drop", "bulk_temperature", "wall_shear_stress",
//!   "wall_shear_rate", "max_temperature", "max_temperature_r", "wall_heat_flux",
//!   "wall_heat", "dissipation"}. The position, the pressure drop and the bulk temperature
//!   are the records' own, so that the last entry repeats the exit's numbers; the others
//!   are the design's, sampled at the station (SampleStations).
//! - "design": {"max_temperature", "max_temperature_z", "max_temperature_r",
//!   "energy_balance_error", "model_energy_balance_error", "profile_reshaping_heat",
//!   "min_residence_time", "mean_residence_time", "residence_time_distribution":
//!   [{"t", "F"}, ...], "reynolds", "peclet", "graetz", "brinkman", "nahme"}.
//! A number that does not exist (an energy balance without any heat, Brinkman with the
//! wall at the inlet temperature, an empty residence-time table) is left out. Throws
//! VellmarError when the records hold no station or a station outside the design's tube.
void AddDesignSummary(JsonValue& summary, const DesignQuantities& design,
                      const StationRecords& records);

//! Adds "warnings" to `summary`: the run's warnings (see app/RunWarnings.h) as a list of
//! strings, empty when there are none, so that a reader never needs to ask whether the key
//! is there.
void AddWarningsSummary(JsonValue& summary, std::span<const std::string> warnings);

//! The radius of output node `node` (1 on the axis .. NumLayers + 1 on the wall) [cm]:
//! equally spaced, the last exactly the tube's radius.
double OutputNodeRadius(const RunParameters& params, int node);

}  // namespace vellmar
