#pragma once
// The run command: convert and check the inputs, march, write the result file, confirm.
// Written once here; the window and the command-line runner supply what happens around it
// through RunUi.

#include <optional>
#include <string>
#include <string_view>

#include "app/RunInputs.h"
#include "app/RunSolution.h"
#include "solver/RunParameters.h"

namespace vellmar {

//! What the front end does around a run.
class RunUi {
  public:
    virtual ~RunUi() = default;
    //! A plain message ("Input value is not correct!", a check's message, a file message);
    //! returns when the user has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    //! The completion dialog, modal; returns when the user has closed it.
    virtual void ShowFinishForm() = 0;
    //! The file list re-reads its directory.
    virtual void RefreshFileList() = 0;
    //! Right after "Input value is not correct!": the field whose text did not convert.
    //! The window shows nothing more; a terminal names the option and its text.
    virtual void ExplainUnreadableField(InputField field, const std::string& text);
    //! Right after "File can not open!" or "Can not write result to file": the path and
    //! the system's reason ("r.txt: cannot be written (Permission denied)"). The window
    //! shows nothing more.
    virtual void ExplainFileFailure(const std::string& detail);
    //! Once the window's checks have passed: a check of the front end's own, whose message
    //! is shown and ends the run as a refused input, before any file is touched. The
    //! window has none: its material fields are fixed, and a terminal checks them.
    virtual std::optional<std::string> CheckInputs(const RunParameters& params);
};

//! The messages of the two result-file failures.
inline constexpr std::string_view FileCanNotOpenMessage = "File can not open!";
inline constexpr std::string_view CanNotWriteResultMessage = "Can not write result to file";

enum class RunOutcome {
    Completed,      //!< file written, completion shown, file list refreshed
    InputRejected,  //!< a conversion or a check failed; nothing written
    FileFailed,     //!< a file could not be opened or put in place; message shown, run ended
};

//! Runs one press of the run button. `params` is the process's RunParameters, which the
//! command overwrites. `separator` is the decimal separator for reading the texts and
//! writing the file.
//!
//! The result file is replaced whole (see files/OutputFile.h): its input block and tables
//! go to a temporary file beside it, which takes the file's place only once the run has
//! completed, so that a run that fails in any way leaves an earlier file as it was. A file
//! that cannot be written ends the run before the march with "File can not open!" and
//! FileFailed; one whose bytes cannot be written or put in place after the march (a full
//! disk) with "Can not write result to file" and FileFailed, without the completion
//! dialog. Errors it does not handle (ComputationError, a solution's FileError) propagate
//! to the caller, which reports them; the temporary is removed by then.
RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui,
                      char separator = '.');

//! The same run with `solution` in place of the window's (a CaseSolution of the standard
//! march). A text from its Prepare or Finish is shown and ends the run with FileFailed,
//! without the completion dialog. Its Commit follows once the result file is in place.
RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui,
                      RunSolution& solution, char separator = '.');

}  // namespace vellmar
