#pragma once
// The reference flow curve ηref(g) of a law that is a flow curve times a temperature shift,
//
//     η(T, γ) = aT(T) · ηref(aT(T) · γ),
//
// and the five curves such a law may have (g is the reduced shear rate aT·γ [1/s]):
//
//     Sutterby        ηref = η0 · (asinh(B g) / (B g))^A
//     Cross           ηref = η0 / (1 + (η0 g / τ*)^(1−n))
//     Carreau–Yasuda  ηref = η∞ + (η0 − η∞) · (1 + (λ g)^a)^((n−1)/a)   (Carreau: a = 2)
//     power law       ηref = K · max(g, γc)^(n−1)
//     Ellis           ηref = η0 / (1 + (τ / τ½)^(α−1)),   τ = ηref · g
//
// The Ellis curve is explicit in the stress: its viscosity at a shear rate is found by a
// Newton iteration, its shear rate at a stress is closed. The power law's shear rate at a
// stress is closed too; the others are inverted by the safeguarded Newton iteration of
// FlowCurveInversion.h.

#include <memory>
#include <string>
#include <vector>

#include "laws/ViscosityLaw.h"

namespace vellmar {

class FlowCurve {
  public:
    virtual ~FlowCurve() = default;

    //! "sutterby", "cross", "carreau-yasuda", "power-law", "ellis".
    virtual std::string Name() const = 0;
    //! The parameters in the curve's own order and the file's units.
    virtual std::vector<LawParameter> Parameters() const = 0;
    virtual std::unique_ptr<FlowCurve> Clone() const = 0;

    //! ηref [gf·s/cm²] at the reduced shear rate `g` ≥ 0 [1/s].
    virtual double Viscosity(double g) const = 0;
    //! d ln ηref / d ln g [-] at `g` [1/s].
    virtual double Slope(double g) const = 0;
    //! The reduced shear rate g [1/s] at which g · ηref(g) = `stress` [gf/cm²].
    virtual double ShearRate(double stress) const;
    //! The reduced shear rates [1/s], ascending, where the curve's slope jumps; none for a
    //! smooth curve.
    virtual std::vector<double> Kinks() const { return {}; }
};

class SutterbyCurve final : public FlowCurve {
  public:
    //! eta0 [gf·s/cm²], a [-], b [s].
    SutterbyCurve(double eta0, double a, double b) : eta0_(eta0), a_(a), b_(b) {}
    std::string Name() const override { return "sutterby"; }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<FlowCurve> Clone() const override;
    double Viscosity(double g) const override;
    double Slope(double g) const override;

  private:
    double eta0_;  //!< zero-shear viscosity [gf·s/cm²]
    double a_;     //!< exponent [-]
    double b_;     //!< time constant [s]
};

class CrossCurve final : public FlowCurve {
  public:
    //! eta0 [gf·s/cm²], tau_star [gf/cm²], n [-].
    CrossCurve(double eta0, double tau_star, double n) : eta0_(eta0), tau_star_(tau_star), n_(n) {}
    std::string Name() const override { return "cross"; }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<FlowCurve> Clone() const override;
    double Viscosity(double g) const override;
    double Slope(double g) const override;

  private:
    double eta0_;      //!< zero-shear viscosity [gf·s/cm²]
    double tau_star_;  //!< stress of the transition to thinning [gf/cm²]
    double n_;         //!< power-law index of the thinning branch [-]
};

class CarreauYasudaCurve final : public FlowCurve {
  public:
    //! eta0 [gf·s/cm²], eta_inf [gf·s/cm²], lambda [s], a [-], n [-].
    CarreauYasudaCurve(double eta0, double eta_inf, double lambda, double a, double n)
        : eta0_(eta0), eta_inf_(eta_inf), lambda_(lambda), a_(a), n_(n) {}
    std::string Name() const override { return "carreau-yasuda"; }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<FlowCurve> Clone() const override;
    double Viscosity(double g) const override;
    double Slope(double g) const override;

  private:
    double eta0_;     //!< zero-shear viscosity [gf·s/cm²]
    double eta_inf_;  //!< infinite-shear viscosity [gf·s/cm²]
    double lambda_;   //!< time constant [s]
    double a_;        //!< Yasuda exponent [-]
    double n_;        //!< power-law index [-]
};

class PowerLawCurve final : public FlowCurve {
  public:
    //! k [gf·sⁿ/cm²], n [-], cutoff [1/s].
    PowerLawCurve(double k, double n, double cutoff) : k_(k), n_(n), cutoff_(cutoff) {}
    std::string Name() const override { return "power-law"; }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<FlowCurve> Clone() const override;
    double Viscosity(double g) const override;
    double Slope(double g) const override;
    //! Closed: τ / ηref(γc) on the plateau, (τ / K)^(1/n) above it.
    double ShearRate(double stress) const override;
    //! The cut-off, where the plateau meets the power law (unless n = 1, a Newtonian fluid).
    std::vector<double> Kinks() const override;

  private:
    double k_;       //!< consistency [gf·sⁿ/cm²]
    double n_;       //!< power-law index [-]
    double cutoff_;  //!< shear rate below which η stays constant [1/s]
};

class EllisCurve final : public FlowCurve {
  public:
    //! eta0 [gf·s/cm²], tau_half [gf/cm²] stress at which η = η0/2, alpha [-] > 1.
    EllisCurve(double eta0, double tau_half, double alpha)
        : eta0_(eta0), tau_half_(tau_half), alpha_(alpha) {}
    std::string Name() const override { return "ellis"; }
    std::vector<LawParameter> Parameters() const override;
    std::unique_ptr<FlowCurve> Clone() const override;
    double Viscosity(double g) const override;
    double Slope(double g) const override;
    //! Closed: g = τ (1 + (τ/τ½)^(α−1)) / η0.
    double ShearRate(double stress) const override;

  private:
    double Stress(double g) const;  //!< τ [gf/cm²] at g [1/s], by Newton in ln τ

    double eta0_;      //!< zero-shear viscosity [gf·s/cm²]
    double tau_half_;  //!< stress of half the zero-shear viscosity [gf/cm²]
    double alpha_;     //!< exponent [-]
};

}  // namespace vellmar
