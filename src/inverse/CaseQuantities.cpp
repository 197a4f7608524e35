/*
 * Ties the inputs and outputs of an inverse question to the fields of a case and of its solved
 * result. Constant tables, indexed by the enumerator's value, supply keys, words and kinds of
 * quantity to the small look-up functions. In a search, a range comes from DefaultInputRange or is
 * tested by CheckInputRange, WithInput builds the case for one trial value, and OutputOf reads the
 * value and its error estimate once that case has been run. Only the constant tables are shared
 * between calls.
 */
#include "inverse/CaseQuantities.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/LargestMeltTemperature.h"
#include "kernels/Error.h"
#include "laws/ParameterLimits.h"
#include "units/QuantityParse.h"

namespace vellmar {

namespace {

// One row of the input table. The row holds its own enumerator so that a search by key can return
// it without casting an index back.
struct InputInfo {
    InverseInput input;
    std::string_view key;
    std::string_view words;
    Quantity quantity;
};

// One row of the output table. `design` marks the outputs for which OutputOf insists on design
// quantities, either the run's or a flow path's.
struct OutputInfo {
    InverseOutput output;
    std::string_view key;
    std::string_view words;
    Quantity quantity;
    bool design;
};

// The rows must stand in the order of the enumeration, because Info uses the enumerator's value as
// the index: InletTemperature is 5 and reads the sixth row. Keys must be spelled with hyphens,
// since the search converts underscores before it compares.
constexpr std::array<InputInfo, 6> kInputs = {{
    {InverseInput::FlowRate, "flow-rate", "flow rate", Quantity::VolumeFlowRate},
    {InverseInput::MassFlowRate, "mass-flow-rate", "mass flow rate", Quantity::MassFlowRate},
    {InverseInput::TubeLength, "tube-length", "tube length", Quantity::Length},
    {InverseInput::TubeDiameter, "tube-diameter", "tube diameter", Quantity::Length},
    {InverseInput::WallTemperature, "wall-temperature", "wall temperature", Quantity::Temperature},
    {InverseInput::InletTemperature, "inlet-temperature", "inlet temperature",
     Quantity::Temperature},
}};

// Bound to the order of its enumeration in the same way: LargestMeltTemperature is 2 and reads the
// third row. Wall shear stresses count as pressures because they share the unit gf/cm².
constexpr std::array<OutputInfo, 8> kOutputs = {{
    {InverseOutput::PressureDrop, "pressure-drop", "pressure drop", Quantity::Pressure, false},
    {InverseOutput::ExitBulkTemperature, "exit-bulk-temperature", "exit bulk temperature",
     Quantity::Temperature, false},
    {InverseOutput::LargestMeltTemperature, "largest-melt-temperature", "largest melt temperature",
     Quantity::Temperature, true},
    {InverseOutput::OutletWallShearRate, "outlet-wall-shear-rate", "wall shear rate at the outlet",
     Quantity::ShearRate, false},
    {InverseOutput::LargestWallShearRate, "largest-wall-shear-rate",
     "largest wall shear rate along the tube", Quantity::ShearRate, true},
    {InverseOutput::OutletWallShearStress, "outlet-wall-shear-stress",
     "wall shear stress at the outlet", Quantity::Pressure, false},
    {InverseOutput::LargestWallShearStress, "largest-wall-shear-stress",
     "largest wall shear stress along the tube", Quantity::Pressure, true},
    {InverseOutput::ShortestResidenceTime, "shortest-residence-time", "shortest residence time",
     Quantity::Time, true},
}};

// A separate array because the span given to callers needs the enumerators side by side, while
// kInputs has other fields between them. Nothing links the two, so a new input has to be entered
// in both.
constexpr std::array<InverseInput, 6> kInputList = {
    InverseInput::FlowRate,     InverseInput::MassFlowRate,    InverseInput::TubeLength,
    InverseInput::TubeDiameter, InverseInput::WallTemperature, InverseInput::InletTemperature,
};

constexpr std::array<InverseOutput, 8> kOutputList = {
    InverseOutput::PressureDrop,           InverseOutput::ExitBulkTemperature,
    InverseOutput::LargestMeltTemperature, InverseOutput::OutletWallShearRate,
    InverseOutput::LargestWallShearRate,   InverseOutput::OutletWallShearStress,
    InverseOutput::LargestWallShearStress, InverseOutput::ShortestResidenceTime,
};

// There is no bounds check: `input` must be a declared enumerator.
const InputInfo& Info(InverseInput input) {
    return kInputs[static_cast<std::size_t>(input)];
}

const OutputInfo& Info(InverseOutput output) {
    return kOutputs[static_cast<std::size_t>(output)];
}

//! `key` with underscores as hyphens.
std::string Hyphenated(std::string_view key) {
    std::string text(key);
    std::replace(text.begin(), text.end(), '_', '-');
    return text;
}

//! Temperatures of the range scanned around a case's own, either side [K].
constexpr double kTemperatureSpan = 100.0;
//! The lowest temperature scanned: the window's checks want temperatures above 0 ℃ [℃].
constexpr double kLowestTemperature = 1.0;
//! Ratio of a scale's default range ends to the case's value [-].
constexpr double kScaleSpan = 100.0;

//! The flow curve's slope d ln τ / d ln γ at the wall temperature `wall` [℃] and shear rate
//! `rate` [1/s] of `law`, kept away from 0 so that it can divide.
double FlowCurveSlope(const ViscosityLaw& law, double wall, double rate) {
    // The reference curve is read at the reduced rate a γ, where `a` carries the effect of the
    // wall temperature. As τ = η γ, the stress slope is 1 plus the viscosity slope: a viscosity
    // slope of -0.6 gives n = 0.4.
    const double a = law.ShiftFactor(wall);
    const double n = 1.0 + law.ReferenceViscositySlope(a * rate);
    // The floor limits the amplification 1 / n to 1000. A slope that is not finite gets the same
    // floor and so the widest error estimate.
    return std::isfinite(n) ? std::max(n, 1e-3) : 1e-3;
}

//! The largest of `values` (0 for none).
double Largest(const std::vector<double>& values) {
    // Entries are compared by magnitude, so -0.3 outweighs 0.2 and the result is never negative.
    double largest = 0.0;
    for (double v : values) {
        largest = std::max(largest, std::abs(v));
    }
    return largest;
}

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const InverseInput> AllInverseInputs() {
    return kInputList;
}

std::span<const InverseOutput> AllInverseOutputs() {
    return kOutputList;
}

std::string_view InputKey(InverseInput input) {
    return Info(input).key;
}

std::string_view OutputKey(InverseOutput output) {
    return Info(output).key;
}

std::string_view InputWords(InverseInput input) {
    return Info(input).words;
}

std::string_view OutputWords(InverseOutput output) {
    return Info(output).words;
}

// The comparison is exact and respects case: "tube_length" is found, "Tube-Length" is not.
std::optional<InverseInput> InputOfKey(std::string_view key) {
    const std::string text = Hyphenated(key);
    for (const InputInfo& info : kInputs) {
        if (info.key == text) {
            return info.input;
        }
    }
    return std::nullopt;
}

std::optional<InverseOutput> OutputOfKey(std::string_view key) {
    const std::string text = Hyphenated(key);
    for (const OutputInfo& info : kOutputs) {
        if (info.key == text) {
            return info.output;
        }
    }
    return std::nullopt;
}

std::string InputKeys() {
    std::string keys;
    for (const InputInfo& info : kInputs) {
        // The separator goes in front of each key but the first, so the list has no trailing
        // comma.
        keys += (keys.empty() ? "" : ", ") + std::string(info.key);
    }
    return keys;
}

std::string OutputKeys() {
    std::string keys;
    for (const OutputInfo& info : kOutputs) {
        keys += (keys.empty() ? "" : ", ") + std::string(info.key);
    }
    return keys;
}

Quantity InputQuantity(InverseInput input) {
    return Info(input).quantity;
}

Quantity OutputQuantity(InverseOutput output) {
    return Info(output).quantity;
}

bool NeedsDesign(InverseOutput output) {
    return Info(output).design;
}

// Defined by exclusion: an input added to the enumeration counts as a scale unless it is named
// here.
bool IsScaleInput(InverseInput input) {
    return input != InverseInput::WallTemperature && input != InverseInput::InletTemperature;
}

double InputValue(const Case& c, InverseInput input) {
    switch (input) {
        case InverseInput::FlowRate:
            return c.flow.volumetricFlowRate;
        case InverseInput::MassFlowRate:
            // A throughput given in the case is returned as it stands, which spares it the
            // rounding of a conversion to volume and back.
            return c.flow.massFlowRate
                       ? *c.flow.massFlowRate
                       : MassFlowRateOfVolume(c.flow.volumetricFlowRate, c.thermal.density);
        case InverseInput::TubeLength:
            return c.tube.length;
        case InverseInput::TubeDiameter:
            return c.tube.diameter;
        case InverseInput::WallTemperature:
            return c.temperatures.wall;
        case InverseInput::InletTemperature:
            return c.temperatures.inlet;
    }
    // Reached only by a value outside the enumeration, since every case above returns.
    throw VellmarError("Unknown input of an inverse question");
}

// The case is taken by value, so the caller's own stays unchanged and can serve as the base for
// further trial values.
Case WithInput(Case c, InverseInput input, double value) {
    switch (input) {
        case InverseInput::FlowRate:
            c.flow.volumetricFlowRate = value;
            // A mass throughput left here would contradict the new volume, and InputValue would go
            // on deriving the mass flow from the old number.
            c.flow.massFlowRate.reset();
            break;
        case InverseInput::MassFlowRate:
            c.flow.massFlowRate = value;
            // Both fields are set so that they agree: 4 g/s of a melt of 0.8 g/cm³ is 5 cm³/s.
            c.flow.volumetricFlowRate = VolumeFlowRateOfMass(value, c.thermal.density);
            break;
        case InverseInput::TubeLength:
            c.tube.length = value;
            break;
        case InverseInput::TubeDiameter:
            c.tube.diameter = value;
            break;
        case InverseInput::WallTemperature:
            c.temperatures.wall = value;
            break;
        case InverseInput::InletTemperature:
            c.temperatures.inlet = value;
            break;
    }
    return c;
}

InputRange DefaultInputRange(const Case& c, InverseInput input) {
    const double value = InputValue(c, input);
    if (IsScaleInput(input)) {
        // A flow rate of 2 cm³/s gives 0.02 to 200, centred on the case's value in the logarithm.
        return {value / kScaleSpan, value * kScaleSpan};
    }
    // A wall at 200 ℃ gives 100 to 300. An inlet at 60 ℃ would start at -40, so the low end is
    // raised to 1 and the range 1 to 160 is no longer symmetric.
    return {std::max(value - kTemperatureSpan, kLowestTemperature), value + kTemperatureSpan};
}

std::optional<std::string> CheckInputRange(InverseInput input, const InputRange& range) {
    const std::string name(InputWords(input));
    if (!std::isfinite(range.low) || !std::isfinite(range.high)) {
        return "The range of the " + name + " must have finite ends";
    }
    // Equal ends are refused too, because an open interval from 5 to 5 holds no value.
    if (!(range.low < range.high)) {
        return "The range of the " + name + " must run from a lower to a higher value, not " +
               ShortestNumberText(range.low) + " to " + ShortestNumberText(range.high);
    }
    // Testing the low end is enough, as the high end is known to be larger by now. Zero itself is
    // refused: a scale is scanned in its logarithm, which has no finite value there.
    if (!(range.low > 0.0)) {
        return IsScaleInput(input)
                   ? "The " + name + " must stay positive: its range cannot start at " +
                         ShortestNumberText(range.low)
                   : "The " + name + " must stay above 0 ℃: its range cannot start at " +
                         ShortestNumberText(range.low) + " ℃";
    }
    return std::nullopt;
}

OutputValue OutputOf(const CaseResult& result, InverseOutput output) {
    // The calls of back() on these two estimates further down need arrays that are not empty.
    if (!result.accurate || result.accurate->pressureDrop.empty() ||
        result.accurate->bulkTemperature.empty()) {
        throw VellmarError("An inverse question needs the accurate solution's error estimates");
    }
    // A flow path's own design quantities, where a quantity keeps its meaning along it.
    const PathDesignQuantities* path = result.pathDesign ? &*result.pathDesign : nullptr;
    // Either source will do, and a path's quantities are preferred below. ComputationError is
    // among the types that ForwardSolves::Solve records as a failed sample, so a search can carry
    // on past this value.
    if (NeedsDesign(output) && !result.design && path == nullptr) {
        throw ComputationError("The " + std::string(OutputWords(output)) +
                               " needs the run's design quantities, which could not be "
                               "computed: " +
                               result.designFailure);
    }
    const AccurateEstimates& estimates = *result.accurate;
    const RunParameters& p = result.parameters;
    const FlowSolution& out = result.output;
    const double tolerance = estimates.tolerance;
    // The last station's entry is the whole drop. With a drop of 200, an estimate of 0.1 and a
    // tolerance of 1e-4, the share below becomes 0.1 / 200 = 5e-4; an estimate of 0.01 would leave
    // it at the tolerance.
    const double pressureDrop = out.PressureDrop.back();
    // The relative estimate of the pressure drop, which every wall stress shares.
    const double stressShare =
        std::max(tolerance, estimates.pressureDrop.back() / std::abs(pressureDrop));
    // Turns the relative tolerance into kelvins: a wall at 200 and an inlet at 60 give a scale of
    // 200, so a tolerance of 1e-4 means 0.02 K. The difference is the largest term only when the
    // two temperatures have opposite signs.
    const double temperatureScale =
        std::max({std::abs(p.WallTemperature), std::abs(p.InitialTemperature),
                  std::abs(p.WallTemperature - p.InitialTemperature)});
    const double radius = 0.5 * p.TubeDiameter;
    // The outlet's radius and wall temperature: the tube's, or for a path its last
    // section's (a taper's narrow end).
    const bool flowPath = IsFlowPath(result.inputs);
    const double outletRadius = flowPath ? 0.5 * result.inputs.sections.back().diameterOut : radius;
    // The last node of a station lies on the wall.
    const double outletWall =
        flowPath ? out.T(out.StationCount() - 1, out.NodeCount() - 1) : p.WallTemperature;

    switch (output) {
        case InverseOutput::PressureDrop:
            return {pressureDrop, estimates.pressureDrop.back()};
        case InverseOutput::ExitBulkTemperature:
            return {out.BulkTemp.back(), estimates.bulkTemperature.back()};
        case InverseOutput::LargestMeltTemperature: {
            // The supremum of the melt's temperature, from the finer and the coarser grid.
            if (const auto hottest = LargestMeltOf(estimates.sections))
                return {hottest->value, std::max(hottest->error, tolerance * temperatureScale)};
            // Used when LargestMeltOf has nothing to give. The terms are alternatives and not a
            // sum: 0.03, 0.05 and a floor of 0.02 give 0.05.
            const double error =
                std::max({Largest(estimates.bulkTemperature), Largest(estimates.exitTemperature),
                          tolerance * temperatureScale});
            return {path != nullptr ? path->maxMeltTemperature : result.design->maxMeltTemperature,
                    error};
        }
        case InverseOutput::OutletWallShearStress: {
            // Balance of forces on a slice of melt: the pressure gradient over the area π R² is
            // carried by the stress on the circumference 2 π R. A gradient of 40 gf/cm³ at a
            // radius of 0.5 cm gives 10 gf/cm².
            const double stress = 0.5 * out.PressureGradient.back() * outletRadius;
            return {stress, stressShare * std::abs(stress)};
        }
        case InverseOutput::OutletWallShearRate: {
            const double rate = out.WallShearRate.back();
            // Near this point τ varies as γ to the power n, so a relative stress error of 5e-4
            // with n = 0.25 becomes 2e-3 in the rate.
            const double n = FlowCurveSlope(*result.law, outletWall, rate);
            return {rate, stressShare / n * std::abs(rate)};
        }
        case InverseOutput::LargestWallShearRate:
        case InverseOutput::LargestWallShearStress: {
            const bool rate = output == InverseOutput::LargestWallShearRate;
            if (path != nullptr) {
                if (!rate) {
                    return {path->maxWallShearStress, stressShare * path->maxWallShearStress};
                }
                // The wall's temperature where the rate is largest, from the station there.
                const double z = path->maxWallShearRateZ;
                // Walks downstream while the next station is at least as near to z. For stations
                // at 0, 1, 2, 3 and z = 2.2 it stops at index 2; a tie, as at z = 1.5, goes to the
                // station further downstream. This relies on Z not decreasing.
                std::size_t j = 0;
                while (j + 1 < out.StationCount() &&
                       std::fabs(out.Z[j + 1] - z) <= std::fabs(out.Z[j] - z)) {
                    ++j;
                }
                const double n = FlowCurveSlope(*result.law, out.T(j, out.NodeCount() - 1),
                                                path->maxWallShearRate);
                return {path->maxWallShearRate, stressShare / n * path->maxWallShearRate};
            }
            // Null means that no station has been seen, so the first is taken whatever its value.
            // The strict comparison keeps the earliest of equal stations.
            const StationQuantities* largest = nullptr;
            // `design` is set here: there is no path in this branch, and the check at the top has
            // thrown if both were absent.
            for (const StationQuantities& station : result.design->stations) {
                if (largest == nullptr ||
                    (rate ? station.wallShearRate > largest->wallShearRate
                          : station.wallShearStress > largest->wallShearStress)) {
                    largest = &station;
                }
            }
            if (largest == nullptr) {
                throw ComputationError("The run's design quantities have no stations");
            }
            if (!rate) {
                return {largest->wallShearStress, stressShare * largest->wallShearStress};
            }
            // The inlet station's wall is at the inlet temperature: the step in wall
            // temperature starts behind it.
            const double wall = largest->z > 0.0 ? p.WallTemperature : p.InitialTemperature;
            const double n = FlowCurveSlope(*result.law, wall, largest->wallShearRate);
            return {largest->wallShearRate, stressShare / n * largest->wallShearRate};
        }
        case InverseOutput::ShortestResidenceTime: {
            // Starting from 0 means that an outlet without forward flow leaves `fastest` at 0, and
            // the share then falls back to the tolerance instead of dividing by zero.
            double fastest = 0.0;
            for (std::size_t i = 0; i < out.NodeCount(); ++i) {
                fastest = std::max(fastest, out.U(out.StationCount() - 1, i));
            }
            // Time goes as 1 / u, so a small relative error of the velocity passes to it
            // unchanged: an estimate of 0.02 on 10 cm/s is 0.002, or 0.06 s on 30 s.
            const double share =
                fastest > 0.0 ? std::max(tolerance, Largest(estimates.exitVelocity) / fastest)
                              : tolerance;
            const double time =
                path != nullptr ? path->minResidenceTime : result.design->minResidenceTime;
            return {time, share * time};
        }
    }
    throw VellmarError("Unknown output of an inverse question");
}

}  // namespace vellmar
