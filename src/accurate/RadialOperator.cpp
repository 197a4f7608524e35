/*
 * Builds, for each node inside the wall, the finite-difference row of f'' + f'/r on the stretched
 * grid. Weights for unit steps in ξ are computed first, then turned into r-derivatives by the
 * chain rule with the grid's span and curvature. Nodes below the axis are folded back, and the
 * widest reach either side of the diagonal becomes the bandwidth.
 */
#include "accurate/RadialOperator.h"

#include <algorithm>
#include <cmath>

namespace vellmar::accurate {

std::vector<double> DifferenceWeights(std::span<const double> x, int order) {
    // Fornberg (1988), evaluation point 0.
    const int n = static_cast<int>(x.size());
    std::vector<std::vector<double>> c(n, std::vector<double>(order + 1, 0.0));
    double c1 = 1.0;
    c[0][0] = 1.0;
    for (int i = 1; i < n; ++i) {
        const int mn = std::min(i, order);
        double c2 = 1.0;
        for (int j = 0; j < i; ++j) {
            const double c3 = x[i] - x[j];
            c2 *= c3;
            // Row i must be filled while c[i - 1] still holds the previous pass's weights; the
            // update below overwrites them. k runs downwards because each entry needs the old k -
            // 1 value.
            if (j == i - 1) {
                for (int k = mn; k >= 1; --k)
                    c[i][k] = c1 * (k * c[i - 1][k - 1] - x[i - 1] * c[i - 1][k]) / c2;
                c[i][0] = -c1 * x[i - 1] * c[i - 1][0] / c2;
            }
            for (int k = mn; k >= 1; --k)
                c[j][k] = (x[i] * c[j][k] - k * c[j][k - 1]) / c3;
            c[j][0] = x[i] * c[j][0] / c3;
        }
        c1 = c2;
    }
    std::vector<double> w(n);
    for (int i = 0; i < n; ++i)
        w[i] = c[i][order];
    return w;
}

RadialOperator MakeRadialOperator(const RadialGrid& grid) {
    const int n = grid.Intervals();
    RadialOperator op;
    op.rows.resize(n);
    for (int i = 0; i < n; ++i) {
        // Offsets in ξ-steps: centred where the wall allows, else the six ending on it.
        std::vector<double> offsets;
        if (i + 2 <= n) {
            offsets = {-2, -1, 0, 1, 2};
        } else {
            // Only i = n - 1 comes here; the sixth node makes up for the accuracy lost with the
            // symmetry.
            offsets = {-4, -3, -2, -1, 0, 1};
        }
        const std::vector<double> d1 = DifferenceWeights(offsets, 1);
        const std::vector<double> d2 = DifferenceWeights(offsets, 2);
        const double rp = grid.span[i];        // r' Δξ
        const double rpp = grid.curvature[i];  // r'' Δξ²
        RadialOperator::Row& row = op.rows[i];
        std::array<double, 2 * RadialOperator::MaxStencil> w{};  // by node, from i - 4
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            double value;
            if (i == 0) {
                // On the axis f'/r tends to f'', hence the 2, and r'' is zero there.
                value = 2.0 * d2[k] / (rp * rp);
            } else {
                value = (d2[k] - (rpp / rp) * d1[k]) / (rp * rp) + d1[k] / (rp * grid.r[i]);
            }
            // Nodes below the axis are the mirror images of those above it.
            const int node = std::abs(i + static_cast<int>(offsets[k]));
            // Adds rather than assigns, since folded offsets can coincide: for i = 1, offsets -2
            // and 0 both land on node 1.
            w[node - i + 4] += value;
        }
        int lo = 2 * RadialOperator::MaxStencil, hi = -1;
        for (int k = 0; k < 2 * RadialOperator::MaxStencil; ++k) {
            if (w[k] != 0.0) {
                lo = std::min(lo, k);
                hi = std::max(hi, k);
            }
        }
        row.first = i - 4 + lo;
        row.count = hi - lo + 1;
        for (int k = 0; k < row.count; ++k)
            row.weight[k] = w[lo + k];
        op.lowerBand = std::max(op.lowerBand, i - row.first);
        op.upperBand = std::max(op.upperBand, row.first + row.count - 1 - i);
    }
    return op;
}

}  // namespace vellmar::accurate
