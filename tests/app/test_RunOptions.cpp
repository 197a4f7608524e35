// The command line's choice of solution, material and what it reports: --accurate,
// --tolerance, --material, --summary, --report.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "accurate/AccurateSolution.h"
#include "app/CommandLine.h"

namespace vellmar {
namespace {

using Args = std::vector<std::string_view>;

// These cases call only ParseCommandLine, so they pin how the arguments are split and what is
// stored, before a tolerance is converted or a run begins. A value may follow its option as the
// next argument or after an equals sign; --accurate and --report are bare switches.
TEST(ParseRunOptions, AccurateToleranceAndSummaryInBothForms) {
    const CommandLine none = ParseCommandLine(Args{});
    EXPECT_FALSE(none.accurate);
    EXPECT_FALSE(none.tolerance);
    EXPECT_FALSE(none.summary);
    EXPECT_FALSE(none.report);
    EXPECT_FALSE(none.material);

    // --tolerance stands before the --accurate it depends on, so that dependency can be judged
    // only once the whole line is read. --report is followed directly by --layers: a switch that
    // took the next argument as its value would lose the "4" expected in Edit5.
    const CommandLine c = ParseCommandLine(
        Args{"--tolerance", "1e-3", "--summary=s.json", "--report", "--layers", "4", "--accurate"});
    ASSERT_EQ(c.action, CommandLineAction::Run) << c.error;
    EXPECT_TRUE(c.accurate);
    EXPECT_TRUE(c.report);
    EXPECT_EQ(c.tolerance, "1e-3");  // the text; it is read when the run starts
    EXPECT_EQ(c.summary, "s.json");
    EXPECT_EQ(c.texts[InputField::Edit5], "4");

    // The first --summary takes "--output" as its value, although that is itself an option's name;
    // the second --summary then replaces it with "-x.json". The tolerance "abc" passes here
    // because parsing keeps it as text; ReadTolerance is what refuses it.
    const CommandLine d = ParseCommandLine(
        Args{"--accurate", "--tolerance=abc", "--summary", "--output", "--summary", "-x.json"});
    ASSERT_EQ(d.action, CommandLineAction::Run) << d.error;
    EXPECT_EQ(d.tolerance, "abc");
    EXPECT_EQ(d.summary, "-x.json");  // the last one wins; a value may start with "-"
    // Still the default name: "--output" was used up as a summary's value and so set no result
    // file.
    EXPECT_EQ(d.texts[InputField::Edit18], "result.txt");

    // A summary of a standard run needs no --accurate.
    EXPECT_EQ(ParseCommandLine(Args{"--summary", "s.json"}).action, CommandLineAction::Run);

    // A material file keeps the five material fields' defaults: they are its to set.
    const CommandLine m = ParseCommandLine(Args{"--material=pp.toml", "--density", "0.9"});
    ASSERT_EQ(m.action, CommandLineAction::Run) << m.error;
    EXPECT_EQ(m.material, "pp.toml");
    EXPECT_EQ(m.texts[InputField::Edit7], "1.47");
    // Density is no parameter of the viscosity law, so it may be given along with a material file,
    // while --sutterby-b and --shift-aa in the next test may not.
    EXPECT_EQ(m.texts[InputField::Edit12], "0.9");
}

TEST(ParseRunOptions, RefusesWhatCannotMeanAnything) {
    // An empty value and a missing one are different errors: "--summary" at the end of the line
    // needs a value, "--summary=" needs a file name. For a switch the equals sign alone is
    // refused, as in "--report=". With two law options before --material, the message names the
    // one given first, --shift-aa rather than --eta0.
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        {{"--tolerance", "1e-3"}, "option '--tolerance' needs '--accurate'"},
        {{"--tolerance=1e-3", "--layers", "4"}, "option '--tolerance' needs '--accurate'"},
        {{"--accurate=yes"}, "option '--accurate' takes no value"},
        {{"--report=", "--layers", "4"}, "option '--report' takes no value"},
        {{"--accurate", "--tolerance"}, "option '--tolerance' needs a value"},
        {{"--summary"}, "option '--summary' needs a value"},
        {{"--summary="}, "option '--summary' needs a file name"},
        {{"--summary", ""}, "option '--summary' needs a file name"},
        {{"--Accurate"}, "unknown option '--Accurate'"},
        {{"--material"}, "option '--material' needs a value"},
        {{"--material", ""}, "option '--material' needs a file name"},
        {{"--material", "m.toml", "--sutterby-b", "0.02"},
         "option '--sutterby-b' cannot be combined with '--material': the material file gives "
         "the viscosity law's parameters"},
        {{"--shift-aa", "1", "--eta0", "2", "--material", "m.toml"},
         "option '--shift-aa' cannot be combined with '--material': the material file gives "
         "the viscosity law's parameters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const CommandLine parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.action, CommandLineAction::UsageError);
        EXPECT_EQ(parsed.error, c.error);
    }
    // Help and the version need no run, so nothing stands in their way.
    EXPECT_EQ(ParseCommandLine(Args{"--tolerance", "1", "--help"}).action, CommandLineAction::Help);
    // "--summary=" alone is a usage error in the table above, so a bad value must not end the
    // reading before a later --version is seen.
    EXPECT_EQ(ParseCommandLine(Args{"--summary=", "--version"}).action, CommandLineAction::Version);
}

// The third argument is the faulty line's number. With 4 the text passes unchanged; with 0 the
// prefix "m.toml:0: key "":" gives way to the bare file name, since it would point at a line and
// key that do not exist.
TEST(MaterialMessage, NamesTheFileAndWhereItIsAtFault) {
    // A fault in the file: the reader's message, with its line and key.
    EXPECT_EQ(MaterialMessage("m.toml:4: key \"A\": 1.5 is out of its physical range", "m.toml", 4),
              "m.toml:4: key \"A\": 1.5 is out of its physical range");
    // A file that cannot be read is no line's and no key's fault.
    EXPECT_EQ(MaterialMessage("m.toml:0: key \"\": cannot be opened for reading", "m.toml", 0),
              "m.toml: cannot be opened for reading");
}

TEST(ReadTolerance, TakesAFieldsNumberWithinItsRange) {
    // The texts below are written for these limits.
    ASSERT_EQ(MinimumAccurateTolerance, 1e-9);
    ASSERT_EQ(MaximumAccurateTolerance, 1e-2);
    // Both limits belong to the range: 1e-9 and 0.01 pass, 9.99e-10 and 0.0101 do not. Zero and
    // negative numbers get the message naming the whole range, while positive ones outside it are
    // told which end they missed. A number too large for a double, such as 1e400, counts as not a
    // number.
    const struct {
        const char* text;
        char separator;
        double value;  //!< 0: refused with `message`
        const char* message;
    } cases[] = {
        {"1e-5", '.', 1e-5, ""},
        {" 0.001 ", '.', 0.001, ""},
        {"0,001", ',', 0.001, ""},
        {"1e-9", '.', 1e-9, ""},
        {"0.01", '.', 0.01, ""},
        {"abc", '.', 0, "Tolerance \"abc\" is not a number"},
        {"", '.', 0, "Tolerance \"\" is not a number"},
        {"0,001", '.', 0, "Tolerance \"0,001\" is not a number"},
        {"1e400", '.', 0, "Tolerance \"1e400\" is not a number"},
        {"nan", '.', 0, "Tolerance \"nan\" is not a number"},
        {"0", '.', 0,
         "Tolerance \"0\" is out of range: a relative tolerance lies between 1e-09 and 0.01"},
        {"-1e-3", '.', 0,
         "Tolerance \"-1e-3\" is out of range: a relative tolerance lies between 1e-09 and "
         "0.01"},
        {"0.0101", '.', 0,
         "Tolerance \"0.0101\" is above 0.01: for rougher answers leave out --accurate"},
        {"1", '.', 0, "Tolerance \"1\" is above 0.01: for rougher answers leave out --accurate"},
        {"9.99e-10", '.', 0,
         "Tolerance \"9.99e-10\" is below 1e-09, the smallest that double precision can "
         "deliver"},
        {"1e-300", '.', 0,
         "Tolerance \"1e-300\" is below 1e-09, the smallest that double precision can "
         "deliver"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ToleranceReading reading = ReadTolerance(c.text, c.separator);
        // Zero can mark a refusal because it lies outside the accepted range and so is never an
        // expected result.
        if (c.value != 0) {
            // Stops the test on an empty value, which the next line would otherwise dereference.
            ASSERT_TRUE(reading.value) << reading.message;
            EXPECT_EQ(*reading.value, c.value);
        } else {
            EXPECT_FALSE(reading.value);
            EXPECT_EQ(reading.message, c.message);
        }
    }
}

TEST(RunCommandLineOptions, ARefusedToleranceExitsWith1BeforeAnythingIsWritten) {
    test::ScratchDir dir;
    // The command names no --output and gives the summary a relative name, so either file, if
    // written, would land in the scratch directory, where the last check looks.
    const test::CurrentDir inside(dir.Path());
    // Even with a field that would fail its own check: the tolerance comes first.
    std::ostringstream out, err;
    // The tolerance 1e-10 is under the limit of 1e-9, and one layer is under the minimum of two.
    // Only the tolerance's message may appear, which shows that it is read before the fields are
    // checked.
    EXPECT_EQ(RunCommandLine(Args{"--accurate", "--tolerance", "1e-10", "--summary", "s.json",
                                  "--layers", "1"},
                             out, err),
              ExitStatus::InputRejected);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "Tolerance \"1e-10\" is below 1e-09, the smallest that double precision can "
              "deliver\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// The searched texts begin with a line break and the option's indent, so each option must start a
// line of its own. Most stop partway, leaving the rest of the wording free to change.
TEST(RunCommandLineOptions, HelpDocumentsTheNewOptions) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(Args{"--help"}, out, err), 0);
    const std::string help = out.str();
    EXPECT_NE(help.find("\n  --accurate                solve the same model"), std::string::npos);
    // This entry is matched to its end, limits included: changing the tolerance's default or its
    // range means changing this text as well.
    EXPECT_NE(help.find("\n  --tolerance REL           relative tolerance of --accurate [-], "
                        "default 1e-05,\n                            from 1e-09 to 0.01\n"),
              std::string::npos);
    EXPECT_NE(help.find("\n  --summary FILE            also write a JSON summary"),
              std::string::npos);
    EXPECT_NE(help.find("\n  --report                  print the design quantities after the "
                        "headline"),
              std::string::npos);
    EXPECT_NE(help.find("\n  --quiet                   print no headline after the completion "
                        "line\n"),
              std::string::npos);
    EXPECT_NE(help.find("\nAfter the completion line a finished run prints its headline"),
              std::string::npos);
    EXPECT_NE(help.find("\n  --material FILE           the viscosity law from a material file"),
              std::string::npos);
}

}  // namespace
}  // namespace vellmar
