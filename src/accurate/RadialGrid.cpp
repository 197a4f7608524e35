#include "accurate/RadialGrid.h"

#include <cmath>
#include <numbers>

namespace vellmar::accurate {

RadialGrid WallClusteredGrid(double radius, int intervals, double beta) {
    RadialGrid g;
    g.radius = radius;
    const int n = intervals;
    const double scale = radius / std::tanh(beta);
    auto map = [&](double xi) { return beta > 0.0 ? scale * std::tanh(beta * xi) : radius * xi; };
    g.r.resize(n + 1);
    for (int i = 0; i <= n; ++i)
        g.r[i] = map(static_cast<double>(i) / n);
    g.r[0] = 0.0;
    g.r[n] = radius;
    g.face.resize(n);
    for (int i = 0; i < n; ++i)
        g.face[i] = map((i + 0.5) / n);
    g.volume.resize(n + 1);
    double inner = 0.0;
    for (int i = 0; i < n; ++i) {
        g.volume[i] = 0.5 * (g.face[i] * g.face[i] - inner * inner);
        inner = g.face[i];
    }
    g.volume[n] = 0.5 * (radius * radius - inner * inner);
    g.flowWeight.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const double left = g.r[i] - g.r[i - 1];
        const double right = i < n ? g.r[i + 1] - g.r[i] : 0.0;
        g.flowWeight[i] = std::numbers::pi * g.r[i] * g.r[i] * 0.5 * (left + right);
    }
    g.logHalfRadius.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        g.logHalfRadius[i] = std::log(0.5 * g.r[i]);
    return g;
}

}  // namespace vellmar::accurate
