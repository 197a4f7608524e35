#include "app/RunCommand.h"

#include "report/InputSummary.h"
#include "report/ResultTables.h"

namespace vellmar {

RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui, char separator) {
    StandardSolution standard;
    return RunCommand(texts, params, ui, standard, separator);
}

RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui,
                      RunSolution& solution, char separator) {
    // Every conversion comes before any check, so a text that does not convert is reported
    // as such even when an earlier field would fail its check.
    if (!ReadRunParameters(texts, params, separator)) {
        ui.ShowMessage(std::string(InputNotCorrectMessage));
        return RunOutcome::InputRejected;
    }
    if (const std::optional<std::string> message = CheckRunParameters(params)) {
        ui.ShowMessage(*message);
        return RunOutcome::InputRejected;
    }

    // A file that cannot be created ends the run here: marching would only lead to a
    // second failure when the tables are appended.
    if (!WriteInputSummary(params, separator, solution.Law())) {
        ui.ShowMessage(std::string(FileCanNotOpenMessage));
        return RunOutcome::FileFailed;
    }

    if (const std::optional<std::string> message = solution.Prepare(params)) {
        ui.ShowMessage(*message);
        return RunOutcome::FileFailed;
    }
    const StationRecords& records = solution.Solve(params);

    // A run whose tables never reached the file is not reported as finished.
    if (!WriteResults(records, params.SaveFileName, separator)) {
        ui.ShowMessage(std::string(CanNotWriteResultMessage));
        return RunOutcome::FileFailed;
    }
    if (const std::optional<std::string> message = solution.Finish(params)) {
        ui.ShowMessage(*message);
        return RunOutcome::FileFailed;
    }

    ui.ShowFinishForm();
    ui.RefreshFileList();
    return RunOutcome::Completed;
}

}  // namespace vellmar
