#pragma once
// A flow path: sections of tube in series, each with its own length, diameters and wall.
//
// The melt leaves one section and enters the next along its streamlines; the pressure drop
// adds up along the path. A section whose entry and exit diameters differ is a conical
// taper, solved in the lubrication approximation (the flow locally fully developed at the
// local radius). A run of one tube is the path of one section with a fixed wall
// temperature.

#include <string_view>
#include <vector>

#include "solver/RunParameters.h"

namespace vellmar {

enum class WallKind {
    Temperature,   //!< held at a fixed temperature
    Adiabatic,     //!< no heat through the wall
    HeatFlux,      //!< a given heat flux into the melt
    HeatTransfer,  //!< a heat-transfer coefficient to an ambient temperature
};

struct WallCondition {
    WallKind kind = WallKind::Temperature;
    double temperature = 0.0;          //!< the wall's, for Temperature [℃]
    double heatFlux = 0.0;             //!< into the melt, for HeatFlux [cal/(cm²·s)]
    double transferCoefficient = 0.0;  //!< for HeatTransfer [cal/(cm²·s·℃)]
    double ambientTemperature = 0.0;   //!< for HeatTransfer [℃]
};

struct PathSection {
    double length = 0.0;       //!< [cm]
    double diameterIn = 0.0;   //!< at the section's entry [cm]
    double diameterOut = 0.0;  //!< at its exit, the entry's for a straight section [cm]
    WallCondition wall;
    //! A pressure loss at the section's entry that the model does not compute (an entrance
    //! or a contraction), given by the user: added to the path's pressure drop from the
    //! entry on, with no heating of the melt and no error of its own [gf/cm²].
    double entryLoss = 0.0;

    bool Tapered() const { return diameterIn != diameterOut; }
};

using FlowPath = std::vector<PathSection>;

//! The name of a wall condition in case files and summaries.
inline std::string_view WallKindName(WallKind kind) {
    switch (kind) {
        case WallKind::Temperature:
            return "temperature";
        case WallKind::Adiabatic:
            return "adiabatic";
        case WallKind::HeatFlux:
            return "heat_flux";
        case WallKind::HeatTransfer:
            return "heat_transfer";
    }
    return "temperature";
}

//! Whether `path` is more than one straight tube held at one wall temperature: more than
//! one section, a taper, a wall of another kind, or a loss at its entry.
inline bool IsMoreThanOneTube(const FlowPath& path) {
    return path.size() > 1 ||
           (path.size() == 1 &&
            (path.front().Tapered() || path.front().wall.kind != WallKind::Temperature ||
             path.front().entryLoss != 0.0));
}

//! Whether any section of `path` has a loss at its entry.
inline bool HasEntryLoss(const FlowPath& path) {
    for (const PathSection& s : path) {
        if (s.entryLoss != 0.0) {
            return true;
        }
    }
    return false;
}

//! `params` with the tube of `path` (nothing for an empty path): the entry's diameter, the
//! whole length, and the temperature of the first wall held at one (the inlet's temperature
//! when no wall is held), which the result file's input block shows as the tube's.
inline void SetPathTube(const FlowPath& path, RunParameters& params) {
    if (path.empty()) {
        return;
    }
    params.TubeDiameter = path.front().diameterIn;
    double length = 0.0;
    for (const PathSection& s : path) {
        length += s.length;
    }
    params.TubeLength = length;
    params.WallTemperature = params.InitialTemperature;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (it->wall.kind == WallKind::Temperature) {
            params.WallTemperature = it->wall.temperature;
        }
    }
}

//! Half-angles of a taper above this leave the lubrication approximation [degrees]: the
//! radial velocity and the extensional part of the deformation are no longer small beside
//! the shear flow it assumes.
inline constexpr double LubricationHalfAngleLimit = 10.0;

}  // namespace vellmar
