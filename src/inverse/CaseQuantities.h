#pragma once
// The inputs an inverse question may vary and the outputs it may aim at, with their names,
// their kinds of quantity and how each is read from or written into a case.
//
// An input is one number of a case (the flow rate, a length, a temperature); an output is
// one number of a solved case together with an estimate of its numerical error, taken
// from the accurate solution's own estimates (see OutputOf).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/CaseRunner.h"
#include "case/Case.h"
#include "units/Quantity.h"

namespace vellmar {

//! An input that an inverse question varies.
enum class InverseInput {
    FlowRate,          //!< volumetric flow rate [cm³/s]
    MassFlowRate,      //!< mass throughput [g/s], by the case's density
    TubeLength,        //!< [cm]
    TubeDiameter,      //!< [cm]
    WallTemperature,   //!< [℃]
    InletTemperature,  //!< [℃]
};

//! An output that an inverse question aims at.
enum class InverseOutput {
    PressureDrop,            //!< from the inlet to the outlet [gf/cm²]
    ExitBulkTemperature,     //!< flow-weighted mean temperature at the outlet [℃]
    LargestMeltTemperature,  //!< supremum of the melt's temperature, anywhere [℃]
    OutletWallShearRate,     //!< [1/s]
    LargestWallShearRate,    //!< largest along the tube [1/s]
    OutletWallShearStress,   //!< [gf/cm²]
    LargestWallShearStress,  //!< largest along the tube [gf/cm²]
    ShortestResidenceTime,   //!< on the axis [s]
};

//! Every input and every output, in the order of the enumerations.
std::span<const InverseInput> AllInverseInputs();
std::span<const InverseOutput> AllInverseOutputs();

//! The input's key as options and messages write it ("flow-rate", "tube-diameter").
std::string_view InputKey(InverseInput input);
//! The output's key ("pressure-drop", "largest-melt-temperature").
std::string_view OutputKey(InverseOutput output);
//! The input's or output's words in a sentence ("flow rate", "largest melt temperature").
std::string_view InputWords(InverseInput input);
std::string_view OutputWords(InverseOutput output);

//! The input or output of `key`; nothing for a key that names none. Underscores count as
//! hyphens, so that Python's spelling ("flow_rate") names the same input.
std::optional<InverseInput> InputOfKey(std::string_view key);
std::optional<InverseOutput> OutputOfKey(std::string_view key);

//! The keys of every input or output, comma-separated, for a message.
std::string InputKeys();
std::string OutputKeys();

//! The kind of quantity of the input's or output's value.
Quantity InputQuantity(InverseInput input);
Quantity OutputQuantity(InverseOutput output);

//! Whether the output needs the design quantities of a run (CaseRunOptions::
//! designQuantities); the pressure drop and the exit bulk temperature do not.
bool NeedsDesign(InverseOutput output);

//! The input's value in `c` [its unit]; the mass throughput by the case's density.
double InputValue(const Case& c, InverseInput input);

//! `c` with the input set to `value` [its unit]: a mass throughput sets the volumetric flow
//! rate by the case's density and keeps the flow given by mass.
Case WithInput(Case c, InverseInput input, double value);

//! The values an input may take [its unit]: an open interval, low < x < high.
struct InputRange {
    double low = 0.0;
    double high = 0.0;
};

//! Whether the input is a scale (a positive number whose ratios matter: a flow rate, a
//! length) rather than a temperature; a scale is scanned in equal steps of its logarithm.
bool IsScaleInput(InverseInput input);

//! The range scanned for the input when the caller names none: two decades either side of
//! the case's value for a scale (every positive value passes the window's checks, but a
//! melt pushed a hundred times faster or through a tube a hundred times longer is no
//! longer a design question), and 100 K either side of the case's temperature for a
//! temperature, kept above 0 ℃ as the window's checks require.
InputRange DefaultInputRange(const Case& c, InverseInput input);

//! Why `range` cannot be scanned for `input` (an end not finite, low not below high, a
//! scale reaching 0, a temperature at or below 0 ℃), or nothing when it can.
std::optional<std::string> CheckInputRange(InverseInput input, const InputRange& range);

//! One output of a solved case with its error estimate.
struct OutputValue {
    double value = 0.0;  //!< [the output's unit]
    double error = 0.0;  //!< estimate of the numerical error, never negative [same unit]
};

//! The output of `result`, which must come from the accurate solution (and with its design
//! quantities when NeedsDesign says so; VellmarError otherwise).
//!
//! The pressure drop and the exit bulk temperature carry the accurate solution's own
//! estimates. The largest melt temperature, the supremum of the melt's temperature between
//! the nodes and the steps (the wall's where it is hottest), carries the bound that its
//! values on the finer and the coarser grid and at the looser integrator tolerance give
//! (a result without the solution's sections: the largest temperature estimate the
//! solution reports, the bulk temperature's along the tube and the outlet nodes'). The
//! wall's shear stress, G R / 2, carries the relative estimate of the pressure drop (the
//! integral of G), and the shear rate that relative estimate divided by the flow curve's
//! local slope d ln τ / d ln γ at the wall, by which the law amplifies an error of the
//! stress. The shortest residence time, L / u on the axis, carries the relative estimate
//! of the outlet's largest velocity. None is smaller than the requested tolerance times
//! the value.
OutputValue OutputOf(const CaseResult& result, InverseOutput output);

}  // namespace vellmar
