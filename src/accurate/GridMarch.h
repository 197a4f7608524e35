#pragma once
// One march of the energy equation from the inlet to the outlet on one radial grid, with
// CVODE's variable-order BDF formulas and error control in z.
//
// The inlet corner (T = Tin at z = 0, T = Tw on the wall for z > 0) makes the right-hand
// side of the nodes next to the wall large at first; the integrator's own error control
// starts with steps small enough to follow it, so nothing is smoothed. The user's stations
// are read from the integrator's interpolating polynomial, which has the order and the
// error control of the steps.

#include <limits>
#include <span>
#include <vector>

#include "accurate/Cvode.h"
#include "accurate/EnergyEquation.h"
#include "kernels/Error.h"
#include "solver/FlowSolution.h"

namespace vellmar::accurate {

//! A march whose temperatures left the model's range. Either the melt itself runs away (a
//! heating of thousands of degrees) or a grid too coarse for a thin layer oscillates out of
//! it; only a finer grid tells the two apart.
class TemperatureRangeLimit : public ComputationLimit {
  public:
    using ComputationLimit::ComputationLimit;
};

//! The solution on one grid at the requested stations (and, if asked, at every step).
struct GridMarch {
    int intervals = 0;
    std::vector<double> pressureDrop;  //!< per station [gf/cm²]
    std::vector<double> gradient;      //!< G per station [gf/cm³]
    std::vector<double> bulkTemp;      //!< per station [℃]
    //! Heat into the melt through the wall since the inlet, per station, when the model
    //! integrates it [cal/s].
    std::vector<double> wallHeat;
    std::vector<double> wallShearRate;  //!< per station [1/s]
    std::vector<double> temp;           //!< station-major, nodes 0..N [℃]
    std::vector<double> velocity;       //!< station-major, nodes 0..N [cm/s]
    FlowSolution full;                  //!< output stations and kept steps, if asked for
    CvodeStatistics statistics;
    long long flowSolutions = 0;
    long long lawEvaluations = 0;
    //! The largest temperature of the melt: the supremum of its interpolated profiles,
    //! the wall's included, at every step and station and between the steps where a peak
    //! lies there [℃].
    double maxTemp = -std::numeric_limits<double>::infinity();
    double maxTempZ = 0.0;       //!< where, from the march's start [cm]
    double maxTempR = 0.0;       //!< its radius there, at the local radius of a taper [cm]
    bool maxTempAtWall = false;  //!< the wall's own temperature is the largest

    double T(std::size_t station, std::size_t node) const {
        return temp[station * (intervals + 1) + node];
    }
    double U(std::size_t station, std::size_t node) const {
        return velocity[station * (intervals + 1) + node];
    }
};

//! Watches a march step by step: the budget and the progress of the solution it belongs to.
class MarchWatch {
  public:
    virtual ~MarchWatch() = default;
    //! After every accepted step, now at `z` [cm], holding about `bytes` of solution and
    //! integrator storage [bytes]. Throws to end the march.
    virtual void Step(double z, double bytes) = 0;
};

struct MarchSettings {
    double relativeTolerance = 1e-7;  //!< CVODE's rtol [-]
    double temperatureScale = 1.0;    //!< absolute tolerance of T is rtol × this [℃]
    double pressureScale = 1.0;       //!< absolute tolerance of P is rtol × this [gf/cm²]
    double heatScale = 1.0;      //!< absolute tolerance of the wall's heat is rtol × this [cal/s]
    bool keepEveryStep = false;  //!< fill GridMarch::full
    //! Temperatures outside this range end the march with a ComputationLimit [℃].
    double lowestTemperature = -std::numeric_limits<double>::infinity();
    double highestTemperature = std::numeric_limits<double>::infinity();
    MarchWatch* watch = nullptr;  //!< told of every step; may be null
};

//! The storage a march on `intervals` intervals holds for `records` recorded stations and
//! steps [bytes]: the recorded profiles and the integrator's vectors and band matrix.
double MarchBytes(int intervals, double records);

//! Marches `model` through `stations` (ascending, the first 0, the last the tube length
//! [cm]) from the node temperatures `inletProfile` (0..N [℃]; empty: uniform at the
//! model's inlet temperature). Throws ComputationError naming the axial position on a
//! floating-point fault or a failed step, ComputationLimit naming it when a temperature leaves the
//! settings' range, and whatever the watch throws.
GridMarch MarchGrid(const EnergyModel& model, std::span<const double> stations,
                    const MarchSettings& settings, std::span<const double> inletProfile = {});

}  // namespace vellmar::accurate
