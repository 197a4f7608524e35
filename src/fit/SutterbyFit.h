#pragma once
// Fitting the Sutterby law to flow data by least squares on ln η.
//
// The Sutterby shift aT = exp(AA / (T + 273) + BB) has one direction the data cannot see:
// raising BB by c while dividing η0 and B by e^c leaves every viscosity unchanged. The fit
// therefore fixes aT = 1 at a reference temperature Tref, BB = −AA / (Tref + 273), and
// determines η0 and B as their values at Tref, together with A and AA. Tref is the
// engineer's choice or, by default, the middle of the data's temperature range.
//
// The fitted quantities are θ = (ln η0, ln B, A, AA): positive η0 and B are fitted by
// their logarithms, so their 95 % intervals are exp(ln θ ± t·se), asymmetric around the
// value. Standard errors come from the covariance s² (JᵀJ)⁻¹ at the optimum with
// s² = Σ r² / (N − 4), the interval half-widths from Student's t with N − 4 degrees of
// freedom.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fit/FlowData.h"
#include "laws/SutterbyLaw.h"

namespace vellmar {

struct FittedParameter {
    std::string name;      //!< "eta0", "A", "B", "AA", "BB"
    std::string unit;      //!< "gf.s/cm2", "-", "s", "K", "-"
    double value = 0.0;    //!< in `unit`
    double low = 0.0;      //!< 95 % interval, low end
    double high = 0.0;     //!< 95 % interval, high end
    bool derived = false;  //!< BB: follows from AA and the reference temperature
};

struct PointDeviation {
    FlowPoint point;
    double fitted = 0.0;    //!< the fitted law's viscosity there [gf·s/cm²]
    double relative = 0.0;  //!< (fitted − data) / data [-]
};

struct SutterbyFitResult {
    SutterbyLaw law{1.0, 0.0, 1.0, 0.0, 0.0};
    double referenceTemperature = 0.0;  //!< where aT = 1 [℃]
    bool referenceFromData = true;      //!< the middle of the data, not the user's choice
    //! eta0, A, B, AA and the derived BB.
    std::vector<FittedParameter> parameters;
    //! Correlations of the fitted quantities in the order ln η0, A, ln B, AA.
    std::array<std::array<double, 4>, 4> correlation{};
    std::vector<PointDeviation> points;  //!< in the order of the data
    double rmsRelative = 0.0;            //!< RMS of the relative deviations [-]
    double maxRelative = 0.0;            //!< largest |relative deviation| [-]
    double logResidualStd = 0.0;         //!< s, the residual standard deviation of ln η [-]
    std::size_t degreesOfFreedom = 0;    //!< N − 4
    double tQuantile = 0.0;              //!< Student's t at 97.5 % for those
    std::size_t iterations = 0;
    std::size_t temperatureCount = 0;  //!< distinct temperatures in the data
};

//! Fits the Sutterby law to `points`; the reference temperature [℃] where aT = 1 is
//! `referenceTemperature` if given, else the middle of the data. DataError where the data
//! cannot determine the law (too few points, one temperature, too few shear rates, a
//! shear-thickening set, no thinning), ComputationError if the solver fails.
SutterbyFitResult FitSutterby(std::span<const FlowPoint> points,
                              std::optional<double> referenceTemperature = std::nullopt);

}  // namespace vellmar
