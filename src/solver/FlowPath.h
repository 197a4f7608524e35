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
    double length = 0.0;      //!< [cm]
    double diameterIn = 0.0;  //!< at the section's entry [cm]
    double diameterOut = 0.0;  //!< at its exit, the entry's for a straight section [cm]
    WallCondition wall;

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

//! Half-angles of a taper above this leave the lubrication approximation [degrees]: the
//! radial velocity and the extensional part of the deformation are no longer small beside
//! the shear flow it assumes.
inline constexpr double LubricationHalfAngleLimit = 10.0;

}  // namespace vellmar
