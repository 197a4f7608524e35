#include "report/RunSummary.h"

#include <string>
#include <string_view>

#include "kernels/Error.h"

namespace vellmar {

namespace {

// One numeric input: its key in "inputs", its unit in "units" (empty: a count, no unit)
// and where it is kept. The order is that of the window's fields.
struct RealInput {
    std::string_view key;
    std::string_view unit;
    double RunParameters::*value;
};

constexpr RealInput kGeometry[] = {
    {"tube_diameter", "cm", &RunParameters::TubeDiameter},
    {"tube_length", "cm", &RunParameters::TubeLength},
    {"flow_rate", "cm3/s", &RunParameters::FlowRate},
};
constexpr RealInput kMaterial[] = {
    {"eta0", "gf.s/cm2", &RunParameters::Eta0},
    {"sutterby_a", "-", &RunParameters::SutterbyA},
    {"sutterby_b", "s", &RunParameters::SutterbyB},
    {"shift_aa", "K", &RunParameters::ShiftAA},
    {"shift_bb", "-", &RunParameters::ShiftBB},
    {"density", "g/cm3", &RunParameters::Density},
    {"specific_heat", "cal/(g.degC)", &RunParameters::SpecificHeat},
    {"thermal_conductivity", "cal/(cm.s.degC)", &RunParameters::ThermalConductivity},
    {"wall_temperature", "degC", &RunParameters::WallTemperature},
    {"initial_temperature", "degC", &RunParameters::InitialTemperature},
};

void CheckGrid(const RunParameters& params, const StationRecords& records) {
    if (records.NodeCount != params.NumLayers + 1 ||
        records.StationCount != params.NumLengthDivisions + 1 || records.NodeCount < 2 ||
        records.NodeCount > MaxNodes || records.StationCount < 1 ||
        records.StationCount > MaxStations) {
        throw VellmarError("Summary: station records of " + std::to_string(records.NodeCount) +
                           " nodes and " + std::to_string(records.StationCount) +
                           " stations do not match " + std::to_string(params.NumLayers) +
                           " layers and " + std::to_string(params.NumLengthDivisions) +
                           " length divisions");
    }
}

// The parts every summary has; `errors` adds the "_error" keys.
JsonValue BuildSummary(std::string_view solution, const RunParameters& params,
                       const StationRecords& records, const double* tolerance,
                       const ExitErrorEstimates* errors) {
    CheckGrid(params, records);
    const int nodes = records.NodeCount;
    const int outlet = records.StationCount;
    if (errors != nullptr && (errors->temperature.size() != static_cast<std::size_t>(nodes) ||
                              errors->velocity.size() != static_cast<std::size_t>(nodes))) {
        throw VellmarError(
            "Summary: error estimates for " + std::to_string(errors->temperature.size()) + " and " +
            std::to_string(errors->velocity.size()) + " nodes, expected " + std::to_string(nodes));
    }

    JsonValue units = JsonValue::Object();
    JsonValue inputs = JsonValue::Object();
    const auto addReal = [&](const RealInput& input) {
        inputs.Set(input.key, params.*input.value);
        units.Set(input.key, input.unit);
    };
    for (const RealInput& input : kGeometry) {
        addReal(input);
    }
    inputs.Set("layers", params.NumLayers);
    inputs.Set("length_divisions", params.NumLengthDivisions);
    for (const RealInput& input : kMaterial) {
        addReal(input);
    }
    inputs.Set("output", params.SaveFileName);
    if (tolerance != nullptr) {
        inputs.Set("tolerance", *tolerance);
        units.Set("tolerance", "-");
    }
    units.Set("r", "cm");
    units.Set("pressure_drop", "gf/cm2");
    units.Set("bulk_temperature", "degC");
    units.Set("temperature", "degC");
    units.Set("velocity", "cm/s");

    JsonValue exit = JsonValue::Object();
    exit.Set("pressure_drop", records.StationPressureDrop[outlet]);
    if (errors != nullptr) {
        exit.Set("pressure_drop_error", errors->pressureDrop);
    }
    // The flow-weighted (mixing-cup) mean, the result file's "Average Temperature".
    exit.Set("bulk_temperature", records.StationBulkTemp[outlet]);
    if (errors != nullptr) {
        exit.Set("bulk_temperature_error", errors->bulkTemperature);
    }
    JsonValue profile = JsonValue::Array();
    for (int i = 1; i <= nodes; ++i) {
        JsonValue node = JsonValue::Object();
        node.Set("r", OutputNodeRadius(params, i));
        node.Set("temperature", records.StationTemp[outlet][i]);
        if (errors != nullptr) {
            node.Set("temperature_error", errors->temperature[i - 1]);
        }
        node.Set("velocity", records.StationVelocity[outlet][i]);
        if (errors != nullptr) {
            node.Set("velocity_error", errors->velocity[i - 1]);
        }
        profile.Append(std::move(node));
    }
    exit.Set("profile", std::move(profile));

    JsonValue summary = JsonValue::Object();
    summary.Set("solution", solution);
    summary.Set("units", std::move(units));
    summary.Set("inputs", std::move(inputs));
    summary.Set("exit", std::move(exit));
    return summary;
}

}  // namespace

JsonValue StandardRunSummary(const RunParameters& params, const StationRecords& records) {
    return BuildSummary("standard", params, records, nullptr, nullptr);
}

JsonValue AccurateRunSummary(const RunParameters& params, const StationRecords& records,
                             double tolerance, const ExitErrorEstimates& errors) {
    return BuildSummary("accurate", params, records, &tolerance, &errors);
}

double OutputNodeRadius(const RunParameters& params, int node) {
    const double radius = params.TubeDiameter / 2.0;
    const int layers = params.NumLayers;
    // The wall node is the radius itself, whatever the rounding of the division.
    return node > layers ? radius : radius * (node - 1) / layers;
}

}  // namespace vellmar
