#pragma once
// The full solution of a run, from either solution method: every node at every station.
//
// This is what quantities derived from a run (wall stress, heat through the wall, residence
// times, energy balance) are computed from, rather than from the printed file. The grids may
// be of any spacing: the standard march's equal layers and steps, or the accurate
// solution's wall-clustered nodes and adaptive steps. Indices count from 0: station j from
// the inlet, node i from the axis.

#include <cstddef>
#include <vector>

#include "solver/RunParameters.h"
#include "solver/StationRecords.h"

namespace vellmar {

struct FlowSolution {
    std::vector<double> Radius;            //!< node radii [cm], 0 first, the tube radius last
    std::vector<double> Z;                 //!< station positions [cm], 0 first, the length last
    std::vector<double> Temp;              //!< [℃], station-major, Z.size() × Radius.size()
    std::vector<double> Velocity;          //!< axial velocity [cm/s], as Temp; 0 at the wall
    std::vector<double> PressureGradient;  //!< G = -dp/dz at each station [gf/cm³]
    std::vector<double> PressureDrop;      //!< from the inlet to each station [gf/cm²]
    std::vector<double> BulkTemp;          //!< flow-weighted mean at each station [℃]
    std::vector<double> WallShearRate;     //!< |du/dr| at the wall at each station [1/s]

    std::size_t NodeCount() const { return Radius.size(); }
    std::size_t StationCount() const { return Z.size(); }
    double T(std::size_t station, std::size_t node) const {
        return Temp[station * Radius.size() + node];
    }
    double U(std::size_t station, std::size_t node) const {
        return Velocity[station * Radius.size() + node];
    }
};

//! The standard march's records of `params` as a full solution: the equal-layer nodes and
//! the equal steps, every station.
FlowSolution FullSolution(const StationRecords& records, const RunParameters& params);

}  // namespace vellmar
