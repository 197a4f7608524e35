#pragma once
// The design quantities that keep a clear meaning along a flow path of several sections.
//
// Each section's solution is on its own grid: node i lies at the same fraction ξ_i of the
// local radius R(z) in every section (in a taper R(z) runs linearly from the entry radius
// to the exit radius), z counts from the section's entry, and the first station is its
// entry, the melt as it comes across the joint. From these:
// - the shortest residence time, on the axis: the axis is a streamline of every section and
//   crosses each joint onto the next one's axis (the flow fraction 0 maps onto itself), and
//   the melt is fastest there;
// - the mean residence time, the melt's volume in the path over the flow rate, which holds
//   for any steady flow that conserves its flow rate, as every station of the model does;
// - the largest wall shear stress G R(z)/2 and wall shear rate along the path, and where,
//   and both at the outlet;
// - the largest melt temperature (the nodes off the wall) and where.
// Left out: the residence time of every other streamline and their distribution (a
// streamline keeps its flow fraction across a joint, not its node), the energy balance over
// the path (the sections report the heat through each wall) and the dimensionless numbers
// (each belongs to one bore, one length and one wall temperature).

#include <span>
#include <string_view>

#include "solver/FlowPath.h"
#include "solver/FlowSolution.h"
#include "solver/RunParameters.h"

namespace vellmar {

struct PathDesignQuantities {
    double minResidenceTime = 0.0;       //!< on the axis, inlet to outlet [s]
    double meanResidenceTime = 0.0;      //!< volume of the path over the flow rate [s]
    double maxWallShearStress = 0.0;     //!< [gf/cm²]
    double maxWallShearStressZ = 0.0;    //!< along the path [cm]
    double maxWallShearRate = 0.0;       //!< [1/s]
    double maxWallShearRateZ = 0.0;      //!< along the path [cm]
    double outletWallShearStress = 0.0;  //!< [gf/cm²]
    double outletWallShearRate = 0.0;    //!< [1/s]
    double maxMeltTemperature = 0.0;     //!< the hottest node off the wall [℃]
    double maxMeltTemperatureZ = 0.0;    //!< along the path [cm]
    double maxMeltTemperatureR = 0.0;    //!< its radius there [cm]
};

//! What a path's design quantities leave out, and why.
std::string_view PathDesignOmissions();

//! The quantities of the path `path` from `sections`, one solution per section as above, for
//! the melt and flow rate of `params`. Throws VellmarError when the solutions do not match
//! the path (their count, a section's radius or length, fewer than three nodes or two
//! stations, node counts that differ), ComputationError, naming the place, when a velocity on
//! the axis or a wall shear rate is not positive or a value is not finite.
PathDesignQuantities ComputePathDesign(std::span<const FlowSolution> sections, const FlowPath& path,
                                       const RunParameters& params);

}  // namespace vellmar
