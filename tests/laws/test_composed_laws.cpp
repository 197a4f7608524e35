// Every flow curve with every temperature shift against values computed independently
// (tests/data/composed_laws_reference.py, mpmath at 40 digits from the published forms),
// read both as a law of parameters and from a material file; time-temperature
// superposition for every combination; the inversion of each curve from stress to shear
// rate on a table reaching far beyond its knee.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kernels/Error.h"
#include "laws/FlowCurve.h"
#include "laws/LawFromParameters.h"
#include "laws/PowerLaw.h"
#include "material/MaterialFile.h"

namespace vellmar {
namespace {

struct ComposedPoint {
    const char* curve;
    const char* shift;
    double temperature;  // [degC]
    double shearRate;    // [1/s]
    double shiftFactor;  // [-]
    double viscosity;    // [gf.s/cm2]
};

struct InversionPoint {
    const char* curve;
    double stress;     // [gf/cm2]
    double shearRate;  // [1/s], reduced
};

#include "laws/ComposedLawTable.inc"

// The parameters of the script, written out again here (cgs).
const std::map<std::string, std::vector<std::pair<std::string, double>>>& CurveParameters() {
    static const std::map<std::string, std::vector<std::pair<std::string, double>>> table{
        {"sutterby", {{"eta0", 1.47}, {"A", 0.24}, {"B", 0.0156}}},
        {"cross", {{"eta0", 50}, {"tau_star", 300}, {"n", 0.3}}},
        {"carreau-yasuda",
         {{"eta0", 50}, {"eta_inf", 0.1}, {"lambda", 0.5}, {"a", 0.7}, {"n", 0.35}}},
        {"carreau", {{"eta0", 50}, {"eta_inf", 0.1}, {"lambda", 0.5}, {"a", 2}, {"n", 0.35}}},
        {"power-law", {{"K", 200}, {"n", 0.4}, {"shear_rate_cutoff", 0.5}}},
        {"ellis", {{"eta0", 50}, {"tau_half", 300}, {"alpha", 2.5}}},
    };
    return table;
}

const std::map<std::string, std::vector<std::pair<std::string, double>>>& ShiftParameters() {
    static const std::map<std::string, std::vector<std::pair<std::string, double>>> table{
        {"none", {}},
        {"arrhenius", {{"E_over_R", 5000}, {"T_ref", 493.15}}},
        {"wlf", {{"C1", 8.86}, {"C2", 101.6}, {"T_ref", 473.15}}},
        {"exponential", {{"beta", 0.02}, {"T_ref", 493.15}}},
        {"sutterby", {{"AA", 13740}, {"BB", -24.86}}},
        {"cross-wlf", {{"D2", 373.15}, {"A1", 25.7}, {"A2", 61.06}}},
    };
    return table;
}

std::unique_ptr<ViscosityLaw> LawOf(const std::string& curve, const std::string& shift) {
    std::vector<LawParameter> parameters;
    for (const auto& [name, value] : CurveParameters().at(curve)) {
        parameters.push_back({name, value, ""});
    }
    for (const auto& [name, value] : ShiftParameters().at(shift)) {
        parameters.push_back({"shift." + name, value, ""});
    }
    const std::string curveName = curve == "carreau" ? "carreau-yasuda" : curve;
    return LawFromParameters(curveName + "/" + shift, parameters);
}

// The same law as a material file in cgs units: law = CURVE and a [shift] table.
std::unique_ptr<ViscosityLaw> LawOfFile(const std::string& curve, const std::string& shift) {
    std::ostringstream text;
    text.precision(17);
    text << "law = \"" << curve << "\"\nunits = \"cgs\"\n";
    for (const auto& [name, value] : CurveParameters().at(curve)) {
        if (!(curve == "carreau" && name == "a")) {
            text << name << " = " << std::showpoint << value << "\n";
        }
    }
    text << "[shift]\nkind = \"" << shift << "\"\n";
    for (const auto& [name, value] : ShiftParameters().at(shift)) {
        text << name << " = " << std::showpoint << value << "\n";
    }
    return ParseMaterial(text.str(), curve + "-" + shift + ".toml").law;
}

// Each value takes a few exponentials, powers and (Ellis) a root of a smooth equation, so
// double evaluation is good to some 1e-14 relative; 1e-12 catches any wrong constant.
constexpr double kTolerance = 1e-12;

TEST(ComposedLaws, MatchThePublishedFormsOfEveryCurveWithEveryShift) {
    int checked = 0;
    for (const ComposedPoint& p : kComposedPoints) {
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(p.curve) + " with " + p.shift + (fromFile ? " (file)" : ""));
            const std::unique_ptr<ViscosityLaw> law =
                fromFile ? LawOfFile(p.curve, p.shift) : LawOf(p.curve, p.shift);
            EXPECT_NEAR(law->ShiftFactor(p.temperature) / p.shiftFactor, 1.0, kTolerance)
                << p.temperature << " degC";
            EXPECT_NEAR(law->Viscosity(p.temperature, p.shearRate) / p.viscosity, 1.0, kTolerance)
                << p.temperature << " degC, " << p.shearRate << " 1/s";
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * 6 * 6 * 9);
}

// η(T2, γ) = (a2/a1) · η(T1, (a2/a1) γ): the flow curve at one temperature is the curve at
// another, moved along both axes by the ratio of the shift factors.
TEST(ComposedLaws, ObeyTimeTemperatureSuperpositionInEveryCombination) {
    for (const auto& [curve, unusedCurve] : CurveParameters()) {
        for (const auto& [shift, unusedShift] : ShiftParameters()) {
            SCOPED_TRACE(curve + " with " + shift);
            const std::unique_ptr<ViscosityLaw> law = LawOf(curve, shift);
            for (const double gamma : {1e-3, 0.7, 40.0, 3e4}) {
                const double t1 = 195.0, t2 = 245.0;  // [degC]
                const double ratio = law->ShiftFactor(t2) / law->ShiftFactor(t1);
                EXPECT_NEAR(law->Viscosity(t2, gamma) / (ratio * law->Viscosity(t1, ratio * gamma)),
                            1.0, 1e-12)
                    << gamma << " 1/s";
            }
        }
    }
}

TEST(ComposedLaws, SlopesAreTheDerivativeOfTheFlowCurve) {
    for (const auto& [curve, unused] : CurveParameters()) {
        SCOPED_TRACE(curve);
        const std::unique_ptr<ViscosityLaw> law = LawOf(curve, "none");
        for (const double g : {1e-3, 0.3, 2.0, 40.0, 1e3, 1e6}) {
            const double h = 1e-5;
            const double numeric = (std::log(law->ReferenceViscosity(g * std::exp(h))) -
                                    std::log(law->ReferenceViscosity(g * std::exp(-h)))) /
                                   (2 * h);
            EXPECT_NEAR(law->ReferenceViscositySlope(g), numeric, 1e-7) << g << " 1/s";
        }
    }
}

// A law lists exactly the reduced shear rates where its slope jumps: scanning the slope on a
// fine logarithmic grid from 1e-4 to 1e7 1/s, a change between neighbours far larger than
// a smooth curve's must straddle a declared kink, and every declared kink must show such a
// change. The power law's cut-off of 0.5 1/s is its only one; with n = 1 it has none.
TEST(ComposedLaws, DeclareExactlyTheShearRatesWhereTheirSlopeJumps) {
    struct Case {
        std::string curve;
        std::vector<double> kinks;  // [1/s]
    };
    const std::vector<Case> cases = {{"sutterby", {}}, {"cross", {}}, {"carreau-yasuda", {}},
                                     {"carreau", {}},  {"ellis", {}}, {"power-law", {0.5}}};
    auto check = [](const ViscosityLaw& law, const std::vector<double>& expected) {
        EXPECT_EQ(law.ReferenceKinks(), expected);
        const double step = std::log(10.0) / 2000.0;  // in ln g
        double previous = law.ReferenceViscositySlope(1e-4);
        std::vector<double> jumps;
        for (double x = std::log(1e-4) + step; x < std::log(1e7); x += step) {
            const double slope = law.ReferenceViscositySlope(std::exp(x));
            // A smooth slope changes by at most about its range times the step here.
            if (std::fabs(slope - previous) > 0.01)
                jumps.push_back(std::exp(x - 0.5 * step));
            previous = slope;
        }
        ASSERT_EQ(jumps.size(), expected.size());
        for (std::size_t k = 0; k < jumps.size(); ++k)
            EXPECT_NEAR(std::log(jumps[k] / expected[k]), 0.0, step);
    };
    for (const Case& c : cases) {
        for (const char* shift : {"none", "arrhenius", "wlf"}) {
            SCOPED_TRACE(c.curve + "/" + shift);
            check(*LawOf(c.curve, shift), c.kinks);
            check(*LawOfFile(c.curve, shift), c.kinks);
        }
    }
    const std::vector<LawParameter> newtonian = {
        {"K", 200, ""}, {"n", 1.0, ""}, {"shear_rate_cutoff", 0.5, ""}};
    check(*LawFromParameters("power-law/none", newtonian), {});
    check(PowerLaw(200, 0.4, 0.5, TemperatureShift::Arrhenius(4000.0, 503.15)), {0.5});
}

// Stresses from 1e-12 to 1e12 gf/cm2: far on the plateau, across the knee, and far up the
// thinning branch, where the shear rate reaches 1e24 1/s and more.
TEST(FlowCurveInversion, FindsTheShearRateOfEveryStressOnTheTable) {
    for (const InversionPoint& p : kInversionPoints) {
        SCOPED_TRACE(std::string(p.curve) + " at " + std::to_string(p.stress) + " gf/cm2");
        const std::unique_ptr<ViscosityLaw> law = LawOf(p.curve, "arrhenius");
        EXPECT_NEAR(law->ReferenceShearRate(p.stress) / p.shearRate, 1.0, 1e-13);
    }
}

TEST(FlowCurveInversion, TakesZeroToZeroAndRefusesWhatIsNoStress) {
    for (const auto& [curve, unused] : CurveParameters()) {
        SCOPED_TRACE(curve);
        const std::unique_ptr<ViscosityLaw> law = LawOf(curve, "none");
        EXPECT_EQ(law->ReferenceShearRate(0.0), 0.0);
        for (const double bad : {-1.0, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
            EXPECT_THROW(law->ReferenceShearRate(bad), ComputationError) << bad;
        }
    }
}

TEST(ComposedLaws, RefuseAPressureTermAndAMismatchedShift) {
    try {
        ParseMaterial(
            "law = \"cross\"\nunits = \"SI\"\neta0 = 3.76e15\ntau_star = 64569.0\n"
            "n = 0.3935\n[shift]\nkind = \"cross-wlf\"\nD2 = 153.15\nD3 = 1.5e-7\n"
            "A1 = 33.21\nA2 = 51.6\n",
            "d3.toml");
        FAIL() << "a pressure term was accepted";
    } catch (const MaterialError& e) {
        EXPECT_STREQ(e.what(),
                     "d3.toml:9: key \"shift.D3\": pressure dependence D3 = 1.4709975e-05 "
                     "K.cm2/gf is not supported: the tube-flow model has no absolute pressure; "
                     "give D3 = 0 (or leave it out of the [shift] table)");
    }
    EXPECT_THROW(ParseMaterial("law = \"cross-wlf\"\nunits = \"cgs\"\nn = 0.3\ntau_star = 600\n"
                               "D1 = 1e13\nD2 = 263.15\nD3 = 1e-7\nA1 = 25.0\nA2 = 51.6\n",
                               "d3.toml"),
                 MaterialError);
    const std::vector<LawParameter> wrong{{"eta0", 50, ""},
                                          {"tau_star", 300, ""},
                                          {"n", 0.3, ""},
                                          {"shift.beta", 0.02, ""},
                                          {"shift.T_ref", 493.15, ""}};
    EXPECT_THROW(LawFromParameters("cross/arrhenius", wrong), VellmarError);
    EXPECT_EQ(LawFromParameters("cross/exponential", wrong)->Name(), "cross/exponential");
}

}  // namespace
}  // namespace vellmar
