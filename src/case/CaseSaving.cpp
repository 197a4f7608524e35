/*
 * Maps a typed case onto the SavedCase that CaseFileText writes; a material file's name wins over
 * a material held in memory.
 */
#include "case/CaseSaving.h"

#include "case/CaseFileText.h"

namespace vellmar {

std::string CaseFileTextOf(const Case& c, const std::string& casePath) {
    // `saved` only points to these parameters, so they must live until CaseFileText returns.
    const RunParameters params = ParametersOf(c);
    SavedCase saved;
    saved.params = &params;
    saved.materialPath = c.material.file;
    if (!c.material.file && c.material.material) {
        saved.material = c.material.material.get();
    }
    saved.accurate = c.solution.kind == SolutionKind::Accurate;
    if (saved.accurate) {
        saved.tolerance = c.solution.tolerance;
    }
    saved.summary = c.output.summaryFile;
    if (!c.sections.empty()) {
        saved.sections = &c.sections;
    }
    return CaseFileText(saved, casePath);
}

}  // namespace vellmar
