// The corners of the argument grammar: an empty or braced value after "=", values that look
// like options, the order in which two faults on one line are reported, and what each
// accepted option records beside its text.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace vellmar {
namespace {

using F = InputField;
using Args = std::vector<std::string_view>;

TEST(CommandLineGrammar, RefusesEachFaultWithItsOwnMessage) {
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        // A flag takes no value in any spelling, not even an empty or a "true" one.
        {{"--accurate={}"}, "option '--accurate' takes no value"},
        {{"--quiet=true"}, "option '--quiet' takes no value"},
        {{"--version="}, "option '--version' takes no value"},
        {{"--report", "extra.txt"}, "unexpected argument 'extra.txt'"},
        {{"--help", "x"}, "unexpected argument 'x'"},
        // The unit systems by their exact names.
        {{"--units", "x"}, "option '--units' takes cgs, si or plant, not 'x'"},
        {{"--units="}, "option '--units' takes cgs, si or plant, not ''"},
        {{"--units", "SI"}, "option '--units' takes cgs, si or plant, not 'SI'"},
        {{"--units", "si", "--units", "metric"},
         "option '--units' takes cgs, si or plant, not 'metric'"},
        // Arguments that are no option of ours.
        {{"-24.86"}, "unexpected argument '-24.86'"},
        {{"-"}, "unexpected argument '-'"},
        {{""}, "unexpected argument ''"},
        {{"--", "--layers", "5"}, "unexpected argument '--'"},
        {{"---x"}, "unknown option '---x'"},
        {{"--=x"}, "unknown option '--'"},
        {{"--output x"}, "unknown option '--output x'"},
        {{"--case="}, "option '--case' needs a file name"},
        {{"--save-case", ""}, "option '--save-case' needs a file name"},
        // Of two faults the earlier argument's is reported.
        {{"--bogus", "--output"}, "unknown option '--bogus'"},
        {{"--bogus", "--units", "x"}, "unknown option '--bogus'"},
        {{"--units", "x", "--bogus"}, "option '--units' takes cgs, si or plant, not 'x'"},
        {{"--units", "x", "--output"}, "option '--units' takes cgs, si or plant, not 'x'"},
        {{"--accurate=1", "--bogus"}, "option '--accurate' takes no value"},
        {{"x", "--accurate=1"}, "unexpected argument 'x'"},
        {{"--quiet=", "--units", "x"}, "option '--quiet' takes no value"},
        {{"--units", "x", "--quiet="}, "option '--units' takes cgs, si or plant, not 'x'"},
        // Help does not excuse a fault in the arguments around it.
        {{"--help", "--units", "x"}, "option '--units' takes cgs, si or plant, not 'x'"},
        {{"--help", "--output"}, "option '--output' needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const CommandLine parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.action, CommandLineAction::UsageError);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(CommandLineGrammar, TakesTheNextArgumentOrTheTextAfterEqualsAsItIs) {
    const struct {
        Args args;
        const char* output;  //!< the text --output leaves
    } cases[] = {
        {{"--output", "--"}, "--"},
        {{"--output", "--help"}, "--help"},
        {{"--output", "--accurate=1"}, "--accurate=1"},
        {{"--output", "--output="}, "--output="},
        {{"--output", "-"}, "-"},
        {{"--output={}"}, "{}"},
        {{"--output", "{}"}, "{}"},
        {{"--output", "[a,b]"}, "[a,b]"},
        {{"--output=a,b"}, "a,b"},
        {{"--output", "x", "--output="}, ""},
        {{"--output=", "--output", "y"}, "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CommandLine parsed = ParseCommandLine(c.args);
        ASSERT_EQ(parsed.action, CommandLineAction::Run) << parsed.error;
        EXPECT_EQ(parsed.texts[F::Edit18], c.output);
    }
}

TEST(CommandLineGrammar, RecordsWhatWasGivenBesideTheTexts) {
    const CommandLine c =
        ParseCommandLine(Args{"--density", "1", "--layers=3", "--accurate", "--accurate", "--quiet",
                              "--report", "--units", "si", "--units=plant", "--case", "c.toml",
                              "--save-case=s.toml", "--tolerance", "1e-4"});
    ASSERT_EQ(c.action, CommandLineAction::Run) << c.error;
    EXPECT_TRUE(c.accurate);
    EXPECT_TRUE(c.quiet);
    EXPECT_TRUE(c.report);
    EXPECT_EQ(c.units, UnitSystem::Plant);
    EXPECT_EQ(c.caseFile, "c.toml");
    EXPECT_EQ(c.saveCase, "s.toml");
    EXPECT_EQ(c.tolerance, "1e-4");
    EXPECT_TRUE(c.densityGiven);
    for (std::size_t f = 0; f < InputFieldCount; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(c.given[f], f == static_cast<std::size_t>(F::Edit12) ||
                                  f == static_cast<std::size_t>(F::Edit5));
    }

    const CommandLine bare = ParseCommandLine(Args{"--flow-rate", "2"});
    ASSERT_EQ(bare.action, CommandLineAction::Run) << bare.error;
    EXPECT_FALSE(bare.densityGiven);
    EXPECT_FALSE(bare.accurate || bare.quiet || bare.report);
    EXPECT_EQ(bare.units, UnitSystem::Cgs);
    EXPECT_FALSE(bare.caseFile || bare.saveCase || bare.tolerance);

    // A case file may choose the accurate solution, so a tolerance may come without it.
    EXPECT_EQ(ParseCommandLine(Args{"--tolerance", "1e-4", "--case", "c.toml"}).action,
              CommandLineAction::Run);
    // The checks between options are for a run; help needs none.
    EXPECT_EQ(ParseCommandLine(Args{"--material=m.toml", "--help", "--eta0", "1"}).action,
              CommandLineAction::Help);
}

}  // namespace
}  // namespace vellmar
