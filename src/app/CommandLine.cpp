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
#include "app/SweepCommand.h"
#include "app/UncertaintySolution.h"
#include "files/OutputFile.h"
#include "kernels/Error.h"
#include "material/Material.h"
#include "material/MaterialFile.h"
#include "material/MaterialLibrary.h"
#include "report/JsonWriter.h"
#include "report/UnitsDisplay.h"
#include "solver/RunParameters.h"

namespace vellmar {

namespace {

constexpr std::string_view ProgramName = RunProgramName;

//! The five material fields as a refusal names them on a terminal: the terminal's own check
//! refuses them before any file is touched (StreamRunUi), and the case runner, which checks
//! them again as it runs, names them alike.
constexpr MaterialFieldNames TerminalMaterialFieldNames = {"--eta0", "--sutterby-a", "--sutterby-b",
                                                           "--shift-aa", "--shift-bb"};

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
        return CheckMaterialFields(params, TerminalMaterialFieldNames);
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

//! The inverse question of `command` about the case of `base` and the field `texts`: the
//! texts converted and checked as the run command converts and checks them, then the
//! answerer's.
int AnswerQuestion(const CommandLine& command, Case base, const InputTexts& texts,
                   std::ostream& out, std::ostream& err, char separator,
                   const QuestionAnswerer& answerer) {
    if (!answerer) {
        err << ProgramName << ": this program answers no inverse questions\n";
        return ExitStatus::Usage;
    }
    RunParameters params;
    if (const std::optional<InputField> field = ConvertRunParameters(texts, params, separator)) {
        err << InputNotCorrectMessage << '\n'
            << UnreadableFieldText(*field, texts[*field], separator) << '\n';
        return ExitStatus::InputRejected;
    }
    for (const std::optional<std::string>& message :
         {CheckRunParameters(params), CheckMaterialFields(params, TerminalMaterialFieldNames)}) {
        if (message) {
            err << *message << '\n';
            return ExitStatus::InputRejected;
        }
    }
    Case c = WithParameters(std::move(base), params);
    // A question is answered with the accurate solution, whose error estimates carry
    // through to the answer.
    c.solution.kind = SolutionKind::Accurate;
    try {
        return answerer(c, command, out, err, separator);
    } catch (const CaseRejected& e) {
        err << e.what() << '\n';
        return ExitStatus::InputRejected;
    } catch (const ComputationError& e) {
        err << e.what() << '\n';
        return ExitStatus::ComputationFailed;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return ExitStatus::Internal;
    }
}

}  // namespace

std::string UnreadableFieldText(InputField field, const std::string& text, char separator) {
    std::string option = "a field";
    for (const CommandLineOption& o : CommandLineOptions()) {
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
    // Zero and negative numbers get the whole range in their message. So does a positive text too
    // small for a double, such as 1e-400, because TextToDouble turns it into zero.
    if (!(*value > 0.0)) {
        return {std::nullopt, "Tolerance " + quoted +
                                  " is out of range: a relative tolerance lies between " +
                                  JsonNumber(MinimumAccurateTolerance) + " and " +
                                  JsonNumber(MaximumAccurateTolerance)};
    }
    // Both limits are themselves accepted, since this comparison and the next are strict.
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

// The material's thermal properties as the texts of their fields, where neither an option
// nor the case file gave the field: the run then converts and checks them as typed texts.
void ApplyMaterialThermal(const Material& material, CommandLine& command, InputTexts& texts,
                          char separator) {
    const struct {
        InputField field;
        const std::optional<ThermalProperty>& property;
    } fields[] = {{InputField::Edit12, material.thermal.density},
                  {InputField::Edit13, material.thermal.specificHeat},
                  {InputField::Edit14, material.thermal.conductivity}};
    for (const auto& [field, property] : fields) {
        const int f = static_cast<int>(field);
        if (!property || command.given[f] || command.fromCase[f]) {
            continue;
        }
        std::string text = RoundTripText(property->value);
        std::replace(text.begin(), text.end(), '.', separator);
        texts[field] = text;
        if (field == InputField::Edit12) {
            command.densityGiven = true;  // a mass flow rate may use it
        }
    }
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   char separator) {
    return RunCommandLine(args, out, err, separator, QuestionAnswerer{});
}

int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   char separator, const QuestionAnswerer& answerer) {
    return RunCommandLine(args, out, err, separator, answerer, UncertaintyPropagator{});
}

int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                   char separator, const QuestionAnswerer& answerer,
                   const UncertaintyPropagator& propagator) {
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

    if (command.uncertainty) {
        if (!propagator) {
            err << ProgramName << ": this program carries no material's uncertainty through\n";
            return ExitStatus::Usage;
        }
        if (!command.accurate) {
            return usageError(
                "option '--uncertainty' needs '--accurate': the material's interval stands "
                "beside the accurate solution's numerical error bar");
        }
        if (!command.material && !caseMaterial) {
            err << "--uncertainty: the run's law comes from the five material fields, which "
                   "give no [uncertainty]: fit a material with vellmar-fit to get one\n";
            return ExitStatus::InputRejected;
        }
    }

    InputTexts texts = command.texts;
    // The case the run's inputs go into: the sixteen field texts reach it through the run
    // command's conversion, as the window's do; the rest is set here.
    Case base;
    base.solution.kind = command.accurate ? SolutionKind::Accurate : SolutionKind::Standard;
    base.solution.tolerance = tolerance;
    base.output.summaryFile = command.summary;
    base.sections = command.sections;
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
                material = ReadNamedMaterial(*command.material);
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
        if (command.uncertainty && !material.uncertainty) {
            err << (caseMaterial ? *command.caseFile + " [material]" : *command.material)
                << ": the material gives no [uncertainty]: fit it with vellmar-fit to get "
                   "one\n";
            return ExitStatus::InputRejected;
        }
        ApplyMaterialThermal(material, command, texts, separator);
        base.material.file = caseMaterial ? std::nullopt : command.material;
        base.material.material = std::make_shared<const Material>(std::move(material));
    }

    // A sweep converts each case's texts itself, each with its own values.
    if (!command.sweeps.empty()) {
        const SweepBase sweep{texts, command.densityGiven, separator, std::move(base)};
        try {
            return RunSweepCommand(command, sweep, TerminalMaterialFieldNames, out, err,
                                   ErrIsTerminal(err));
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return ExitStatus::Internal;
        }
    }

    // A quantity written with its unit runs as the field text of the same value.
    if (const std::optional<std::string> detail =
            ConvertQuantityTexts(texts, separator, command.densityGiven)) {
        err << InputNotCorrectMessage << '\n' << *detail << '\n';
        return ExitStatus::InputRejected;
    }

    if (command.Question()) {
        return AnswerQuestion(command, base, texts, out, err, separator, answerer);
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
        std::optional<UncertaintySolution> uncertainty;
        if (command.uncertainty) {
            solution = &uncertainty.emplace(*solution, run, propagator, command.units);
        }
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
            saved.sections = &command.sections;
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
                    if (!result.design && !IsFlowPath(result.inputs)) {
                        err << ProgramName << ": warning: the headline leaves out the design "
                            << "quantities: " << result.designFailure << '\n';
                    }
                    out << HeadlineText(CaseHeadlineItems(result), command.units, UnitsDisplay);
                }
                if (report) {
                    out << report->Report();
                }
                if (uncertainty) {
                    out << uncertainty->Answer().text;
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
