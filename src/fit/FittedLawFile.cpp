/*
 * Builds the material, and the text of its file, for a fitted datasheet law. The text is rendered
 * from the material together with the fit's summary and then parsed again before it is returned,
 * so a caller receives either text that the material reader accepts or an exception.
 */
#include "fit/FittedLawFile.h"

#include "fit/LawFitReport.h"
#include "material/MaterialFile.h"

namespace vellmar {

std::string FittedLawName(const LawFitResult& fit, const FitSource& source) {
    return fit.law + " fit to " + source.what;
}

std::string FittedLawSource(const FitSource& source) {
    return "vellmar-fit of " + source.what;
}

Material FittedLawMaterial(const LawFitResult& fit, std::span<const FlowPoint> points,
                           const FitSource& source, const std::optional<std::string>& name,
                           const std::optional<std::string>& materialSource) {
    // Only an absent name or source is replaced by its default; one that is given is passed on
    // unchanged, even if blank.
    return FittedMaterial(fit, points, name ? *name : FittedLawName(fit, source),
                          materialSource ? *materialSource : FittedLawSource(source));
}

std::string FittedLawFileText(const LawFitResult& fit, std::span<const FlowPoint> points,
                              const FitSource& source, const std::string& file,
                              const std::optional<std::string>& name,
                              const std::optional<std::string>& materialSource) {
    Material fitted = FittedLawMaterial(fit, points, source, name, materialSource);
    fitted.file = file;
    const std::string text = MaterialFileText(fitted, LawFitSummaryComment(fit, points, source));
    try {
        // The parsed material is discarded, since only a MaterialError matters here.
        ParseMaterial(text, file);
    } catch (const MaterialError& error) {
        throw ComputationError(
            "the fitted " + fit.law +
            " law is not a material a run can use, and is not written: " + error.what());
    }
    return text;
}

}  // namespace vellmar
