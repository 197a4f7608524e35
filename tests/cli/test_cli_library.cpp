// vellmar-run --material NAME: a bare name is a material of the library, found in the
// source tree's materials/ from the build tree or in the folder VELLMAR_MATERIALS names; a
// material's thermal data fill the thermal fields that no option and no case file gives.
// Each run is compared byte for byte with the run of the same inputs given otherwise.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"

namespace vellmar {
namespace {

using test::RunCli;

const std::string kExamples = VELLMAR_MATERIALS_DIR;  // examples/materials
const std::string kLibrary =
    std::filesystem::canonical(std::filesystem::path(kExamples) / "../../materials").string();

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kAccurate{
    "--accurate", "--tolerance",           "1e-3", "--layers",
    "4",          "--length-divisions",    "5",    "--wall-temperature",
    "240",        "--initial-temperature", "230",  "--quiet"};

TEST(CliLibrary, ABareNameRunsTheLibrarysMaterialAsItsFileWould) {
    test::ScratchDir byName, byFile;
    ASSERT_TRUE(byName.Ok() && byFile.Ok());
    for (const char* name : {"hdpe-cross-wlf", "ps-styron-678e", "ldpe-rao-carreau-wlf"}) {
        SCOPED_TRACE(name);
        const auto named =
            RunCli(Join({"--material", name, "--output", "r.txt"}, kAccurate), byName.Path());
        ASSERT_EQ(named.status, 0) << named.err;
        const auto filed = RunCli(
            Join({"--material", kLibrary + "/" + name + ".toml", "--output", "r.txt"}, kAccurate),
            byFile.Path());
        ASSERT_EQ(filed.status, 0) << filed.err;
        EXPECT_EQ(test::ReadBytes(byName.File("r.txt")), test::ReadBytes(byFile.File("r.txt")));
        EXPECT_EQ(named.err, filed.err);
    }
}

TEST(CliLibrary, VellmarMaterialsPointsTheNamesAtAnotherFolder) {
    test::ScratchDir lib, run;
    ASSERT_TRUE(lib.Ok() && run.Ok());
    test::WriteBytes(lib.File("thick.toml"),
                     "law = \"sutterby\"\nunits = \"cgs\"\n"
                     "eta0 = 0.85\nA = 0.3\nB = 2.1e-2\nAA = 12500.5\nBB = -22.75\n");
    const auto named = RunCli({"--material", "thick", "--output", "a.txt", "--quiet"}, run.Path(),
                              {{"VELLMAR_MATERIALS", lib.Path().string()}});
    ASSERT_EQ(named.status, 0) << named.err;
    const auto typed =
        RunCli({"--eta0", "0.85", "--sutterby-a", "0.3", "--sutterby-b", "0.021", "--shift-aa",
                "12500.5", "--shift-bb", "-22.75", "--output", "b.txt", "--quiet"},
               run.Path());
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(test::ReadBytes(run.File("a.txt")), test::ReadBytes(run.File("b.txt")));

    const auto unknown = RunCli({"--material", "hdpe-cross-wlf", "--output", "c.txt"}, run.Path(),
                                {{"VELLMAR_MATERIALS", lib.Path().string()}});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err,
              "hdpe-cross-wlf: is neither a material of the library nor a file; the "
              "library (" +
                  lib.Path().string() + ") holds thick\n");
}

// The material's density, specific heat and conductivity are those of the run unless an
// option gives its own: each run gives the file of the same values typed as options.
TEST(CliLibrary, AMaterialsThermalDataFillTheFieldsNoOptionGives) {
    test::ScratchDir dir;
    ASSERT_TRUE(dir.Ok());
    test::WriteBytes(dir.File("warm.toml"),
                     "law = \"sutterby\"\nunits = \"cgs\"\n"
                     "eta0 = 1.47\nA = 0.24\nB = 0.0156\nAA = 13740.0\nBB = -24.86\n"
                     "[thermal]\ndensity = 0.95\ndensity_source = \"test\"\n"
                     "specific_heat = 0.61\nspecific_heat_source = \"test\"\n"
                     "conductivity = 0.00061\nconductivity_source = \"test\"\n");
    const std::vector<std::string> sutterby{"--eta0",       "1.47",   "--sutterby-a", "0.24",
                                            "--sutterby-b", "0.0156", "--shift-aa",   "13740.0",
                                            "--shift-bb",   "-24.86", "--quiet"};
    const struct {
        const char* what;
        std::vector<std::string> withMaterial;
        std::vector<std::string> typed;
    } cases[] = {
        {"all three from the material",
         {"--material", "warm.toml"},
         {"--density", "0.95", "--specific-heat", "0.61", "--thermal-conductivity", "0.00061"}},
        {"an option wins",
         {"--material", "warm.toml", "--density", "1.1"},
         {"--density", "1.1", "--specific-heat", "0.61", "--thermal-conductivity", "0.00061"}},
        {"a mass flow rate uses the material's density",
         {"--material", "warm.toml", "--flow-rate", "2 kg/h"},
         {"--density", "0.95", "--specific-heat", "0.61", "--thermal-conductivity", "0.00061",
          "--flow-rate", "2 kg/h"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto material =
            RunCli(Join(Join(c.withMaterial, {"--output", "m.txt", "--quiet"}), {}), dir.Path());
        ASSERT_EQ(material.status, 0) << material.err;
        const auto typed = RunCli(Join(Join(c.typed, sutterby), {"--output", "t.txt"}), dir.Path());
        ASSERT_EQ(typed.status, 0) << typed.err;
        EXPECT_EQ(test::ReadBytes(dir.File("m.txt")), test::ReadBytes(dir.File("t.txt")));
    }
    // Without thermal data the defaults stay: the window's melt by name is the default run.
    const auto window =
        RunCli({"--material", "window-sutterby", "--output", "w.txt", "--quiet"}, dir.Path());
    ASSERT_EQ(window.status, 0) << window.err;
    const auto defaults = RunCli({"--output", "d.txt", "--quiet"}, dir.Path());
    EXPECT_EQ(test::ReadBytes(dir.File("w.txt")), test::ReadBytes(dir.File("d.txt")));
}

}  // namespace
}  // namespace vellmar
