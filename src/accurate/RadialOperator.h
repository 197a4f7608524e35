#pragma once
// The radial part of the conduction term, (1/r) d/dr (r dT/dr), as fourth-order finite
// differences in ξ on the wall-clustered grid.
//
// With T_ξ = r' T_r and T_ξξ = r'² T_rr + r'' T_r (primes in ξ), the operator is
// T_rr + T_r / r = (T_ξξ - (r''/r') T_ξ)/r'² + T_ξ/(r' r); on the axis, where T is even,
// it is 2 T_rr = 2 T_ξξ / r'². Interior nodes use the centred five-point differences (the
// nodes mirrored through the axis below it), the node next to the wall a one-sided stencil
// of six nodes ending on the wall, fourth order as well. Each node's operator is a short
// row of weights on the node temperatures.

#include <array>
#include <span>
#include <vector>

#include "accurate/RadialGrid.h"

namespace vellmar::accurate {

//! Weights w_k such that Σ w_k f(x_k) approximates the `order`-th derivative at x = 0 for
//! the nodes `x` (Fornberg's recursion; exact for polynomials of degree < x.size()).
std::vector<double> DifferenceWeights(std::span<const double> x, int order);

struct RadialOperator {
    static constexpr int MaxStencil = 6;
    struct Row {
        int first = 0;                            //!< node of the first weight
        int count = 0;                            //!< weights used
        std::array<double, MaxStencil> weight{};  //!< [1/cm²]
    };
    std::vector<Row> rows;  //!< one per unknown node 0..N-1
    int lowerBand = 0;      //!< sub-diagonals any row reaches
    int upperBand = 0;      //!< super-diagonals any row reaches
};

RadialOperator MakeRadialOperator(const RadialGrid& grid);

}  // namespace vellmar::accurate
