/*
 * Checks the command line in two stages: first how arguments become a parsed result with an
 * action, field texts and an error message, then what a whole invocation writes and which exit
 * code it returns. The parsing tests go through one small helper that fixes the decimal separator.
 * The invocation tests pass two string streams in place of standard output and error, so they can
 * tell which one received the text. Each test builds its own input, so their order does not
 * matter.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vellmar {
namespace {

using F = InputField;
using Args = std::vector<std::string_view>;

// The default '.' keeps expected texts such as "0.4" valid; a test of another locale passes its
// separator explicitly.
CommandLine Parse(const Args& args, char separator = '.') {
    return ParseCommandLine(args, separator);
}

TEST(CommandLineOptions, NameEveryFieldInReadingOrder) {
    // The position in this list is also the numeric value of the option's field: "flow-rate"
    // stands at index 2, so its field must convert to 2, whatever digits the enumerator's name
    // carries. A new or moved option has to change both orders together.
    const std::string_view names[] = {"tube-diameter",
                                      "tube-length",
                                      "flow-rate",
                                      "layers",
                                      "length-divisions",
                                      "eta0",
                                      "sutterby-a",
                                      "sutterby-b",
                                      "shift-aa",
                                      "shift-bb",
                                      "density",
                                      "specific-heat",
                                      "thermal-conductivity",
                                      "wall-temperature",
                                      "initial-temperature",
                                      "output"};
    const auto options = CommandLineOptions();
    // Stops here on a mismatch, because the loop below would otherwise read past the end of the
    // names.
    ASSERT_EQ(options.size(), std::size(names));
    for (std::size_t k = 0; k < options.size(); ++k) {
        EXPECT_EQ(options[k].name, names[k]);
        EXPECT_EQ(static_cast<std::size_t>(options[k].field), k);
    }
}

TEST(ParseCommandLine, OptionsLeftOutKeepTheirDefaults) {
    const CommandLine none = Parse({});
    EXPECT_EQ(none.action, CommandLineAction::Run);
    EXPECT_EQ(none.texts.text, DefaultInputTexts().text);
    // The separator must reach the defaults too: with ',' the tube diameter reads "0,4".
    EXPECT_EQ(Parse({}, ',').texts.text, DefaultInputTexts(',').text);
}

TEST(ParseCommandLine, TakesValuesInBothFormsAndValuesThatLookLikeOptions) {
    // "--density" consumes "--layers" as its value, so the only layers option parsed is
    // "--layers=1=2", which is cut at its first "=". "--output=" supplies an empty text, which
    // counts as a value.
    const CommandLine c =
        Parse({"--flow-rate", "3", "--tube-length=12", "--shift-bb", "-30",
               "--output=", "--density", "--layers", "--layers=1=2", "--specific-heat", " 0.5 "});
    ASSERT_EQ(c.action, CommandLineAction::Run) << c.error;
    EXPECT_EQ(c.texts[F::Edit4], "3");
    EXPECT_EQ(c.texts[F::Edit3], "12");
    EXPECT_EQ(c.texts[F::Edit11], "-30");
    EXPECT_EQ(c.texts[F::Edit18], "");
    EXPECT_EQ(c.texts[F::Edit12], "--layers");  // the next argument is the value, always
    EXPECT_EQ(c.texts[F::Edit5], "1=2");        // the last of a repeated option wins
    EXPECT_EQ(c.texts[F::Edit13], " 0.5 ");     // texts are passed on untouched
    // The diameter was not given, so its default survives beside the changed fields.
    EXPECT_EQ(c.texts[F::Edit2], "0.4");
}

TEST(ParseCommandLine, RefusesWhatItDoesNotKnow) {
    // An unknown option is quoted without its "=value" part, and names are case-sensitive. In the
    // last row the unknown option makes the line a usage error even though "--help" follows.
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--Layers", "5"}, "unknown option '--Layers'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"--"}, "unexpected argument '--'"},
        {{"result.txt"}, "unexpected argument 'result.txt'"},
        {{"--layers"}, "option '--layers' needs a value"},
        {{"--layers", "5", "--output"}, "option '--output' needs a value"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--layers", "5", "--bogus", "--help"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const CommandLine parsed = Parse(c.args);
        EXPECT_EQ(parsed.action, CommandLineAction::UsageError);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(ParseCommandLine, HelpWinsOverVersionAndARun) {
    EXPECT_EQ(Parse({"--help"}).action, CommandLineAction::Help);
    EXPECT_EQ(Parse({"--version"}).action, CommandLineAction::Version);
    // Both orders are tried, so neither a first-wins nor a last-wins rule would pass.
    EXPECT_EQ(Parse({"--version", "--help"}).action, CommandLineAction::Help);
    EXPECT_EQ(Parse({"--help", "--version"}).action, CommandLineAction::Help);
    EXPECT_EQ(Parse({"--layers", "1", "--version"}).action, CommandLineAction::Version);
}

TEST(RunCommandLine, UsageErrorsExitWith64AndTheUsageLine) {
    std::ostringstream out, err;
    // "--flow" is a prefix of "--flow-rate", so this also shows that shortened names are refused.
    EXPECT_EQ(RunCommandLine(Args{"--flow"}, out, err), 64);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "vellmar-run: unknown option '--flow'\n" + UsageText() +
                             "Try 'vellmar-run --help' for more information.\n");
    // The check above calls UsageText() on its expected side and would accept any wording; this
    // one pins the wording and line breaks.
    EXPECT_EQ(UsageText(),
              "Usage: vellmar-run [--tube-diameter T] [--tube-length T] [--flow-rate T]\n"
              "                   [--layers T] [--length-divisions T] [--eta0 T]\n"
              "                   [--sutterby-a T] [--sutterby-b T] [--shift-aa T]\n"
              "                   [--shift-bb T] [--density T] [--specific-heat T]\n"
              "                   [--thermal-conductivity T] [--wall-temperature T]\n"
              "                   [--initial-temperature T] [--output T] [--material FILE]\n"
              "                   [--accurate [--tolerance REL]] [--summary FILE] [--report]\n"
              "                   [--quiet] [--units cgs|si|plant] [--case FILE]\n"
              "                   [--save-case FILE] [--solve-for INPUT --target OUTPUT=VALUE]\n"
              "                   [--maximize|--minimize INPUT --constraint OUTPUT<=VALUE...]\n"
              "                   [--range LOW:HIGH] [--sensitivities] [--uncertainty]\n");
}

TEST(RunCommandLine, HelpListsEveryOptionWithItsDefaultAndUnit) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(Args{"--help"}, out, err, ','), 0);
    EXPECT_EQ(err.str(), "");
    const std::string help = out.str();
    EXPECT_NE(help.find("\n  --tube-diameter T         tube diameter [cm], default 0,4\n"),
              std::string::npos);
    EXPECT_NE(
        help.find("\n  --output T                result file name [path], default result.txt\n"),
        std::string::npos);
    // Must use the same separator as the call above, or the search would look for "0.4" in a line
    // that says "0,4".
    const InputTexts defaults = DefaultInputTexts(',');
    for (const CommandLineOption& option : CommandLineOptions()) {
        SCOPED_TRACE(option.name);
        const std::string line = "  --" + std::string(option.name) + " T";
        const std::size_t at = help.find(line);
        ASSERT_NE(at, std::string::npos);
        // Cuts the help down to this option's own line, so a unit or default printed for another
        // option cannot satisfy the check.
        const std::string rest = help.substr(at, help.find('\n', at) - at);
        std::string unitAndDefault(1, '[');
        unitAndDefault += option.unit;
        unitAndDefault += "], default ";
        unitAndDefault += defaults[option.field];
        EXPECT_NE(rest.find(unitAndDefault), std::string::npos);
    }
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
}

TEST(RunCommandLine, RejectedInputExitsWith1AndTheWindowsMessage) {
    std::ostringstream out, err;
    // The arguments parse, since an empty value is allowed, so the refusal comes from the input
    // check: code 1 instead of 64, and a bare message without program name or usage text.
    EXPECT_EQ(RunCommandLine(Args{"--layers=101", "--output", ""}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "Save File Name is not correct\n");
}

}  // namespace
}  // namespace vellmar
