#include "app/SummaryFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vellmar {

std::optional<std::string> SummaryFileSolution::Prepare(const RunParameters& params) {
    if (std::optional<std::string> message = inner_.Prepare(params)) {
        return message;
    }
    // Opening the summary would truncate the result file that already holds its input
    // block, whatever spelling of the name reaches it.
    std::error_code ec;
    if (std::filesystem::equivalent(path_, params.SaveFileName, ec) && !ec) {
        return "Cannot write summary file \"" + path_ + "\": it is the result file";
    }
    errno = 0;
    if (!file_.Open(path_, TextFile::Mode::Truncate)) {
        const int error = errno;
        return "Cannot create summary file \"" + path_ +
               "\": " + (error != 0 ? std::strerror(error) : "input/output error");
    }
    return std::nullopt;
}

const StationRecords& SummaryFileSolution::Solve(const RunParameters& params) {
    text_.clear();
    const StationRecords& records = inner_.Solve(params);
    // The whole text is made before a byte is written, so that a number that cannot be
    // written leaves the file empty rather than cut short.
    text_ = JsonText(inner_.Summary(params));
    return records;
}

std::optional<std::string> SummaryFileSolution::Finish(const RunParameters& params) {
    if (std::optional<std::string> message = inner_.Finish(params)) {
        return message;
    }
    file_.Write(text_);
    file_.Close();
    return std::nullopt;
}

}  // namespace vellmar
