// The viscosity laws against values computed independently (tests/data/laws_reference.py,
// mpmath at 40 digits from each law's published SI form), their limits and their domains.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kernels/Error.h"
#include "kernels/SutMod.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/CrossWlfLaw.h"
#include "laws/PowerLaw.h"
#include "laws/SutterbyLaw.h"

namespace vellmar {
namespace {

// Unit conversions written out here rather than taken from laws/Units.h, so that a wrong
// constant there shows.
constexpr double kPaS = 10.0 / 980.665;  // gf.s/cm2 per Pa.s, also gf/cm2 per Pa

struct Point {
    double temperature;  // [degC]
    double shearRate;    // [1/s]
    double viscosity;    // [gf.s/cm2]
};

// Each value takes a few exponentials and powers of arguments up to about 30 in magnitude,
// so double evaluation is good to some 1e-14 relative; 1e-12 leaves room and still catches
// any wrong constant, sign or unit.
constexpr double kTolerance = 1e-12;

void ExpectMatches(const ViscosityLaw& law, const std::vector<Point>& points) {
    for (const Point& p : points) {
        const double eta = law.Viscosity(p.temperature, p.shearRate);
        EXPECT_NEAR(eta / p.viscosity, 1.0, kTolerance)
            << law.Name() << " at " << p.temperature << " degC, " << p.shearRate << " 1/s";
    }
}

CrossWlfLaw PolypropyleneCrossWlf() {
    return CrossWlfLaw(0.3935, 64569.0 * kPaS, 3.76e15 * kPaS, 153.15, 0.0, 33.21, 51.6);
}

CarreauYasudaLaw ExampleCarreauYasuda(TemperatureShift shift, double a = 0.7, double n = 0.35) {
    return CarreauYasudaLaw(5000.0 * kPaS, 10.0 * kPaS, 0.5, a, n, shift);
}

TEST(CrossWlfLaw, MatchesThePublishedFormForPolypropylene) {
    ExpectMatches(PolypropyleneCrossWlf(), {
                                               {200, 1, 1.3257060771889488e+1},
                                               {200, 100, 5.5637566442168648},
                                               {200, 1e4, 5.310506072981393e-1},
                                               {230, 1, 9.5562729682759625},
                                               {230, 100, 4.4625248874144518},
                                               {230, 1e4, 4.5983595342164144e-1},
                                               {260, 1, 7.1917601057461711},
                                               {260, 100, 3.6592549945328854},
                                               {260, 1e4, 4.0562154724694324e-1},
                                           });
}

TEST(CarreauYasudaLaw, MatchesThePublishedFormWithEitherShift) {
    ExpectMatches(ExampleCarreauYasuda(TemperatureShift::Arrhenius(5000.0, 493.15)),
                  {
                      {190, 0.1, 8.3396394077879113e+1},
                      {190, 10, 1.9119259168412849e+1},
                      {190, 1000, 1.3155798291024455},
                      {220, 0.1, 4.5796300701680893e+1},
                      {220, 10, 1.3874943811213208e+1},
                      {220, 1000, 9.8724795746394796e-1},
                      {250, 0.1, 2.6504400390861487e+1},
                      {250, 10, 1.014689376040741e+1},
                      {250, 1000, 7.7502179696490686e-1},
                  });
    ExpectMatches(ExampleCarreauYasuda(TemperatureShift::Wlf(8.86, 101.6, 473.15)),
                  {
                      {180, 0.1, 2.9596743424035453e+2},
                      {180, 10, 3.6763255939260457e+1},
                      {180, 1000, 2.8052228324776928},
                      {200, 0.1, 4.5796300701680893e+1},
                      {200, 10, 1.3874943811213208e+1},
                      {200, 1000, 9.8724795746394796e-1},
                      {240, 0.1, 4.0926391884673936},
                      {240, 10, 2.8059451934098257},
                      {240, 1000, 3.5738337361663946e-1},
                  });
}

TEST(PowerLaw, MatchesThePublishedFormAboveAndBelowItsCutoff) {
    const PowerLaw law(20000.0 * kPaS, 0.4, 0.5, TemperatureShift::Arrhenius(4000.0, 503.15));
    ExpectMatches(law, {
                           {200, 0.05, 5.1172796345169399e+2},
                           {200, 0.3, 5.1172796345169399e+2},
                           {200, 10, 6.2672071976648994e+1},
                           {200, 1000, 3.9543404107457985},
                           {230, 0.05, 3.0912015142997825e+2},
                           {230, 0.3, 3.0912015142997825e+2},
                           {230, 10, 5.1228226387391823e+1},
                           {230, 1000, 3.2322825683818908},
                           {260, 0.05, 1.9762939221632166e+2},
                           {260, 0.3, 1.9762939221632166e+2},
                           {260, 10, 4.2835023263915035e+1},
                           {260, 1000, 2.702707252934713},
                       });
}

TEST(SutterbyLaw, MatchesThePublishedFormForTheWindowMaterial) {
    ExpectMatches(SutterbyLaw(1.47, 0.24, 0.0156, 13740.0, -24.86),
                  {
                      {280, 1, 1.4499743665093161},
                      {280, 100, 1.3703568239044786},
                      {280, 1e4, 6.5824523850369844e-1},
                      {300, 1, 6.0915551710940171e-1},
                      {300, 100, 6.0031530373598017e-1},
                      {300, 1e4, 3.2736964023959678e-1},
                  });
}

// The standard march's kernel evaluates the same law at extended precision with a floor on
// the shifted rate; above the floor the two must agree to double round-off, over a grid
// that spans the plateau, the transition and the thinning branch.
TEST(SutterbyLaw, AgreesWithTheStandardKernelAboveItsShearRateFloor) {
    struct Material {
        double eta0, a, b, aa, bb;
    };
    for (const Material& m :
         {Material{1.47, 0.24, 0.0156, 13740.0, -24.86}, Material{0.3, 0.6, 2.0, 5000.0, -9.0},
          Material{12.0, 0.05, 1e-4, 0.0, 0.0}}) {
        const SutterbyLaw law(m.eta0, m.a, m.b, m.aa, m.bb);
        for (const double t : {150.0, 240.0, 280.0, 330.0}) {
            for (double g = 1e-2; g < 1e6; g *= 3.7) {
                if (ShiftFactor(t, m.aa, m.bb) * g <= 2e-4) {
                    continue;
                }
                const double expected = SutterbyViscosity(t, g, m.eta0, m.a, m.b, m.aa, m.bb);
                EXPECT_NEAR(law.Viscosity(t, g) / expected, 1.0, 1e-14)
                    << "T " << t << " gamma " << g << " A " << m.a;
            }
        }
    }
}

// Limits in which each law must reduce to a simpler one, checked over a grid.
TEST(Laws, ReduceToTheirLimits) {
    const double temperatures[] = {180.0, 230.0, 290.0};
    const double rates[] = {1e-3, 0.7, 55.0, 3e4};
    const TemperatureShift arrhenius = TemperatureShift::Arrhenius(5000.0, 493.15);

    // n = 1: Newtonian, η0 aT; λ = 0 as well.
    for (const CarreauYasudaLaw& law :
         {ExampleCarreauYasuda(arrhenius, 0.7, 1.0),
          CarreauYasudaLaw(5000 * kPaS, 10 * kPaS, 0.0, 0.7, 0.35, arrhenius)}) {
        for (const double t : temperatures) {
            const double at = std::exp(5000.0 * (1.0 / (t + 273.15) - 1.0 / 493.15));
            for (const double g : rates) {
                EXPECT_NEAR(law.Viscosity(t, g) / (5000 * kPaS * at), 1.0, 1e-14);
                EXPECT_EQ(law.ReferenceViscositySlope(g), 0.0);
            }
        }
    }
    // Cross-WLF with n = 1: the Cross denominator is 1 + 1, a Newtonian η0(T) / 2.
    const CrossWlfLaw cross(1.0, 64569.0 * kPaS, 3.76e15 * kPaS, 153.15, 0.0, 33.21, 51.6);
    for (const double t : temperatures) {
        const double tk = t + 273.15;
        const double eta0 =
            3.76e15 * kPaS * std::exp(-33.21 * (tk - 153.15) / (51.6 + tk - 153.15));
        for (const double g : rates) {
            EXPECT_NEAR(cross.Viscosity(t, g) / (eta0 / 2.0), 1.0, 1e-13);
        }
        EXPECT_NEAR(PolypropyleneCrossWlf().ZeroShearViscosity(t) / eta0, 1.0, 1e-13);
    }
    // Sutterby with A = 0: η0 aT whatever the rate.
    const SutterbyLaw newtonian(1.47, 0.0, 0.0156, 13740.0, -24.86);
    for (const double t : temperatures) {
        const double at = std::exp(13740.0 / (t + 273.0) - 24.86);
        for (const double g : rates) {
            EXPECT_NEAR(newtonian.Viscosity(t, g) / (1.47 * at), 1.0, 1e-14);
        }
    }
    // Power law with n = 1 and no shift: K everywhere.
    const PowerLaw power(3.0, 1.0, 0.5);
    for (const double g : rates) {
        EXPECT_EQ(power.Viscosity(200.0, g), 3.0);
    }
}

TEST(CarreauYasudaLaw, WithExponentTwoIsTheCarreauLaw) {
    ExpectMatches(ExampleCarreauYasuda(TemperatureShift::Arrhenius(5000.0, 493.15), 2.0),
                  {
                      {190, 0.1, 9.8030750636414982e+1},
                      {190, 10, 2.2613017441023788e+1},
                      {190, 1000, 1.3240431518242942},
                      {250, 0.1, 2.8499293912704453e+1},
                      {250, 10, 1.4081185445560548e+1},
                      {250, 1000, 7.8793454719655653e-1},
                  });
}

// The slope d ln ηref / d ln g decides where a solver can invert the flow curve; checked
// against mpmath's numerical derivative of the published forms.
TEST(Laws, ReferenceSlopesMatchTheDerivativeOfTheFlowCurve) {
    const CrossWlfLaw cross = PolypropyleneCrossWlf();
    const CarreauYasudaLaw carreau =
        ExampleCarreauYasuda(TemperatureShift::Arrhenius(5000, 493.15));
    const SutterbyLaw sutterby(1.47, 0.24, 0.0156, 13740.0, -24.86);
    struct Slope {
        const ViscosityLaw* law;
        double g;
        double slope;
    };
    for (const Slope& s :
         {Slope{&cross, 1e-14, -0.0065491883487024918}, Slope{&cross, 1e-11, -0.25396507041826136},
          Slope{&cross, 1e-8, -0.59400550705801579}, Slope{&carreau, 0.01, -0.015516311494269885},
          Slope{&carreau, 1, -0.24689334764045828}, Slope{&carreau, 100, -0.59446071298811},
          Slope{&sutterby, 0.5, -4.8669828559281887e-6},
          Slope{&sutterby, 50, -0.034124320579522198},
          Slope{&sutterby, 5000, -0.19247818440689317}}) {
        EXPECT_NEAR(s.law->ReferenceViscositySlope(s.g) / s.slope, 1.0, 1e-12)
            << s.law->Name() << " at g = " << s.g;
    }
    const PowerLaw power(2.0, 0.4, 0.5);
    EXPECT_EQ(power.ReferenceViscositySlope(0.4), 0.0);
    EXPECT_EQ(power.ReferenceViscositySlope(0.6), 0.4 - 1.0);
}

// Each shift is 1 at its reference temperature: the reference state of the Cross-WLF law
// is T* = D2, where the zero-shear viscosity is D1.
TEST(Laws, ShiftFactorsAreOneAtTheirReferenceTemperatures) {
    EXPECT_DOUBLE_EQ(PolypropyleneCrossWlf().ShiftFactor(153.15 - 273.15), 1.0);
    EXPECT_DOUBLE_EQ(PolypropyleneCrossWlf().ReferenceViscosity(0.0), 3.76e15 * kPaS);
    EXPECT_DOUBLE_EQ(TemperatureShift::Arrhenius(5000.0, 493.15).Factor(220.0), 1.0);
    EXPECT_DOUBLE_EQ(TemperatureShift::Wlf(8.86, 101.6, 473.15).Factor(200.0), 1.0);
    EXPECT_EQ(TemperatureShift().Factor(-250.0), 1.0);
}

// Past the WLF pole (T ≤ Tref − C2) the form gives a finite but meaningless number, so the
// laws refuse it rather than hand a solver a wrong viscosity.
TEST(Laws, RefuseTemperaturesOutsideTheirShiftsDomain) {
    // D2 − A2 = 101.55 K = −171.6 degC.
    EXPECT_THROW(PolypropyleneCrossWlf().ShiftFactor(-171.6), ComputationError);
    EXPECT_THROW(PolypropyleneCrossWlf().ShiftFactor(-200.0), ComputationError);
    EXPECT_NO_THROW(PolypropyleneCrossWlf().ShiftFactor(-171.5));
    const TemperatureShift wlf = TemperatureShift::Wlf(8.86, 101.6, 473.15);
    EXPECT_THROW(wlf.Factor(200.0 - 101.6), ComputationError);
    EXPECT_NO_THROW(wlf.Factor(200.0 - 101.5));
    EXPECT_THROW(TemperatureShift::Arrhenius(5000.0, 493.15).Factor(-273.15), ComputationError);
    try {
        PolypropyleneCrossWlf().ShiftFactor(-200.0);
    } catch (const ComputationError& error) {
        EXPECT_STREQ(error.what(),
                     "Cross-WLF law undefined at -200 degC: at or below D2 - A2 = "
                     "-171.6 degC");
    }
}

TEST(Laws, ListTheirParametersInTheFilesNamesAndUnits) {
    const CarreauYasudaLaw law = ExampleCarreauYasuda(TemperatureShift::Wlf(8.86, 101.6, 473.15));
    std::string listed;
    for (const LawParameter& p : law.Parameters()) {
        listed += p.name + "[" + p.unit + "] ";
    }
    EXPECT_EQ(listed,
              "eta0[gf.s/cm2] eta_inf[gf.s/cm2] lambda[s] a[-] n[-] shift.C1[-] shift.C2[K] "
              "shift.T_ref[K] ");
    const std::unique_ptr<ViscosityLaw> copy = PolypropyleneCrossWlf().Clone();
    EXPECT_EQ(copy->Name(), "cross-wlf");
    EXPECT_EQ(copy->Viscosity(230.0, 100.0), PolypropyleneCrossWlf().Viscosity(230.0, 100.0));
}

}  // namespace
}  // namespace vellmar
