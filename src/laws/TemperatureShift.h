#pragma once
// Temperature shift factors that a law with a reference flow curve can carry.
//
//     Arrhenius:  ln aT = E/R · (1/T − 1/Tref)
//     WLF:        ln aT = −C1 (T − Tref) / (C2 + T − Tref)
//
// with T and Tref absolute [K] (T = ϑ + 273.15 for ϑ in ℃). Without a shift aT = 1: the
// flow curve does not depend on temperature.

#include <string>
#include <vector>

#include "laws/ViscosityLaw.h"

namespace vellmar {

class TemperatureShift {
  public:
    enum class Kind { None, Arrhenius, Wlf };

    //! No temperature dependence.
    TemperatureShift() = default;
    //! e_over_r [K] activation energy over the gas constant; t_ref [K].
    static TemperatureShift Arrhenius(double e_over_r, double t_ref);
    //! c1 [-], c2 [K], t_ref [K].
    static TemperatureShift Wlf(double c1, double c2, double t_ref);

    Kind kind() const { return kind_; }
    //! "none", "arrhenius" or "wlf", as the material file names the kind.
    std::string KindName() const;

    //! aT [-] at `temperature` [℃]. A WLF shift at or below Tref − C2 and an Arrhenius shift
    //! at or below 0 K are undefined: ComputationError.
    double Factor(double temperature) const;

    //! The parameters, named "shift.E_over_R", "shift.C1", "shift.C2", "shift.T_ref".
    std::vector<LawParameter> Parameters() const;

    double EOverR() const { return first_; }  //!< [K] (Arrhenius)
    double C1() const { return first_; }      //!< [-] (WLF)
    double C2() const { return c2_; }         //!< [K] (WLF)
    double TRef() const { return t_ref_; }    //!< [K]

  private:
    Kind kind_ = Kind::None;
    double first_ = 0.0;  //!< E/R [K] (Arrhenius) or C1 [-] (WLF)
    double c2_ = 0.0;     //!< [K]
    double t_ref_ = 0.0;  //!< [K]
};

}  // namespace vellmar
