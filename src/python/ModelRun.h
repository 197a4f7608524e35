#pragma once
// One run held in memory rather than written to a file, for the Python module and any other
// caller that wants the numbers.
//
// The field texts go through the window's conversion and its thirteen checks, the march
// fills the station records, and the run keeps every node at every station. The result file
// is written from it on request, byte for byte what the run command writes for the same
// texts and decimal separator. Nothing here is shared between runs: any number of runs may
// go on at once on different threads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accurate/AccurateSolution.h"
#include "app/RunInputs.h"
#include "app/RunWarnings.h"
#include "kernels/Error.h"
#include "material/Material.h"
#include "report/JsonWriter.h"
#include "solver/FlowSolution.h"
#include "solver/RunParameters.h"

namespace vellmar::scripting {

//! A field text that does not convert, or a check that fails. The message is the window's.
class InputRejected : public VellmarError {
  public:
    using VellmarError::VellmarError;
};

//! The result file could not be created or appended to. The message is the window's.
class FileOpenFailed : public FileError {
  public:
    FileOpenFailed(const std::string& message, int error) : FileError(message), error_(error) {}
    //! The operating system's error number of the failed open (errno), 0 when unknown.
    int Error() const { return error_; }

  private:
    int error_;
};

//! Which solution produced a run.
inline constexpr std::string_view StandardSolutionName = "standard";
inline constexpr std::string_view AccurateSolutionName = "accurate";

//! What the accurate solution adds to a run: its tolerance and its error estimates, each
//! never smaller than the distance from the exact solution of the continuous model.
struct AccurateEstimates {
    double tolerance = 0.0;               //!< requested relative accuracy [-]
    std::vector<double> pressureDrop;     //!< per station, inlet first [gf/cm²]
    std::vector<double> bulkTemperature;  //!< per station, inlet first [℃]
    std::vector<double> exitTemperature;  //!< per node at the outlet, axis first [℃]
    std::vector<double> exitVelocity;     //!< per node at the outlet, axis first [cm/s]
};

struct ModelRun {
    //! The converted and checked inputs. SaveFileName holds the text of the file field,
    //! which a run held in memory does not use: write() names its own file.
    RunParameters Inputs;
    //! The decimal separator the texts were read with; the file is written with it too.
    char Separator = '.';
    //! "standard" for the axial march, "accurate" for the accurate solution.
    std::string Solution{StandardSolutionName};
    //! The accurate solution's tolerance and estimates; empty for the standard march.
    std::optional<AccurateEstimates> Accurate;
    //! True when the fluid is the Sutterby law of the five material fields; false for a
    //! material's own law (MaterialLaw).
    bool FieldLaw = true;
    //! The stations and nodes the result file reports: every station and node of the
    //! standard march.
    FlowSolution Output;
    //! The accurate solution's own full solution (every internal node, a dense set of
    //! stations), from which its design quantities are computed as vellmar-run computes
    //! them; empty for the standard march, whose full solution is Output.
    std::shared_ptr<const FlowSolution> Full;
    //! A material's own law, kept for the summary's law and design quantities; empty when
    //! the fluid is the Sutterby law of the five material fields (and in a result of a
    //! material's law unpickled from an older version, which did not carry it).
    std::shared_ptr<const ViscosityLaw> MaterialLaw;
    //! What the numbers say about the model's assumptions and the answer's accuracy (see
    //! app/RunWarnings.h), as vellmar-run prints them.
    std::vector<std::string> Warnings;
    //! What a case saved from the run names besides its inputs: the material file it read
    //! (an absolute path), or a material given as an object, written into the case; the
    //! JSON summary's file name a case file gave.
    std::optional<std::string> MaterialPath;
    std::shared_ptr<const Material> CaseMaterial;
    std::optional<std::string> SummaryFile;
};

//! Converts and checks `texts` with `separator` and marches the standard solution. Throws
//! InputRejected with the window's message ("Input value is not correct!" or the message of
//! the first failing check), or, once the window's checks pass, with the message of a
//! material field outside its physical range, naming its keyword ("eta0 -1 is out of its
//! physical range 0 < eta0"); ComputationError, naming the station, when the march fails.
//! `ranges` are those of the material whose law the five fields hold, for the warnings.
ModelRun RunModel(const InputTexts& texts, char separator = '.', const MaterialRanges& ranges = {});

//! Converts and checks `texts` as RunModel does and solves them with the accurate solution
//! of the Sutterby law of the five material fields, as vellmar-run --accurate does; the
//! output is sampled on the user's grid. `options.tolerance` must already be checked (see
//! ReadTolerance); throws InputRejected, ComputationError naming the position, and
//! VellmarError for a tolerance out of range. With `law` (a material's), the fluid is that
//! law instead; the five material fields are then still read and checked.
ModelRun RunAccurateModel(const InputTexts& texts, char separator, const AccurateOptions& options,
                          const ViscosityLaw* law = nullptr, const MaterialRanges& ranges = {});

//! Writes the result file of `run` to `path` (a relative path resolves against the current
//! directory): the input summary and the tables, with the run's decimal separator. The file
//! is replaced whole (see files/OutputFile.h): an earlier file stays as it was unless the
//! new one is complete. Throws FileOpenFailed, with the system's error number, when the
//! file cannot be written or put in place; for a path that is no regular file (a FIFO, a
//! device) with that reason as its message and error number 0.
void WriteModelRun(const ModelRun& run, const std::string& path);

//! The JSON summary of `run`, as vellmar-run --summary writes it for the same inputs, with
//! "output" null among the inputs: a run held in memory names no result file. An accurate run
//! gives vellmar-run --accurate --summary's summary, with the tolerance and the estimates.
JsonValue ModelRunSummary(const ModelRun& run);

}  // namespace vellmar::scripting
