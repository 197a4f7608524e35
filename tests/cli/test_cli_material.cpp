// vellmar-run --material FILE: a Sutterby material as the five material fields' texts, any
// other law through the accurate solution, and the messages of what cannot be run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "SummaryReading.h"
#include "report/ResultReader.h"

namespace vellmar {
namespace {

using test::Finished;
using test::Outcome;
using test::RunCli;

const std::string kMaterials = VELLMAR_MATERIALS_DIR;

class CliMaterialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.Ok());
        ASSERT_TRUE(typed_.Ok());
    }
    std::string Bytes(const test::ScratchDir& dir, const char* name) const {
        return test::ReadBytes(dir.File(name));
    }
    test::ScratchDir dir_;    // runs with --material
    test::ScratchDir typed_;  // the same runs with the texts typed as options
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A Sutterby material is the five texts a user would type: the result file, the summary and
// what the program prints are those of the same texts given as options, byte for byte.
TEST_F(CliMaterialTest, ASutterbyMaterialGivesTheFileOfItsFiveTextsTypedAsOptions) {
    test::WriteBytes(dir_.File("other.toml"),
                     "law = \"sutterby\"\nunits = \"cgs\"\n"
                     "eta0 = 0.85\nA = 0.3\nB = 2.1e-2\nAA = 12500.5\nBB = -22.75\n");
    const struct {
        std::string file;
        std::vector<std::string> typed;
        std::vector<std::string> more;
    } cases[] = {
        {kMaterials + "/window-sutterby.toml",
         {"--eta0", "1.47", "--sutterby-a", "0.24", "--sutterby-b", "0.0156", "--shift-aa",
          "13740.0", "--shift-bb", "-24.86"},
         {}},
        {dir_.File("other.toml"),
         {"--eta0", "0.85", "--sutterby-a", "0.3", "--sutterby-b", "0.021", "--shift-aa", "12500.5",
          "--shift-bb", "-22.75"},
         {"--layers", "7", "--length-divisions", "9", "--wall-temperature", "310"}},
        {dir_.File("other.toml"),
         {"--eta0", "0.85", "--sutterby-a", "0.3", "--sutterby-b", "0.021", "--shift-aa", "12500.5",
          "--shift-bb", "-22.75"},
         {"--accurate", "--tolerance", "1e-3", "--layers", "4", "--length-divisions", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + (c.more.empty() ? "" : " " + c.more.front()));
        const std::vector<std::string> common = Join(c.more, {"--summary", "s.json", "--report"});
        const Outcome material = RunCli(Join(common, {"--material", c.file}), dir_.Path());
        const Outcome typed = RunCli(Join(common, c.typed), typed_.Path());
        ASSERT_EQ(material.status, 0) << material.err;
        ASSERT_EQ(typed.status, 0) << typed.err;
        EXPECT_EQ(material.out, typed.out);
        // Neither file states a range: the warnings, if any, are those of the typed texts.
        EXPECT_EQ(material.err, typed.err);
        EXPECT_EQ(Bytes(dir_, "result.txt"), Bytes(typed_, "result.txt"));
        EXPECT_EQ(Bytes(dir_, "s.json"), Bytes(typed_, "s.json"));
    }
}

// In a locale with a decimal comma the options take "1,47"; the material file, TOML, keeps
// its full stops, and gives the same file.
TEST_F(CliMaterialTest, ASutterbyMaterialGivesTheSameFileInALocaleWithADecimalComma) {
    const test::CommaLocale comma =
        test::FindCommaLocale(std::filesystem::temp_directory_path() / "vellmar-test-locale");
    if (comma.name.empty()) {
        GTEST_SKIP() << "no locale with a comma separator can be had on this machine";
    }
    std::map<std::string, std::string> env = {{"LC_ALL", comma.name}};
    if (!comma.locpath.empty()) {
        env["LOCPATH"] = comma.locpath;
    }
    const std::vector<std::string> grid = {"--layers", "4", "--length-divisions", "5"};
    const Outcome material =
        RunCli(Join(grid, {"--material", kMaterials + "/window-sutterby.toml"}), dir_.Path(), env);
    const Outcome typed =
        RunCli(Join(grid, {"--eta0", "1,47", "--sutterby-a", "0,24", "--sutterby-b", "0,0156",
                           "--shift-aa", "13740", "--shift-bb", "-24,86"}),
               typed_.Path(), env);
    ASSERT_EQ(material.status, 0) << material.err;
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(Bytes(dir_, "result.txt"), Bytes(typed_, "result.txt"));
    EXPECT_NE(Bytes(dir_, "result.txt").find("=  1,470\r\n"), std::string::npos);
}

// The Cross-WLF example through the accurate solution: a result file that names the law and
// its parameters and that the reader reads, and a summary that holds the law, leaves out the
// five material fields, and agrees at the inlet (isothermal, fully developed) with the
// flow curve's quadrature in tests/data/material_run_reference.py.
TEST_F(CliMaterialTest, TheCrossWlfExampleRunsTheAccurateSolutionEndToEnd) {
    const Outcome o = RunCli({"--material", kMaterials + "/hdpe-cross-wlf.toml", "--accurate",
                              "--layers", "4", "--length-divisions", "5", "--summary", "s.json",
                              "--quiet"},
                             dir_.Path());
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, Finished);
    // The default wall, 300 degC, is beyond the file's range of 473.15 to 553.15 K.
    const std::vector<std::string> warnings = test::WarningLines(o.err);
    ASSERT_EQ(warnings.size(), 1u) << o.err;
    EXPECT_NE(warnings[0].find("above 280 degC, the top of the range 200 to 280 degC"),
              std::string::npos)
        << warnings[0];

    // SI parameters in the file's units: 1 Pa = 10 / 980.665 gf/cm2.
    const double pascal = 10.0 / 980.665;
    const ResultData file = ReadResultFile(dir_.File("result.txt"));
    EXPECT_EQ(file.LawName, "cross-wlf");
    const std::vector<std::string> names = {"n", "tau_star", "D1", "D2", "D3", "A1", "A2"};
    ASSERT_EQ(file.LawParameters.size(), names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        EXPECT_EQ(file.LawParameters[k].name, names[k]);
    }
    EXPECT_EQ(file.LawParameters[0].value, 0.3935);
    EXPECT_DOUBLE_EQ(file.LawParameters[1].value, 64569.0 * pascal);
    EXPECT_EQ(file.LawParameters[1].unit, "gf/cm2");
    EXPECT_DOUBLE_EQ(file.LawParameters[2].value, 3.76e15 * pascal);
    EXPECT_EQ(file.LawParameters[3].value, 153.15);
    EXPECT_EQ(file.Inputs.Eta0, 0.0);  // no Sutterby lines in this file
    EXPECT_EQ(file.Inputs.WallTemperature, 300.0);
    EXPECT_EQ(file.Stations.size(), 6u);
    EXPECT_EQ(file.ExitProfile.size(), 5u);
    const std::vector<std::string> lines = test::Lines(test::ReadBytes(dir_.File("result.txt")));
    ASSERT_GT(lines.size(), 14u);
    EXPECT_EQ(lines[5], "Viscosity Law                          =  cross-wlf");
    EXPECT_EQ(lines[13], "Density                        (g/cm3) =  1.200");

    const test::Flattened s = test::ReadSummary(dir_.File("s.json"));
    ASSERT_EQ(s.status, 0) << s.text;
    std::vector<std::string> lawPaths = {"law.name"};
    for (const char* part : {"parameters", "units"}) {
        for (const std::string& name : names) {
            lawPaths.push_back("law." + std::string(part) + "." + name);
        }
    }
    EXPECT_EQ(s.paths, test::SummaryPaths(5, 6, true, true, lawPaths, false, 1));
    EXPECT_EQ(s["law.name"], "\"cross-wlf\"");
    EXPECT_EQ(s["law.units.D1"], "\"gf.s/cm2\"");
    EXPECT_EQ(s.Number("law.parameters.tau_star"), file.LawParameters[1].value);
    // At the inlet, from the flow curve by quadrature, to the default tolerance.
    EXPECT_NEAR(s.Number("stations[0].wall_shear_stress") / 854.717877287703, 1.0, 1e-5);
    EXPECT_NEAR(s.Number("stations[0].wall_shear_rate") / 465.736379049947, 1.0, 1e-5);
    // The dimensionless numbers take the material's law.
    EXPECT_NEAR(s.Number("design.reynolds") / 0.00496052447672325, 1.0, 1e-9);
}

TEST_F(CliMaterialTest, WhatCannotBeRunGetsAMessageAndNothingIsWritten) {
    test::WriteBytes(dir_.File("typo.toml"),
                     "law = \"sutterby\"\nunits = \"cgs\"\n"
                     "eta0 = 1.47\nA = 0.24\nB = 0.0156\nAA = 13740.0\nBB = -24.86\nbb = 1\n");
    test::WriteBytes(dir_.File("range.toml"),
                     "law = \"sutterby\"\nunits = \"cgs\"\n"
                     "eta0 = 1.47\nA = 1.5\nB = 0.0156\nAA = 13740.0\nBB = -24.86\n");
    ASSERT_EQ(::mkfifo(dir_.File("fifo.toml").c_str(), 0600), 0);
    test::WriteBytes(dir_.File("flat.toml"),
                     "law = \"cross-wlf\"\nunits = \"SI\"\nn = 0.0\ntau_star = 1000.0\n"
                     "D1 = 3.76e15\nD2 = 153.15\nD3 = 0.0\nA1 = 33.21\nA2 = 51.6\n");
    const std::string crossWlf = kMaterials + "/hdpe-cross-wlf.toml";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;          //!< the start of standard error
        std::size_t resultLines;  //!< lines of result.txt afterwards; 0: no file
    };
    const Case cases[] = {
        {{"--material", "typo.toml"}, 1, "typo.toml:8: key \"bb\": ", 0},
        {{"--material", "range.toml", "--accurate"}, 1, "range.toml:4: key \"A\": ", 0},
        {{"--material", "missing.toml"},
         1,
         "missing.toml: cannot be opened for reading (No such file or directory)\n",
         0},
        // Neither a pipe nor a device is waited on or read without end.
        {{"--material", "fifo.toml"},
         1,
         "fifo.toml: is not a regular file (a pipe, a device or a socket cannot be read here)\n",
         0},
        {{"--material", "/dev/zero"},
         1,
         "/dev/zero: is not a regular file (a pipe, a device or a socket cannot be read here)\n",
         0},
        {{"--material", "."}, 1, ".: is a directory, not a material file\n", 0},
        {{"--material", crossWlf, "--summary", "s.json"},
         1,
         crossWlf + ": the cross-wlf law needs --accurate: the standard solution knows only the "
                    "Sutterby law of the five material fields\n",
         0},
        {{"--material", crossWlf, "--accurate", "--eta0", "2"},
         64,
         "vellmar-run: option '--eta0' cannot be combined with '--material': the material file "
         "gives the viscosity law's parameters\n",
         0},
        {{"--shift-bb=-20", "--material", "typo.toml"},
         64,
         "vellmar-run: option '--shift-bb' cannot be combined with '--material'",
         0},
        {{"--material="}, 64, "vellmar-run: option '--material' needs a file name\n", 0},
        // A flow curve that levels off (n = 0) cannot carry the stress the flow needs: no
        // result file is written.
        {{"--material", "flat.toml", "--accurate", "--tolerance", "1e-3"},
         3,
         "The viscosity law's flow curve is not monotonic",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        std::filesystem::remove(dir_.File("result.txt"));
        const Outcome o = RunCli(c.args, dir_.Path());
        EXPECT_EQ(o.status, c.status);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.substr(0, c.err.size()), c.err) << o.err;
        EXPECT_EQ(std::filesystem::exists(dir_.File("result.txt"))
                      ? test::Lines(test::ReadBytes(dir_.File("result.txt"))).size()
                      : 0u,
                  c.resultLines);
        EXPECT_FALSE(std::filesystem::exists(dir_.File("s.json")));
    }
}

}  // namespace
}  // namespace vellmar
