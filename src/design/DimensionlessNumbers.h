#pragma once
// The dimensionless numbers of a run's flow, at the inlet temperature and the nominal wall
// shear rate.

#include <optional>

#include "laws/ViscosityLaw.h"
#include "solver/RunParameters.h"

namespace vellmar {

struct DimensionlessNumbers {
    double meanVelocity = 0.0;      //!< ū = Q / (πR²) [cm/s]
    double nominalShearRate = 0.0;  //!< 4Q / (πR³), the Newtonian wall shear rate [1/s]
    //! η of the law at the inlet temperature and the nominal shear rate [gf·s/cm²]
    double viscosity = 0.0;
    //! β = −d ln aT / dT at the inlet temperature, AA / (Tin + 273)² for Sutterby [1/℃]
    double shiftSensitivity = 0.0;
    double reynolds = 0.0;  //!< ρ ū D / (980.665 η) [-]
    double peclet = 0.0;    //!< ū D ρ c / k [-]
    double graetz = 0.0;    //!< Pe · D / L [-]
    //! η ū² / (42723 k |Tw − Tin|) [-]; absent when the wall is at the inlet temperature.
    std::optional<double> brinkman;
    double nahme = 0.0;  //!< Nahme-Griffith η ū² β / (42723 k) [-]
};

//! The numbers of the inputs `params` with the fluid `law`. Throws ComputationError on an
//! arithmetic fault (an infinite or undefined number).
DimensionlessNumbers ComputeDimensionlessNumbers(const RunParameters& params,
                                                 const ViscosityLaw& law);

}  // namespace vellmar
