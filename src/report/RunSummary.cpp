/*
 * Builds the JSON summary of a run from its parameters and station records. StandardRunSummary and
 * AccurateRunSummary both go through BuildSummary, which writes the solution name, units, inputs
 * and exit condition; the accurate form adds the tolerance and error estimates. The Add functions
 * then extend that object in place with warnings, the viscosity law or the design quantities.
 * AddDesignSummary needs the "units" object to be there already, so it comes after one of the two
 * builders. Records are indexed from 1, while error estimates and sampled stations are indexed
 * from 0.
 */
#include "report/RunSummary.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "kernels/Error.h"

namespace vellmar {

namespace {

// One numeric input: its key in "inputs", its unit in "units" (empty: a count, no unit)
// and where it is kept. The order is that of the window's fields.
struct RealInput {
    // The same key goes into "inputs" and "units", so a reader can look up the unit of an input by
    // its name.
    std::string_view key;
    std::string_view unit;
    // A pointer to member lets these constant tables serve whichever RunParameters is passed; the
    // value is read as params.*input.value.
    double RunParameters::*value;
};

constexpr RealInput kGeometry[] = {
    {"tube_diameter", "cm", &RunParameters::TubeDiameter},
    {"tube_length", "cm", &RunParameters::TubeLength},
    {"flow_rate", "cm3/s", &RunParameters::FlowRate},
};
// Kept apart from the other two tables because these fields can be left out of "inputs", and
// because the two grid counts are set between the geometry and them.
constexpr RealInput kMaterialFields[] = {
    {"eta0", "gf.s/cm2", &RunParameters::Eta0},     {"sutterby_a", "-", &RunParameters::SutterbyA},
    {"sutterby_b", "s", &RunParameters::SutterbyB}, {"shift_aa", "K", &RunParameters::ShiftAA},
    {"shift_bb", "-", &RunParameters::ShiftBB},
};
constexpr RealInput kProperties[] = {
    {"density", "g/cm3", &RunParameters::Density},
    {"specific_heat", "cal/(g.degC)", &RunParameters::SpecificHeat},
    {"thermal_conductivity", "cal/(cm.s.degC)", &RunParameters::ThermalConductivity},
    {"wall_temperature", "degC", &RunParameters::WallTemperature},
    {"initial_temperature", "degC", &RunParameters::InitialTemperature},
};

// The units of the design quantities' keys, in the order they are added to "units"; the
// pressure drop and the bulk temperature have theirs already.
constexpr std::pair<std::string_view, std::string_view> kDesignUnits[] = {
    {"z", "cm"},
    {"wall_shear_stress", "gf/cm2"},
    {"wall_shear_rate", "1/s"},
    {"max_temperature", "degC"},
    {"max_temperature_r", "cm"},
    {"wall_heat_flux", "cal/(cm2.s)"},
    {"wall_heat", "cal/s"},
    {"dissipation", "cal/s"},
    {"max_temperature_z", "cm"},
    {"energy_balance_error", "-"},
    {"model_energy_balance_error", "-"},
    {"profile_reshaping_heat", "cal/s"},
    {"min_residence_time", "s"},
    {"mean_residence_time", "s"},
    {"t", "s"},
    {"F", "-"},
    {"reynolds", "-"},
    {"peclet", "-"},
    {"graetz", "-"},
    {"brinkman", "-"},
    {"nahme", "-"},
};

// Ties the records to the parameters they are reported with: 20 layers need exactly 21 nodes, and
// 50 length divisions need 51 stations. Requiring two nodes also means at least one layer, so
// OutputNodeRadius does not divide by zero when called from BuildSummary.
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
                       const ExitErrorEstimates* errors, SummaryMaterialInputs material) {
    // Has to come first, since everything below indexes the records by these counts without
    // further checks.
    CheckGrid(params, records);
    const int nodes = records.NodeCount;
    const int outlet = records.StationCount;
    // Both vectors need one entry per node, as the profile loop reads them at i - 1 for every node
    // i.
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
    for (const RealInput& input : kMaterialFields) {
        // Their units stay either way: "units" describes the keys a summary may hold.
        units.Set(input.key, input.unit);
        // With any other choice the five values are omitted from "inputs", so the summary does not
        // present Sutterby values as inputs of the run.
        if (material == SummaryMaterialInputs::Written) {
            inputs.Set(input.key, params.*input.value);
        }
    }
    for (const RealInput& input : kProperties) {
        addReal(input);
    }
    inputs.Set("output", params.SaveFileName);
    // A null pointer means the run had no tolerance, and then neither the value nor its unit
    // appears.
    if (tolerance != nullptr) {
        inputs.Set("tolerance", *tolerance);
        units.Set("tolerance", "-");
    }
    // These units belong to the keys of the exit section. The "_error" keys written beside them
    // get no entries of their own here.
    units.Set("r", "cm");
    units.Set("pressure_drop", "gf/cm2");
    units.Set("bulk_temperature", "degC");
    units.Set("temperature", "degC");
    units.Set("velocity", "cm/s");

    JsonValue exit = JsonValue::Object();
    // The outlet is the last station, and its index equals the station count because rows start at
    // 1.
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
            // Node i of the records matches entry i - 1 of the estimates: the axis is node 1 there
            // and entry 0 here.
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
    // The two null pointers leave out the tolerance and every "_error" key, and the material
    // fields are always written.
    return BuildSummary("standard", params, records, nullptr, nullptr,
                        SummaryMaterialInputs::Written);
}

JsonValue AccurateRunSummary(const RunParameters& params, const StationRecords& records,
                             double tolerance, const ExitErrorEstimates& errors,
                             SummaryMaterialInputs material) {
    // The addresses are only read during the call. Being non-null, they are what switches on the
    // tolerance and the "_error" keys.
    return BuildSummary("accurate", params, records, &tolerance, &errors, material);
}

// The key is set even when there are no warnings, so a reader finds an empty list instead of a
// missing member.
void AddWarningsSummary(JsonValue& summary, std::span<const std::string> warnings) {
    JsonValue list = JsonValue::Array();
    for (const std::string& warning : warnings) {
        list.Append(warning);
    }
    summary.Set("warnings", std::move(list));
}

// The section carries its own "units" object because the parameter names come from the law. Kept
// here, they cannot collide with keys in the summary's common "units".
void AddLawSummary(JsonValue& summary, const ViscosityLaw& law) {
    JsonValue parameters = JsonValue::Object();
    JsonValue units = JsonValue::Object();
    for (const LawParameter& parameter : law.Parameters()) {
        parameters.Set(parameter.name, parameter.value);
        units.Set(parameter.name, parameter.unit);
    }
    JsonValue section = JsonValue::Object();
    section.Set("name", law.Name());
    section.Set("parameters", std::move(parameters));
    section.Set("units", std::move(units));
    summary.Set("law", std::move(section));
}

void AddDesignSummary(JsonValue& summary, const DesignQuantities& design,
                      const StationRecords& records) {
    // Guards the span below, which takes the address of row 1 and trusts the count for its length.
    if (records.StationCount < 1 || records.StationCount > MaxStations) {
        throw VellmarError("Summary: station records of " + std::to_string(records.StationCount) +
                           " stations");
    }
    // The span begins at row 1, so its element 0 is the inlet station.
    const std::span<const double> z(&records.StationZ[1],
                                    static_cast<std::size_t>(records.StationCount));
    // Sampled before the summary is touched, so an exception here leaves it unchanged.
    const std::vector<StationQuantities> sampled = SampleStations(design, z);

    // All use of this reference ends before new members are added to the summary at the bottom, so
    // it need not stay valid across those calls.
    JsonValue& units = summary.At("units");
    for (const auto& [key, unit] : kDesignUnits) {
        units.Set(key, unit);
    }
    JsonValue stations = JsonValue::Array();
    for (int j = 1; j <= records.StationCount; ++j) {
        // Relies on one sampled entry per position, in the order of the span: station 1 is entry
        // 0.
        const StationQuantities& q = sampled[static_cast<std::size_t>(j - 1)];
        JsonValue station = JsonValue::Object();
        station.Set("z", records.StationZ[j]);
        // Position, pressure drop and bulk temperature come from the records, so they agree with
        // the exit section; the remaining values are sampled from the design quantities.
        station.Set("pressure_drop", records.StationPressureDrop[j]);
        station.Set("bulk_temperature", records.StationBulkTemp[j]);
        station.Set("wall_shear_stress", q.wallShearStress);
        station.Set("wall_shear_rate", q.wallShearRate);
        station.Set("max_temperature", q.maxTemperature);
        station.Set("max_temperature_r", q.maxTemperatureRadius);
        station.Set("wall_heat_flux", q.wallHeatFlux);
        station.Set("wall_heat", q.wallHeat);
        station.Set("dissipation", q.dissipation);
        stations.Append(std::move(station));
    }

    JsonValue run = JsonValue::Object();
    run.Set("max_temperature", design.maxTemperature);
    run.Set("max_temperature_z", design.maxTemperatureZ);
    run.Set("max_temperature_r", design.maxTemperatureR);
    run.SetIfPresent("energy_balance_error", design.energyBalanceError);
    run.SetIfPresent("model_energy_balance_error", design.modelEnergyBalanceError);
    run.Set("profile_reshaping_heat", design.profileReshapingHeat);
    run.Set("min_residence_time", design.minResidenceTime);
    run.Set("mean_residence_time", design.meanResidenceTime);
    // An empty distribution leaves the key out altogether, unlike the warnings, which become an
    // empty list.
    if (!design.residenceTimeDistribution.empty()) {
        JsonValue table = JsonValue::Array();
        for (const ResidenceTimePoint& point : design.residenceTimeDistribution) {
            JsonValue entry = JsonValue::Object();
            entry.Set("t", point.t);
            entry.Set("F", point.F);
            table.Append(std::move(entry));
        }
        run.Set("residence_time_distribution", std::move(table));
    }
    const DimensionlessNumbers& numbers = design.numbers;
    run.Set("reynolds", numbers.reynolds);
    run.Set("peclet", numbers.peclet);
    run.Set("graetz", numbers.graetz);
    run.SetIfPresent("brinkman", numbers.brinkman);
    run.Set("nahme", numbers.nahme);

    // Per-station values and whole-run values go under separate keys because both use names such
    // as "max_temperature".
    summary.Set("stations", std::move(stations));
    summary.Set("design", std::move(run));
}

// Nodes are evenly spaced, from 1 on the axis to layers + 1 on the wall. For a diameter of 2 and
// 10 layers, node 1 gives 0, node 6 gives 1 * 5 / 10 = 0.5, and node 11 takes the wall branch and
// gives 1. Multiplying by the radius first keeps the arithmetic in double; grouping (node - 1) /
// layers would be an integer division and give 0 for every inner node.
double OutputNodeRadius(const RunParameters& params, int node) {
    const double radius = params.TubeDiameter / 2.0;
    const int layers = params.NumLayers;
    // The wall node is the radius itself, whatever the rounding of the division.
    return node > layers ? radius : radius * (node - 1) / layers;
}

}  // namespace vellmar
