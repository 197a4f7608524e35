/*
 * Merges a case file into a parsed command line, and writes the case of a run back out as a case
 * file. A value given as an option takes precedence over the file's, and options that would mix
 * with the file's material or flow path are refused. The merge edits the command in place, so a
 * refusal can leave it partly merged. CaseFileSolution wraps another solution and lets it go first
 * in each of Prepare, Finish and Commit.
 */
#include "app/CaseOptions.h"

#include "app/Convert.h"
#include "case/CaseFile.h"
#include "case/FieldText.h"
#include "units/QuantityParse.h"

namespace vellmar {

namespace {

// The merge loop uses one index for both the file's fields and the window's, so the counts must
// agree.
static_assert(CaseFieldCount == InputFieldCount, "a case gives every field of the window");

// Relies on Edit7 to Edit11 being consecutive in the enum.
bool IsMaterialFieldIndex(int f) {
    return f >= static_cast<int>(InputField::Edit7) && f <= static_cast<int>(InputField::Edit11);
}

CaseOutcome Rejected(std::string message) {
    return {ExitStatus::InputRejected, std::move(message)};
}

CaseOutcome Usage(std::string message) {
    return {ExitStatus::Usage, std::move(message)};
}

}  // namespace

// Without a case file the command stays untouched. Only a CaseError becomes a rejection; other
// exceptions pass to the caller.
CaseOutcome ApplyCaseFile(CommandLine& command, std::optional<Material>& embedded, char separator) {
    if (!command.caseFile) {
        return {};
    }
    CaseFile file;
    try {
        file = ReadCaseFile(*command.caseFile, separator);
    } catch (const CaseError& error) {
        return Rejected(MaterialMessage(error.what(), error.File(), error.Line()));
    }
    return ApplyCaseFile(command, std::move(file), embedded, separator);
}

CaseOutcome ApplyCaseFile(CommandLine& command, CaseFile file, std::optional<Material>& embedded,
                          char separator) {
    const auto place = [&file](int line, const char* key) {
        return file.file + ":" + std::to_string(line) + ": key \"" + key + "\": ";
    };

    const bool fileMaterial = file.materialPath || file.material;
    // The file's material is one whole law, so a single coefficient from an option must not be
    // mixed into it. With '--material' the file's material is not used at all, and the check falls
    // away.
    if (fileMaterial && !command.material) {
        for (const CommandLineOption& option : CommandLineOptions()) {
            if (command.given[static_cast<int>(option.field)] &&
                IsMaterialFieldIndex(static_cast<int>(option.field))) {
                return Usage("option '--" + std::string(option.name) +
                             "' cannot be combined with the material of case file '" + file.file +
                             "': give '--material' to replace it");
            }
        }
    }
    if (!file.sections.empty()) {
        // The path's sections give the bores, the lengths and the walls.
        for (const CommandLineOption& option : CommandLineOptions()) {
            const InputField field = option.field;
            if (command.given[static_cast<int>(field)] &&
                (field == InputField::Edit2 || field == InputField::Edit3 ||
                 field == InputField::Edit15)) {
                return Usage("option '--" + std::string(option.name) +
                             "' cannot be combined with the [[section]] flow path of case file '" +
                             file.file + "': its sections give the bores, lengths and walls");
            }
        }
        command.sections = file.sections;
    }
    for (int f = 0; f < InputFieldCount; ++f) {
        // fromCase records that the file states the field, even where an option won and the file's
        // text was not taken.
        if (file.field[f] && !command.given[f]) {
            command.texts.text[f] = file.field[f]->text;
        }
        command.fromCase[f] = file.field[f].has_value();
    }
    const int flow = static_cast<int>(InputField::Edit4);
    const int density = static_cast<int>(InputField::Edit12);
    // A flow option given as a mass throughput may use the density the file states.
    command.densityGiven = command.densityGiven || file.field[density].has_value();
    // Has to follow the loop above, because it replaces the flow text copied there. It is needed
    // only when an option changes the density: the same mass throughput at half the density is
    // twice the volume.
    if (file.massFlowRate && !command.given[flow] && command.given[density]) {
        // The throughput is what the file states; its volume is that of the run's melt. A
        // density that is no positive number is the run's own check to refuse.
        const std::optional<double> rho = TextToDouble(command.texts.text[density], separator);
        if (rho && *rho > 0.0) {
            try {
                command.texts.text[flow] = FieldTextOfMassFlow(*file.massFlowRate, *rho, separator);
            } catch (const VellmarError& error) {
                return Rejected(error.what());
            }
        }
    }
    // A path is handed on as if given by '--material', and wins over a material written in the
    // file itself. That one is moved out, so file.material must not be read after this.
    if (!command.material) {
        if (file.materialPath) {
            command.material = file.materialPath->text;
        } else if (file.material) {
            embedded = std::move(file.material);
        }
    }
    // The file can only switch the accurate solution on; a false there does not cancel
    // '--accurate'.
    if (file.accurate && *file.accurate) {
        command.accurate = true;
    }
    if (!command.tolerance && file.tolerance) {
        // Read here so that a bad value is reported with its line in the case file; the text, not
        // the number, is kept.
        const ToleranceReading reading = ReadTolerance(file.tolerance->text, separator);
        if (!reading.value) {
            return Rejected(place(file.tolerance->line, "tolerance") + reading.message);
        }
        command.tolerance = file.tolerance->text;
    }
    // Tested after the merge, since either setting may come from either source: '--accurate' with
    // the file's tolerance passes, a file with a tolerance alone is refused.
    if (command.tolerance && !command.accurate) {
        return Usage("option '--tolerance' needs '--accurate'");
    }
    if (!command.summary && file.summary) {
        command.summary = file.summary->text;
    }
    return {};
}

// Call it after ApplyCaseFile, which may take the summary path from the file; before that, such a
// path would be missed.
std::optional<std::string> OverwrittenCaseFile(const CommandLine& command,
                                               const std::string& output) {
    if (!command.caseFile) {
        return std::nullopt;
    }
    if (!output.empty() && SameFile(output, *command.caseFile)) {
        return "Cannot write result file \"" + output + "\": it is the case file";
    }
    if (command.summary && SameFile(*command.summary, *command.caseFile)) {
        return "Cannot write summary file \"" + *command.summary + "\": it is the case file";
    }
    return std::nullopt;
}

std::optional<std::string> CaseFileSolution::Prepare(const RunParameters& params) {
    if (std::optional<std::string> message = inner_.Prepare(params)) {
        return message;
    }
    // A local copy, so that a second Prepare does not add the output names twice.
    std::vector<std::pair<std::string, std::string>> files = inputs_;
    files.emplace_back(params.SaveFileName, "the result file");
    if (saved_.summary) {
        files.emplace_back(*saved_.summary, "the summary file");
    }
    // Compared before the file is opened, so that a clash is refused while the other file is still
    // untouched.
    for (const auto& [file, what] : files) {
        if (!file.empty() && SameFile(path_, file)) {
            return "Cannot write case file \"" + path_ + "\": it is " + what;
        }
    }
    try {
        // Opening now reports a path that cannot be written here instead of in Finish.
        file_.Open(path_);
    } catch (const OutputFileError& error) {
        return error.what();
    }
    return std::nullopt;
}

std::optional<std::string> CaseFileSolution::Finish(const RunParameters& params) {
    if (std::optional<std::string> message = inner_.Finish(params)) {
        return message;
    }
    // The pointer to params goes into a copy, so the member never holds an address that may not
    // outlive this call.
    SavedCase saved = saved_;
    saved.params = &params;
    file_.Write(CaseFileText(saved, path_));
    return std::nullopt;
}

void CaseFileSolution::Commit() {
    // If the inner commit throws, the case file is not committed.
    inner_.Commit();
    file_.Commit();
}

}  // namespace vellmar
