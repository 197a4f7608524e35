#pragma once
// The run command: convert and check the inputs, write the summary, march, write the
// tables, confirm. Written once here; the window and the command-line runner supply what
// happens around it through RunUi.

#include <string>

#include "app/RunInputs.h"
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

enum class RunOutcome {
    Completed,       //!< file written, completion shown, file list refreshed
    InputRejected,   //!< a conversion or a check failed; nothing written
    FileFailed,      //!< the result file could not be opened; message shown
};

//! Runs one press of the run button. `params` is the process's RunParameters, which the
//! command overwrites. Errors it does not handle (ComputationError, FileError after the
//! file was opened) propagate to the caller, which reports them.
RunOutcome RunCommand(const InputTexts& texts, RunParameters& params, RunUi& ui,
                      char separator = '.');

}  // namespace vellmar
