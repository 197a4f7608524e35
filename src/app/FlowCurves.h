#pragma once
// The flow curves of a case's material, as a datasheet shows them: viscosity against shear
// rate on log–log axes, one curve at the melt's inlet temperature and one at the wall's,
// over the shear rates the tube sees, with the shear rates and temperatures in which the
// material's parameters are stated valid. Drawn from the law alone: no solution is needed,
// so the curves follow every edit of the case at once.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/CaseEntry.h"
#include "app/CaseRunner.h"
#include "laws/ViscosityLaw.h"
#include "material/Material.h"
#include "units/Quantity.h"

namespace vellmar {

//! The shear rates a flow-curve plot spans [1/s], low < high, both positive.
struct ShearRateSpan {
    double low = 1e-2;  //!< [1/s]
    double high = 1e4;  //!< [1/s]
};

//! The span before any answer: 1e-2 to 1e4 1/s, the range of a melt rheometer and more.
inline constexpr ShearRateSpan DefaultShearRateSpan{1e-2, 1e4};

//! The shear rates that matter in a solved tube: from a hundredth of the smallest wall shear
//! rate along the tube (the melt nearer the axis shears less, down to nothing on it) to ten
//! times the largest. The default span when `result` has no design quantities or no
//! positive wall shear rate.
ShearRateSpan ShearRateSpanOf(const CaseResult& result);

//! What the flow curves of a case are drawn from: its law, its two temperatures and the
//! material's stated ranges.
struct FlowCurveCase {
    std::shared_ptr<const ViscosityLaw> law;
    double inletTemperature = 0.0;                //!< [℃]
    double wallTemperature = 0.0;                 //!< [℃]
    std::optional<ValueRange> validTemperatures;  //!< [℃]
    std::optional<ValueRange> validShearRates;    //!< [1/s]
};

//! The flow-curve case of `entry`: the Sutterby law of its five fields or its material's
//! law, at its inlet and wall temperatures. When a field it needs is wrong, the sentence
//! that says which ("the wall temperature is wrong").
std::variant<FlowCurveCase, std::string> FlowCurveCaseOf(const CaseEntry& entry,
                                                         char separator = '.');

//! One flow curve: the viscosity at one temperature over the span.
struct FlowCurve {
    std::string name;          //!< "inlet, 200 ℃", "wall, 230 ℃", "inlet and wall, 200 ℃"
    double temperature = 0.0;  //!< [℃]
    bool outsideValidTemperatures = false;  //!< the material is not stated valid there
    std::vector<double> shearRate;          //!< in FlowCurves::shearRateUnit, increasing
    std::vector<double> viscosity;          //!< in FlowCurves::viscosityUnit
};

//! The flow curves of a case in one unit system.
struct FlowCurves {
    std::string shearRateUnit;  //!< "1/s"
    std::string viscosityUnit;  //!< "gf·s/cm²", "Pa·s"
    ShearRateSpan span;         //!< in shearRateUnit
    //! The inlet's curve, then the wall's; one curve when the two temperatures are equal.
    std::vector<FlowCurve> curves;
    std::optional<ValueRange> validShearRates;  //!< in shearRateUnit
    //! Sentences about what lies outside the material's stated ranges, in the units shown.
    std::vector<std::string> notes;
};

//! Points per decade of shear rate on each curve.
inline constexpr int FlowCurvePointsPerDecade = 16;

//! The flow curves of `c` over `span` [1/s], sampled at shear rates equally spaced in
//! log γ̇ (both ends included, FlowCurvePointsPerDecade per decade, at least 2 points),
//! converted to the units `units` shows viscosity, shear rate and temperature in. A law
//! that cannot be evaluated at a temperature (a WLF shift below its limit) throws
//! ComputationError.
FlowCurves FlowCurvesOf(const FlowCurveCase& c, ShearRateSpan span, UnitSystem units);

}  // namespace vellmar
