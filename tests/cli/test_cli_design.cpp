// The design quantities through vellmar-run, for both solutions: the summary's "stations",
// "design" and "law" for a flow whose answers are known, and the --report text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "SummaryReading.h"

namespace vellmar {
namespace {

using test::Finished;
using test::Flattened;
using test::Outcome;
using test::ReadSummary;
using test::RunCli;

struct Solution {
    const char* name;
    std::vector<std::string> args;  //!< what chooses it on the command line
    bool errors;                    //!< its summary has "_error" keys
    //! Relative bound on the Newtonian answers: the standard march settles the flow rate to
    //! within 0.3 % and integrates its linear velocity between 10 layers' nodes, which
    //! misses 1/(3·10²) of the flow a higher-order quadrature sees; the accurate solution
    //! meets its default tolerance.
    double flow;
    //! Bound on the shape of F(t): the standard march's Newtonian profile is the parabola
    //! at its nodes; the accurate solution's full solution is its finer grid's, off the
    //! parabola by a few 1e-6.
    double shape;
};

const Solution kSolutions[] = {
    {"standard", {}, false, 0.003 + 1.0 / 300.0, 1e-9},
    {"accurate", {"--accurate"}, true, 1e-5, 1e-5},
};

class CliDesignTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    test::ScratchDir dir_;
};

std::string Station(int j, const char* key) {
    return "stations[" + std::to_string(j) + "]." + key;
}

// A Newtonian fluid whose viscosity does not depend on temperature (A = 0, AA = BB = 0),
// the wall at the inlet temperature and η0 so small that friction heats by nothing worth
// measuring: Hagen-Poiseuille flow everywhere. With R = 0.2 cm, Q = 2.5 cm³/s, L = 10 cm:
// ū = Q/(πR²), τw = 4 η0 Q/(πR³), γw = 4Q/(πR³), P(z) = 2 τw z / R, the shortest residence
// time L/(2ū) on the axis, the mean πR²L/Q, and F(t) = 1 − (t_min/t)².
TEST_F(CliDesignTest, NewtonianIsothermalFlowGivesHagenPoiseuillesAnswers) {
    constexpr double Pi = std::numbers::pi;
    const double r = 0.2, q = 2.5, length = 10.0, eta0 = 1e-8;
    const double ubar = q / (Pi * r * r);
    const double stress = 4.0 * eta0 * q / (Pi * r * r * r);
    const double rate = 4.0 * q / (Pi * r * r * r);
    const double tmin = length / (2.0 * ubar);
    const double mean = Pi * r * r * length / q;

    for (const Solution& solution : kSolutions) {
        SCOPED_TRACE(solution.name);
        std::vector<std::string> args = {"--sutterby-a",       "0",   "--shift-aa", "0",
                                         "--shift-bb",         "0",   "--eta0",     "1e-8",
                                         "--wall-temperature", "280", "--layers",   "10",
                                         "--length-divisions", "5",   "--summary",  "s.json"};
        args.insert(args.end(), solution.args.begin(), solution.args.end());
        const Outcome o = RunCli(args, dir_.Path());
        ASSERT_EQ(o.status, 0) << o.err;
        const Flattened s = ReadSummary(dir_.File("s.json"));
        ASSERT_EQ(s.status, 0) << s.text;
        // No Brinkman number with the wall at the inlet temperature. A viscosity of 1e-8
        // gf.s/cm2 makes Re = rho u D / (980.665 eta) = 1.2 * (2.5 / (pi 0.2^2)) * 0.4 /
        // 9.80665e-6 = 9.74e5: the model's neglect of inertia is warned of, and so is the
        // coarse standard grid's energy balance.
        const int warnings = solution.errors ? 1 : 2;
        EXPECT_EQ(s.paths, test::SummaryPaths(11, 6, solution.errors, false,
                                              test::kSutterbyLawPaths, true, warnings));
        EXPECT_EQ(s["warnings[0]"].substr(0, 33), "\"the Reynolds number is 9.74e+05,");

        for (int j = 0; j <= 5; ++j) {
            SCOPED_TRACE(j);
            const double z = 2.0 * j;
            EXPECT_EQ(s.Number(Station(j, "z")), z);
            EXPECT_NEAR(s.Number(Station(j, "pressure_drop")), 2.0 * stress * z / r,
                        solution.flow * 2.0 * stress * z / r);
            EXPECT_NEAR(s.Number(Station(j, "wall_shear_stress")) / stress, 1.0, solution.flow);
            EXPECT_NEAR(s.Number(Station(j, "wall_shear_rate")) / rate, 1.0, solution.flow);
            EXPECT_NEAR(s.Number(Station(j, "bulk_temperature")), 280.0, 1e-6);
            EXPECT_NEAR(s.Number(Station(j, "max_temperature")), 280.0, 1e-6);
            // Friction makes Q·P/42723 of heat, about 2e-8 cal/s, and the wall at the inlet
            // temperature takes part of it away. The dissipation is the gradient times the
            // flow the profile carries, each within the flow bound.
            const double friction = q * 2.0 * stress * z / r / 42723.0;
            if (j > 0) {
                EXPECT_NEAR(s.Number(Station(j, "dissipation")) / friction, 1.0,
                            2.0 * solution.flow);
            }
            EXPECT_LE(s.Number(Station(j, "wall_heat")), 0.0);
            EXPECT_GE(s.Number(Station(j, "wall_heat")), -friction);
        }
        EXPECT_NEAR(s.Number("design.min_residence_time") / tmin, 1.0, solution.flow);
        EXPECT_NEAR(s.Number("design.mean_residence_time") / mean, 1.0, solution.flow);
        const double first = s.Number("design.residence_time_distribution[0].t");
        EXPECT_EQ(first, s.Number("design.min_residence_time"));
        for (int k = 0; k < test::kDistributionPoints; ++k) {
            const std::string point =
                "design.residence_time_distribution[" + std::to_string(k) + "].";
            const double t = s.Number(point + "t");
            // t_min · 10^(k/20), the table's steps
            EXPECT_NEAR(t / first, std::pow(10.0, k / 20.0), 1e-12) << k;
            EXPECT_NEAR(s.Number(point + "F"), 1.0 - (first / t) * (first / t), solution.shape)
                << k;
        }
        // Reynolds ρ ū D / (980.665 η) with ρ = 1.2 g/cm³ and D = 0.4 cm.
        EXPECT_NEAR(s.Number("design.reynolds") / (1.2 * ubar * 0.4 / (980.665 * eta0)), 1.0,
                    1e-12);
        EXPECT_EQ(s["law.name"], "\"sutterby\"");
        EXPECT_EQ(s["law.parameters.eta0"], "1e-08");
        EXPECT_EQ(s["law.parameters.A"], "0");
        EXPECT_EQ(s["units.wall_shear_stress"], "\"gf/cm2\"");
        EXPECT_EQ(s["units.wall_heat_flux"], "\"cal/(cm2.s)\"");
        EXPECT_EQ(s["units.min_residence_time"], "\"s\"");
    }
}

// The shortest text %.6g gives, as the report writes its numbers.
std::string Six(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// --report on the default inputs: a dozen lines after the completion text, labels in one
// column of 38 characters, each number with its unit, and the numbers those of the
// summary written by the same run, to the report's six digits.
TEST_F(CliDesignTest, ReportPrintsTheDesignNumbersOfTheDefaultsWithTheirUnits) {
    for (const Solution& solution : kSolutions) {
        SCOPED_TRACE(solution.name);
        // Without the headline, which the headline's own tests check before the report.
        std::vector<std::string> args = {"--report", "--quiet", "--summary", "s.json"};
        args.insert(args.end(), solution.args.begin(), solution.args.end());
        const Outcome o = RunCli(args, dir_.Path());
        ASSERT_EQ(o.status, 0) << o.err;
        // The accurate solution meets its tolerance; the standard grid's balance does not
        // close to 5 %.
        if (solution.errors) {
            EXPECT_EQ(o.err, "");
        } else {
            EXPECT_TRUE(test::OnlyClosureWarning(o.err)) << o.err;
        }
        ASSERT_EQ(o.out.substr(0, std::string(Finished).size()), Finished);
        const Flattened s = ReadSummary(dir_.File("s.json"));
        ASSERT_EQ(s.status, 0) << s.text;

        std::vector<std::string> lines;
        const std::string report = o.out.substr(std::string(Finished).size());
        for (std::size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(report.substr(start, end - start));
        }
        ASSERT_EQ(lines.size(), 12u) << report;
        EXPECT_EQ(report.back(), '\n');

        const auto number = [&s](const std::string& path) { return Six(s.Number(path)); };
        const std::string in = "stations[0].", out = "stations[50].";
        const std::string expected[12] = {
            "Wall shear stress, inlet / outlet     " + number(in + "wall_shear_stress") + " / " +
                number(out + "wall_shear_stress") + " gf/cm²",
            "Wall shear rate, inlet / outlet       " + number(in + "wall_shear_rate") + " / " +
                number(out + "wall_shear_rate") + " 1/s",
            "Largest temperature                   " + number("design.max_temperature") +
                " ℃ at z = " + number("design.max_temperature_z") +
                " cm, r = " + number("design.max_temperature_r") + " cm",
            "",  // the bulk temperature: see below
            "Wall heat flux, outlet                " + number(out + "wall_heat_flux") +
                " cal/(cm²·s)",
            "Heat through the wall                 " + number(out + "wall_heat") + " cal/s",
            "",  // the dissipation and its check Q·P/42723
            "Energy balance error, bulk / model    " + number("design.energy_balance_error") +
                " / " + number("design.model_energy_balance_error"),
            "Residence time, shortest / mean       " + number("design.min_residence_time") + " / " +
                number("design.mean_residence_time") + " s",
            "",  // a fraction of the distribution
            "Reynolds / Peclet / Graetz            " + number("design.reynolds") + " / " +
                number("design.peclet") + " / " + number("design.graetz"),
            "Brinkman / Nahme-Griffith             " + number("design.brinkman") + " / " +
                number("design.nahme"),
        };
        for (int k = 0; k < 12; ++k) {
            if (!expected[k].empty()) {
                EXPECT_EQ(lines[k], expected[k]) << k;
            }
        }
        // The report's bulk temperature is the design quantities' quadrature over the nodes;
        // the summary's is the solution's own, the result file's Average Temperature. They
        // agree within the solution's error: the standard march's ring-flow sum over
        // mid-layer temperatures is 0.02 ℃ off the quadrature at the defaults.
        ASSERT_EQ(lines[3].substr(0, 38), "Bulk temperature, outlet              ");
        ASSERT_EQ(lines[3].substr(lines[3].size() - 4), " ℃");
        EXPECT_NEAR(std::stod(lines[3].substr(38)), s.Number("exit.bulk_temperature"),
                    solution.errors ? 1e-3 : 0.05);
        // The dissipation against Q·P/42723 from the outlet pressure drop.
        EXPECT_EQ(lines[6], "Viscous dissipation / Q*P/42723       " + number(out + "dissipation") +
                                " / " + Six(2.5 * s.Number("exit.pressure_drop") / 42723.0) +
                                " cal/s");
        EXPECT_EQ(lines[9].substr(0, 38), "Outlet flow staying over 10 t_min     ");
        EXPECT_EQ(lines[9].substr(lines[9].size() - 2), " %");
    }
}

TEST_F(CliDesignTest, ReportAndSummaryLeaveTheResultFileByteForByteAsItWas) {
    test::ScratchDir plain;
    const Outcome without = RunCli({"--quiet"}, plain.Path());
    const Outcome with = RunCli({"--report", "--summary", "s.json"}, dir_.Path());
    ASSERT_EQ(without.status, 0) << without.err;
    ASSERT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(without.out, Finished);
    EXPECT_EQ(test::ReadBytes(dir_.File("result.txt")), test::ReadBytes(plain.File("result.txt")));
}

TEST_F(CliDesignTest, AReportOfARunThatFailsIsNotPrinted) {
    const Outcome o = RunCli({"--report", "--shift-bb", "709"}, dir_.Path());
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err, "");
    const Outcome usage = RunCli({"--report=yes"}, dir_.Path());
    EXPECT_EQ(usage.status, 64);
    EXPECT_EQ(usage.err.substr(0, 47), "vellmar-run: option '--report' takes no value\nU");
}

}  // namespace
}  // namespace vellmar
