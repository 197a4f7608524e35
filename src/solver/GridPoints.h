#pragma once
// Named points of the radial grid.

#include <array>

namespace vellmar {

//! The grid points at a quarter, a half and three quarters of the radius, or just inside
//! when the layers do not divide by four, for a grid of `layers` equal layers:
//! ⌊layers/4⌋ + 1, ⌊layers/2⌋ + 1 and ⌊3·layers/4⌋ + 1. Read as node numbers (node i lies
//! at (i − 1)·Δr) they are the nodes the station table reports; read as layer numbers they
//! are the layers that begin at those nodes, whose viscosities the settle test probes.
constexpr std::array<int, 3> QuarterPoints(int layers) {
    return {layers / 4 + 1, layers / 2 + 1, (3 * layers) / 4 + 1};
}

}  // namespace vellmar
