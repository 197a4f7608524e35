#pragma once
// vellmar-run --case FILE: a case file's values under the options of the command line, and
// --save-case FILE: the case a run ran, written beside its result file.

#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/RunSolution.h"
#include "case/CaseFile.h"
#include "case/CaseFileText.h"
#include "files/OutputFile.h"
#include "material/Material.h"

namespace vellmar {

//! What applying a case file came to: Completed, InputRejected (the file cannot be read or
//! used; `message` names its file, line and key) or Usage (the options do not go with it).
struct CaseOutcome {
    int status = ExitStatus::Completed;
    std::string message;
};

//! Reads `command`'s case file and gives every field, flow, material, solution, tolerance
//! and summary the file sets and the options do not. The options win, value by value; a
//! flow given by mass is converted with the density of the run. A material the file
//! embeds goes to `embedded`, one it names to `command.material`; --material replaces
//! either, while one of the five material fields' options beside the file's material is a
//! usage error. A tolerance the file gives is checked here, in the file's place.
CaseOutcome ApplyCaseFile(CommandLine& command, std::optional<Material>& embedded,
                          char separator = '.');

//! ApplyCaseFile of a case file already read (ReadCaseFile of `command.caseFile`), for a
//! caller that maps the reader's CaseError itself.
CaseOutcome ApplyCaseFile(CommandLine& command, CaseFile file, std::optional<Material>& embedded,
                          char separator = '.');

//! The refusal of a result or summary file that would overwrite the case file, or nothing.
std::optional<std::string> OverwrittenCaseFile(const CommandLine& command,
                                               const std::string& output);

//! `inner` with the case it ran written to `path` beside the result file: opened once the
//! result file is, so that a name that cannot be written fails before the march, written
//! and put in place with the run's other files. A path that names one of the run's inputs
//! or outputs is refused before anything is written.
class CaseFileSolution final : public WrappedSolution {
  public:
    //! `saved` without its inputs, which the run supplies; `inputs` lists the run's input
    //! files (case, material) with what each is, for the refusal.
    CaseFileSolution(RunSolution& inner, std::string path, SavedCase saved,
                     std::vector<std::pair<std::string, std::string>> inputs)
        : WrappedSolution(inner),
          path_(std::move(path)),
          saved_(saved),
          inputs_(std::move(inputs)) {}

    std::optional<std::string> Prepare(const RunParameters& params) override;
    std::optional<std::string> Finish(const RunParameters& params) override;
    void Commit() override;

  private:
    std::string path_;
    SavedCase saved_;
    std::vector<std::pair<std::string, std::string>> inputs_;
    ReplacedFile file_;
};

}  // namespace vellmar
