#pragma once
// A processing window: the temperatures and shear rates over which a law is to be matched.
//
// The window is sampled on a grid: `temperatureCount` equally spaced temperatures from the
// low to the high end, and at each of them shear rates spaced evenly in log γ,
// `ratesPerDecade` to a decade, from the low end to the high end inclusive.

#include <vector>

#include "fit/FlowData.h"
#include "laws/ViscosityLaw.h"
#include "material/Material.h"

namespace vellmar {

struct FitWindow {
    ValueRange temperature;    //!< [℃]
    ValueRange shearRate;      //!< [1/s]
    int temperatureCount = 9;  //!< temperatures sampled, ends included
    int ratesPerDecade = 10;   //!< shear rates sampled per decade
};

//! The law's viscosities on the window's grid (points without a line). ComputationError
//! if the law is not defined somewhere in the window.
std::vector<FlowPoint> SampleWindow(const ViscosityLaw& law, const FitWindow& window);

}  // namespace vellmar
