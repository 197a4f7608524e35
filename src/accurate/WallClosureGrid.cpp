/*
 * Finds whether a path has a wall not held at a temperature, and if so asks for 2 * 18 = 36 fine
 * intervals.
 */
#include "accurate/WallClosureGrid.h"

namespace vellmar::accurate {

bool HasClosedWall(const FlowPath& path) {
    for (const PathSection& s : path) {
        if (s.wall.kind != WallKind::Temperature)
            return true;
    }
    return false;
}

int MinimumFineIntervals(const FlowPath& path) {
    return HasClosedWall(path) ? 2 * MinimumClosedWallIntervals : 0;
}

}  // namespace vellmar::accurate
