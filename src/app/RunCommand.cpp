#include "app/RunCommand.h"

#include "app/CaseSolution.h"
#include "files/OutputFile.h"
#include "report/InputSummary.h"
#include "report/ResultTables.h"

namespace vellmar {

void RunUi::ExplainUnreadableField(InputField, const std::string&) {}

void RunUi::ExplainFileFailure(const std::string&) {}

std::optional<std::string> RunUi::CheckInputs(const RunParameters&) {
    return std::nullopt;
}

RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui, char separator) {
    // The window's run: the case of its sixteen fields, solved by the standard march.
    CaseSolution run;
    return RunCommand(texts, params, ui, run, separator);
}

RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui,
                      RunSolution& solution, char separator) {
    // Every conversion comes before any check, so a text that does not convert is reported
    // as such even when an earlier field would fail its check.
    if (const std::optional<InputField> field = ConvertRunParameters(texts, params, separator)) {
        ui.ShowMessage(std::string(InputNotCorrectMessage));
        ui.ExplainUnreadableField(*field, texts[*field]);
        return RunOutcome::InputRejected;
    }
    if (const std::optional<std::string> message = CheckRunParameters(params)) {
        ui.ShowMessage(*message);
        return RunOutcome::InputRejected;
    }
    if (const std::optional<std::string> message = ui.CheckInputs(params)) {
        ui.ShowMessage(*message);
        return RunOutcome::InputRejected;
    }

    // Every file of the run is opened before the march, so that a name that cannot be
    // written ends the run before the time is spent; none of them is touched until the
    // run has completed.
    ReplacedFile file;
    try {
        file.Open(params.SaveFileName);
    } catch (const OutputFileError& error) {
        ui.ShowMessage(std::string(FileCanNotOpenMessage));
        ui.ExplainFileFailure(error.what());
        return RunOutcome::FileFailed;
    }
    RunParameters blockParams = params;
    const FlowPath* path = solution.Path();
    if (path != nullptr) {
        SetPathTube(*path, blockParams);
    }
    const std::string inputBlock =
        InputSummaryText(blockParams, separator, solution.Law(),
                         path != nullptr && IsMoreThanOneTube(*path) ? path : nullptr);
    if (const std::optional<std::string> message = solution.Prepare(params)) {
        ui.ShowMessage(*message);
        return RunOutcome::FileFailed;
    }

    const std::string tables = ResultTablesText(solution.Solve(params), separator);
    if (const std::optional<std::string> message = solution.Finish(params)) {
        ui.ShowMessage(*message);
        return RunOutcome::FileFailed;
    }
    // A run whose tables never reached the file (a full disk, say) is not reported as
    // finished.
    try {
        file.Write(inputBlock);
        file.Write(tables);
        file.Commit();
    } catch (const OutputFileError& error) {
        ui.ShowMessage(std::string(CanNotWriteResultMessage));
        ui.ExplainFileFailure(error.what());
        return RunOutcome::FileFailed;
    }
    solution.Commit();

    ui.ShowFinishForm();
    ui.RefreshFileList();
    return RunOutcome::Completed;
}

}  // namespace vellmar
