#include "accurate/Sampling.h"

#include <algorithm>

namespace vellmar::accurate {

namespace {
constexpr int Points = 6;  // a quintic: sixth order, as accurate as the solution needs
}

double InterpolateProfile(std::span<const double> nodes, std::span<const double> value,
                          double radius) {
    const int last = static_cast<int>(nodes.size()) - 1;
    if (radius <= 0.0)
        return value[0];
    if (radius >= nodes[last])
        return value[last];
    const int k =
        static_cast<int>(std::upper_bound(nodes.begin(), nodes.end(), radius) - nodes.begin()) - 1;
    if (nodes[k] == radius)
        return value[k];
    // Stencil k-2 .. k+3, shifted inside at the wall; below the axis the mirror images.
    const int first = std::min(k - (Points / 2 - 1), last - (Points - 1));
    double x[Points], v[Points];
    for (int m = 0; m < Points; ++m) {
        const int j = first + m;
        x[m] = j >= 0 ? nodes[j] : -nodes[-j];
        v[m] = value[j >= 0 ? j : -j];
    }
    double sum = 0.0;
    for (int m = 0; m < Points; ++m) {
        double w = 1.0;
        for (int l = 0; l < Points; ++l) {
            if (l != m)
                w *= (radius - x[l]) / (x[m] - x[l]);
        }
        sum += w * v[m];
    }
    return sum;
}

}  // namespace vellmar::accurate
