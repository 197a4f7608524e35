// The material library (materials/*.toml): every file reads, cites its source, states its
// ranges, and gives the viscosities that its source's own form gives (check values from
// tests/data/library_reference.py, mpmath from each source's equations, not from the
// files). Library names resolve to the library's files, everything else to a file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "material/MaterialFile.h"
#include "material/MaterialLibrary.h"

namespace vellmar {
namespace {

struct LibraryPoint {
    const char* file;
    double temperature;  // [degC]
    double shearRate;    // [1/s]
    double viscosity;    // [Pa.s]
};

#include "material/LibraryCheckValues.inc"

constexpr double kPaS = 10.0 / 980.665;  // gf.s/cm2 per Pa.s, written out here
const std::string kLibrary = std::string(VELLMAR_TEST_DATA_DIR) + "/../../materials";

// Points the library under test at `folder` for one test, and back afterwards.
class LibraryFolder {
  public:
    explicit LibraryFolder(const std::string& folder) {
        setenv("VELLMAR_MATERIALS", folder.c_str(), 1);
    }
    ~LibraryFolder() { unsetenv("VELLMAR_MATERIALS"); }
};

TEST(MaterialLibrary, EveryFileReadsCitesItsSourceAndStatesItsRanges) {
    LibraryFolder folder(kLibrary);
    std::vector<std::string> faults;
    const std::vector<LibraryMaterial> library = ListMaterialLibrary(&faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kLibrary)) {
        files += entry.path().extension() == ".toml";
    }
    ASSERT_EQ(static_cast<int>(library.size()), files);
    ASSERT_GE(files, 5);
    for (const LibraryMaterial& m : library) {
        SCOPED_TRACE(m.name);
        EXPECT_FALSE(m.material.name.empty());
        EXPECT_GE(m.material.source.size(), 20u) << "a source names its paper, book or database";
        for (const auto* property : {&m.material.thermal.density, &m.material.thermal.specificHeat,
                                     &m.material.thermal.conductivity}) {
            if (*property) {
                EXPECT_FALSE((*property)->source.empty()) << "a thermal value without a source";
            }
        }
        if (m.name != "window-sutterby") {  // the window's own melt states no range
            EXPECT_TRUE(m.material.temperatureRange.has_value());
            EXPECT_TRUE(m.material.shearRateRange.has_value());
        }
    }
}

TEST(MaterialLibrary, ReproducesTheCheckValuesOfEachSourcesOwnForm) {
    std::set<std::string> checked;
    for (const LibraryPoint& p : kLibraryPoints) {
        SCOPED_TRACE(std::string(p.file) + " at " + std::to_string(p.temperature) + " degC, " +
                     std::to_string(p.shearRate) + " 1/s");
        const Material material = ReadMaterialFile(kLibrary + "/" + p.file + ".toml");
        const double eta = material.law->Viscosity(p.temperature, p.shearRate);
        EXPECT_NEAR(eta / (p.viscosity * kPaS), 1.0, 1e-12);
        checked.insert(p.file);
    }
    EXPECT_EQ(checked.size(), 5u);
    // The figures quoted with the sets, to the digits they are quoted with.
    const auto at = [](const char* file, double t, double g) {
        return ReadMaterialFile(kLibrary + "/" + file + ".toml").law->Viscosity(t, g) / kPaS;
    };
    EXPECT_NEAR(at("ps-styron-678e", 230, 0), 1211, 0.5);
    EXPECT_NEAR(at("ps-styron-678e", 230, 1000), 73.0, 0.05);
    EXPECT_NEAR(at("hdpe-cross-wlf", 230, 0), 1013, 0.5);
    EXPECT_NEAR(at("hdpe-cross-wlf", 230, 1000), 160.5, 0.05);
    EXPECT_NEAR(at("ldpe-rao-power-law", 200, 500), 373.1, 0.05);  // the handbook's answer
    EXPECT_NEAR(at("pmma-plexiglas-rv825", 240, 0), 3637.1, 0.05);
    EXPECT_NEAR(at("pmma-plexiglas-rv825", 240, 1000), 268.5, 0.05);
}

TEST(MaterialLibrary, ResolvesBareNamesInTheLibraryAndEverythingElseAsAFile) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("vellmar-library-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::ofstream(scratch / "melt.toml") << "law = \"power-law\"\nunits = \"cgs\"\nK = 1.0\n"
                                            "n = 0.5\nshear_rate_cutoff = 1.0\n";
    LibraryFolder folder(scratch.string());
    EXPECT_EQ(ResolveMaterialPath("melt"), (scratch / "melt.toml").string());
    EXPECT_EQ(ReadNamedMaterial("melt").law->Name(), "power-law");
    EXPECT_EQ(ResolveMaterialPath("melt.toml"), "melt.toml");  // a file name as it stands
    EXPECT_EQ(ResolveMaterialPath("./melt"), "./melt");        // a path as it stands
    EXPECT_EQ(ResolveMaterialPath("/x/melt"), "/x/melt");
    try {
        ResolveMaterialPath("no-such-melt");
        FAIL() << "an unknown name was accepted";
    } catch (const MaterialError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "no-such-melt:0: key \"\": is neither a material of the library nor a file; "
                  "the library (" +
                      scratch.string() + ") holds melt");
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace vellmar
