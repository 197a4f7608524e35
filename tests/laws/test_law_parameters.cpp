// LawFromParameters rebuilds every kind of law from its name and parameters: the very same
// numbers and viscosities, and a clear refusal of a name or parameter list that makes none.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kernels/Error.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/CrossWlfLaw.h"
#include "laws/LawFromParameters.h"
#include "laws/PowerLaw.h"
#include "laws/SutterbyLaw.h"

namespace vellmar {
namespace {

// Every kind of law, and every kind of shift a law can carry; values with many digits, so
// that a parameter rounded or swapped on the way shows.
std::vector<std::shared_ptr<const ViscosityLaw>> EveryKindOfLaw() {
    // The pointers are shared because a braced list hands out const elements, which a vector can
    // copy but not move from; unique_ptr would not compile here.
    return {
        std::make_shared<SutterbyLaw>(1.47, 0.24, 0.0156, 13740.0, -24.86),
        std::make_shared<CrossWlfLaw>(0.3935, 658.4205615577184, 38341329607970.1, 263.15, 1.3e-7,
                                      33.21, 51.6),
        std::make_shared<CarreauYasudaLaw>(0.0123456789, 1.1e-5, 0.0731, 1.7, 0.31,
                                           TemperatureShift::Arrhenius(5432.1, 493.15)),
        std::make_shared<CarreauYasudaLaw>(0.0234567891, 0.0, 0.12, 2.0, 0.42,
                                           TemperatureShift::Wlf(8.86, 101.6, 503.15)),
        std::make_shared<PowerLaw>(0.87654321, 0.37, 0.01),
        std::make_shared<PowerLaw>(0.5, 0.61, 0.1, TemperatureShift::Arrhenius(4100.0, 473.15)),
        std::make_shared<PowerLaw>(0.5, 0.61, 0.1, TemperatureShift::Wlf(17.44, 51.6, 373.15)),
    };
}

// Takes each law apart with Name() and Parameters(), rebuilds it and compares with EXPECT_EQ
// instead of a tolerance: the factory gets the very same doubles, so a last-digit difference means
// a value was converted on the way.
TEST(LawFromParameters, RebuildsEveryKindOfLawExactly) {
    for (const auto& law : EveryKindOfLaw()) {
        const std::vector<LawParameter> parameters = law->Parameters();
        const std::unique_ptr<ViscosityLaw> copy = LawFromParameters(law->Name(), parameters);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Name(), law->Name());
        const std::vector<LawParameter> again = copy->Parameters();
        // Fatal, since the loop below indexes both lists with one i and a shorter copy would be
        // read past its end. Comparing by index also pins the order of the parameters.
        ASSERT_EQ(again.size(), parameters.size()) << law->Name();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            EXPECT_EQ(again[i].name, parameters[i].name) << law->Name();
            EXPECT_EQ(again[i].value, parameters[i].value) << law->Name() << " " << again[i].name;
            EXPECT_EQ(again[i].unit, parameters[i].unit) << law->Name() << " " << again[i].name;
        }
        // All three lie above the poles of the WLF-type shifts, where evaluation throws; the
        // highest is 503.15 - 101.6 = 401.55 K, or 128.4 degC.
        for (const double t : {190.0, 230.0, 280.0}) {
            // Zero checks the plateau itself; for the unshifted power law with its cut-off at 0.01
            // 1/s, the other three rates lie on the thinning branch.
            for (const double g : {0.0, 0.05, 3.0, 4.0e3}) {
                EXPECT_EQ(copy->Viscosity(t, g), law->Viscosity(t, g))
                    << law->Name() << " at " << t << " degC, " << g << " 1/s";
            }
        }
    }
}

TEST(LawFromParameters, TakesTheParametersInAnyOrder) {
    const std::vector<LawParameter> reversed{
        {"shift.T_ref", 373.15, "K"},      {"shift.C2", 51.6, "K"}, {"shift.C1", 17.44, "-"},
        {"shear_rate_cutoff", 0.1, "1/s"}, {"n", 0.61, "-"},        {"K", 0.5, "gf.s^n/cm2"}};
    // The name gives no shift, so the factory must infer WLF from the shift.C1 and shift.C2
    // entries.
    const auto law = LawFromParameters("power-law", reversed);
    const PowerLaw expected(0.5, 0.61, 0.1, TemperatureShift::Wlf(17.44, 51.6, 373.15));
    EXPECT_EQ(law->Viscosity(250.0, 30.0), expected.Viscosity(250.0, 30.0));
}

TEST(LawFromParameters, RefusesWhatMakesNoLawAndSaysWhy) {
    const std::vector<LawParameter> sutterby =
        SutterbyLaw(1.47, 0.24, 0.0156, 13740.0, -24.86).Parameters();
    // Keeps the order of the remaining entries; a name that is not in the list gives back the full
    // list.
    const auto without = [&](const std::string& name) {
        std::vector<LawParameter> fewer;
        for (const LawParameter& p : sutterby) {
            if (p.name != name) {
                fewer.push_back(p);
            }
        }
        return fewer;
    };
    // Takes the list by value, so the base lists stay intact for later cases and calls can be
    // nested to add two entries.
    const auto with = [&](std::vector<LawParameter> more, const LawParameter& extra) {
        more.push_back(extra);
        return more;
    };
    // Complete without a shift, so a refusal below comes from the shift entries added to it.
    const std::vector<LawParameter> powerLaw{
        {"K", 0.5, ""}, {"n", 0.6, ""}, {"shear_rate_cutoff", 0.1, ""}};
    struct Case {
        std::string law;
        std::vector<LawParameter> parameters;
        std::string message;
    };
    // The last three cases show how a shift is recognised: C1 with C2, or C2 with T_ref, counts as
    // an incomplete WLF shift and the missing name is reported. T_ref alone fits both Arrhenius
    // and WLF, so it selects neither and is refused as an unknown parameter.
    const std::vector<Case> cases{
        {"bingham", sutterby,
         "law \"bingham\" is unknown; the laws are \"sutterby\", \"cross-wlf\", "
         "\"carreau-yasuda\" and \"power-law\", or a flow curve and a shift such as "
         "\"cross/arrhenius\""},
        {"sutterby", without("AA"), "the sutterby law needs the parameter \"AA\""},
        {"sutterby", with(sutterby, {"A", 0.3, "-"}),
         "the sutterby law's parameter \"A\" is given twice"},
        {"sutterby", with(sutterby, {"C", 1.0, "-"}), "\"C\" is no parameter of the sutterby law"},
        {"sutterby", with(sutterby, {"shift.C1", 1.0, "-"}),
         "\"shift.C1\" is no parameter of the sutterby law (or of its shift)"},
        {"power-law", with(with(powerLaw, {"shift.C1", 8.86, "-"}), {"shift.C2", 101.6, "K"}),
         "the power-law law needs the parameter \"shift.T_ref\""},
        {"power-law", with(with(powerLaw, {"shift.T_ref", 400.0, "K"}), {"shift.C2", 101.6, "K"}),
         "the power-law law needs the parameter \"shift.C1\""},
        {"power-law", with(powerLaw, {"shift.T_ref", 400.0, "K"}),
         "\"shift.T_ref\" is no parameter of the power-law law (or of its shift)"},
    };
    for (const Case& c : cases) {
        try {
            LawFromParameters(c.law, c.parameters);
            // Non-fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const VellmarError& error) {
            // The std::string operand makes this a comparison of text, not of pointers. The whole
            // message must match, so rewording an error means editing the table too.
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace vellmar
