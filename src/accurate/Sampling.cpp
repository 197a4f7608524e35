#include "accurate/Sampling.h"

#include <algorithm>

namespace vellmar::accurate {

ProfileSampler::ProfileSampler(std::span<const double> nodes, double radius) {
    const int last = static_cast<int>(nodes.size()) - 1;
    // A radius on a node (the axis and the wall included) takes the node's value.
    const auto it = std::lower_bound(nodes.begin(), nodes.end(), radius);
    if (radius <= 0.0 || it == nodes.end() || *it == radius) {
        const int k = radius <= 0.0       ? 0
                      : it == nodes.end() ? last
                                          : static_cast<int>(it - nodes.begin());
        node_.fill(k);
        weight_.fill(0.0);
        weight_[0] = 1.0;
        return;
    }
    const int k = static_cast<int>(it - nodes.begin()) - 1;  // nodes[k] < radius < nodes[k+1]
    // Stencil k-2 .. k+3, shifted inside at the wall; below the axis the mirror images.
    const int first = std::min(k - (Points / 2 - 1), last - (Points - 1));
    std::array<double, Points> x{};
    for (int m = 0; m < Points; ++m) {
        const int j = first + m;
        x[m] = j >= 0 ? nodes[j] : -nodes[-j];
        node_[m] = j >= 0 ? j : -j;
    }
    for (int m = 0; m < Points; ++m) {
        double w = 1.0;
        for (int l = 0; l < Points; ++l) {
            if (l != m)
                w *= (radius - x[l]) / (x[m] - x[l]);
        }
        weight_[m] = w;
    }
}

double ProfileSampler::operator()(std::span<const double> value) const {
    double sum = 0.0;
    for (int m = 0; m < Points; ++m)
        sum += weight_[m] * value[node_[m]];
    return sum;
}

}  // namespace vellmar::accurate
