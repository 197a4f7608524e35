#include "app/RunCommand.h"

#include <memory>

#include "report/InputSummary.h"
#include "report/ResultTables.h"
#include "solver/SimulateFlow.h"
#include "solver/StationRecords.h"

namespace vellmar {

RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui, char separator) {
    return RunCommand(texts, params, ui, separator, &WriteResults);
}

RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui, char separator,
                      WriteTablesStep writeTables) {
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
    if (!WriteInputSummary(params, separator)) {
        ui.ShowMessage(std::string(FileCanNotOpenMessage));
        return RunOutcome::FileFailed;
    }

    // The records of the largest grid take about 1.6 MB: too much for the stack.
    const auto records = std::make_unique_for_overwrite<StationRecords>();
    SimulateFlow(params, *records);

    // A run whose tables never reached the file is not reported as finished.
    if (!writeTables(*records, params.SaveFileName, separator)) {
        ui.ShowMessage(std::string(CanNotWriteResultMessage));
        return RunOutcome::FileFailed;
    }

    ui.ShowFinishForm();
    ui.RefreshFileList();
    return RunOutcome::Completed;
}

}  // namespace vellmar
