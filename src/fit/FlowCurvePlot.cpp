/*
 * Turns a law and its points into series ready to draw, and tells a picture's format from its
 * path. Points are grouped by temperature, and each group adds two neighbouring series under one
 * group number: first the markers, then the law's curve.
 */
#include "fit/FlowCurvePlot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace vellmar {

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot means that the dot belongs to a directory: "out.d/plot" has no
    // suffix.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
        return std::nullopt;
    }
    std::string suffix = path.substr(dot + 1);
    for (char& c : suffix) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (suffix == "png") {
        return PictureFormat::Png;
    }
    if (suffix == "jpg" || suffix == "jpeg") {
        return PictureFormat::Jpeg;
    }
    if (suffix == "bmp") {
        return PictureFormat::Bmp;
    }
    if (suffix == "pdf") {
        return PictureFormat::Pdf;
    }
    return std::nullopt;
}

FlowCurvePlot MakeFlowCurvePlot(const SutterbyFitResult& fit, const std::string& title,
                                const std::string& pointsName) {
    std::vector<FlowPoint> points;
    for (const PointDeviation& p : fit.points) {
        points.push_back(p.point);
    }
    return MakeFlowCurvePlot(fit.law, points, title, pointsName);
}

FlowCurvePlot MakeFlowCurvePlot(const ViscosityLaw& law, std::span<const FlowPoint> points,
                                const std::string& title, const std::string& pointsName) {
    // The map's order numbers the groups from coldest to hottest. Temperatures are matched
    // exactly, so 200 and 200.1 form two groups.
    std::map<double, std::vector<const FlowPoint*>> byTemperature;
    for (const FlowPoint& p : points) {
        byTemperature[p.temperature].push_back(&p);
    }
    FlowCurvePlot plot;
    plot.title = title;
    int group = 0;
    for (const auto& [temperature, groupPoints] : byTemperature) {
        char name[64];
        std::snprintf(name, sizeof name, "%g degC", temperature);
        PlotSeries data{std::string(name) + " " + pointsName, group, true, {}, {}};
        double lo = INFINITY;
        double hi = 0.0;
        for (const FlowPoint* p : groupPoints) {
            data.shearRate.push_back(p->shearRate);
            data.viscosity.push_back(p->viscosity);
            lo = std::min(lo, p->shearRate);
            hi = std::max(hi, p->shearRate);
        }
        // The fitted curve reaches a little beyond the points on both sides.
        lo /= 1.5;
        hi *= 1.5;
        PlotSeries curve{std::string(name) + " fit", group, false, {}, {}};
        constexpr int kSteps = 120;
        for (int k = 0; k <= kSteps; ++k) {
            // Equal steps in the logarithm look evenly spaced on log axes. Points from 15 to 1000
            // 1/s give a curve from 10 to 1500, with its middle, k = 60, at sqrt(10 · 1500), about
            // 122. The shear rates must be positive.
            const double g = lo * std::pow(hi / lo, static_cast<double>(k) / kSteps);
            curve.shearRate.push_back(g);
            curve.viscosity.push_back(law.Viscosity(temperature, g));
        }
        plot.series.push_back(std::move(data));
        plot.series.push_back(std::move(curve));
        ++group;
    }
    return plot;
}

}  // namespace vellmar
