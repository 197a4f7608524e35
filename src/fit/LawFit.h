#pragma once
// Fitting any of the datasheet laws to flow data by (weighted) least squares on ln η.
//
// Each law is fitted in parameters the data can see: positive scales (η0, τ*, λ, D1, K)
// by their logarithms, the temperature shift about a reference temperature in the middle
// of the data, where the shift is 1. The starting values come from the data alone: the
// horizontal shift between the temperatures from a regression of ln η on 1/T and ln γ,
// the zero-shear plateau from the lowest reduced rates, the power-law index from the slope
// at the highest. The Cross–WLF form has one direction no data can see (D2 trades against
// A2, A1 and D1 exactly), so D2 is held fixed: at the user's value or, by default, 100 K
// below the data's lowest temperature.
//
// Weights: a point with a stated uncertainty σ of ln η counts as r/σ; its scatter is then
// known, the covariance is (JᵀJ)⁻¹ and the intervals use the normal quantile, and χ² tests
// the fit. Without weights, σ is estimated from the residuals, s² (JᵀJ)⁻¹ with Student's
// t, and the lack-of-fit test takes the points as good to kAssumedNoise.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fit/FlowData.h"
#include "laws/ViscosityLaw.h"
#include "material/Material.h"

namespace vellmar {

//! The relative scatter [-] assumed for points that carry no uncertainty of their own, in
//! the lack-of-fit test: a careful capillary or rotational viscometer repeats to 1–2 %.
inline constexpr double kAssumedNoise = 0.02;
//! The lack-of-fit test's level: the misfit is called large when χ² lies above the
//! 99 % quantile of its distribution.
inline constexpr double kLackOfFitLevel = 0.01;
//! A parameter is called not determined when two fitted parameters correlate above this.
inline constexpr double kUndeterminedCorrelation = 0.99;

//! The names `--law` takes, in the order of the comparison table.
const std::vector<std::string>& FittableLaws();

struct LawFitParameter {
    std::string name;      //!< as in the material file ("n", "D1", "shift.E_over_R")
    std::string unit;      //!< cgs, as the law's Parameters() give it
    double value = 0.0;    //!< [unit]
    double low = 0.0;      //!< 95 % interval [unit]; equal to value when fixed
    double high = 0.0;     //!< [unit]
    bool fixed = false;    //!< held at its value (by the user or the law's convention)
    bool derived = false;  //!< follows from the fitted ones (the Sutterby BB)
};

struct LawFitResult {
    std::string law;  //!< the --law name ("cross-wlf")
    std::shared_ptr<const ViscosityLaw> fitted;
    std::vector<LawFitParameter> parameters;  //!< every parameter of the law, in its order
    //! The covariance of the fitted and derived parameters, in the law's units; those
    //! fitted by their logarithms are its `logarithmic`.
    MaterialUncertainty uncertainty;
    std::vector<std::string> fittedNames;          //!< in the order of `correlation`
    std::vector<std::vector<double>> correlation;  //!< of the fitted quantities
    std::vector<double> relative;  //!< (fitted − data) / data per point [-], data order
    double rmsRelative = 0.0;      //!< [-]
    double maxRelative = 0.0;      //!< [-]
    std::size_t points = 0;
    std::size_t fittedCount = 0;        //!< p
    std::size_t dof = 0;                //!< N − p
    bool weighted = false;              //!< the data's uncertainties weighed the points
    double chiSquare = 0.0;             //!< Σ (r/σ)², σ the data's or kAssumedNoise [-]
    double chiSquareLimit = 0.0;        //!< its 99 % quantile for dof [-]
    bool lackOfFit = false;             //!< chiSquare > chiSquareLimit
    double aicc = 0.0;                  //!< the small-sample Akaike criterion [-]
    double referenceTemperature = 0.0;  //!< where the shift is 1 [K]
    std::vector<std::string> warnings;  //!< parameters the data do not determine
};

//! Fits the law named `law` (one of FittableLaws()) to `points`, with the parameters in
//! `fixed` (name → value in the law's units, cgs) held. DataError for data that cannot
//! determine the law or a fixed name the law does not have; ComputationError if the solver
//! fails.
LawFitResult FitLaw(const std::string& law, std::span<const FlowPoint> points,
                    const std::map<std::string, double>& fixed = {});

//! Every law of FittableLaws() that the data can determine, best first by AICc; the
//! message of each law that could not be fitted goes into `failures` ("law: why").
std::vector<LawFitResult> FitAllLaws(std::span<const FlowPoint> points,
                                     const std::map<std::string, double>& fixed,
                                     std::vector<std::string>* failures);

//! Whether a fit of `law` with `fixed` values to `points` takes FitLaw rather than the
//! Sutterby fit of its own report: any other law, fixed values, or points that all carry
//! an uncertainty.
bool NeedsLawFit(const std::string& law, const std::map<std::string, double>& fixed,
                 std::span<const FlowPoint> points);

//! The first name in `fixed` that no fit of `fits` holds fixed, or nothing: a value fixed
//! for a comparison must belong to one of the laws compared.
std::optional<std::string> UnusedFixedName(std::span<const LawFitResult> fits,
                                           const std::map<std::string, double>& fixed);

//! The fitted law as a material with its covariance and the data's ranges.
Material FittedMaterial(const LawFitResult& fit, std::span<const FlowPoint> points,
                        const std::string& name, const std::string& source);

}  // namespace vellmar
