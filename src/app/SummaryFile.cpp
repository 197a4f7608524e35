#include "app/SummaryFile.h"

namespace vellmar {

std::optional<std::string> SummaryFileSolution::Prepare(const RunParameters& params) {
    if (std::optional<std::string> message = inner_.Prepare(params)) {
        return message;
    }
    // Replacing the summary would replace the result file, whatever spelling of the name
    // reaches it.
    if (SameFile(path_, params.SaveFileName)) {
        return "Cannot write summary file \"" + path_ + "\": it is the result file";
    }
    try {
        file_.Open(path_);
    } catch (const OutputFileError& error) {
        return "Cannot create summary file \"" + path_ + "\": " + error.Reason();
    }
    return std::nullopt;
}

const StationRecords& SummaryFileSolution::Solve(const RunParameters& params) {
    text_.clear();
    const StationRecords& records = inner_.Solve(params);
    // The whole text is made right after the march, so that a number that cannot be
    // written ends the run before the result file is written.
    text_ = JsonText(inner_.Summary(params));
    return records;
}

std::optional<std::string> SummaryFileSolution::Finish(const RunParameters& params) {
    if (std::optional<std::string> message = inner_.Finish(params)) {
        return message;
    }
    // On the disk before the result file takes its place: a summary that cannot be
    // written leaves both files as they were.
    file_.Write(text_);
    file_.Sync();
    return std::nullopt;
}

void SummaryFileSolution::Commit() {
    inner_.Commit();
    file_.Commit();
}

}  // namespace vellmar
