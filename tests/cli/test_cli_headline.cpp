// The headline that follows the completion line: its numbers against runs recomputed
// independently (tests/data/run_check.py), the accurate solution's error bars against its
// summary, and --quiet and --report around it.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "SummaryReading.h"

namespace vellmar {
namespace {

using test::Finished;
using test::Outcome;
using test::RunCli;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

class CliHeadlineTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.Ok()); }
    test::ScratchDir dir_;
};

// The outlet of run_check.py's marches, unrounded: 2x2 (the defaults on 2 layers and 2
// steps) 44251.38 gf/cm², 287.345059 ℃, the node before the wall 283.493754 ℃ at the outlet,
// and an inlet gradient of 26591.758 / 5 gf/cm³ (the first step is charged with it), so
// τw = G R / 2 = 531.835 gf/cm²; 5x7 (the wall at 330 ℃) 24080.027 gf/cm², 290.869031 ℃,
// the node before the wall 301.527624 ℃ at the outlet. In both the melt is hottest against
// the heated wall, below the wall's own temperature.
TEST_F(CliHeadlineTest, TheStandardHeadlineGivesTheNumbersOfTheRecomputedRuns) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;  // a line left empty is checked for its form only
    };
    const Case cases[] = {
        {{"--layers", "2", "--length-divisions", "2"},
         {"Pressure drop              44251 gf/cm²", "Exit bulk temperature      287.35 ℃",
          "Largest melt temperature   283.49 ℃ at the wall, z = 10 cm", "", "",
          "Wall shear stress, inlet   531.84 gf/cm²", ""}},
        {{"--layers", "5", "--length-divisions", "7", "--wall-temperature", "330"},
         {"Pressure drop              24080 gf/cm²", "Exit bulk temperature      290.87 ℃",
          "Largest melt temperature   301.53 ℃ at the wall, z = 10 cm", "", "", "", ""}},
    };
    const std::regex form("Wall shear (rate|stress), (inlet|outlet) +[0-9]+\\.[0-9]+ (1/s|gf/cm²)");
    const char* labels[] = {"Wall shear rate, inlet", "Wall shear rate, outlet",
                            "Wall shear stress, inlet", "Wall shear stress, outlet"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Outcome o = RunCli(c.args, dir_.Path());
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(test::OnlyClosureWarning(o.err)) << o.err;
        ASSERT_EQ(o.out.substr(0, std::string(Finished).size()), Finished);
        const std::vector<std::string> lines = LinesOf(o.out.substr(std::string(Finished).size()));
        ASSERT_EQ(lines.size(), c.lines.size()) << o.out;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (!c.lines[k].empty()) {
                EXPECT_EQ(lines[k], c.lines[k]);
            } else {
                EXPECT_TRUE(std::regex_match(lines[k], form)) << lines[k];
                EXPECT_EQ(lines[k].substr(0, std::string(labels[k - 3]).size()), labels[k - 3]);
            }
        }
    }
}

// --quiet prints the completion line alone, as before the headline; neither it nor --report
// changes a byte of the result file; --report starts with the same headline.
TEST_F(CliHeadlineTest, QuietLeavesOnlyTheCompletionLineAndReportFollowsTheHeadline) {
    const std::vector<std::string> grid = {"--layers", "4", "--length-divisions", "5"};
    test::ScratchDir quietDir, reportDir;
    std::vector<std::string> quietArgs = grid, reportArgs = grid;
    quietArgs.push_back("--quiet");
    reportArgs.push_back("--report");
    const Outcome plain = RunCli(grid, dir_.Path());
    const Outcome quiet = RunCli(quietArgs, quietDir.Path());
    const Outcome report = RunCli(reportArgs, reportDir.Path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(quiet.out, Finished);
    // The coarse grid is warned of, on standard error: the output streams stay apart.
    EXPECT_TRUE(test::OnlyClosureWarning(quiet.err)) << quiet.err;
    const std::vector<std::string> lines = LinesOf(plain.out);
    ASSERT_EQ(lines.size(), 1u + 7u) << plain.out;
    EXPECT_EQ(lines[1].substr(0, 27), "Pressure drop              ");
    ASSERT_EQ(report.out.substr(0, plain.out.size()), plain.out);
    const std::vector<std::string> rest = LinesOf(report.out.substr(plain.out.size()));
    ASSERT_EQ(rest.size(), 12u) << report.out;
    EXPECT_EQ(rest[0].substr(0, 33), "Wall shear stress, inlet / outlet");
    const std::string result = test::ReadBytes(dir_.File("result.txt"));
    EXPECT_EQ(test::ReadBytes(quietDir.File("result.txt")), result);
    EXPECT_EQ(test::ReadBytes(reportDir.File("result.txt")), result);
    EXPECT_EQ(test::FilesIn(quietDir.Path()), std::vector<std::string>{"result.txt"});
}

// The accurate solution's error bars: two significant digits, rounded up from the summary's
// estimates, and the value to the same decimal place, for the pressure drop and the exit
// bulk temperature; the law of a material file gives its headline too.
TEST_F(CliHeadlineTest, TheAccurateHeadlineCarriesTheSummarysErrorBars) {
    const std::vector<std::vector<std::string>> runs = {
        {"--accurate", "--tolerance", "1e-3"},
        {"--accurate", "--material", VELLMAR_MATERIALS_DIR "/hdpe-cross-wlf.toml"},
    };
    for (std::vector<std::string> args : runs) {
        SCOPED_TRACE(args.back());
        args.insert(args.end(),
                    {"--layers", "4", "--length-divisions", "5", "--summary", "s.json"});
        const Outcome o = RunCli(args, dir_.Path());
        ASSERT_EQ(o.status, 0) << o.err;
        const test::Flattened s = test::ReadSummary(dir_.File("s.json"));
        ASSERT_EQ(s.status, 0) << s.text;
        const std::vector<std::string> lines = LinesOf(o.out);
        ASSERT_EQ(lines.size(), 8u) << o.out;
        EXPECT_EQ(lines[0] + "\n", Finished);
        struct Bar {
            const std::string& line;
            const char* label;
            const char* unit;
            const char* key;
        };
        const Bar bars[] = {
            {lines[1], "Pressure drop", "gf/cm²", "exit.pressure_drop"},
            {lines[2], "Exit bulk temperature", "℃", "exit.bulk_temperature"},
        };
        for (const Bar& bar : bars) {
            SCOPED_TRACE(bar.label);
            std::smatch m;
            const std::regex form(std::string(bar.label) + " +(-?[0-9]+)(\\.[0-9]+)? ± ([0-9.]+) " +
                                  bar.unit);
            ASSERT_TRUE(std::regex_match(bar.line, m, form)) << bar.line;
            const std::string decimals = m[2];
            const std::string error = m[3];
            // As many decimals in the value as in the error.
            const std::size_t point = error.find('.');
            EXPECT_EQ(decimals.empty() ? 0 : decimals.size() - 1,
                      point == std::string::npos ? 0 : error.size() - point - 1);
            // Two significant digits in the error.
            const std::size_t first = error.find_first_not_of("0.");
            ASSERT_NE(first, std::string::npos);
            std::string digits;
            for (std::size_t k = first; k < error.size(); ++k) {
                if (error[k] != '.') {
                    digits += error[k];
                }
            }
            EXPECT_EQ(digits.size(), 2u) << error;
            // Rounded up from the estimate, by less than a unit of its second digit; the
            // value within half a unit of its last digit.
            const double estimate = s.Number(std::string(bar.key) + "_error");
            const double shown = std::stod(error);
            const double unit = std::pow(
                10.0,
                -static_cast<double>(point == std::string::npos ? 0 : error.size() - point - 1));
            EXPECT_GE(shown, estimate);
            EXPECT_LT(shown - estimate, unit);
            const double value = std::stod(std::string(m[1]) + decimals);
            EXPECT_LE(std::fabs(value - s.Number(bar.key)), 0.5 * unit * (1 + 1e-9));
        }
        EXPECT_EQ(lines[3].substr(0, 27), "Largest melt temperature   ");
    }
}

// The README's first walkthrough shows the default run's headline: it must be what the
// program prints, line for line, so that the first numbers a reader meets are true.
TEST_F(CliHeadlineTest, TheReadmeShowsTheDefaultRunsHeadline) {
    const Outcome o = RunCli({}, dir_.Path());
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string readme = test::ReadBytes(VELLMAR_README);
    const std::vector<std::string> lines = LinesOf(o.out);
    ASSERT_EQ(lines.size(), 8u) << o.out;
    std::string shown;
    for (const std::string& line : lines) {
        shown += "   " + line + "\n";
    }
    EXPECT_NE(readme.find(shown), std::string::npos) << "the README should show\n" << shown;
}

}  // namespace
}  // namespace vellmar
