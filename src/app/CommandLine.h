#pragma once
// The command-line runner: the run command without the window. Each option gives the text
// of one input field; the texts go through the same conversion, checks and run sequence as
// the window's, and the messages the window would show go to standard error.

#include <array>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/CaseRunner.h"
#include "app/RunInputs.h"
#include "case/Case.h"
#include "report/JsonWriter.h"
#include "solver/FlowPath.h"
#include "units/Quantity.h"

namespace vellmar {

//! The name vellmar-run gives itself in its messages, usage and version.
inline constexpr std::string_view RunProgramName = "vellmar-run";

//! One option, `--name VALUE` or `--name=VALUE`, supplying the text of one field.
struct CommandLineOption {
    std::string_view name;  //!< without the leading "--"
    InputField field;
    std::string_view description;  //!< for --help
    std::string_view unit;         //!< for --help
};

//! The options in the order of the fields they fill.
std::span<const CommandLineOption> CommandLineOptions();

enum class CommandLineAction { Run, Help, Version, UsageError };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    InputTexts texts;                      //!< every field: its option's value or its default text
    bool accurate = false;                 //!< --accurate: the accurate solution
    std::optional<std::string> tolerance;  //!< --tolerance: its text, read when the run starts
    std::optional<std::string> summary;    //!< --summary: the JSON summary's file name
    bool report = false;                   //!< --report: print the design quantities
    bool quiet = false;                    //!< --quiet: no headline after the completion line
    //! --uncertainty: the material's parameter covariance carried through to the answer
    bool uncertainty = false;
    std::optional<std::string> material;  //!< --material: the material file's name
    bool densityGiven = false;            //!< --density given: a mass flow rate may use it
    UnitSystem units = UnitSystem::Cgs;   //!< --units: what the headline and report print in
    std::optional<std::string> caseFile;  //!< --case: the case file read before the options
    std::optional<std::string> saveCase;  //!< --save-case: where the case run is written
    //! An inverse question instead of a run: --solve-for INPUT with --target
    //! "OUTPUT=VALUE", --maximize or --minimize INPUT with --constraint "OUTPUT<=VALUE" (any
    //! number), --range "LOW:HIGH" for either, or --sensitivities. Their texts are read by
    //! the question's answerer (see QuestionAnswerer).
    std::optional<std::string> solveFor;
    std::optional<std::string> target;
    std::optional<std::string> maximize;
    std::optional<std::string> minimize;
    std::vector<std::string> constraints;
    std::optional<std::string> range;
    bool sensitivities = false;
    bool Question() const { return solveFor || maximize || minimize || sensitivities; }
    FlowPath sections;                     //!< the case file's flow path, if it gives one
    std::string error;                     //!< with UsageError: what is wrong with the arguments
    //! The fields whose options were given, which a case file's values do not replace.
    std::array<bool, InputFieldCount> given{};
    //! The fields whose values a case file gave, which a material's thermal data do not
    //! replace.
    std::array<bool, InputFieldCount> fromCase{};

    // A sweep: many cases run as one table instead of one run's files.
    std::vector<std::string> sweeps;  //!< --sweep, in the order given: the axes' texts
    std::optional<std::string> csv;   //!< --csv: the table's file name
    std::optional<int> threads;       //!< --threads: worker threads of the sweep
    bool stopAtFailure = false;       //!< --stop-at-failure: no new case after a failure
};

//! Parses the arguments after the program name. A value may begin with "-"; an option
//! given twice keeps its last value. Defaults are written with `separator`. --tolerance
//! without --accurate (unless a case file may choose the accurate solution), an empty
//! --summary, --material, --case or --save-case name, and --material together with one of
//! the five material fields' options are usage errors. The case file is not read here.
CommandLine ParseCommandLine(std::span<const std::string_view> args, char separator = '.');

//! The most worker threads --threads takes.
inline constexpr int MaximumSweepThreads = 1024;

//! Exit statuses of vellmar-run.
namespace ExitStatus {
inline constexpr int Completed = 0;
inline constexpr int InputRejected = 1;      //!< a conversion or a check failed
inline constexpr int FileFailed = 2;         //!< the result or summary file could not be written
inline constexpr int ComputationFailed = 3;  //!< the march ended with a computation error
inline constexpr int Usage = 64;             //!< unknown option or missing value
inline constexpr int Internal = 70;          //!< any other unexpected failure
}  // namespace ExitStatus

std::string UsageText();
std::string HelpText(char separator = '.');
std::string VersionText();

//! The relative tolerance of the accurate solution from the text of --tolerance, read
//! like a field's number with `separator`: the value, or the message refusing it (not a
//! number, not above 0, below MinimumAccurateTolerance or above MaximumAccurateTolerance).
struct ToleranceReading {
    std::optional<double> value;  //!< [-]
    std::string message;          //!< when there is no value
};
ToleranceReading ReadTolerance(std::string_view text, char separator = '.');

//! The line that follows "Input value is not correct!" on a terminal: the option of
//! `field` and its text, e.g. `--tube-diameter "0,4" is not a number (the decimal
//! separator is '.')` or `--layers "2.5" is not a whole number`.
std::string UnreadableFieldText(InputField field, const std::string& text, char separator = '.');

//! The message for a material file that --material cannot use: the reader's "FILE:LINE:
//! key "KEY": what" for a fault in the file, "FILE: what" for a file that cannot be read.
std::string MaterialMessage(const std::string& readerMessage, const std::string& file, int line);

//! Parses the arguments, runs one calculation in the current directory and returns the
//! exit status. Normal output goes to `out`: the completion text, then (unless --quiet)
//! the run's headline in the result file's units, then with --report the design report;
//! messages go to `err`. A refused tolerance, a material file that cannot
//! be read or used and a law other than Sutterby without --accurate are reported before
//! the fields are read, and nothing is written. A Sutterby material gives the five
//! material fields their texts (so the same conversion and checks apply); any other law
//! runs the accurate solution with that law. --material takes a file or the bare name of a
//! library material (material/MaterialLibrary.h). A material's density, specific heat and
//! conductivity replace the default texts of their fields unless an option or the case
//! file gives them.
int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   char separator = '.');

//! Answers the inverse question of `command` about `c` (its inputs converted and checked as
//! a run's would be), printing to `out` and `err`, and returns the exit status. The core's
//! inverse room provides it (inverse/QuestionCommand.h), above this one.
using QuestionAnswerer = std::function<int(const Case& c, const CommandLine& command,
                                           std::ostream& out, std::ostream& err, char separator)>;

//! The same, with an answerer for the inverse questions; a question without one is refused.
int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   char separator, const QuestionAnswerer& answerer);

//! What --uncertainty adds to a run: the lines printed after the headline and the value of
//! the summary's "material_uncertainty".
struct UncertaintyAnswer {
    std::string text;
    JsonValue summary;
};

//! Carries the material's uncertainty through to `result` (an accurate run with its design
//! quantities), its text in `units`. Throws CaseRejected for a material without a
//! covariance or with one that does not fit, ComputationError when a varied case fails.
//! The core's inverse room provides it (inverse/UncertaintyCommand.h), above this one.
using UncertaintyPropagator =
    std::function<UncertaintyAnswer(const CaseResult& result, UnitSystem units)>;

//! The same, with a propagator for --uncertainty; --uncertainty without one is refused.
int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   char separator, const QuestionAnswerer& answerer,
                   const UncertaintyPropagator& propagator);

}  // namespace vellmar
