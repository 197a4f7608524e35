#include "app/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <vector>

#include "accurate/AccurateSolution.h"
#include "app/CaseHeadline.h"
#include "app/CaseOptions.h"
#include "app/CaseRunner.h"
#include "app/CaseSolution.h"
#include "app/Convert.h"
#include "app/DesignReportSolution.h"
#include "app/MaterialFieldChecks.h"
#include "app/ProgressReport.h"
#include "app/QuantityOptions.h"
#include "app/RunCommand.h"
#include "app/SummaryFile.h"
#include "files/OutputFile.h"
#include "kernels/Error.h"
#include "material/Material.h"
#include "material/MaterialFile.h"
#include "report/JsonWriter.h"
#include "report/UnitsDisplay.h"
#include "solver/RunParameters.h"

#ifndef VELLMAR_VERSION
#define VELLMAR_VERSION "unknown"
#endif

namespace vellmar {

namespace {

constexpr std::string_view ProgramName = "vellmar-run";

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

const CommandLineOption* FindOption(std::string_view name) {
    for (const CommandLineOption& option : Options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

bool IsMaterialField(InputField field) {
    return field == InputField::Edit7 || field == InputField::Edit8 || field == InputField::Edit9 ||
           field == InputField::Edit10 || field == InputField::Edit11;
}

CommandLine UsageError(std::string message) {
    CommandLine result;
    result.action = CommandLineAction::UsageError;
    result.error = std::move(message);
    return result;
}

//! The window's side of a run, on a terminal: messages to standard error, the completion
//! text to standard output; there is no file list to refresh.
class StreamRunUi final : public RunUi {
  public:
    StreamRunUi(std::ostream& out, std::ostream& err, char separator,
                ProgressReport* progress = nullptr)
        : out_(out), err_(err), separator_(separator), progress_(progress) {}
    void ShowMessage(const std::string& text) override {
        ClearProgress();
        err_ << text << '\n';
    }
    void ShowFinishForm() override {
        ClearProgress();
        out_ << "Calculation is successfully finished !\n";
    }
    void RefreshFileList() override {}
    void ExplainUnreadableField(InputField field, const std::string& text) override {
        ClearProgress();
        err_ << UnreadableFieldText(field, text, separator_) << '\n';
    }
    void ExplainFileFailure(const std::string& detail) override {
        ClearProgress();
        err_ << detail << '\n';
    }
    std::optional<std::string> CheckInputs(const RunParameters& params) override {
        return CheckMaterialFields(
            params, {"--eta0", "--sutterby-a", "--sutterby-b", "--shift-aa", "--shift-bb"});
    }

  private:
    // A bar drawn on the terminal is erased before any text goes there.
    void ClearProgress() {
        if (progress_ != nullptr) {
            progress_->Clear();
        }
    }

    std::ostream& out_;
    std::ostream& err_;
    char separator_;
    ProgressReport* progress_;
};

//! The refusal of an output that would overwrite another file of the run, or nothing.
std::optional<std::string> OverwrittenInput(const CommandLine& command, const InputTexts& texts) {
    const std::string& output = texts[InputField::Edit18];
    if (command.material && !output.empty() && SameFile(output, *command.material)) {
        return "Cannot write result file \"" + output + "\": it is the material file";
    }
    if (command.material && command.summary && SameFile(*command.summary, *command.material)) {
        return "Cannot write summary file \"" + *command.summary + "\": it is the material file";
    }
    return std::nullopt;
}

//! True when `err` is the process's standard error and that is a terminal.
bool ErrIsTerminal(const std::ostream& err) {
    return &err == &std::cerr && isatty(STDERR_FILENO) == 1;
}

}  // namespace

std::string UnreadableFieldText(InputField field, const std::string& text, char separator) {
    std::string option = "a field";
    for (const CommandLineOption& o : Options) {
        if (o.field == field) {
            option = "--" + std::string(o.name);
        }
    }
    std::string line = option + " \"" + text + "\" is not ";
    if (IsWholeNumberField(field)) {
        return line + "a whole number";
    }
    line += "a number";
    // A number written with the other separator is the likeliest slip of all.
    const char other = separator == '.' ? ',' : '.';
    if (text.find(other) != std::string::npos) {
        line += " (the decimal separator is '";
        line += separator;
        line += "')";
    }
    return line;
}

std::span<const CommandLineOption> CommandLineOptions() {
    return Options;
}

CommandLine ParseCommandLine(std::span<const std::string_view> args, char separator) {
    CommandLine result;
    result.texts = DefaultInputTexts(separator);
    std::string_view materialField;  // the first of the five material options given
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg.size() <= 2 || arg.substr(0, 2) != "--") {
            return UsageError("unexpected argument '" + std::string(arg) + "'");
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name =
            arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
        if (name == "help" || name == "version") {
            if (equals != std::string_view::npos) {
                return UsageError("option '--" + std::string(name) + "' takes no value");
            }
            // A request for help wins over a request for the version.
            if (name == "help" || result.action != CommandLineAction::Help) {
                result.action =
                    name == "help" ? CommandLineAction::Help : CommandLineAction::Version;
            }
            continue;
        }
        if (name == "accurate" || name == "report" || name == "quiet") {
            if (equals != std::string_view::npos) {
                return UsageError("option '--" + std::string(name) + "' takes no value");
            }
            (name == "accurate" ? result.accurate
             : name == "report" ? result.report
                                : result.quiet) = true;
            continue;
        }
        const CommandLineOption* option = FindOption(name);
        std::optional<std::string> units;
        std::optional<std::string>* runOption = name == "tolerance"   ? &result.tolerance
                                                : name == "summary"   ? &result.summary
                                                : name == "material"  ? &result.material
                                                : name == "units"     ? &units
                                                : name == "case"      ? &result.caseFile
                                                : name == "save-case" ? &result.saveCase
                                                                      : nullptr;
        if (option == nullptr && runOption == nullptr) {
            return UsageError("unknown option '--" + std::string(name) + "'");
        }
        std::string value;
        if (equals != std::string_view::npos) {
            value = std::string(arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like, so that negative
            // numbers such as "-24.86" can be given.
            value = std::string(args[++i]);
        } else {
            return UsageError("option '--" + std::string(name) + "' needs a value");
        }
        if (name == "units") {
            const std::optional<UnitSystem> system = UnitSystemNamed(value);
            if (!system) {
                return UsageError("option '--units' takes cgs, si or plant, not '" + value + "'");
            }
            result.units = *system;
        } else if (option != nullptr) {
            result.densityGiven = result.densityGiven || option->field == InputField::Edit12;
            result.texts[option->field] = std::move(value);
            result.given[static_cast<int>(option->field)] = true;
            if (IsMaterialField(option->field) && materialField.empty()) {
                materialField = option->name;
            }
        } else {
            *runOption = std::move(value);
        }
    }
    if (result.action == CommandLineAction::Run) {
        // A tolerance that the standard march would silently ignore is a mistake worth
        // saying: the standard solution's accuracy is set by its grid alone.
        if (result.tolerance && !result.accurate && !result.caseFile) {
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
    std::string text = head;
    std::size_t lineStart = 0;
    for (const CommandLineOption& option : Options) {
        const std::string item = " [--" + std::string(option.name) + " T]";
        if (text.size() - lineStart + item.size() > 79) {
            text += '\n';
            lineStart = text.size();
            text.append(head.size(), ' ');
        }
        text += item;
    }
    for (const std::string_view item :
         {" [--material FILE]", " [--accurate [--tolerance REL]]", " [--summary FILE]",
          " [--report]", " [--quiet]", " [--units cgs|si|plant]", " [--case FILE]",
          " [--save-case FILE]"}) {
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

std::string HelpText(char separator) {
    const InputTexts defaults = DefaultInputTexts(separator);
    std::string text = UsageText();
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
        "                            sets their texts; any other law needs --accurate\n"
        "  --accurate                solve the same model to a requested relative tolerance,\n"
        "                            with an error estimate for every number of the summary;\n"
        "                            the result file has the same format, on the same grid\n"
        "  --tolerance REL           relative tolerance of --accurate [-], default ";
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
        "  --units cgs|si|plant      units of the headline and the report: cgs the result\n"
        "                            file's (default), si (m, Pa, W), plant (mm, bar, kW);\n"
        "                            the result file and the summary keep their units\n"
        "  --case FILE               read the run's inputs from a case file (TOML, see the\n"
        "                            README): the options override its values\n"
        "  --save-case FILE          also write the case that ran as a case file, in the\n"
        "                            result file's units; it runs again to the same files\n"
        "  --help                    print this help and exit\n"
        "  --version                 print the version and exit\n"
        "\n"
        "Exit status: 0 finished, 1 input, tolerance, material or case file not accepted,\n"
        "2 result, summary or case file not written, 3 computation failed, 64 usage\n"
        "error. The files are replaced only when the run has finished: otherwise they\n"
        "stay as they were.\n";
    return text;
}

std::string VersionText() {
    std::string text(ProgramName);
    text += ' ';
    text += VELLMAR_VERSION;
    text += '\n';
    return text;
}

std::string MaterialMessage(const std::string& readerMessage, const std::string& file, int line) {
    // A file that cannot be opened or read is no line's fault and no key's.
    const std::string noPlace = file + ":0: key \"\": ";
    if (line == 0 && readerMessage.compare(0, noPlace.size(), noPlace) == 0) {
        return file + ": " + readerMessage.substr(noPlace.size());
    }
    return readerMessage;
}

ToleranceReading ReadTolerance(std::string_view text, char separator) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    const std::optional<double> value = TextToDouble(text, separator);
    if (!value) {
        return {std::nullopt, "Tolerance " + quoted + " is not a number"};
    }
    if (!(*value > 0.0)) {
        return {std::nullopt, "Tolerance " + quoted +
                                  " is out of range: a relative tolerance lies between " +
                                  JsonNumber(MinimumAccurateTolerance) + " and " +
                                  JsonNumber(MaximumAccurateTolerance)};
    }
    if (*value < MinimumAccurateTolerance) {
        return {std::nullopt, "Tolerance " + quoted + " is below " +
                                  JsonNumber(MinimumAccurateTolerance) +
                                  ", the smallest that double precision can deliver"};
    }
    if (*value > MaximumAccurateTolerance) {
        return {std::nullopt, "Tolerance " + quoted + " is above " +
                                  JsonNumber(MaximumAccurateTolerance) +
                                  ": for rougher answers leave out --accurate"};
    }
    return {*value, {}};
}

namespace {

//! The five material fields as a refusal names them on a terminal: the terminal's own check
//! refuses them before any file is touched (StreamRunUi), and the case runner, which checks
//! them again as it runs, names them alike.
constexpr MaterialFieldNames TerminalMaterialFieldNames = {"--eta0", "--sutterby-a", "--sutterby-b",
                                                           "--shift-aa", "--shift-bb"};

}  // namespace

int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   char separator) {
    CommandLine command = ParseCommandLine(args, separator);
    const auto usageError = [&err](const std::string& message) {
        err << ProgramName << ": " << message << '\n'
            << UsageText() << "Try '" << ProgramName << " --help' for more information.\n";
        return ExitStatus::Usage;
    };
    switch (command.action) {
        case CommandLineAction::UsageError:
            return usageError(command.error);
        case CommandLineAction::Help:
            out << HelpText(separator);
            return ExitStatus::Completed;
        case CommandLineAction::Version:
            out << VersionText();
            return ExitStatus::Completed;
        case CommandLineAction::Run:
            break;
    }

    // The case file's values first, the options over them.
    std::optional<Material> caseMaterial;
    if (const CaseOutcome applied = ApplyCaseFile(command, caseMaterial, separator);
        applied.status != ExitStatus::Completed) {
        if (applied.status == ExitStatus::Usage) {
            return usageError(applied.message);
        }
        err << applied.message << '\n';
        return applied.status;
    }

    double tolerance = AccurateOptions{}.tolerance;  // of the accurate solution [-]
    if (command.tolerance) {
        const ToleranceReading reading = ReadTolerance(*command.tolerance, separator);
        if (!reading.value) {
            err << reading.message << '\n';
            return ExitStatus::InputRejected;
        }
        tolerance = *reading.value;
    }

    InputTexts texts = command.texts;
    // The case the run's inputs go into: the sixteen field texts reach it through the run
    // command's conversion, as the window's do; the rest is set here.
    Case base;
    base.solution.kind = command.accurate ? SolutionKind::Accurate : SolutionKind::Standard;
    base.solution.tolerance = tolerance;
    base.output.summaryFile = command.summary;
    if (command.material || caseMaterial) {
        Material material;
        std::error_code ec;
        if (caseMaterial) {
            material = *caseMaterial;
        } else if (std::filesystem::is_directory(*command.material, ec)) {
            err << *command.material << ": is a directory, not a material file\n";
            return ExitStatus::InputRejected;
        } else {
            try {
                material = ReadMaterialFile(*command.material);
            } catch (const MaterialError& e) {
                err << MaterialMessage(e.what(), e.File(), e.Line()) << '\n';
                return ExitStatus::InputRejected;
            }
        }
        if (material.law->Name() == "sutterby") {
            // The five texts a user would type, so that the run, its checks and its file
            // are those of the same texts given as options.
            const std::array<std::string, 5> fieldTexts = SutterbyFieldTexts(material, separator);
            const InputField fields[] = {InputField::Edit7, InputField::Edit8, InputField::Edit9,
                                         InputField::Edit10, InputField::Edit11};
            for (std::size_t k = 0; k < fieldTexts.size(); ++k) {
                texts[fields[k]] = fieldTexts[k];
            }
        } else if (!command.accurate) {
            err << (caseMaterial ? *command.caseFile + " [material]" : *command.material)
                << ": the " << material.law->Name()
                << " law needs --accurate: the standard solution knows only the Sutterby law of "
                   "the five material fields\n";
            return ExitStatus::InputRejected;
        }
        base.material.file = caseMaterial ? std::nullopt : command.material;
        base.material.material = std::make_shared<const Material>(std::move(material));
    }

    // A quantity written with its unit runs as the field text of the same value.
    if (const std::optional<std::string> detail =
            ConvertQuantityTexts(texts, separator, command.densityGiven)) {
        err << InputNotCorrectMessage << '\n' << *detail << '\n';
        return ExitStatus::InputRejected;
    }

    // An output that would replace one of the run's inputs is refused before anything is
    // written; the result file against the summary is the summary's own check.
    for (const std::optional<std::string>& message :
         {OverwrittenInput(command, texts),
          OverwrittenCaseFile(command, texts[InputField::Edit18])}) {
        if (message) {
            err << *message << '\n';
            return ExitStatus::FileFailed;
        }
    }

    RunParameters params;
    try {
        // Declared inside the try, so that a bar on the terminal is erased before a failure's
        // message is written.
        std::optional<ProgressReport> progress;
        CaseRunOptions runOptions;
        runOptions.materialFieldNames = TerminalMaterialFieldNames;
        if (command.accurate) {
            runOptions.progress =
                progress.emplace(err, ErrIsTerminal(err), ProgressDelay()).Callback();
        }
        StreamRunUi ui(out, err, separator, progress ? &*progress : nullptr);
        CaseSolution run(std::move(base), std::move(runOptions));
        RunSolution* solution = &run;
        std::optional<SummaryFileSolution> summary;
        if (command.summary) {
            solution = &summary.emplace(*solution, *command.summary);
        }
        std::optional<CaseFileSolution> saveCase;
        if (command.saveCase) {
            std::vector<std::pair<std::string, std::string>> inputs;
            if (command.caseFile) {
                inputs.emplace_back(*command.caseFile, "the case file");
            }
            if (command.material && !caseMaterial) {
                inputs.emplace_back(*command.material, "the material file");
            }
            SavedCase saved;
            saved.materialPath = caseMaterial ? std::nullopt : command.material;
            saved.material = caseMaterial ? &*caseMaterial : nullptr;
            saved.accurate = command.accurate;
            saved.tolerance = tolerance;
            saved.summary = command.summary;
            solution = &saveCase.emplace(*solution, *command.saveCase, saved, std::move(inputs));
        }
        std::optional<DesignReportSolution> report;
        if (command.report) {
            solution = &report.emplace(*solution, command.units);
        }
        switch (RunCommand(texts, params, ui, *solution, separator)) {
            case RunOutcome::Completed: {
                // Everything printed of the run comes from the one result the files were
                // written from.
                const CaseResult& result = run.Result();
                for (const std::string& warning : result.warnings) {
                    err << ProgramName << ": warning: " << warning << '\n';
                }
                if (!command.quiet) {
                    if (!result.design) {
                        err << ProgramName << ": warning: the headline leaves out the design "
                            << "quantities: " << result.designFailure << '\n';
                    }
                    out << HeadlineText(CaseHeadline(result), command.units, UnitsDisplay);
                }
                if (report) {
                    out << report->Report();
                }
                return ExitStatus::Completed;
            }
            case RunOutcome::InputRejected:
                return ExitStatus::InputRejected;
            case RunOutcome::FileFailed:
                return ExitStatus::FileFailed;
        }
    } catch (const CaseRejected& e) {
        err << e.what() << '\n';
        return ExitStatus::InputRejected;
    } catch (const FileError& e) {
        err << e.what() << '\n';
        return ExitStatus::FileFailed;
    } catch (const ComputationError& e) {
        err << e.what() << '\n';
        return ExitStatus::ComputationFailed;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return ExitStatus::Internal;
    }
    return ExitStatus::Internal;
}

}  // namespace vellmar
