#include "app/PathEntryLosses.h"

#include <vector>

namespace vellmar {

void AddEntryLosses(const FlowPath& path, StationRecords& records, FlowSolution& full) {
    if (!HasEntryLoss(path)) {
        return;
    }
    const std::size_t count = path.size();
    // Where each section starts along the path [cm], summed in the solution's own order so
    // that a station on a joint is placed as the solution placed it; and the losses up to
    // and including each section's entry [gf/cm²].
    std::vector<double> start(count);
    std::vector<double> upTo(count);
    double z = 0.0;
    double loss = 0.0;
    for (std::size_t s = 0; s < count; ++s) {
        start[s] = z;
        z += path[s].length;
        loss += path[s].entryLoss;
        upTo[s] = loss;
    }
    std::size_t s = 0;
    for (int j = 1; j <= records.StationCount; ++j) {
        const bool last = j == records.StationCount;
        while (!last && s + 1 < count && records.StationZ[j] - start[s] >= path[s].length) {
            ++s;
        }
        records.StationPressureDrop[j] += upTo[last ? count - 1 : s];
    }
    s = 0;
    for (std::size_t j = 0; j < full.Z.size() && j < full.PressureDrop.size(); ++j) {
        while (s + 1 < count && full.Z[j] > start[s] + path[s].length) {
            ++s;
        }
        full.PressureDrop[j] += upTo[s];
    }
}

}  // namespace vellmar
