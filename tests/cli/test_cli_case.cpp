// vellmar-run --case FILE and --save-case FILE: a case file's run is that of the same
// inputs typed as options, options override the file, and a saved case runs again to the
// same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliSupport.h"

namespace vellmar {
namespace {

using test::Finished;
using test::Outcome;
using test::RunCli;

// Both directories come from macros that must be defined when this is compiled. The tests add the
// "/" and the file name themselves. kMaterials is also pasted between double quotes into case
// files, so the path has to read the same inside a TOML string.
const std::string kMaterials = VELLMAR_MATERIALS_DIR;
const std::string kCases = VELLMAR_CASES_DIR;

// A small grid, so that the accurate runs stay quick.
const std::string kGrid = "layers = 6\nlength_divisions = 12\n";
// The same grid as kGrid, in option form. The two must change together: runs from a case file are
// compared byte for byte with runs given these options.
const std::vector<std::string> kGridOptions = {"--layers", "6", "--length-divisions", "12"};

// Takes a by value, so the caller's list stays as it was and kGridOptions can be reused. The order
// matters to the callers: b's options come after a's, and a later option wins.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two directories let a case run and its typed counterpart write files of the same names without
// one replacing the other, so both can be read and compared afterwards.
class CliCaseTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test works with a directory
    // that could not be made.
    void SetUp() override {
        ASSERT_TRUE(dir_.Ok());
        ASSERT_TRUE(other_.Ok());
    }
    std::string Bytes(const test::ScratchDir& dir, const std::string& name) const {
        return test::ReadBytes(dir.File(name));
    }
    test::ScratchDir dir_;
    test::ScratchDir other_;
};

// The case in units is the case in the result file's numbers, worked out by hand from the
// units' definitions: 4 mm = 0.4 cm; 20 kg/h at 0.75 g/cm3 = 20000/3600/0.75 cm3/s;
// 2000 J/(kg.K) = 2000/4189.6950795 cal/(g.K) (the model's calorie, 42723 gf.cm);
// 0.18 W/(m.K) = 0.18e5/41896950.795 cal/(cm.s.K); 563.15 K = 290 degC.
TEST_F(CliCaseTest, ACaseWithUnitsRunsAsItsNumbersTypedAsOptions) {
    // initial_temperature is a bare number among values with units; it stands for the same 280
    // that is typed as an option below. kGrid ends in a newline, so it can be set between other
    // keys.
    test::WriteBytes(dir_.File("die.toml"),
                     "tube_diameter = \"4 mm\"\ntube_length = \"40 mm\"\n"
                     "mass_flow_rate = \"20 kg/h\"\ndensity = \"0.75 g/cm3\"\n" +
                         kGrid +
                         "specific_heat = \"2000 J/(kg.K)\"\n"
                         "thermal_conductivity = \"0.18 W/(m.K)\"\n"
                         "wall_temperature = \"563.15 K\"\ninitial_temperature = 280\n"
                         "output = \"die.txt\"\nsummary = \"die.json\"\n");
    const Outcome fromCase = RunCli({"--case", "die.toml"}, dir_.Path());
    ASSERT_EQ(fromCase.status, 0) << fromCase.err;
    // The typed numbers carry 15 to 17 significant digits because the files are compared as bytes,
    // where a coarser rounding could show. For the flow, 20000/3600 = 5.5556 g/s, and divided by
    // 0.75 that is 7.4074 cm3/s.
    const Outcome typed = RunCli(Join(kGridOptions, {"--tube-diameter",
                                                     "0.4",
                                                     "--tube-length",
                                                     "4",
                                                     "--flow-rate",
                                                     "7.407407407407407",
                                                     "--density",
                                                     "0.75",
                                                     "--specific-heat",
                                                     "0.477361708203042",
                                                     "--thermal-conductivity",
                                                     "0.00042962553738273786",
                                                     "--wall-temperature",
                                                     "290",
                                                     "--initial-temperature",
                                                     "280",
                                                     "--output",
                                                     "die.txt",
                                                     "--summary",
                                                     "die.json"}),
                                 other_.Path());
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(fromCase.out, typed.out);
    EXPECT_EQ(Bytes(dir_, "die.txt"), Bytes(other_, "die.txt"));
    EXPECT_EQ(Bytes(dir_, "die.json"), Bytes(other_, "die.json"));
}

// Options override the file value by value, whichever side of --case they stand; a flow
// given by mass takes the density of the run.
TEST_F(CliCaseTest, OptionsOverrideTheFilesValues) {
    test::WriteBytes(dir_.File("c.toml"), kGrid +
                                              "tube_length = 7.5\nmass_flow_rate = \"20 kg/h\"\n"
                                              "density = 0.75\noutput = \"c.txt\"\n");
    // typed is added to the grid, density 0.75 and output c.txt, so each row has to restate what
    // else the file gives: the length 7.5 and the flow 7.4074, unless args replace them.
    // Overriding the density alone changes the flow too, to 6.9444, because the file gives it by
    // mass; with --flow-rate 3 the mass flow no longer counts.
    const struct {
        std::vector<std::string> args;   // besides --case
        std::vector<std::string> typed;  // the same run without the file
    } cases[] = {
        {{"--tube-length", "5"}, {"--tube-length", "5", "--flow-rate", "7.407407407407407"}},
        {{"--tube-length=5", "--case", "c.toml", "--layers", "8"},
         {"--tube-length", "5", "--flow-rate", "7.407407407407407", "--layers", "8"}},
        // 20 kg/h at 0.8 g/cm3: 20000/3600/0.8 cm3/s.
        {{"--density", "0.8"},
         {"--tube-length", "7.5", "--density", "0.8", "--flow-rate", "6.944444444444445"}},
        {{"--density", "0.8", "--flow-rate", "3"},
         {"--tube-length", "7.5", "--density", "0.8", "--flow-rate", "3"}},
        {{"--output", "d.txt"},
         {"--tube-length", "7.5", "--flow-rate", "7.407407407407407", "--output", "d.txt"}},
        // A throughput typed as an option takes the density the file states.
        {{"--flow-rate", "20 kg/h"}, {"--tube-length", "7.5", "--flow-rate", "7.407407407407407"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0]);
        std::vector<std::string> args = c.args;
        // Only the row that tries an option ahead of --case names the case file itself; for the
        // others it is put in front here.
        if (std::find(args.begin(), args.end(), "--case") == args.end()) {
            args = Join({"--case", "c.toml"}, args);
        }
        // These are the file's density and output, placed first so that a row can replace them.
        // With --density 0.8 the run is given 0.75 and then 0.8, and the second holds.
        std::vector<std::string> typed =
            Join(kGridOptions, {"--density", "0.75", "--output", "c.txt"});
        typed = Join(typed, c.typed);  // later options win
        const Outcome fromCase = RunCli(args, dir_.Path());
        const Outcome fromOptions = RunCli(typed, other_.Path());
        ASSERT_EQ(fromCase.status, 0) << fromCase.err;
        ASSERT_EQ(fromOptions.status, 0) << fromOptions.err;
        // The search is for a separate argument "d.txt". A row that writes --output=d.txt or names
        // another file needs this line changed as well.
        const std::string output =
            std::find(c.args.begin(), c.args.end(), "d.txt") != c.args.end() ? "d.txt" : "c.txt";
        EXPECT_EQ(Bytes(dir_, output), Bytes(other_, output));
        EXPECT_EQ(fromCase.out, fromOptions.out);
    }
}

// A saved case runs again to the same bytes: of the result file, the summary and what is
// printed; saved into another directory, its material file's name still finds the file.
TEST_F(CliCaseTest, ASavedCaseRunsToTheSameBytes) {
    test::WriteBytes(dir_.File("own.toml"),
                     "law = \"sutterby\"\nunits = \"SI\"\n"
                     "eta0 = 1.44e4\nA = 0.3\nB = 2.1e-2\n"
                     "AA = 12500.5\nBB = -22.75\n");
    const std::string cy = test::ReadBytes(kMaterials + "/melt-carreau-yasuda.toml");
    // Turns a material file into tables of a case file. Its top-level keys fall under [material],
    // and a header such as [shift] becomes [material.shift]. The text must come last in the case,
    // since in TOML each key after a header belongs to that table.
    std::string embedded = "\n[material]\n";
    for (std::size_t start = 0; start < cy.size();) {
        // For a last line without a newline, find gives npos and min brings it down to the size.
        // start then becomes size + 1 and the loop ends.
        const std::size_t end = std::min(cy.find('\n', start), cy.size());
        const std::string line = cy.substr(start, end - start);
        embedded += (line.rfind('[', 0) == 0 ? "[material." + line.substr(1) : line) + '\n';
        start = end + 1;
    }
    // options go to the first run only, so what they choose has to reach the second run through
    // the saved case. Each text must set the output to r.txt, the name the loop reads and removes.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> options;
    } cases[] = {
        {"standard", kGrid + "tube_diameter = 0.3\nflow_rate = 1.7\noutput = \"r.txt\"\n", {}},
        {"units",
         kGrid + "tube_diameter = \"3.3 mm\"\nmass_flow_rate = \"9 kg/h\"\ndensity = \"0.75 "
                 "g/cm3\"\nwall_temperature = \"535.15 K\"\nspecific_heat = \"2 kJ/(kg.K)\"\n"
                 "thermal_conductivity = \"0.18 W/(m.K)\"\noutput = \"r.txt\"\n",
         {}},
        {"accurate", kGrid + "solution = \"accurate\"\ntolerance = 1e-5\noutput = \"r.txt\"\n", {}},
        {"accurate by option", kGrid + "output = \"r.txt\"\n", {"--accurate"}},
        {"material file", kGrid + "material = \"own.toml\"\noutput = \"r.txt\"\n", {}},
        {"material option",
         kGrid + "output = \"r.txt\"\n",
         {"--material", kMaterials + "/window-sutterby.toml"}},
        {"other law",
         kGrid + "material = \"" + kMaterials +
             "/hdpe-cross-wlf.toml\"\nsolution = \"accurate\"\noutput = \"r.txt\"\n",
         {}},
        {"embedded", kGrid + "solution = \"accurate\"\noutput = \"r.txt\"\n" + embedded, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(dir_.File("c.toml"), c.text);
        // The directory must exist before the run, as saving into a missing one is refused with
        // status 2. On later rounds it is already there, which create_directories accepts.
        std::filesystem::create_directories(dir_.File("saved"));
        const Outcome first =
            RunCli(Join({"--case", "c.toml", "--summary", "s.json", "--save-case", "saved/c.toml"},
                        c.options),
                   dir_.Path());
        ASSERT_EQ(first.status, 0) << first.err;
        const std::string result = Bytes(dir_, "r.txt");
        const std::string summary = Bytes(dir_, "s.json");
        // Both files are read before they are removed, and removed before the second run.
        // Otherwise the comparisons below could pass on what the first run left behind.
        std::filesystem::remove(dir_.File("r.txt"));
        std::filesystem::remove(dir_.File("s.json"));
        // No --summary, --accurate or --material here: the solution, the material and even the
        // name s.json must come from the saved case.
        const Outcome again = RunCli({"--case", "saved/c.toml"}, dir_.Path());
        ASSERT_EQ(again.status, 0) << again.err << test::ReadBytes(dir_.File("saved/c.toml"));
        EXPECT_EQ(again.out, first.out);
        EXPECT_EQ(again.err, first.err);
        EXPECT_EQ(Bytes(dir_, "r.txt"), result);
        EXPECT_EQ(Bytes(dir_, "s.json"), summary);
        // Saved again, the case is the same text.
        const Outcome resaved =
            RunCli({"--case", "saved/c.toml", "--save-case", "saved/d.toml"}, dir_.Path());
        ASSERT_EQ(resaved.status, 0) << resaved.err;
        // d.toml stands in the same directory as c.toml, so a file name that depends on where the
        // case lies has no reason to differ between them.
        EXPECT_EQ(Bytes(dir_, "saved/d.toml"), Bytes(dir_, "saved/c.toml"));
    }
}

// The case file lies in kCases, but its die.txt is looked for in the scratch directory the run is
// given, not beside the case.
TEST_F(CliCaseTest, TheExampleCaseRuns) {
    const Outcome run =
        RunCli({"--case", kCases + "/die.toml", "--summary", "die.json"}, dir_.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 tests only the start of the text, so more may follow the completion
    // line.
    EXPECT_EQ(run.out.rfind(Finished, 0), 0u);
    EXPECT_TRUE(test::WarningLines(run.err).empty()) << run.err;
    EXPECT_FALSE(Bytes(dir_, "die.txt").empty());
}

// A case file that cannot be read or used ends the run with 1, as a material file does;
// options that do not go with it are usage errors, 64; a case that cannot be written or
// would replace one of the run's files, 2. Nothing is written in any of them.
TEST_F(CliCaseTest, RefusalsAndTheirExitStatuses) {
    // A copy, so that the row which tries to save a case over m.toml aims at the scratch directory
    // and not at the shared materials.
    test::WriteBytes(dir_.File("m.toml"), test::ReadBytes(kMaterials + "/window-sutterby.toml"));
    test::WriteBytes(dir_.File("c.toml"), kGrid + "output = \"r.txt\"\n");
    test::WriteBytes(dir_.File("bad.toml"), kGrid + "tube_diamter = 0.4\n");
    test::WriteBytes(dir_.File("mat.toml"), kGrid + "material = \"m.toml\"\noutput = \"r.txt\"\n");
    test::WriteBytes(dir_.File("tol.toml"),
                     "solution = \"accurate\"\ntolerance = 1e-12\noutput = \"r.txt\"\n");
    // No solution is chosen here, and the run must end with 1. The same material runs in
    // ASavedCaseRunsToTheSameBytes, where the case asks for the accurate solution.
    test::WriteBytes(dir_.File("law.toml"),
                     "material = \"" + kMaterials + "/hdpe-cross-wlf.toml\"\noutput = \"r.txt\"\n");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;  // the start of standard error
    } cases[] = {
        {{"--case", "missing.toml"}, 1, "missing.toml: cannot be opened for reading"},
        {{"--case", "."}, 1, ".: "},
        {{"--case", "bad.toml"}, 1, "bad.toml:3: key \"tube_diamter\": is not a key"},
        {{"--case", "tol.toml"}, 1, "tol.toml:2: key \"tolerance\": Tolerance \"1e-12\" is below"},
        {{"--case", "law.toml"}, 1, kMaterials + "/hdpe-cross-wlf.toml: the cross-wlf"},
        {{"--case", "mat.toml", "--eta0", "2"},
         64,
         "vellmar-run: option '--eta0' cannot be combined with the material of case file"},
        {{"--case", "c.toml", "--tolerance", "1e-6"},
         64,
         "vellmar-run: option '--tolerance' needs '--accurate'"},
        {{"--case", ""}, 64, "vellmar-run: option '--case' needs a file name"},
        {{"--save-case="}, 64, "vellmar-run: option '--save-case' needs a file name"},
        {{"--case"}, 64, "vellmar-run: option '--case' needs a value"},
        {{"--case", "c.toml", "--save-case", "r.txt"},
         2,
         "Cannot write case file \"r.txt\": it is the result file"},
        {{"--case", "c.toml", "--save-case", "./c.toml"},
         2,
         "Cannot write case file \"./c.toml\": it is the case file"},
        {{"--case", "mat.toml", "--save-case", "m.toml"},
         2,
         "Cannot write case file \"m.toml\": it is the material file"},
        {{"--case", "c.toml", "--summary", "s.json", "--save-case", "s.json"},
         2,
         "Cannot write case file \"s.json\": it is the summary file"},
        {{"--case", "c.toml", "--output", "c.toml"},
         2,
         "Cannot write result file \"c.toml\": it is the case file"},
        {{"--case", "c.toml", "--save-case", "no/such/dir/c.toml"}, 2, "no/such/dir/c.toml: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Listed anew for each row, after the inputs are written, so a file left by one row does
        // not make the next ones fail too.
        const std::vector<std::string> before = test::FilesIn(dir_.Path());
        const Outcome run = RunCli(c.args, dir_.Path());
        EXPECT_EQ(run.status, c.status);
        // Compares only as many characters as the row gives. Standard error shorter than that
        // yields a shorter string and fails the comparison without throwing.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(test::FilesIn(dir_.Path()), before);
    }
}

}  // namespace
}  // namespace vellmar
