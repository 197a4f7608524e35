// vellmar-materials on a small library of its own (VELLMAR_MATERIALS): the list with its
// columns, one material shown, and the messages of what is not there.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "materialscli/MaterialsCommand.h"

namespace vellmar {
namespace {

namespace fs = std::filesystem;

// Gives each test a library with one complete file, one without the optional entries and one that
// cannot be read. The command finds the folder through the environment, which the whole process
// shares, so TearDown has to take the variable back.
class MaterialsCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("vellmar-materials-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        // The file holds kelvin and the list prints degC: 463.15 - 273.15 = 190 and 523.15 -
        // 273.15 = 250.
        Write("melt-a.toml",
              "name = \"A\"\nsource = \"Book, table 3\"\nlaw = \"cross\"\nunits = \"cgs\"\n"
              "eta0 = 50.0\ntau_star = 300.0\nn = 0.3\n[shift]\nkind = \"arrhenius\"\n"
              "E_over_R = 5000.0\nT_ref = 493.15\n"
              "[range]\ntemperature = [463.15, 523.15]\nshear_rate = [0.5, 2.0e3]\n");
        Write("melt-b.toml",
              "law = \"power-law\"\nunits = \"cgs\"\nK = 1.0\nn = 0.5\nshear_rate_cutoff = 1.0\n");
        Write("broken.toml", "law = \"cross\"\n");
        setenv("VELLMAR_MATERIALS", folder_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VELLMAR_MATERIALS");
        fs::remove_all(folder_);
    }
    void Write(const char* name, const char* text) { std::ofstream(folder_ / name) << text; }
    int Run(std::vector<std::string_view> args) {
        // Emptied first, so that a test compares the output of its last call alone.
        out_.str("");
        err_.str("");
        return RunMaterialsCommand(args, out_, err_);
    }
    fs::path folder_;
    std::ostringstream out_, err_;
};

TEST_F(MaterialsCommandTest, ListsNameLawRangesAndSourceAndSaysWhatItSkipped) {
    ASSERT_EQ(Run({}), 0);
    // Each column but the last is as wide as its longest cell plus two spaces. What melt-b does
    // not state prints as a dash, its absent shift as "none".
    EXPECT_EQ(out_.str(),
              "NAME    LAW              TEMPERATURE [degC]  SHEAR RATE [1/s]  SOURCE\n"
              "melt-a  cross+arrhenius  190 to 250          0.5 to 2000       Book, table 3\n"
              "melt-b  power-law+none   -                   -                 -\n");
    // An unreadable file costs a line on the error stream, but neither the table nor the status 0.
    EXPECT_EQ(err_.str(), "vellmar-materials: skipped " + (folder_ / "broken.toml").string() +
                              ":1: key \"units\": is missing: name the unit system, units = "
                              "\"SI\" or units = \"cgs\"\n");
    ASSERT_EQ(Run({"list"}), 0);
}

TEST_F(MaterialsCommandTest, ShowsOneMaterialsFileWithItsPlace) {
    ASSERT_EQ(Run({"show", "melt-b"}), 0);
    // The file's own text follows, K = 1.0 with its decimal, behind a line that TOML takes as a
    // comment, so the output is itself a material file.
    EXPECT_EQ(out_.str(), "# melt-b: " + (folder_ / "melt-b.toml").string() +
                              "\nlaw = \"power-law\"\nunits = \"cgs\"\nK = 1.0\nn = 0.5\n"
                              "shear_rate_cutoff = 1.0\n");
}

// Status 1 means that the material cannot be shown, 64 that the command line is wrong, and only
// the latter adds the usage. A name with a slash is refused here, although ResolveMaterialPath
// takes such a name as a file path.
TEST_F(MaterialsCommandTest, RefusesWhatIsNotThereAndWhatIsNoCommand) {
    const struct {
        std::vector<std::string_view> args;
        int status;
        std::string err;
    } cases[] = {
        {{"show", "melt-c"},
         1,
         "vellmar-materials: melt-c:0: key \"\": is neither a material of the library nor a "
         "file; the library (" +
             folder_.string() + ") holds melt-a, melt-b\n"},
        {{"show", "broken"},
         1,
         "vellmar-materials: " + (folder_ / "broken.toml").string() +
             ":1: key \"units\": is missing: name the unit system, units = \"SI\" or units = "
             "\"cgs\"\n"},
        {{"show", "a/b.toml"},
         1,
         "vellmar-materials: \"a/b.toml\" is no library name (a name has no '/' and no .toml)\n"},
        {{"show"},
         64,
         "vellmar-materials: 'show' takes one material name\nUsage: vellmar-materials [list]\n"
         "       vellmar-materials show NAME\n"},
        {{"plot"},
         64,
         "vellmar-materials: unknown command 'plot'\nUsage: vellmar-materials [list]\n"
         "       vellmar-materials show NAME\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_EQ(err_.str(), c.err);
        // A refusal has to leave the output empty, with its message on the error stream alone.
        EXPECT_EQ(out_.str(), "");
    }
}

}  // namespace
}  // namespace vellmar
