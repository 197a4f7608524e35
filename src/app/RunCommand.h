#pragma once
// The run command: convert and check the inputs, write the summary, march, write the
// tables, confirm. Written once here; the window and the command-line runner supply what
// happens around it through RunUi.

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
};

//! The messages of the two result-file failures.
inline constexpr std::string_view FileCanNotOpenMessage = "File can not open!";
inline constexpr std::string_view CanNotWriteResultMessage = "Can not write result to file";

enum class RunOutcome {
    Completed,      //!< file written, completion shown, file list refreshed
    InputRejected,  //!< a conversion or a check failed; nothing written
    FileFailed,     //!< the result file could not be opened; message shown, run ended
};

//! Runs one press of the run button. `params` is the process's RunParameters, which the
//! command overwrites. `separator` is the decimal separator for reading the texts and
//! writing the file. A file that cannot be opened ends the run with its message and
//! FileFailed: no march after the summary failed, no completion dialog after the tables
//! failed. Errors it does not handle (ComputationError, FileError after the file was
//! opened) propagate to the caller, which reports them; the file is closed by then.
RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui,
                      char separator = '.');

//! The same run with `solution` in place of the standard march. A text from its Prepare
//! or Finish is shown and ends the run with FileFailed, without the completion dialog.
RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui,
                      RunSolution& solution, char separator = '.');

}  // namespace vellmar
