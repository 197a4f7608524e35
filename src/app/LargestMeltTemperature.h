#pragma once
// The accurate solution's largest melt temperature: the supremum of the melt's temperature
// over the tube or the path, with a bound on its error, in place of the hottest node of
// the solution's grid, which misses a peak between the nodes and creeps towards a hotter
// wall's temperature as the grid is refined.

#include <optional>
#include <span>

#include "accurate/AccurateSolution.h"
#include "design/DesignQuantities.h"
#include "design/PathDesign.h"

namespace vellmar {

//! The largest melt temperature of a run and where it lies.
struct LargestMelt {
    double value = 0.0;   //!< [℃]
    double error = 0.0;   //!< bound on |value - exact| [K]
    double z = 0.0;       //!< along the tube or path [cm]
    double r = 0.0;       //!< radius there [cm]
    bool atWall = false;  //!< the wall's own temperature
};

//! The hottest of the sections' largest melt temperatures. Its error covers every section
//! that could be the hottest within its own error: the true largest lies between the
//! largest of value − error and the largest of value + error over the sections. Nothing
//! for no sections.
std::optional<LargestMelt> LargestMeltOf(std::span<const AccurateSectionResult> sections);

//! `design` with its largest melt temperature and place taken from `hottest`.
void UseLargestMelt(const LargestMelt& hottest, DesignQuantities& design);
void UseLargestMelt(const LargestMelt& hottest, PathDesignQuantities& design);

}  // namespace vellmar
