/*
 * Turns station records counted from 1 into flat vectors counted from 0, rebuilding the node radii
 * from the tube diameter.
 */
#include "solver/FlowSolution.h"

namespace vellmar {

FlowSolution FullSolution(const StationRecords& records, const RunParameters& params) {
    FlowSolution s;
    const int n = records.NodeCount;
    const int m = records.StationCount;
    const double radius = params.TubeDiameter / 2.0;
    s.Radius.resize(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        // The wall node takes the radius itself, free of rounding; with n = 5, node i = 2 lies at
        // radius·1/4.
        s.Radius[i - 1] = i == n ? radius : radius * (i - 1) / (n - 1);
    }
    s.Z.reserve(static_cast<std::size_t>(m));
    s.Temp.reserve(static_cast<std::size_t>(m) * n);
    s.Velocity.reserve(static_cast<std::size_t>(m) * n);
    for (int j = 1; j <= m; ++j) {
        s.Z.push_back(records.StationZ[j]);
        s.PressureGradient.push_back(records.StationPressureGradient[j]);
        s.PressureDrop.push_back(records.StationPressureDrop[j]);
        s.BulkTemp.push_back(records.StationBulkTemp[j]);
        s.WallShearRate.push_back(records.StationWallShearRate[j]);
        // Nodes must stay the inner loop: T() and U() read station·n + node, so with n = 5 station
        // 1, node 2 is element 7.
        for (int i = 1; i <= n; ++i) {
            s.Temp.push_back(records.StationTemp[j][i]);
            s.Velocity.push_back(records.StationVelocity[j][i]);
        }
    }
    return s;
}

}  // namespace vellmar
