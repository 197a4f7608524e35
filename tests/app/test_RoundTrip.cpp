// Every file a run writes is one the programs read: the result file of a standard run, of
// an accurate run and of runs of material files of each shifted law reads back through
// the result reader, with the run's inputs, its stations and its law exactly as given.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "app/CommandLine.h"
#include "material/MaterialFile.h"
#include "report/ResultReader.h"

namespace vellmar {
namespace {

const char* const kCarreauWlf = R"(law = "carreau-yasuda"
units = "SI"
eta0 = 3141.592653589793
eta_inf = 0.1
lambda = 0.1234567890123
a = 0.7
n = 0.35
[shift]
kind = "wlf"
C1 = 8.86
C2 = 101.6
T_ref = 473.15
)";

const char* const kPowerArrhenius = R"(law = "power-law"
units = "SI"
K = 12345.678
n = 0.41
shear_rate_cutoff = 0.2
[shift]
kind = "arrhenius"
E_over_R = 5432.1
T_ref = 493.15
)";

struct RunCase {
    std::string name;
    std::vector<std::string> options;
    std::string material;  // the material file's text; empty: the window's material
    std::string law;       // the law the file names
};

TEST(RoundTrip, TheResultFileOfEveryKindOfRunReadsBack) {
    const RunCase cases[] = {
        {"standard", {}, "", "sutterby"},
        {"accurate", {"--accurate"}, "", "sutterby"},
        {"carreau-yasuda", {"--accurate"}, kCarreauWlf, "carreau-yasuda"},
        {"power-law", {"--accurate"}, kPowerArrhenius, "power-law"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDir dir;
        const std::string result = dir.File("r.txt");
        std::vector<std::string> args{"--output",           result, "--layers",           "6",
                                      "--length-divisions", "7",    "--wall-temperature", "235"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        if (!c.material.empty()) {
            test::WriteBytes(dir.File("m.toml"), c.material);
            args.insert(args.end(), {"--material", dir.File("m.toml")});
        }
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(RunCommandLine(views, out, err), 0) << err.str();

        const ResultData data = ReadResultFile(result);
        EXPECT_EQ(data.LawName, c.law);
        EXPECT_EQ(data.Inputs.NumLayers, 6);
        EXPECT_EQ(data.Inputs.NumLengthDivisions, 7);
        EXPECT_EQ(data.Inputs.WallTemperature, 235.0);
        ASSERT_EQ(data.Stations.size(), 8u);
        EXPECT_EQ(data.ExitProfile.size(), 7u);
        EXPECT_EQ(data.Stations.front().Z, 0.0);
        EXPECT_EQ(data.Stations.back().Z, data.Inputs.TubeLength);
        if (c.material.empty()) {
            // The window's material as its five lines print it.
            ASSERT_EQ(data.LawParameters.size(), 5u);
            EXPECT_EQ(data.LawParameters[0].value, 1.47);
            EXPECT_EQ(data.LawParameters[4].value, -24.86);
            continue;
        }
        // The law's parameters, its shift's included, come back as the very doubles the
        // material reader made of the file.
        const Material material = ReadMaterialFile(dir.File("m.toml"));
        const std::vector<LawParameter> expected = material.law->Parameters();
        ASSERT_EQ(data.LawParameters.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(data.LawParameters[k].name, expected[k].name);
            EXPECT_EQ(data.LawParameters[k].value, expected[k].value) << expected[k].name;
            EXPECT_EQ(data.LawParameters[k].unit, expected[k].unit);
        }
    }
}

}  // namespace
}  // namespace vellmar
