#pragma once
// Temperature shift factors that a law with a reference flow curve can carry.
//
//     Arrhenius:    ln aT = E/R · (1/T − 1/Tref)
//     WLF:          ln aT = −C1 (T − Tref) / (C2 + T − Tref)
//     exponential:  ln aT = −β (T − Tref)
//     Sutterby:     ln aT = AA / (ϑ + 273) + BB
//     Cross–WLF:    ln aT = −A1 (T − D2) / (A2 + T − D2)
//
// with T and Tref absolute [K] (T = ϑ + 273.15 for ϑ in ℃); the Sutterby form takes the
// temperature ϑ [℃] plus 273 exactly, as the window's law does. The Cross–WLF form is the
// WLF shift written with the moulding databases' constants, reference temperature D2 (the
// pressure term D3 of T* = D2 + D3 p needs an absolute pressure, which the tube-flow model
// does not carry). Without a shift aT = 1: the flow curve does not depend on temperature.

#include <string>
#include <vector>

#include "laws/ViscosityLaw.h"

namespace vellmar {

class TemperatureShift {
  public:
    enum class Kind { None, Arrhenius, Wlf, Exponential, Sutterby, CrossWlf };

    //! No temperature dependence.
    TemperatureShift() = default;
    //! e_over_r [K] activation energy over the gas constant; t_ref [K].
    static TemperatureShift Arrhenius(double e_over_r, double t_ref);
    //! c1 [-], c2 [K], t_ref [K].
    static TemperatureShift Wlf(double c1, double c2, double t_ref);
    //! beta [1/K] temperature coefficient; t_ref [K].
    static TemperatureShift Exponential(double beta, double t_ref);
    //! aa [K] coefficient of 1/(ϑ + 273); bb [-] constant.
    static TemperatureShift Sutterby(double aa, double bb);
    //! d2 [K] reference temperature, a1 [-], a2 [K].
    static TemperatureShift CrossWlf(double d2, double a1, double a2);

    Kind kind() const { return kind_; }
    //! "none", "arrhenius", "wlf", "exponential", "sutterby" or "cross-wlf", as the material
    //! file names the kind.
    std::string KindName() const;

    //! aT [-] at `temperature` [℃]. A WLF shift at or below Tref − C2 and an Arrhenius shift
    //! at or below 0 K (a Sutterby shift at or below −273 ℃) are undefined:
    //! ComputationError.
    double Factor(double temperature) const;
    //! ln aT [-] at `temperature` [℃], with Factor's checks; Factor is its exponential.
    double LogFactor(double temperature) const;

    //! The parameters, named "shift.E_over_R", "shift.C1", "shift.C2", "shift.T_ref",
    //! "shift.beta", "shift.AA", "shift.BB", "shift.D2", "shift.A1", "shift.A2" by kind.
    std::vector<LawParameter> Parameters() const;

    double EOverR() const { return first_; }  //!< [K] (Arrhenius)
    double C1() const { return first_; }      //!< [-] (WLF)
    double C2() const { return c2_; }         //!< [K] (WLF)
    double TRef() const { return t_ref_; }    //!< [K]
    double Beta() const { return first_; }    //!< [1/K] (exponential)
    double AA() const { return first_; }      //!< [K] (Sutterby)
    double BB() const { return c2_; }         //!< [-] (Sutterby)
    double A1() const { return first_; }      //!< [-] (Cross–WLF)
    double A2() const { return c2_; }         //!< [K] (Cross–WLF)
    double D2() const { return t_ref_; }      //!< [K] (Cross–WLF)

  private:
    Kind kind_ = Kind::None;
    double first_ = 0.0;  //!< E/R [K], C1 [-], β [1/K], AA [K] or A1 [-] by kind
    double c2_ = 0.0;     //!< C2 [K], BB [-] or A2 [K] by kind
    double t_ref_ = 0.0;  //!< [K]
};

}  // namespace vellmar
