// Reading vellmar-run's arguments: the options and what each records, declared with CLI11,
// and the usage, help and version texts.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "accurate/AccurateSolution.h"
#include "app/CommandLine.h"
#include "kernels/Convert.h"
#include "report/JsonWriter.h"
#include "report/UnitsDisplay.h"

#ifndef VELLMAR_VERSION
// The macro has to be a string literal, because VersionText appends it to a std::string. A build
// that passes no definition still compiles, and --version then prints "vellmar-run unknown".
#define VELLMAR_VERSION "unknown"
#endif

namespace vellmar {

namespace {

constexpr std::string_view ProgramName = RunProgramName;

// The order of the rows is the order in which the usage and help texts list the options.
// ParseCommandLine declares one CLI11 option per row and its callbacks keep references to these
// elements, so the table must outlive the parse, which its static storage ensures. The array size
// is tied to InputFieldCount: a missing row would not fail to compile but leave an element with an
// empty name.
constexpr std::array<CommandLineOption, InputFieldCount> Options = {{
    {"tube-diameter", InputField::Edit2, "tube diameter", "cm"},
    {"tube-length", InputField::Edit3, "tube length", "cm"},
    {"flow-rate", InputField::Edit4, "volumetric flow rate", "cm3/s"},
    {"layers", InputField::Edit5, "number of radial layers, 2 to 100", "count"},
    {"length-divisions", InputField::Edit6, "number of axial steps, 2 to 1000", "count"},
    {"eta0", InputField::Edit7, "zero-shear viscosity of the Sutterby law", "gf.s/cm2"},
    {"sutterby-a", InputField::Edit8, "exponent A of the Sutterby law", "-"},
    {"sutterby-b", InputField::Edit9, "time constant B of the Sutterby law", "s"},
    {"shift-aa", InputField::Edit10, "coefficient AA of the temperature shift factor", "K"},
    {"shift-bb", InputField::Edit11, "constant BB of the temperature shift factor", "-"},
    {"density", InputField::Edit12, "density", "g/cm3"},
    {"specific-heat", InputField::Edit13, "specific heat", "cal/(g.degC)"},
    {"thermal-conductivity", InputField::Edit14, "thermal conductivity", "cal/(cm.s.degC)"},
    {"wall-temperature", InputField::Edit15, "wall temperature", "degC"},
    {"initial-temperature", InputField::Edit16, "inlet temperature of the fluid", "degC"},
    {"output", InputField::Edit18, "result file name", "path"},
}};

// These are the same five fields that RunCommandLine fills from a Sutterby material file. The two
// lists must agree: a field missing here could be typed next to --material, and its text would
// then be overwritten without a message.
bool IsMaterialField(InputField field) {
    return field == InputField::Edit7 || field == InputField::Edit8 || field == InputField::Edit9 ||
           field == InputField::Edit10 || field == InputField::Edit11;
}

// Starts from a fresh CommandLine, so whatever was parsed before the fault is dropped. A caller
// that sees the UsageError action can rely on the error text and on nothing else in the result.
CommandLine UsageError(std::string message) {
    CommandLine result;
    result.action = CommandLineAction::UsageError;
    result.error = std::move(message);
    return result;
}

//! The message for an argument that is no option of ours.
std::string StrayArgumentMessage(const std::string& arg) {
    // The size test keeps a bare "--" out of this branch, where it would be called an unknown
    // option without a name. The text is cut at "=", so "--foo=3" is reported as '--foo'; without
    // "=", find gives npos and the whole argument is quoted. An argument with a single dash, such
    // as "-x", falls through to the message below.
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
        return "unknown option '" + arg.substr(0, arg.find('=')) + "'";
    }
    return "unexpected argument '" + arg + "'";
}

//! What is wrong with the sweep's options: one that needs --sweep without it, or --sweep
//! with an option that writes one run's files.
std::optional<std::string> SweepUsageError(const CommandLine& command) {
    // Each of these options means something to a sweep alone, so giving one without --sweep is
    // refused instead of ignored. The tests run in a fixed order, not in the order of the
    // arguments: "--threads 2 --csv t.csv" is told about --csv.
    if (command.sweeps.empty()) {
        if (command.csv) {
            return "option '--csv' needs '--sweep'";
        }
        if (command.threads) {
            return "option '--threads' needs '--sweep'";
        }
        if (command.stopAtFailure) {
            return "option '--stop-at-failure' needs '--sweep'";
        }
        return std::nullopt;
    }
    // The optional is set even when the text is empty, which is how `--csv=` is told from no --csv
    // at all. Without a csv name RunSweepCommand is still a valid call; an empty one is refused
    // here.
    if (command.csv && command.csv->empty()) {
        return "option '--csv' needs a file name";
    }
    // The output name is tested through `given`, because its field text is filled with a default
    // and so says nothing about what was typed. The case file has not been read at this point, so
    // an output name that comes from there does not count as given. The other four rows start out
    // unset or false and need no such record.
    const std::pair<bool, std::string_view> single[] = {
        {command.summary.has_value(), "--summary"},
        {command.saveCase.has_value(), "--save-case"},
        {command.report, "--report"},
        {command.uncertainty, "--uncertainty"},
        {command.given[static_cast<int>(InputField::Edit18)], "--output"},
    };
    for (const auto& [given, name] : single) {
        if (given) {
            return "option '" + std::string(name) +
                   "' cannot be combined with '--sweep': a sweep writes its table (--csv), not "
                   "one run's files";
        }
    }
    return std::nullopt;
}

//! An option with a value; each occurrence is taken as it is read, so that the last one
//! given wins and a value's fault is reported in its place among the arguments.
CLI::Option* AddValueOption(CLI::App& app, std::string_view name,
                            std::function<void(const std::string&)> take) {
    // By default CLI11 collects an option's values until the end of the parse and rejects a second
    // value for a single-value option. Triggering on each occurrence lets a later value replace an
    // earlier one, and lets --sweep and --constraint append one entry per occurrence. `take` runs
    // while the arguments are still being read, so an exception it throws stops the parse at that
    // argument.
    return app.add_option_function<std::string>("--" + std::string(name), std::move(take))
        ->trigger_on_parse();
}

//! The arguments as CLI11 is to read them, and the fault that ends them early.
struct PreparedArguments {
    std::vector<std::string> args;     //!< in reverse order, as CLI::App::parse takes them
    std::optional<std::string> fault;  //!< a flag given a value, after the last of `args`
};

//! CLI11 reads `--name=` as `--name` and then takes the next argument for the value, and
//! takes `--flag=` and `--flag={}` for the bare flag. Here the text after "=" is the value
//! whatever it is, the empty text too, and a flag given any value is a fault. So `--name=`
//! is passed on as `--name ""`, and the arguments end before the first flag with "=": its
//! fault is the one reported unless an argument before it has one. Which arguments are
//! values follows CLI11's own reading: the argument after an option that takes a value,
//! whatever it looks like.
PreparedArguments PrepareArguments(const CLI::App& app, std::span<const std::string_view> args) {
    // Walks the arguments once from left to right, copying each one and changing just the two
    // forms named above. Values are stepped over together with their option, so a value is not
    // examined as if it were an option. The list is built in reading order and reversed at the
    // end.
    PreparedArguments prepared;
    std::vector<std::string>& out = prepared.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string arg(args[i]);
        out.push_back(arg);
        // Anything that does not begin with "--" and have a name after it is passed on as it
        // stands. A negative number after its option does not get here, since the option has
        // already consumed it.
        if (arg.size() <= 2 || arg.compare(0, 2, "--") != 0) {
            continue;
        }
        const std::size_t equals = arg.find('=');
        const CLI::Option* option = app.get_option_no_throw(arg.substr(0, equals));
        // An unknown option goes to CLI11 unchanged, which keeps it among the extras for
        // ParseCommandLine to report. The argument after it is not taken as its value, because
        // nothing says whether it would have one.
        if (option == nullptr) {
            continue;
        }
        const bool flag = option->get_items_expected_max() == 0;  // as CLI11 tells a flag
        if (equals == std::string::npos) {
            // The extra step of `i` consumes the value whatever it looks like. In `--output
            // --report=x` the text "--report=x" is the file name; without the step the next turn
            // of the loop would report it as a flag given a value. An option at the very end has
            // no value to copy, and CLI11 raises the mismatch that ParseCommandLine turns into
            // "needs a value".
            if (!flag && i + 1 < args.size()) {
                out.emplace_back(args[++i]);
            }
        } else if (flag) {
            // The flag was already copied at the top of the loop, so it is taken out again before
            // the loop ends. For `--quiet --report=yes --foo` CLI11 is handed `--quiet` alone, the
            // fault names '--report', and '--foo' is not looked at.
            out.pop_back();
            prepared.fault = "option '" + arg.substr(0, equals) + "' takes no value";
            break;
        } else if (equals + 1 == arg.size()) {
            // For `--summary=` the "=" is at index 9 of 10 characters, so the test holds: the "="
            // is cut off and an empty string follows as a separate argument. The empty value then
            // arrives in the callback and can be refused by name. `--summary=out.json` meets none
            // of these branches and stays one argument.
            out.back().pop_back();
            out.emplace_back();
        }
    }
    std::reverse(out.begin(), out.end());
    return prepared;
}

//! What is wrong with the combination of an inverse question's options, or nothing.
std::optional<std::string> QuestionUsageError(const CommandLine& c) {
    // Counting the questions comes first because the later tests rely on there being at most one.
    // With --maximize and --minimize both set, for instance, the message about a missing
    // --constraint could name just one of them.
    const int questions = (c.solveFor ? 1 : 0) + (c.maximize ? 1 : 0) + (c.minimize ? 1 : 0) +
                          (c.sensitivities ? 1 : 0);
    if (questions > 1) {
        return "options '--solve-for', '--maximize', '--minimize' and '--sensitivities' ask "
               "different questions: give one of them";
    }
    // --solve-for and --target are required in both directions, so past these two tests either
    // both are set or neither is. The same holds below for --constraint with --maximize or
    // --minimize.
    if (c.solveFor && !c.target) {
        return "option '--solve-for' needs '--target'";
    }
    if (c.target && !c.solveFor) {
        return "option '--target' needs '--solve-for'";
    }
    if ((c.maximize || c.minimize) && c.constraints.empty()) {
        return "option '--" + std::string(c.maximize ? "maximize" : "minimize") +
               "' needs at least one '--constraint'";
    }
    if (!c.constraints.empty() && !c.maximize && !c.minimize) {
        return "option '--constraint' needs '--maximize' or '--minimize'";
    }
    // --range is optional for the questions that search over an input, so it is checked in one
    // direction only: it needs such a question, but the question does not need it. --sensitivities
    // searches no range and does not satisfy the test.
    if (c.range && !c.solveFor && !c.maximize && !c.minimize) {
        return "option '--range' needs '--solve-for', '--maximize' or '--minimize'";
    }
    if (c.Question()) {
        // A question runs many cases and writes none of them.
        const std::pair<bool, const char*> outputs[] = {{c.summary.has_value(), "summary"},
                                                        {c.saveCase.has_value(), "save-case"},
                                                        {c.report, "report"},
                                                        {c.uncertainty, "uncertainty"}};
        for (const auto& [given, name] : outputs) {
            if (given) {
                return "option '--" + std::string(name) +
                       "' belongs to a run: an inverse question writes no files and no report";
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// The span looks into the static table above, so it stays valid for the whole run of the program.
// UnreadableFieldText walks it to turn a field back into the option the user typed.
std::span<const CommandLineOption> CommandLineOptions() {
    return Options;
}

// Works in four stages: fill in the defaults, declare the options so that each writes straight
// into `result`, let CLI11 read the prepared arguments, then pick the earliest fault or check the
// combinations. Flags and callbacks hold references to `result` and the locals beside it, so these
// must stay in place until the parse has ended. Faults in single arguments are reported before any
// fault in how options combine.
CommandLine ParseCommandLine(std::span<const std::string_view> args, char separator) {
    CommandLine result;
    // Every field gets its default text first and the options overwrite them. The texts alone
    // therefore cannot show whether a value was typed; `given` records that for the later steps
    // that apply a case file or a material.
    result.texts = DefaultInputTexts(separator);
    // A view into the option table's names, which live as long as the program, so it stays valid
    // after the callback returns. First means first among the arguments: for `--sutterby-a 1
    // --eta0 2` it holds "sutterby-a".
    std::string_view materialField;  // the first of the five material options given

    CLI::App app{"", std::string(ProgramName)};
    // CLI11 creates a help option of its own with each App, and declaring a second "--help" would
    // throw. It has to be removed before the flag is added below. "-h" goes with it and counts as
    // an unexpected argument.
    app.set_help_flag();  // our own --help, with our own text
    // Without this CLI11 would throw for arguments it does not know. With it they are collected,
    // and remaining() hands them over in order after the parse.
    app.allow_extras();   // reported here, by the first of them
    bool help = false;
    bool version = false;
    app.add_flag("--help", help);
    app.add_flag("--version", version);
    app.add_flag("--accurate", result.accurate);
    app.add_flag("--report", result.report);
    app.add_flag("--quiet", result.quiet);
    app.add_flag("--sensitivities", result.sensitivities);
    app.add_flag("--uncertainty", result.uncertainty);
    for (const CommandLineOption& option : Options) {
        AddValueOption(app, option.name, [&result, &materialField, &option](const std::string& v) {
            result.texts[option.field] = v;
            result.given[static_cast<int>(option.field)] = true;
            // Recorded apart from `given` because RunCommandLine may also set it when the density
            // comes from a material. It tells the unit conversion that a mass flow rate has a
            // density to work with.
            result.densityGiven = result.densityGiven || option.field == InputField::Edit12;
            if (IsMaterialField(option.field) && materialField.empty()) {
                materialField = option.name;
            }
        });
    }
    // The inner lambda refers to the optional in `result`, not to a copy, so it may be stored and
    // called after `into` has returned. Assigning an empty string still sets the optional, and the
    // checks for empty file names further down depend on that.
    const auto into = [](std::optional<std::string>& target) {
        return [&target](const std::string& value) { target = value; };
    };
    AddValueOption(app, "tolerance", into(result.tolerance));
    AddValueOption(app, "summary", into(result.summary));
    AddValueOption(app, "material", into(result.material));
    AddValueOption(app, "case", into(result.caseFile));
    AddValueOption(app, "save-case", into(result.saveCase));
    AddValueOption(app, "solve-for", into(result.solveFor));
    AddValueOption(app, "target", into(result.target));
    AddValueOption(app, "maximize", into(result.maximize));
    AddValueOption(app, "minimize", into(result.minimize));
    AddValueOption(app, "range", into(result.range));
    AddValueOption(app, "constraint",
                   [&result](const std::string& value) { result.constraints.push_back(value); });
    // An unknown name is thrown from inside the callback, so the parse stops at this argument and
    // the text reaches the user through the CLI::Error handler. If --units is given twice and the
    // first name is wrong, the second does not rescue it.
    AddValueOption(app, "units", [&result](const std::string& name) {
        const std::optional<UnitSystem> system = UnitSystemNamed(name);
        if (!system) {
            throw CLI::ValidationError("option '--units' takes cgs, si or plant, not '" + name +
                                       "'");
        }
        result.units = *system;
    });

    // The sweep's options.
    AddValueOption(app, "sweep",
                   [&result](const std::string& axis) { result.sweeps.push_back(axis); });
    AddValueOption(app, "csv", into(result.csv));
    AddValueOption(app, "threads", [&result](const std::string& text) {
        // The count is read with '.' whatever the locale's separator is, unlike the number fields,
        // whose texts are converted later with `separator`.
        const std::optional<double> value = TextToDouble(text, '.');
        // Comparing with floor rejects 2.5 (floor 2) and also NaN, which is unequal to itself. 0
        // and negative numbers fail the lower bound, 1025 and infinity the upper one. The limits
        // are tested before the cast to int, because converting a double outside int's range is
        // undefined behaviour.
        if (!value || *value != std::floor(*value) || *value < 1.0 ||
            *value > static_cast<double>(MaximumSweepThreads)) {
            throw CLI::ValidationError("option '--threads' takes a whole number from 1 to " +
                                       std::to_string(MaximumSweepThreads) + ", not '" + text +
                                       "'");
        }
        result.threads = static_cast<int>(*value);
    });
    app.add_flag("--stop-at-failure", result.stopAtFailure);

    // Must come after the last option is declared: PrepareArguments asks `app` which names exist
    // and which of them take a value, and an option added later would be treated as unknown.
    PreparedArguments prepared = PrepareArguments(app, args);
    // The last argument CLI11 is given, which is the only one that can miss its value.
    const std::string last = prepared.args.empty() ? std::string() : prepared.args.front();
    std::optional<std::string> fault;
    try {
        // This overload of parse takes the vector by reference and uses it up from the back, which
        // is why `last` was copied out beforehand. Since the list is reversed, its front is the
        // final argument: for `--eta0 1 --summary` that is "--summary", the one named as needing a
        // value.
        app.parse(prepared.args);
    } catch (const CLI::ArgumentMismatch&) {
        fault = "option '" + last + "' needs a value";
    } catch (const CLI::Error& e) {
        // ArgumentMismatch derives from CLI::Error, so its handler has to stand before this one.
        // What arrives here includes the messages thrown by the --units and --threads callbacks,
        // which are passed on word for word.
        fault = e.what();
    }
    // The first argument at fault is the one reported: CLI11 stops at a fault, and the
    // arguments it did not know before it are kept in their order.
    if (const std::vector<std::string> stray = app.remaining(); !stray.empty()) {
        // For `foo --units x` both faults are known and "foo" is named, since it comes first. For
        // `--units x foo` the parse stops at --units, so "foo" is not among the extras and the
        // --units message is used.
        return UsageError(StrayArgumentMessage(stray.front()));
    }
    if (!fault) {
        fault = prepared.fault;  // after every argument CLI11 was given
    }
    if (fault) {
        return UsageError(*fault);
    }
    // A request for help wins over a request for the version.
    result.action = help      ? CommandLineAction::Help
                    : version ? CommandLineAction::Version
                              : CommandLineAction::Run;
    // Help and version requests skip the checks on combinations, so `--help --csv t.csv` prints
    // the help even though --csv lacks its --sweep. Faults in single arguments were handled before
    // this point and win over a help request.
    if (result.action == CommandLineAction::Run) {
        // A tolerance that the standard march would silently ignore is a mistake worth
        // saying: the standard solution's accuracy is set by its grid alone.
        if (result.tolerance && !result.accurate && !result.caseFile && !result.Question()) {
            // A case file may itself ask for the accurate solution and has not been read yet, and
            // an inverse question is answered with that solution in any case. Both therefore let a
            // tolerance through without --accurate.
            return UsageError("option '--tolerance' needs '--accurate'");
        }
        if (result.summary && result.summary->empty()) {
            return UsageError("option '--summary' needs a file name");
        }
        if (result.material && result.material->empty()) {
            return UsageError("option '--material' needs a file name");
        }
        if (result.caseFile && result.caseFile->empty()) {
            return UsageError("option '--case' needs a file name");
        }
        if (result.saveCase && result.saveCase->empty()) {
            return UsageError("option '--save-case' needs a file name");
        }
        if (const std::optional<std::string> message = SweepUsageError(result)) {
            return UsageError(*message);
        }
        if (const std::optional<std::string> message = QuestionUsageError(result)) {
            return UsageError(*message);
        }
        // A question and a sweep each run many cases of their own: one at a time.
        if (!result.sweeps.empty() && result.Question()) {
            return UsageError(
                "option '--sweep' cannot be combined with an inverse question or "
                "'--sensitivities': each runs many cases of its own");
        }
        // Two sources for one law's parameters would leave one of them silently unused.
        if (result.material && !materialField.empty()) {
            return UsageError("option '--" + std::string(materialField) +
                              "' cannot be combined with '--material': the material file gives "
                              "the viscosity law's parameters");
        }
    }
    return result;
}

std::string UsageText() {
    // One option after the other, wrapped before 80 columns and aligned after the name.
    const std::string head = "Usage: " + std::string(ProgramName);
    // The text grows in one string and `lineStart` marks where its current line begins, so
    // `text.size() - lineStart` is the width used so far. The first line starts with the 18
    // characters of "Usage: vellmar-run".
    std::string text = head;
    std::size_t lineStart = 0;
    for (const CommandLineOption& option : Options) {
        const std::string item = " [--" + std::string(option.name) + " T]";
        // The first three items take 20, 18 and 16 characters and bring the line to 72. "
        // [--layers T]" needs 13 more, and 85 exceeds 79, so it opens a new line. `lineStart` is
        // set before the 18 blanks are appended, so that the indent counts towards the width of
        // that line.
        if (text.size() - lineStart + item.size() > 79) {
            text += '\n';
            lineStart = text.size();
            text.append(head.size(), ' ');
        }
        text += item;
    }
    // These options are not in the table of fields, so their items are written out by hand. An
    // option added to the parser shows up in the usage text only once it has an entry here, and in
    // the help only once HelpText describes it.
    for (const std::string_view item :
         {" [--material FILE]", " [--accurate [--tolerance REL]]", " [--summary FILE]",
          " [--report]", " [--quiet]", " [--units cgs|si|plant]", " [--case FILE]",
          " [--save-case FILE]", " [--solve-for INPUT --target OUTPUT=VALUE]",
          " [--maximize|--minimize INPUT --constraint OUTPUT<=VALUE...]", " [--range LOW:HIGH]",
          " [--sensitivities]", " [--uncertainty]"}) {
        if (text.size() - lineStart + item.size() > 79) {
            text += '\n';
            lineStart = text.size();
            text.append(head.size(), ' ');
        }
        text += item;
    }
    text += '\n';
    return text;
}

// The defaults come from the same function that ParseCommandLine starts from, so the help shows
// the texts a run would use, in the same decimal separator.
std::string HelpText(char separator) {
    const InputTexts defaults = DefaultInputTexts(separator);
    std::string text = UsageText();
    // The sweep's form, which the usage line of a single run leaves out.
    text += "       " + std::string(ProgramName) +
            " --sweep NAME=VALUES... [--csv FILE] [--threads N]\n"
            "                   [--stop-at-failure] [options of a run]\n";
    text +=
        "\n"
        "Computes the non-isothermal flow of a Sutterby fluid through a tube with a heated\n"
        "wall and writes the result file. Each option gives the text of one input field;\n"
        "a field left out keeps its default. Numbers are read and written with the decimal\n"
        "separator '";
    text += separator;
    text +=
        "' of the current locale.\n"
        "A bare number is in the unit shown in brackets; a value may also be written with\n"
        "its unit, such as \"4 mm\", \"523.15 K\", \"0.18 W/(m.K)\", \"1.44e4 Pa.s\", or a\n"
        "mass flow rate \"20 kg/h\" together with --density.\n"
        "After the completion line a finished run prints its headline, in the units of\n"
        "--units: the pressure drop and the exit bulk temperature (with the accurate\n"
        "solution's error estimates), the largest temperature of the melt and where, and\n"
        "the wall shear rate and stress at the inlet and the outlet.\n\n";
    for (const CommandLineOption& option : Options) {
        std::string head = "  --";
        head += option.name;
        head += " T";
        // Pads the name to column 28, where the descriptions written by hand below also begin. "
        // --thermal-conductivity T" has 26 characters and gets two blanks. The `size() + 1` keeps
        // at least one blank after a longer name: one of 29 characters would be padded to 30 and
        // push its own description to the right.
        head.resize(std::max<std::size_t>(head.size() + 1, 28), ' ');
        text += head;
        text += option.description;
        text += " [";
        text += option.unit;
        text += "], default ";
        text += defaults[option.field];
        text += '\n';
    }
    text +=
        "  --material FILE           the viscosity law from a material file (TOML) instead\n"
        "                            of the five material options: a Sutterby material\n"
        "                            sets their texts; any other law needs --accurate.\n"
        "                            A bare NAME (no '/', no .toml) is a material of the\n"
        "                            library (vellmar-materials lists them); a material's\n"
        "                            thermal data fill the thermal options not given\n"
        "  --accurate                solve the same model to a requested relative tolerance,\n"
        "                            with an error estimate for every number of the summary;\n"
        "                            the result file has the same format, on the same grid\n"
        "  --tolerance REL           relative tolerance of --accurate [-], default ";
    // The default and both limits are taken from the constants that RunCommandLine and
    // ReadTolerance use, so a change to them appears in the help without editing the text.
    text += JsonNumber(AccurateOptions{}.tolerance);
    text += ",\n                            from ";
    text += JsonNumber(MinimumAccurateTolerance);
    text += " to ";
    text += JsonNumber(MaximumAccurateTolerance);
    text +=
        "\n"
        "  --summary FILE            also write a JSON summary of the run to FILE: inputs,\n"
        "                            viscosity law, outlet numbers and profile, design\n"
        "                            quantities along the tube and for the run\n"
        "  --report                  print the design quantities after the headline: wall\n"
        "                            shear stress, largest temperature, heat through the\n"
        "                            wall, energy balance, residence times, dimensionless\n"
        "                            numbers\n"
        "  --quiet                   print no headline after the completion line\n"
        "  --uncertainty             with --accurate and a material whose [uncertainty]\n"
        "                            gives its parameters' covariance: the pressure drop,\n"
        "                            exit bulk and largest melt temperature with the 95 %\n"
        "                            interval the material's uncertainty gives them, beside\n"
        "                            the numerical error bar, and which of the two dominates;\n"
        "                            the summary gains \"material_uncertainty\"\n"
        "  --units cgs|si|plant      units of the headline and the report: cgs the result\n"
        "                            file's (default), si (m, Pa, W), plant (mm, bar, kW);\n"
        "                            the result file and the summary keep their units\n"
        "  --case FILE               read the run's inputs from a case file (TOML, see the\n"
        "                            README): the options override its values\n"
        "  --save-case FILE          also write the case that ran as a case file, in the\n"
        "                            result file's units; it runs again to the same files\n"
        "  --sweep NAME=VALUES       run every combination of the swept inputs' values\n"
        "                            (repeat for more axes), one row per case: NAME is an\n"
        "                            input option, VALUES FIRST:LAST:COUNT (evenly\n"
        "                            spaced, both ends included), log:FIRST:LAST:COUNT or\n"
        "                            a list V1,V2,V3 (';' separates too); a value is\n"
        "                            written as its option takes it, unit or not\n"
        "  --csv FILE                write the sweep's table to FILE (CSV) rather than to\n"
        "                            standard output\n"
        "  --threads N               worker threads of the sweep, default all processors\n"
        "  --stop-at-failure         start no new case of the sweep after one fails; the\n"
        "                            cases not run are marked so in the table\n"
        "  --solve-for INPUT         instead of a run, find the value of INPUT (flow-rate,\n"
        "                            mass-flow-rate, tube-length, tube-diameter,\n"
        "                            wall-temperature, inlet-temperature) at which the\n"
        "                            output of --target meets its value, with the accurate\n"
        "                            solution: every root in the range, each with its\n"
        "                            uncertainty and branch\n"
        "  --target OUTPUT=VALUE     the output and its value, such as \"pressure-drop=200\n"
        "                            bar\"; OUTPUT is pressure-drop, exit-bulk-temperature,\n"
        "                            largest-melt-temperature, outlet-wall-shear-rate,\n"
        "                            largest-wall-shear-rate, outlet-wall-shear-stress,\n"
        "                            largest-wall-shear-stress or shortest-residence-time\n"
        "  --maximize INPUT          instead of a run, the largest (--minimize: smallest)\n"
        "  --minimize INPUT          value of INPUT for which every --constraint holds, and\n"
        "                            the constraint that binds\n"
        "  --constraint LIMIT        a limit on an output, \"OUTPUT<=VALUE\" or\n"
        "                            \"OUTPUT>=VALUE\", such as \"pressure-drop<=200 bar\";\n"
        "                            give it once per limit\n"
        "  --range LOW:HIGH          the range searched, such as \"1:100\" or \"5 mm:20 mm\";\n"
        "                            default two decades either side of the case's value,\n"
        "                            100 K either side of a temperature\n"
        "  --sensitivities           instead of a run, the elasticities (percent change per\n"
        "                            percent change) of the headline outputs with respect to\n"
        "                            every input, ranked; temperatures in kelvin\n"
        "  --help                    print this help and exit\n"
        "  --version                 print the version and exit\n"
        "\n"
        "Exit status: 0 finished, 1 input, tolerance, material or case file not accepted\n"
        "(or a target or limits that no value of the range meets), 2 result, summary or\n"
        "case file not written, 3 computation failed, 64 usage error. The files are\n"
        "replaced only when the run has finished: otherwise they stay as they were. A\n"
        "sweep ends with 0 when every case completed, 1 when a case was refused and none\n"
        "failed, 3 when a case failed; its table has every row.\n";
    return text;
}

std::string VersionText() {
    std::string text(ProgramName);
    text += ' ';
    text += VELLMAR_VERSION;
    text += '\n';
    return text;
}

}  // namespace vellmar
