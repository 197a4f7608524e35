#include "accurate/RadialGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellmar::accurate {

RadialGrid WallClusteredGrid(double radius, int intervals, double beta) {
    RadialGrid g;
    g.radius = radius;
    g.stretching = beta;
    const int n = intervals;
    const double h = 1.0 / n;
    const double scale = radius / std::tanh(beta);
    g.r.resize(n + 1);
    g.span.resize(n + 1);
    g.curvature.resize(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = std::tanh(beta * i * h);
        g.r[i] = scale * t;
        g.span[i] = scale * beta * (1.0 - t * t) * h;
        g.curvature[i] = -2.0 * scale * beta * beta * t * (1.0 - t * t) * h * h;
    }
    g.r[0] = 0.0;
    g.r[n] = radius;
    // The trapezoidal rule in ξ with Gregory's sixth-order end corrections: the integrands
    // are smooth in ξ but not periodic, and the end weights take out the Euler-Maclaurin
    // terms up to the fifth derivative.
    static constexpr double kEnd[5] = {95.0 / 288.0, 317.0 / 240.0, 23.0 / 30.0, 793.0 / 720.0,
                                       157.0 / 160.0};
    g.flowWeight.assign(n + 1, 0.0);
    g.areaWeight.assign(n + 1, 0.0);
    for (int i = 0; i <= n; ++i) {
        const int e = std::min(i, n - i);
        const double w = e < 5 ? kEnd[e] : 1.0;
        g.flowWeight[i] = std::numbers::pi * g.r[i] * g.r[i] * w * g.span[i];
        g.areaWeight[i] = g.r[i] * w * g.span[i];
    }
    g.logHalfRadius.assign(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        g.logHalfRadius[i] = std::log(0.5 * g.r[i]);
    return g;
}

void IntegrateFromWall(const RadialGrid& grid, std::span<const double> rate,
                       std::span<double> profile) {
    // F = γ dr/dξ Δξ is odd in ξ, so F(-ξ_1) = -F_1 stands in below the axis; next to the
    // wall the cubic is taken one-sided. Each interval's integral is kept between half the
    // interval's width times the smaller of its end values and twice the width times the
    // larger: a resolved profile's cubic is never near those bounds, but where the profile
    // is not yet resolved (the first steps at a cooled wall, where γ drops sharply across
    // the last nodes) the one-sided cubic could undershoot to a vanishing or negative
    // velocity.
    const int n = grid.Intervals();
    auto f = [&](int i) { return i < 0 ? -rate[-i] * grid.span[-i] : rate[i] * grid.span[i]; };
    auto limited = [&](int k, double integral) {
        const double width = grid.r[k + 1] - grid.r[k];
        const double lo = 0.5 * width * std::min(rate[k], rate[k + 1]);
        const double hi = 2.0 * width * std::max(rate[k], rate[k + 1]);
        return std::clamp(integral, lo, hi);
    };
    profile[n] = 0.0;
    profile[n - 1] =
        limited(n - 1, (f(n - 3) - 5.0 * f(n - 2) + 19.0 * f(n - 1) + 9.0 * f(n)) / 24.0);
    for (int k = n - 2; k >= 0; --k) {
        profile[k] = profile[k + 1] +
                     limited(k, (-f(k - 1) + 13.0 * f(k) + 13.0 * f(k + 1) - f(k + 2)) / 24.0);
    }
}

}  // namespace vellmar::accurate
