/*
 * Turns the solved velocity field into a residence time for each radius node off the wall, then
 * into the mean and the cumulative distribution over the outlet flow. The times are first
 * multiplied by the outlet velocity, and both the mean and the distribution are built on that
 * product. For each time on a logarithmic grid the flow within is summed layer by layer, a layer
 * being settled by the signs at its two nodes or, where they differ, by bisection.
 */
#include "design/ResidenceTime.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vellmar {

namespace {

// Outlet flow of one layer through the parts where t u_out − P ≥ 0, that is where the
// streamlines have stayed at most t.
double LayerFlowWithin(const RadialQuadrature& q, std::size_t layer, std::span<const double> u,
                       std::span<const double> product, double t, double wholeLayer) {
    const double a = q.Radius(layer);
    const double b = q.Radius(layer + 1);
    // With u_out = 0 and a positive product at the wall, cb is negative there for every t, so the
    // outermost layer is never taken whole.
    const double ca = t * u[layer] - product[layer];
    const double cb = t * u[layer + 1] - product[layer + 1];
    if (ca >= 0.0 && cb >= 0.0) {
        return wholeLayer;
    }
    if (ca < 0.0 && cb < 0.0) {
        return 0.0;
    }
    // Bisection for the crossing radius on the layer's interpolants; 60 halvings reach the
    // resolution of a double.
    double lo = a;
    double hi = b;
    // lo stays on the inner node's side of the crossing and hi on the outer node's, whichever of
    // the two is within, so one loop serves both cases.
    const bool innerWithin = ca >= 0.0;
    for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (lo + hi);
        const double c = t * q.Value(layer, u, mid) - q.Value(layer, product, mid);
        if ((c >= 0.0) == innerWithin) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    const double x = 0.5 * (lo + hi);
    return innerWithin ? q.PartialIntegral(layer, u, a, x) : q.PartialIntegral(layer, u, x, b);
}

}  // namespace

void ComputeResidenceTimes(const FlowSolution& s, const RadialQuadrature& q,
                           const DesignOptions& options, DesignQuantities& out) {
    const std::size_t n = s.NodeCount();
    const std::size_t m = s.StationCount();
    const std::size_t last = m - 1;

    // The wall node is left out because 1/u has no finite value there.
    out.streamlineRadius.assign(s.Radius.begin(), s.Radius.end() - 1);
    out.residenceTime.assign(n - 1, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        double t = 0.0;
        for (std::size_t j = 1; j < m; ++j) {
            t += 0.5 * (s.Z[j] - s.Z[j - 1]) * (1.0 / s.U(j - 1, i) + 1.0 / s.U(j, i));
        }
        out.residenceTime[i] = t;
    }
    out.minResidenceTime = *std::min_element(out.residenceTime.begin(), out.residenceTime.end());

    std::vector<double> outlet(n);
    std::vector<double> product(n);  // t u_out [cm]
    for (std::size_t i = 0; i < n; ++i) {
        outlet[i] = s.U(last, i);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        product[i] = out.residenceTime[i] * outlet[i];
    }
    // Wall limit of t u_out: near the wall u(r, z) ≈ γw(z) (R − r).
    double wallLimit = 0.0;
    const double outletShear = s.WallShearRate[last];
    for (std::size_t j = 1; j < m; ++j) {
        wallLimit += 0.5 * (s.Z[j] - s.Z[j - 1]) *
                     (outletShear / s.WallShearRate[j - 1] + outletShear / s.WallShearRate[j]);
    }
    // Must be set before the integral of the product below, which draws on the wall node too.
    product[n - 1] = wallLimit;

    const double flow = q.Integral(outlet);
    out.meanResidenceTime = q.Integral(product) / flow;

    std::vector<double> layerFlow(n - 1);
    // The whole-layer flows do not depend on t, so they are computed once and reused for each
    // time.
    for (std::size_t l = 0; l + 1 < n; ++l) {
        layerFlow[l] = q.LayerIntegral(l, outlet);
    }
    // Both ends count: 10 steps per decade over 2 decades give 21 times, from the shortest
    // residence time to 100 times it.
    const int steps = options.residenceTimeStepsPerDecade * options.residenceTimeDecades;
    out.residenceTimeDistribution.clear();
    out.residenceTimeDistribution.reserve(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k) {
        const double t =
            out.minResidenceTime *
            std::pow(10.0, static_cast<double>(k) / options.residenceTimeStepsPerDecade);
        double within = 0.0;
        for (std::size_t l = 0; l + 1 < n; ++l) {
            within += LayerFlowWithin(q, l, outlet, product, t, layerFlow[l]);
        }
        // The clamp keeps small numerical errors in the summed layers from giving a share below 0
        // or above 1.
        out.residenceTimeDistribution.push_back({t, std::clamp(within / flow, 0.0, 1.0)});
    }
}

}  // namespace vellmar
