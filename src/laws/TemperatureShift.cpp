/*
 * Evaluates the temperature shift of a flow curve by one of five formulas, or none. Each factory
 * fills some of the same three numbers and sets a kind, and the kind alone decides what the
 * numbers mean, so LogFactor and Parameters have to read the slots just as the factories wrote
 * them. LogFactor holds the formulas with their domain checks; Factor goes through it and so
 * throws for the same temperatures.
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

TemperatureShift TemperatureShift::Exponential(double beta, double t_ref) {
    TemperatureShift shift;
    shift.kind_ = Kind::Exponential;
    shift.first_ = beta;
    shift.t_ref_ = t_ref;
    return shift;
}

TemperatureShift TemperatureShift::Sutterby(double aa, double bb) {
    TemperatureShift shift;
    shift.kind_ = Kind::Sutterby;
    shift.first_ = aa;
    shift.c2_ = bb;
    return shift;
}

// D2 goes into the slot of the reference temperature and A1 and A2 into those of C1 and C2, which
// lets LogFactor use one branch for both WLF kinds. The reference temperature comes first here but
// last in Wlf.
TemperatureShift TemperatureShift::CrossWlf(double d2, double a1, double a2) {
    TemperatureShift shift;
    shift.kind_ = Kind::CrossWlf;
    shift.first_ = a1;
    shift.c2_ = a2;
    shift.t_ref_ = d2;
    return shift;
}

std::string TemperatureShift::KindName() const {
    switch (kind_) {
        case Kind::Arrhenius:
            return "arrhenius";
        case Kind::Wlf:
            return "wlf";
        case Kind::Exponential:
            return "exponential";
        case Kind::Sutterby:
            return "sutterby";
        case Kind::CrossWlf:
            return "cross-wlf";
        case Kind::None:
            break;
    }
    return "none";
}

double TemperatureShift::LogFactor(double temperature) const {
    const double t = temperature + units::kZeroCelsius;  // [K]
    switch (kind_) {
        case Kind::Arrhenius: {
            // The negated comparison refuses a NaN temperature too, which t <= 0.0 would let
            // through.
            if (!(t > 0.0)) {
                std::ostringstream message;
                message << "Arrhenius shift undefined at " << temperature
                        << " degC: at or below absolute zero";
                throw ComputationError(message.str());
            }
            return first_ * (1.0 / t - 1.0 / t_ref_);
        }
        case Kind::Wlf:
        case Kind::CrossWlf: {
            // The WLF form has a pole at T = Tref − C2 and is meaningless below it.
            const double denominator = c2_ + t - t_ref_;  // [K]
            if (!(denominator > 0.0)) {
                const bool cross = kind_ == Kind::CrossWlf;
                // The limit is shown in ℃ like the temperature beside it: Tref = 400 K and C2 = 50
                // K give 350 K, printed as 76.85.
                std::ostringstream message;
                message << (cross ? "Cross-WLF" : "WLF") << " shift undefined at " << temperature
                        << " degC: at or below " << (cross ? "D2 - A2" : "T_ref - C2") << " = "
                        << t_ref_ - c2_ - units::kZeroCelsius << " degC";
                throw ComputationError(message.str());
            }
            // With C1 = 10, C2 = 50 K and Tref = 400 K, a temperature of 176.85 ℃ is t = 450 K:
            // the denominator is 100 K and ln aT = −10 · 50 / 100 = −5.
            return -first_ * (t - t_ref_) / denominator;
        }
        case Kind::Exponential:
            return -first_ * (t - t_ref_);
        case Kind::Sutterby: {
            const double shifted = temperature + 273.0;  // [K] on the window's zero
            if (!(shifted > 0.0)) {
                std::ostringstream message;
                message << "Sutterby shift undefined at " << temperature
                        << " degC: at or below -273 degC";
                throw ComputationError(message.str());
            }
            return first_ / shifted + c2_;
        }
        case Kind::None:
            break;
    }
    return 0.0;
}

double TemperatureShift::Factor(double temperature) const {
    return std::exp(LogFactor(temperature));
}

// MaterialFileText recognises these entries by their "shift." prefix and writes the rest of each
// name as the key in the [shift] table, so the names must match the keys that ReadShift takes.
std::vector<LawParameter> TemperatureShift::Parameters() const {
    switch (kind_) {
        case Kind::Arrhenius:
            return {{"shift.E_over_R", first_, "K"}, {"shift.T_ref", t_ref_, "K"}};
        case Kind::Wlf:
            return {
                {"shift.C1", first_, "-"}, {"shift.C2", c2_, "K"}, {"shift.T_ref", t_ref_, "K"}};
        case Kind::Exponential:
            return {{"shift.beta", first_, "1/K"}, {"shift.T_ref", t_ref_, "K"}};
        case Kind::Sutterby:
            return {{"shift.AA", first_, "K"}, {"shift.BB", c2_, "-"}};
        case Kind::CrossWlf:
            return {{"shift.D2", t_ref_, "K"}, {"shift.A1", first_, "-"}, {"shift.A2", c2_, "K"}};
        case Kind::None:
            break;
    }
    return {};
}

}  // namespace vellmar
