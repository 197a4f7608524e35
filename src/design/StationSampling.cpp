// The per-station design quantities at a report's output stations.

#include <algorithm>
#include <cstdio>
#include <string>

#include "design/DesignQuantities.h"
#include "kernels/Error.h"

namespace vellmar {

namespace {

double Between(double a, double b, double w) {
    return a + w * (b - a);
}

StationQuantities Interpolate(const StationQuantities& a, const StationQuantities& b, double z) {
    // Needs b.z > a.z. For z = 2.5 between stations at 2 and 4, w = 0.25, so each blended value is
    // a quarter of the way from a to b.
    const double w = (z - a.z) / (b.z - a.z);
    StationQuantities q;
    q.z = z;
    q.pressureDrop = Between(a.pressureDrop, b.pressureDrop, w);
    q.bulkTemperature = Between(a.bulkTemperature, b.bulkTemperature, w);
    q.flowRate = Between(a.flowRate, b.flowRate, w);
    q.wallShearStress = Between(a.wallShearStress, b.wallShearStress, w);
    q.wallShearRate = Between(a.wallShearRate, b.wallShearRate, w);
    q.maxTemperature = Between(a.maxTemperature, b.maxTemperature, w);
    // Taken from the nearer station, not blended: the hottest spot can jump between radii, and a
    // radius in between might suit neither station. At w = 0.5 the downstream one is used.
    q.maxTemperatureRadius = w < 0.5 ? a.maxTemperatureRadius : b.maxTemperatureRadius;
    q.wallHeatFlux = Between(a.wallHeatFlux, b.wallHeatFlux, w);
    q.wallHeat = Between(a.wallHeat, b.wallHeat, w);
    q.dissipation = Between(a.dissipation, b.dissipation, w);
    q.dissipationCheck = Between(a.dissipationCheck, b.dissipationCheck, w);
    return q;
}

}  // namespace

std::vector<StationQuantities> SampleStations(const DesignQuantities& design,
                                              std::span<const double> z) {
    const std::vector<StationQuantities>& st = design.stations;
    if (st.empty()) {
        throw VellmarError("No stations to sample");
    }
    const double length = st.back().z;
    // Relative to the tube length: 1e-8 cm on a tube of 10 cm.
    const double snap = 1e-9 * length;
    std::vector<StationQuantities> out;
    out.reserve(z.size());
    for (const double at : z) {
        // Written as a negated "inside" test so that a NaN is refused as well.
        if (!(at >= -snap && at <= length + snap)) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "Output station z = %.9g cm lies outside the tube (0 to %.9g cm)", at,
                          length);
            throw VellmarError(text);
        }
        // First station at or beyond z.
        const auto next =
            std::lower_bound(st.begin(), st.end(), at,
                             [](const StationQuantities& s, double value) { return s.z < value; });
        // A request within the tolerance gets the station itself, with the station's own z. The
        // search needs stations in increasing z, and the last branch needs a station before
        // `next`, which holds when the first one lies at z = 0.
        if (next != st.end() && next->z - at <= snap) {
            out.push_back(*next);
        } else if (next == st.end()) {
            out.push_back(st.back());
        } else if (next != st.begin() && at - std::prev(next)->z <= snap) {
            out.push_back(*std::prev(next));
        } else {
            out.push_back(Interpolate(*std::prev(next), *next, at));
        }
    }
    return out;
}

}  // namespace vellmar
