// vellmar-run's inverse questions on the Newtonian tube, whose answers are closed-form
// (Hagen–Poiseuille: ΔP = 8 η0 L Q / (π R⁴), τw = 4 η0 Q / (π R³), with η0 = 1.47 gf·s/cm²,
// R = 0.2 cm, L = 10 cm, Q = 2.5 cm³/s), and the usage errors of their options.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "CliSupport.h"

namespace vellmar {
namespace {

using test::Outcome;
using test::RunCli;

constexpr double kPi = 3.14159265358979323846;
// Q for ΔP = 1e5 gf/cm²: π·1e5·0.2⁴ / (8·1.47·10) = 4.274275 cm³/s.
const double kFlowForPressure = kPi * 1e5 * std::pow(0.2, 4) / (8.0 * 1.47 * 10.0);

// The Sutterby law with A = 0 and no temperature shift is Newtonian and isothermal.
std::vector<std::string> Newtonian(std::vector<std::string> args) {
    args.insert(args.begin(), {"--sutterby-a", "0", "--shift-aa", "0", "--shift-bb", "0"});
    return args;
}

//! The value and uncertainty of the line starting with `label`: "LABEL  X ± U unit".
bool ValueOf(const std::string& out, const std::string& label, double& value, double& error) {
    // Appended piece by piece: GCC 12 mistakes a chain of + on strings for an overlap.
    std::string pattern = "(^|\n)";
    pattern += label;
    pattern += " +([-0-9.e+]+) ± ([0-9.e+-]+) ";
    const std::regex line(pattern);
    std::smatch m;
    if (!std::regex_search(out, m, line)) {
        return false;
    }
    value = std::stod(m[2]);
    error = std::stod(m[3]);
    return true;
}

class CliInverseTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    //! Nothing is written by a question: the directory stays empty.
    void ExpectNoFiles() { EXPECT_TRUE(std::filesystem::is_empty(dir_.Path())); }
    test::ScratchDir dir_;
};

// The flow rate for a pressure drop, asked in cgs and in SI units: 1e5 gf/cm² is
// 1e5 · 98.0665 Pa = 9.80665 MPa, and the flow rate prints in m³/s, 1e-6 of cm³/s.
TEST_F(CliInverseTest, SolveForPrintsTheClosedFormFlowRateInTheChosenUnits) {
    const struct {
        const char* target;
        const char* units;
        double scale;  // of the printed flow rate against cm³/s
    } rows[] = {
        {"pressure-drop=1e5", "cgs", 1.0},
        {"pressure-drop=9.80665 MPa", "si", 1e-6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.units);
        const Outcome o = RunCli(
            Newtonian({"--solve-for", "flow-rate", "--target", row.target, "--units", row.units}),
            dir_.Path());
        ASSERT_EQ(o.status, 0) << o.err;
        double q = 0.0, dq = 0.0;
        ASSERT_TRUE(ValueOf(o.out, "Flow rate", q, dq)) << o.out;
        EXPECT_NEAR(q / row.scale, kFlowForPressure, dq / row.scale);
        EXPECT_LT(dq / row.scale, 1e-4 * kFlowForPressure);
        EXPECT_NE(o.out.find("Branch: rising"), std::string::npos) << o.out;
        ExpectNoFiles();
    }
}

// The largest flow rate within two limits: ΔP ≤ 1e5 holds to 4.2743, τw ≤ 2000 gf/cm² to
// π R³ · 2000 / (4 η0) = 8.5486 cm³/s; the pressure drop binds.
TEST_F(CliInverseTest, MaximizeNamesTheActiveLimit) {
    const Outcome o =
        RunCli(Newtonian({"--maximize", "flow-rate", "--constraint", "pressure-drop<=1e5",
                          "--constraint", "outlet-wall-shear-stress<=2000"}),
               dir_.Path());
    ASSERT_EQ(o.status, 0) << o.err;
    double q = 0.0, dq = 0.0;
    ASSERT_TRUE(ValueOf(o.out, "Flow rate", q, dq)) << o.out;
    EXPECT_NEAR(q, kFlowForPressure, dq);
    EXPECT_NE(o.out.find("Active limit: pressure drop ≤ 100000 gf/cm²\n"), std::string::npos)
        << o.out;
    ExpectNoFiles();
}

// The Newtonian pressure drop's exponents: −4 for the diameter, +1 for length, flow rate
// and η0, in the table's first column, the diameter ranked first.
TEST_F(CliInverseTest, SensitivitiesRankTheClosedFormExponents) {
    const Outcome o = RunCli(Newtonian({"--sensitivities"}), dir_.Path());
    ASSERT_EQ(o.status, 0) << o.err;
    const struct {
        const char* name;
        const char* exponent;
    } rows[] = {{"tube-diameter", "-4.0000"},
                {"flow-rate", "1.0000"},
                {"tube-length", "1.0000"},
                {"eta0", "1.0000"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string pattern = "\n";
        pattern += row.name;
        pattern += " +[^ ]+ [^ ]+ +([-0-9.]+) ";
        const std::regex line(pattern);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(o.out, m, line)) << o.out;
        EXPECT_EQ(m[1].str(), row.exponent);
    }
    EXPECT_NE(o.out.find("\ntube-diameter "), std::string::npos);
    EXPECT_LT(o.out.find("\ntube-diameter "), o.out.find("\nflow-rate "));
    ExpectNoFiles();
}

// A target out of reach says what the range reaches and exits with 1.
TEST_F(CliInverseTest, AnUnreachableTargetSaysWhatTheRangeReaches) {
    const Outcome o = RunCli(
        Newtonian({"--solve-for", "flow-rate", "--target", "pressure-drop=1e7", "--range", "1:10"}),
        dir_.Path());
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("No flow rate from 1 cm³/s to 10 cm³/s gives a pressure drop of 1e+07 "
                         "gf/cm²: over that range it reaches "),
              std::string::npos)
        << o.err;
    ExpectNoFiles();
}

// A flow path's lengths, bores and walls are its sections' own: asking for the case's one
// tube length, sweeping its diameter or ranking its inputs would silently vary nothing.
TEST_F(CliInverseTest, AFlowPathRefusesQuestionsAboutItsSingleTube) {
    const std::string path = std::string(VELLMAR_CASES_DIR) + "/melt-line.toml";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--solve-for", "tube-length", "--target", "pressure-drop=100 bar"},
         "its tube length cannot be solved for"},
        {{"--maximize", "wall-temperature", "--constraint", "pressure-drop<=100 bar"},
         "its wall temperature cannot be solved for"},
        {{"--sensitivities"}, "a flow path of 4 sections gives its numbers per section"},
        {{"--sweep", "tube-diameter=0.3,0.4"}, "--sweep tube-diameter: the case is a flow path"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--case", path, "--accurate"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.message);
        const Outcome o = RunCli(args, dir_.Path());
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

TEST_F(CliInverseTest, AQuestionsOptionsThatDoNotFitAreUsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"--solve-for", "flow-rate"}, "option '--solve-for' needs '--target'"},
        {{"--target", "pressure-drop=1"}, "option '--target' needs '--solve-for'"},
        {{"--solve-for", "speed", "--target", "pressure-drop=1"},
         "option '--solve-for' takes one of flow-rate, mass-flow-rate, tube-length, "
         "tube-diameter, wall-temperature, inlet-temperature, not 'speed'"},
        {{"--solve-for", "flow-rate", "--target", "pressure-drop 1"},
         "option '--target' takes OUTPUT=VALUE, such as \"pressure-drop=200 bar\", not "
         "'pressure-drop 1'"},
        {{"--solve-for", "flow-rate", "--target", "pressure-drop=2 bars"},
         "option '--target': \"2 bars\": unknown unit \"bars\""},
        {{"--maximize", "flow-rate"}, "option '--maximize' needs at least one '--constraint'"},
        {{"--constraint", "pressure-drop<=1"},
         "option '--constraint' needs '--maximize' or '--minimize'"},
        {{"--sensitivities", "--solve-for", "flow-rate", "--target", "pressure-drop=1"},
         "options '--solve-for', '--maximize', '--minimize' and '--sensitivities' ask "
         "different questions: give one of them"},
        {{"--sensitivities", "--summary", "s.json"},
         "option '--summary' belongs to a run: an inverse question writes no files and no "
         "report"},
        {{"--solve-for", "flow-rate", "--target", "pressure-drop=1", "--range", "1-10"},
         "option '--range' takes LOW:HIGH, such as \"1:100\", not '1-10'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const Outcome o = RunCli(row.args, dir_.Path());
        EXPECT_EQ(o.status, 64);
        std::string expected = "vellmar-run: ";
        expected += row.message;
        EXPECT_EQ(o.err.rfind(expected, 0), 0u) << o.err;
        ExpectNoFiles();
    }
}

}  // namespace
}  // namespace vellmar
