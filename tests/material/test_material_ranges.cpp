// The range of every parameter of every law and shift a material file may hold: each value
// just outside its range is refused with the file, the line and the key, each value on a
// valid boundary is read. A value that is in range as written but not once converted to the
// cgs units the laws compute in, or whose products in the law leave the range of doubles,
// is refused too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "material/MaterialFile.h"
#include "material/MaterialTexts.h"

namespace vellmar {
namespace {

using testing::kCarreau;
using testing::kCross;
using testing::With;

// Lines 1 to 7.
const char* const kSutterby = R"(law = "sutterby"
units = "cgs"
eta0 = 1.47
A = 0.24
B = 0.0156
AA = 13740.0
BB = -24.86
)";

// The shift's values on lines 10 to 12.
const char* const kPowerWlf = R"(law = "power-law"
units = "cgs"
K = 3.3
n = 0.4
shear_rate_cutoff = 0.2

[shift]
kind = "wlf"
C1 = 17.44
C2 = 51.6
T_ref = 373.15
)";

struct RangeCase {
    const char* base;
    std::string key;    // the line that starts with it is replaced
    std::string line;   // by this line
    std::string error;  // the whole message; empty: the file is read
};

// Messages end in the limits as the reader prints them; ln of the smallest normal double
// is -708.3964185322641 and of the largest 709.782712893384.
const std::vector<RangeCase>& Cases() {
    static const std::vector<RangeCase> cases{
        // Sutterby: eta0 > 0, 0 <= A < 1, B > 0, AA >= 0, exp(BB) a normal double.
        {kSutterby, "eta0", "eta0 = 0.0",
         "m.toml:3: key \"eta0\": 0 is out of its physical range 0 < eta0"},
        {kSutterby, "eta0", "eta0 = -1.47",
         "m.toml:3: key \"eta0\": -1.47 is out of its physical range 0 < eta0"},
        {kSutterby, "A", "A = -0.01",
         "m.toml:4: key \"A\": -0.01 is out of its physical range 0 <= A < 1"},
        {kSutterby, "A", "A = 1.0",
         "m.toml:4: key \"A\": 1 is out of its physical range 0 <= A < 1"},
        {kSutterby, "A", "A = 0.0", ""},
        {kSutterby, "A", "A = 0.999", ""},
        {kSutterby, "B", "B = 0.0", "m.toml:5: key \"B\": 0 is out of its physical range 0 < B"},
        {kSutterby, "B", "B = 1e-200",
         "m.toml:5: key \"B\": the square of its characteristic shear rate, (1/B)^2 = inf 1/s2, "
         "overflows a double: the value is too large to compute the law with"},
        {kSutterby, "AA", "AA = -1.0",
         "m.toml:6: key \"AA\": -1 is out of its physical range 0 <= AA"},
        {kSutterby, "AA", "AA = 0.0", ""},
        {kSutterby, "BB", "BB = -708.4",
         "m.toml:7: key \"BB\": -708.4 is out of its physical range -708.3964185322641 <= BB <= "
         "709.782712893384"},
        {kSutterby, "BB", "BB = 709.8",
         "m.toml:7: key \"BB\": 709.8 is out of its physical range -708.3964185322641 <= BB <= "
         "709.782712893384"},
        {kSutterby, "BB", "BB = -708.39", ""},

        // Cross-WLF: 0 <= n <= 1, tau_star, D1, D2, A2 > 0, D3 >= 0, 0 <= A1 <= -ln(DBL_MIN).
        {kCross, "n", "n = -0.1",
         "m.toml:3: key \"n\": -0.1 is out of its physical range 0 <= n <= 1"},
        {kCross, "n", "n = 1.01",
         "m.toml:3: key \"n\": 1.01 is out of its physical range 0 <= n <= 1"},
        {kCross, "n", "n = 0.0", ""},
        {kCross, "n", "n = 1.0", ""},
        {kCross, "tau_star", "tau_star = 0.0",
         "m.toml:4: key \"tau_star\": 0 is out of its physical range 0 < tau_star"},
        // 1e-322 Pa is 1.02e-324 gf/cm2, below half the smallest subnormal: it rounds to 0.
        {kCross, "tau_star", "tau_star = 1e-322",
         "m.toml:4: key \"tau_star\": 1e-322 converts to 0 gf/cm2 and is below the smallest "
         "normal double, 2.2250738585072014e-308: too small to compute the law with"},
        // tau_star/D1 = 2.66e-306 1/s is a normal double, its square is not.
        {kCross, "tau_star", "tau_star = 1e-290",
         "m.toml:4: key \"tau_star\": the square of its characteristic shear rate, "
         "(tau_star/D1)^2 = 0 1/s2, underflows a double: the value is too small to compute the "
         "law with"},
        {kCross, "D1", "D1 = 0.0", "m.toml:5: key \"D1\": 0 is out of its physical range 0 < D1"},
        {kCross, "D2", "D2 = 0.0", "m.toml:6: key \"D2\": 0 is out of its physical range 0 < D2"},
        {kCross, "D3", "D3 = -1e-7",
         "m.toml:7: key \"D3\": -1e-07 is out of its physical range 0 <= D3"},
        // 1e308 K/Pa is 9.8e309 K.cm2/gf.
        {kCross, "D3", "D3 = 1e308",
         "m.toml:7: key \"D3\": 1e+308 converts to inf K.cm2/gf and is beyond the largest "
         "double: too large to compute the law with"},
        {kCross, "A1", "A1 = -1.0",
         "m.toml:8: key \"A1\": -1 is out of its physical range 0 <= A1 <= 708.3964185322641"},
        {kCross, "A1", "A1 = 708.4",
         "m.toml:8: key \"A1\": 708.4 is out of its physical range 0 <= A1 <= 708.3964185322641"},
        {kCross, "A1", "A1 = 0.0", ""},
        {kCross, "A1", "A1 = 708.39", ""},
        {kCross, "A2", "A2 = 0.0", "m.toml:9: key \"A2\": 0 is out of its physical range 0 < A2"},

        // Carreau-Yasuda: eta0 > 0, eta_inf >= 0, lambda >= 0, a > 0, 0 <= n <= 1.
        {kCarreau, "eta0", "eta0 = 0.0",
         "m.toml:3: key \"eta0\": 0 is out of its physical range 0 < eta0"},
        {kCarreau, "eta_inf", "eta_inf = -0.1",
         "m.toml:4: key \"eta_inf\": -0.1 is out of its physical range 0 <= eta_inf"},
        {kCarreau, "eta_inf", "eta_inf = 0.0", ""},
        {kCarreau, "lambda", "lambda = -0.5",
         "m.toml:5: key \"lambda\": -0.5 is out of its physical range 0 <= lambda"},
        {kCarreau, "lambda", "lambda = 0.0", ""},
        {kCarreau, "lambda", "lambda = 1e-160",
         "m.toml:5: key \"lambda\": the square of its characteristic shear rate, (1/lambda)^2 = "
         "inf 1/s2, overflows a double: the value is too large to compute the law with"},
        {kCarreau, "a", "a = 0.0",
         "m.toml:6: key \"a\": 0 is out of its physical range 0 < a"},
        {kCarreau, "n", "n = -0.1",
         "m.toml:7: key \"n\": -0.1 is out of its physical range 0 <= n <= 1"},
        {kCarreau, "n", "n = 1.5",
         "m.toml:7: key \"n\": 1.5 is out of its physical range 0 <= n <= 1"},
        {kCarreau, "n", "n = 0.0", ""},
        {kCarreau, "n", "n = 1.0", ""},

        // Arrhenius shift: E_over_R >= 0, T_ref > 0, exp(-E_over_R/T_ref) a normal double.
        {kCarreau, "E_over_R", "E_over_R = -1.0",
         "m.toml:11: key \"shift.E_over_R\": -1 is out of its physical range 0 <= E_over_R"},
        {kCarreau, "E_over_R", "E_over_R = 0.0", ""},
        // E/R / Tref = 2028, far beyond 708.4.
        {kCarreau, "E_over_R", "E_over_R = 1.0e6",
         "m.toml:11: key \"shift.E_over_R\": the shift factor's limit at high temperatures, "
         "exp(-E_over_R/T_ref) = 0, underflows a double: the value is too small to compute the "
         "law with"},
        {kCarreau, "T_ref", "T_ref = 0.0",
         "m.toml:12: key \"shift.T_ref\": 0 is out of its physical range 0 < T_ref"},

        // Power law: K > 0, 0 < n <= 1, shear_rate_cutoff > 0 with a square that is a
        // normal double (above 1.49e-154 1/s).
        {kPowerWlf, "K", "K = 0.0", "m.toml:3: key \"K\": 0 is out of its physical range 0 < K"},
        // K at the cutoff: 1e308 * 0.2^-0.6 = 2.6e308.
        {kPowerWlf, "K", "K = 1e308",
         "m.toml:3: key \"K\": the viscosity at the law's characteristic shear rate, "
         "eta(shear_rate_cutoff) = inf gf.s/cm2, overflows a double: the value is too large to "
         "compute the law with"},
        {kPowerWlf, "n", "n = 0.0",
         "m.toml:4: key \"n\": 0 is out of its physical range 0 < n <= 1"},
        {kPowerWlf, "n", "n = 1.01",
         "m.toml:4: key \"n\": 1.01 is out of its physical range 0 < n <= 1"},
        {kPowerWlf, "n", "n = 1.0", ""},
        {kPowerWlf, "shear_rate_cutoff", "shear_rate_cutoff = 0.0",
         "m.toml:5: key \"shear_rate_cutoff\": 0 is out of its physical range 0 < "
         "shear_rate_cutoff"},
        {kPowerWlf, "shear_rate_cutoff", "shear_rate_cutoff = 1e-165",
         "m.toml:5: key \"shear_rate_cutoff\": the square of its characteristic shear rate, "
         "shear_rate_cutoff^2 = 0 1/s2, underflows a double: the value is too small to compute "
         "the law with"},
        {kPowerWlf, "shear_rate_cutoff", "shear_rate_cutoff = 1e-150", ""},
        {kPowerWlf, "shear_rate_cutoff", "shear_rate_cutoff = 1e-320",
         "m.toml:5: key \"shear_rate_cutoff\": 1e-320 is below the smallest normal double, "
         "2.2250738585072014e-308: too small to compute the law with"},

        // WLF shift: 0 <= C1 <= -ln(DBL_MIN), C2 > 0, T_ref > 0.
        {kPowerWlf, "C1", "C1 = -1.0",
         "m.toml:9: key \"shift.C1\": -1 is out of its physical range 0 <= C1 <= "
         "708.3964185322641"},
        {kPowerWlf, "C1", "C1 = 708.4",
         "m.toml:9: key \"shift.C1\": 708.4 is out of its physical range 0 <= C1 <= "
         "708.3964185322641"},
        {kPowerWlf, "C1", "C1 = 0.0", ""},
        {kPowerWlf, "C2", "C2 = 0.0",
         "m.toml:10: key \"shift.C2\": 0 is out of its physical range 0 < C2"},
        {kPowerWlf, "C2", "C2 = -51.6",
         "m.toml:10: key \"shift.C2\": -51.6 is out of its physical range 0 < C2"},
        {kPowerWlf, "T_ref", "T_ref = 0.0",
         "m.toml:11: key \"shift.T_ref\": 0 is out of its physical range 0 < T_ref"},
    };
    return cases;
}

TEST(MaterialRanges, EveryParameterIsRefusedOutsideItsRangeAndReadOnItsBoundary) {
    for (const RangeCase& c : Cases()) {
        const std::string text = With(c.base, c.key, c.line);
        ASSERT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << text;
        try {
            const Material material = ParseMaterial(text, "m.toml");
            EXPECT_TRUE(c.error.empty()) << "accepted:\n" << text;
        } catch (const MaterialError& error) {
            EXPECT_EQ(std::string(error.what()), c.error) << text;
        }
    }
}

// Every parameter of every law and shift has a row that refuses it.
TEST(MaterialRanges, EveryParameterHasARefusal) {
    const std::vector<std::pair<const char*, std::vector<std::string>>> keys{
        {kSutterby, {"eta0", "A", "B", "AA", "BB"}},
        {kCross, {"n", "tau_star", "D1", "D2", "D3", "A1", "A2"}},
        {kCarreau, {"eta0", "eta_inf", "lambda", "a", "n", "E_over_R", "T_ref"}},
        {kPowerWlf, {"K", "n", "shear_rate_cutoff", "C1", "C2", "T_ref"}},
    };
    for (const auto& [base, names] : keys) {
        for (const std::string& name : names) {
            bool refused = false;
            for (const RangeCase& c : Cases()) {
                refused = refused || (c.base == base && c.key == name && !c.error.empty());
            }
            EXPECT_TRUE(refused) << name;
        }
    }
}

}  // namespace
}  // namespace vellmar
