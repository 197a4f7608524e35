#pragma once
// Writing the case a run ran, as a case file (see CaseFile.h) that runs again to the same
// bytes: every input in the result file's units, as the number the run computed with.

#include <optional>
#include <string>

#include "material/Material.h"
#include "solver/FlowPath.h"
#include "solver/RunParameters.h"

namespace vellmar {

//! What a run ran with.
struct SavedCase {
    const RunParameters* params = nullptr;    //!< the checked inputs
    std::optional<std::string> materialPath;  //!< the material file as the run opened it
    const Material* material = nullptr;       //!< a material written into the case instead
    bool accurate = false;
    std::optional<double> tolerance;     //!< of the accurate solution [-]
    std::optional<std::string> summary;  //!< the JSON summary's file name
    //! The flow path, written as [[section]] tables in place of the tube and its wall;
    //! null or empty for a case of one tube.
    const FlowPath* sections = nullptr;
};

//! The case as the text of a case file to be written at `casePath`: each number written so
//! that reading it gives back the same double, the material file's name relative to the
//! directory of `casePath` (the five Sutterby keys when the run had neither a material file
//! nor an embedded material).
std::string CaseFileText(const SavedCase& saved, const std::string& casePath);

}  // namespace vellmar
