#pragma once
// What a fit's plot shows, free of any drawing library: log–log flow curves, one colour per
// temperature, the data (or the source law's samples) as points and the fitted law as a
// line through them.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fit/SutterbyFit.h"

namespace vellmar {

struct PlotSeries {
    std::string label;              //!< "230 degC data", "230 degC fit"
    int group = 0;                  //!< temperature index: one colour per group
    bool markers = false;           //!< points (data) or a line (fit)
    std::vector<double> shearRate;  //!< [1/s]
    std::vector<double> viscosity;  //!< [gf·s/cm²]
};

struct FlowCurvePlot {
    std::string title;
    std::vector<PlotSeries> series;
};

//! The picture formats a plot is written in, each named by its file's suffix.
enum class PictureFormat { Png, Jpeg, Bmp, Pdf };

//! The format the suffix of `path` names (.png, .jpg or .jpeg, .bmp, .pdf, in either case);
//! nothing for another suffix or none.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);

//! The plot of `fit`; `pointsName` names the points ("data" or the source law's name).
FlowCurvePlot MakeFlowCurvePlot(const SutterbyFitResult& fit, const std::string& title,
                                const std::string& pointsName);

//! The plot of `law` through `points`.
FlowCurvePlot MakeFlowCurvePlot(const ViscosityLaw& law, std::span<const FlowPoint> points,
                                const std::string& title, const std::string& pointsName);

}  // namespace vellmar
