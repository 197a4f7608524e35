/*
 * Computes the factor by which temperature shifts a flow curve, in one of two forms or none. The
 * factory functions fill the fields their kind uses, one field serving as either E/R or C1, and
 * the member functions switch on the kind to read them back. Factor takes degrees Celsius but
 * works in kelvin, the unit in which the reference temperature is kept.
 */
#include "laws/TemperatureShift.h"

#include <cmath>
#include <sstream>

#include "kernels/Error.h"
#include "laws/Units.h"

namespace vellmar {

TemperatureShift TemperatureShift::Arrhenius(double e_over_r, double t_ref) {
    TemperatureShift shift;
    shift.kind_ = Kind::Arrhenius;
    shift.first_ = e_over_r;
    shift.t_ref_ = t_ref;
    return shift;
}

TemperatureShift TemperatureShift::Wlf(double c1, double c2, double t_ref) {
    TemperatureShift shift;
    shift.kind_ = Kind::Wlf;
    shift.first_ = c1;
    shift.c2_ = c2;
    shift.t_ref_ = t_ref;
    return shift;
}

std::string TemperatureShift::KindName() const {
    switch (kind_) {
        case Kind::Arrhenius:
            return "arrhenius";
        case Kind::Wlf:
            return "wlf";
        case Kind::None:
            break;
    }
    return "none";
}

double TemperatureShift::Factor(double temperature) const {
    const double t = temperature + units::kZeroCelsius;  // [K]
    switch (kind_) {
        case Kind::Arrhenius: {
            // The negated comparison also refuses a NaN temperature, which t <= 0 would let
            // through.
            if (!(t > 0.0)) {
                std::ostringstream message;
                message << "Arrhenius shift undefined at " << temperature
                        << " degC: at or below absolute zero";
                throw ComputationError(message.str());
            }
            // With E/R = 3000 K, Tref = 300 K and t = 400 K the exponent is -2.5 and the factor
            // about 0.082.
            return std::exp(first_ * (1.0 / t - 1.0 / t_ref_));
        }
        case Kind::Wlf: {
            // The WLF form has a pole at T = Tref − C2 and is meaningless below it.
            const double denominator = c2_ + t - t_ref_;  // [K]
            if (!(denominator > 0.0)) {
                std::ostringstream message;
                message << "WLF shift undefined at " << temperature
                        << " degC: at or below T_ref - C2 = " << t_ref_ - c2_ - units::kZeroCelsius
                        << " degC";
                throw ComputationError(message.str());
            }
            // With C1 = 10, C2 = 50 K and t 50 K above Tref the exponent is -10 · 50 / 100 = -5.
            return std::exp(-first_ * (t - t_ref_) / denominator);
        }
        case Kind::None:
            break;
    }
    return 1.0;
}

std::vector<LawParameter> TemperatureShift::Parameters() const {
    switch (kind_) {
        case Kind::Arrhenius:
            return {{"shift.E_over_R", first_, "K"}, {"shift.T_ref", t_ref_, "K"}};
        case Kind::Wlf:
            return {
                {"shift.C1", first_, "-"}, {"shift.C2", c2_, "K"}, {"shift.T_ref", t_ref_, "K"}};
        case Kind::None:
            break;
    }
    return {};
}

}  // namespace vellmar
