#include "accurate/FlowProfile.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "kernels/Error.h"

namespace vellmar::accurate {

void SolveFlowProfile(const RadialGrid& grid, const FlowCurveInverse& curve,
                      std::span<const double> logShift, double flowRate, FlowProfile& flow) {
    const int n = grid.Intervals();
    const auto size = static_cast<std::size_t>(n + 1);
    flow.shearRate.resize(size);
    flow.velocity.resize(size);
    flow.dissipation.resize(size);
    ++flow.solutions;
    std::vector<double>& y = flow.logReducedRate;
    std::vector<double>& q = flow.logSlope;
    y.resize(size);
    q.resize(size);
    const std::vector<double>& halfLogR = grid.logHalfRadius;

    const double logQ = std::log(flowRate);
    double logG = std::log(flow.G);
    // Flow rate and d ln Q / d ln G for the current ln g at every node.
    auto flowRateOf = [&](double& derivative) {
        double sum = 0.0, slope = 0.0;
        for (int i = 1; i <= n; ++i) {
            const double e = grid.flowWeight[i] * std::exp(y[i] - logShift[i]);
            sum += e;
            slope += e * q[i];
        }
        derivative = slope / sum;
        return sum;
    };
    // Newton with the tabulated inverse (good to about 1e-9 even near a kink), until a step below 3e-5 leaves
    // an error of about its square, 1e-9: the final step below, with polished values, then
    // leaves the square of that, below round-off.
    // Steps are capped at 3 in ln G, so the limit lets a first guess anywhere in the range
    // of double precision come in; a good guess converges in a few.
    bool converged = false;
    for (int it = 0; it < 500; ++it) {
        for (int i = 1; i <= n; ++i)
            curve.Guess(logG + halfLogR[i], y[i], q[i]);
        double d = 0.0;
        const double q0 = flowRateOf(d);
        if (!(q0 > 0.0 && q0 <= std::numeric_limits<double>::max() && std::isfinite(d))) {
            char text[240];
            std::snprintf(text, sizeof text,
                          "The flow rate at the pressure gradient %.6g gf/cm3 is beyond double "
                          "precision (%.6g cm3/s): the viscosity law's parameters put the flow "
                          "out of range",
                          std::exp(logG), q0);
            throw ComputationError(text);
        }
        double step = -(std::log(q0) - logQ) / d;
        if (std::fabs(step) > 3.0)
            step = std::copysign(3.0, step);
        logG += step;
        if (std::fabs(step) < 3e-5) {
            converged = true;
            break;
        }
    }
    if (!converged) {
        char text[120];
        std::snprintf(text, sizeof text,
                      "The pressure gradient for the flow rate %.6g cm3/s was not found", flowRate);
        throw ComputationError(text);
    }
    // Every node to round-off (the table's value where it holds it, else polished with the
    // law), then one more Newton step on G with these values; each ln g follows that last step to first order, leaving an error of
    // the step's square, far below round-off.
    for (int i = 1; i <= n; ++i)
        y[i] = curve.Exact(logG + halfLogR[i], q[i]);
    double d = 0.0;
    const double q1 = flowRateOf(d);
    const double step = -(std::log(q1) - logQ) / d;
    logG += step;
    for (int i = 1; i <= n; ++i)
        y[i] += q[i] * step;

    flow.G = std::exp(logG);
    flow.shearRate[0] = 0.0;
    flow.dissipation[0] = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double gamma = std::exp(y[i] - logShift[i]);
        flow.shearRate[i] = gamma;
        flow.dissipation[i] = 0.5 * flow.G * grid.r[i] * gamma / MechanicalEquivalent;
    }
    IntegrateFromWall(grid, flow.shearRate, flow.velocity);
}

double BulkTemperature(const RadialGrid& grid, std::span<const double> velocity,
                       std::span<const double> temp) {
    double flux = 0.0, flow = 0.0;
    for (std::size_t i = 0; i < velocity.size(); ++i) {
        const double w = velocity[i] * grid.areaWeight[i];
        flux += w * temp[i];
        flow += w;
    }
    return flux / flow;
}

}  // namespace vellmar::accurate
