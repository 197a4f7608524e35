/*
 * Extends a run's JSON summary with what a flow path adds: units for the new keys, a table of
 * stations, a table of sections, and an exit profile with its radii reset to the path's exit bore.
 * Station values come from the records and their errors from the accurate estimates, so the two
 * must describe the same stations. Numbers are written as they are held, without conversion, which
 * is why the units are fixed texts. The summary must already hold its units and its exit profile,
 * since both are edited in place.
 */
#include "app/PathSummary.h"

#include <algorithm>

#include "kernels/Error.h"

namespace vellmar {

namespace {

// The diameter at `z` along `path` [cm]: the entry's of the section a station on a joint
// enters, linear along a taper.
double DiameterAt(const FlowPath& path, double z, bool last) {
    double start = 0.0;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const PathSection& s = path[k];
        // The strict comparison sends a joint to the section after it. With two 10 cm sections of
        // bore 2 and 1, z = 10 fails the first test and gives 1. The last section takes whatever
        // is left, including the path's end.
        if (z < start + s.length || k + 1 == path.size() || (last && k + 1 == path.size())) {
            // The clamp keeps a z that rounding puts slightly outside the section from
            // extrapolating the taper. For a taper from 2 to 1 over 10 cm, z = 5 gives t = 0.5 and
            // a diameter of 1.5.
            const double t = std::min(std::max((z - start) / s.length, 0.0), 1.0);
            return s.diameterIn + (s.diameterOut - s.diameterIn) * t;
        }
        start += s.length;
    }
    return path.back().diameterOut;
}

}  // namespace

JsonValue PathSectionsSummary(const FlowPath& path,
                              const std::vector<AccurateSectionResult>& results) {
    // Results are matched to sections by position alone, so a differing count is refused before
    // anything is built.
    if (results.size() != path.size()) {
        throw VellmarError("Summary of a flow path without its sections' estimates");
    }
    JsonValue sections = JsonValue::Array();
    for (std::size_t k = 0; k < path.size(); ++k) {
        const PathSection& s = path[k];
        const AccurateSectionResult& r = results[k];
        JsonValue section = JsonValue::Object();
        section.Set("start", r.start);
        section.Set("length", s.length);
        section.Set("diameter_in", s.diameterIn);
        section.Set("diameter_out", s.diameterOut);
        section.Set("wall", WallKindName(s.wall.kind));
        // Only the values that belong to the wall's kind are written, so a reader must look at
        // "wall" before expecting any of these keys. An adiabatic wall has none.
        switch (s.wall.kind) {
            case WallKind::Temperature:
                section.Set("wall_temperature", s.wall.temperature);
                break;
            case WallKind::Adiabatic:
                break;
            case WallKind::HeatFlux:
                section.Set("heat_flux", s.wall.heatFlux);
                break;
            case WallKind::HeatTransfer:
                section.Set("heat_transfer_coefficient", s.wall.transferCoefficient);
                section.Set("ambient_temperature", s.wall.ambientTemperature);
                break;
        }
        section.Set("pressure_drop", r.pressureDrop);
        section.Set("pressure_drop_error", r.pressureDropError);
        section.Set("bulk_temperature_in", r.bulkIn);
        section.Set("bulk_temperature_in_error", r.bulkInError);
        section.Set("bulk_temperature_out", r.bulkOut);
        section.Set("bulk_temperature_out_error", r.bulkOutError);
        section.Set("wall_heat", r.wallHeat);
        section.Set("wall_heat_error", r.wallHeatError);
        section.Set("max_temperature", r.maxTemp);
        section.Set("max_temperature_error", r.maxTempError);
        // A section without a loss lacks both keys, rather than holding zeros.
        if (s.entryLoss != 0.0) {
            // Given, not computed: the station's pressure drops from the entry on hold it.
            section.Set("entry_loss", s.entryLoss);
            section.Set("entry_loss_error", 0.0);
        }
        sections.Append(std::move(section));
    }
    return sections;
}

void AddPathSummary(JsonValue& summary, const CaseResult& result, const StationRecords& records) {
    const FlowPath& path = result.inputs.sections;
    // Checked before the summary is touched, so this failure leaves it unchanged. The station
    // count matters because the loop below indexes the estimates by the records' station numbers.
    if (!result.accurate || result.accurate->sections.size() != path.size() ||
        result.accurate->pressureDrop.size() != static_cast<std::size_t>(records.StationCount)) {
        throw VellmarError("Summary of a flow path without its sections' estimates");
    }
    const AccurateEstimates& estimates = *result.accurate;
    JsonValue& units = summary.At("units");
    // Units are listed by key name, so one entry serves the key wherever it occurs:
    // "wall_temperature" is used by both stations and sections.
    for (const auto& [key, unit] : {std::pair<const char*, const char*>{"z", "cm"},
                                    {"diameter", "cm"},
                                    {"wall_temperature", "degC"},
                                    {"wall_shear_rate", "1/s"},
                                    {"start", "cm"},
                                    {"length", "cm"},
                                    {"diameter_in", "cm"},
                                    {"diameter_out", "cm"},
                                    {"heat_flux", "cal/(cm2.s)"},
                                    {"heat_transfer_coefficient", "cal/(cm2.s.degC)"},
                                    {"ambient_temperature", "degC"},
                                    {"bulk_temperature_in", "degC"},
                                    {"bulk_temperature_out", "degC"},
                                    {"wall_heat", "cal/s"},
                                    {"max_temperature", "degC"}}) {
        units.Set(key, unit);
    }
    // The unit is listed under the same condition that lets a section carry the key.
    if (HasEntryLoss(path)) {
        units.Set("entry_loss", "gf/cm2");
    }

    const int nodes = records.NodeCount;
    JsonValue stations = JsonValue::Array();
    for (int j = 1; j <= records.StationCount; ++j) {
        JsonValue station = JsonValue::Object();
        station.Set("z", records.StationZ[j]);
        station.Set("diameter", DiameterAt(path, records.StationZ[j], j == records.StationCount));
        station.Set("pressure_drop", records.StationPressureDrop[j]);
        // Stations are numbered from 1 in the records but from 0 in the estimates, hence j - 1.
        station.Set("pressure_drop_error", estimates.pressureDrop[j - 1]);
        station.Set("bulk_temperature", records.StationBulkTemp[j]);
        station.Set("bulk_temperature_error", estimates.bulkTemperature[j - 1]);
        // Nodes are numbered up to NodeCount, and the last one lies on the wall.
        station.Set("wall_temperature", records.StationTemp[j][nodes]);
        station.Set("wall_shear_rate", records.StationWallShearRate[j]);
        stations.Append(std::move(station));
    }
    summary.Set("stations", std::move(stations));

    summary.Set("sections", PathSectionsSummary(path, estimates.sections));

    // The exit profile's radii are the exit's, which a taper or a change of bore moves.
    JsonValue& exit = summary.At("exit");
    // Refers to the profile still inside the summary, so the new one is built apart and set only
    // after the loop has finished reading.
    const JsonValue& old = exit.At("profile");
    JsonValue profile = JsonValue::Array();
    const double radius = path.back().diameterOut / 2.0;
    const int layers = nodes - 1;
    for (std::size_t i = 0; i < old.Size(); ++i) {
        const JsonValue& node = old.Elements()[i];
        JsonValue copy = JsonValue::Object();
        for (std::size_t k = 0; k < node.Keys().size(); ++k) {
            const std::string& key = node.Keys()[k];
            if (key == "r") {
                const int n = static_cast<int>(i);
                // Nodes are evenly spaced from the axis at i = 0 to the wall at i = layers. With
                // 11 nodes and a radius of 1, node 3 lies at 1 * 3 / 10 = 0.3. The wall node takes
                // the radius itself, free of rounding.
                copy.Set(key, n == layers ? radius : radius * n / layers);
            } else {
                // Every other key is copied in its old order, so only the radii change.
                copy.Set(key, node.Elements()[k]);
            }
        }
        profile.Append(std::move(copy));
    }
    exit.Set("profile", std::move(profile));
}

}  // namespace vellmar
