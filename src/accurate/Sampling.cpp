#include "accurate/Sampling.h"

#include <algorithm>

namespace vellmar::accurate {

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
    // Stencil k-1 .. k+2, shifted inside at the wall; below the axis the mirror images.
    int first = std::min(k - 1, last - 3);
    double x[4], v[4];
    for (int m = 0; m < 4; ++m) {
        const int j = first + m;
        x[m] = j >= 0 ? nodes[j] : -nodes[-j];
        v[m] = value[j >= 0 ? j : -j];
    }
    double sum = 0.0;
    for (int m = 0; m < 4; ++m) {
        double w = 1.0;
        for (int l = 0; l < 4; ++l) {
            if (l != m)
                w *= (radius - x[l]) / (x[m] - x[l]);
        }
        sum += w * v[m];
    }
    return sum;
}

}  // namespace vellmar::accurate
