#pragma once
// Per-station results of a march: what the solver hands to the result-table writer.

#include <array>

namespace vellmar {

inline constexpr int MaxLayers = 100;                 //!< radial layers of the largest grid
inline constexpr int MaxNodes = MaxLayers + 1;        //!< radial nodes: axis to wall
inline constexpr int MaxLengthDivisions = 1000;       //!< axial steps of the longest march
inline constexpr int MaxStations = MaxLengthDivisions + 1;  //!< inlet to outlet

//! Station j runs from 1 (inlet) to StationCount (outlet), node i from 1 (axis) to
//! NodeCount (wall); index 0 is unused. About 1.6 MB: allocate it on the heap.
struct StationRecords {
    int NodeCount = 0;
    int StationCount = 0;
    std::array<double, MaxStations + 1> StationZ{};             //!< axial position [cm]
    std::array<double, MaxStations + 1> StationPressureDrop{};  //!< from the inlet [gf/cm²]
    std::array<double, MaxStations + 1> StationBulkTemp{};      //!< flow-weighted [℃]
    //! The gradient -dp/dz the station's flow solution settled on [gf/cm³].
    std::array<double, MaxStations + 1> StationPressureGradient{};
    //! |du/dr| at the wall node of the station's velocity profile [1/s].
    std::array<double, MaxStations + 1> StationWallShearRate{};
    // The two profile tables are left uninitialised by default construction: a march writes
    // every entry the writer reads, and clearing 1.6 MB per run would cost more than the
    // writing. Allocate with std::make_unique_for_overwrite.
    std::array<std::array<double, MaxNodes + 1>, MaxStations + 1> StationTemp;      //!< [℃]
    std::array<std::array<double, MaxNodes + 1>, MaxStations + 1> StationVelocity;  //!< [cm/s]
};

}  // namespace vellmar
