#pragma once
// The fit command behind vellmar-fit:
//
//     vellmar-fit DATA.csv [--law NAME|auto] [--fix NAME=VALUE]... [--reference-temperature T]
//                 [--output MATERIAL.toml] [--plot FIT.png]
//     vellmar-fit --from MATERIAL.toml [--temperature-range LO:HI] [--shear-rate-range LO:HI]
//                 [--reference-temperature T] [--output SUTTERBY.toml] [--plot FIT.png]
//
// It reads the data (or samples the material's law over the window), fits the Sutterby
// law (or the law --law names, or each of them for auto; see LawFit.h), prints the
// report, and then writes the material file and the plot. The outputs are checked first:
// one that is the file read or the other output, or one that cannot be written, ends the
// command before anything is read. Each output is replaced whole, and only once both are
// complete: whatever fails leaves every file as it was.

#include <functional>
#include <iosfwd>
#include <span>
#include <string>

#include "fit/FlowCurvePlot.h"

namespace vellmar {

//! Exit statuses, as vellmar-run's.
enum FitExit : int {
    kFitDone = 0,
    kFitBadInput = 1,     //!< bad data or material file, data that cannot determine the law
    kFitFileError = 2,    //!< an output could not be written
    kFitComputation = 3,  //!< the fit did not converge, the law is undefined in the window
    kFitUsage = 64,
};

//! Draws `plot` into a picture at `path` (a temporary beside the file named, ending with
//! its extension), in the format that extension names; throws FileError if it cannot be
//! written.
using PlotWriter = std::function<void(const FlowCurvePlot& plot, const std::string& path)>;

//! Runs the command for `arguments` (without the program name). The report goes to `out`,
//! messages to `err`. Without a `plotWriter`, --plot is refused as a usage error.
int RunFitCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                  const PlotWriter& plotWriter);

//! The usage text of --help.
std::string FitUsage();

}  // namespace vellmar
