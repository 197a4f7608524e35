#pragma once
// The fluid's viscosity as a function of temperature and shear rate, whatever law it follows.
//
// Units are those of the result file: viscosity [gf·s/cm²], shear rate [1/s], temperature
// [℃]. Every law here obeys time-temperature superposition,
//
//     η(T, γ) = aT(T) · ηref(aT(T) · γ),
//
// so the shear stress τ = η γ = τref(aT γ) with τref(g) = g · ηref(g): the reduced shear
// rate g = aT · γ depends on the stress alone. A solver that knows the stress (in tube flow
// τ = G r / 2) inverts the reference flow curve once per stress and divides by aT for the
// local temperature. The slope d ln ηref / d ln g tells whether that inversion is possible:
// the flow curve rises with g exactly where the slope is above -1.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vellmar {

//! One named parameter of a law, for reports and files.
struct LawParameter {
    std::string name;    //!< as in a material file: "eta0", "A", "tau_star", ...
    double value = 0.0;  //!< in `unit`
    std::string unit;    //!< "gf.s/cm2", "K", "-", ...
};

class ViscosityLaw {
  public:
    virtual ~ViscosityLaw() = default;

    //! "sutterby", "cross-wlf", "carreau-yasuda", "power-law".
    virtual std::string Name() const = 0;
    //! The parameters in the law's own order and the file's units.
    virtual std::vector<LawParameter> Parameters() const = 0;
    virtual std::unique_ptr<ViscosityLaw> Clone() const = 0;

    //! Shift factor aT [-] at `temperature` [℃].
    virtual double ShiftFactor(double temperature) const = 0;
    //! ln aT [-] at `temperature` [℃], the same checks as ShiftFactor: a solver that works
    //! in logarithms takes it without forming aT and its logarithm (an exp and a log per
    //! node and flow solution). Every law with an exponential shift gives the exponent.
    virtual double LogShiftFactor(double temperature) const {
        return std::log(ShiftFactor(temperature));
    }
    //! ηref [gf·s/cm²] at the reduced shear rate `g` = aT·γ [1/s], g ≥ 0.
    virtual double ReferenceViscosity(double g) const = 0;
    //! d ln ηref / d ln g at `g` [-]; 0 at g = 0 for a law with a Newtonian plateau.
    virtual double ReferenceViscositySlope(double g) const = 0;

    //! The reduced shear rate g [1/s] at which the reference stress g · ηref(g) equals
    //! `stress` [gf/cm²] ≥ 0: the bracketed, safeguarded Newton iteration of
    //! FlowCurveInversion.h unless the law has a closed form. ComputationError for a stress
    //! that is negative or not finite.
    virtual double ReferenceShearRate(double stress) const;

    //! The reduced shear rates g [1/s], ascending, at which the reference flow curve
    //! τref(g) is continuous but not smooth (its slope jumps): a power law's cut-off, a
    //! piecewise law's joints. Since τref depends on g alone, each is one fixed stress
    //! τref(g) wherever the temperature is. None for a smooth law.
    virtual std::vector<double> ReferenceKinks() const { return {}; }

    //! η(T, γ) [gf·s/cm²] at `temperature` [℃] and shear-rate magnitude `shearRate` [1/s].
    double Viscosity(double temperature, double shearRate) const {
        const double a = ShiftFactor(temperature);
        return a * ReferenceViscosity(a * shearRate);
    }
};

}  // namespace vellmar
