// vellmar-fit: fits the Sutterby law to viscometer data or to another law over a window.

#include <iostream>
#include <string>
#include <vector>

#include "fit/FitCommand.h"
#ifdef VELLMAR_FIT_PLOT
#include "FitPlotPng.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#ifdef VELLMAR_FIT_PLOT
    vellmar::FlowCurvePngWriter writer;
    const vellmar::PlotWriter plot = [&writer](const vellmar::FlowCurvePlot& p,
                                               const std::string& path) { writer.Write(p, path); };
#else
    const vellmar::PlotWriter plot;
#endif
    return vellmar::RunFitCommand(arguments, std::cout, std::cerr, plot);
}
