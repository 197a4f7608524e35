#include "accurate/FlowProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "accurate/KinkQuadrature.h"
#include "kernels/Error.h"

namespace vellmar::accurate {

namespace {

// ln τc of each of the law's kinks, once per law.
void TakeKinks(const ViscosityLaw& law, FlowProfile& flow) {
    if (flow.kinkLaw == &law)
        return;
    flow.kinkLaw = &law;
    flow.logKinkStress.clear();
    for (double g : law.ReferenceKinks())
        flow.logKinkStress.push_back(std::log(g * law.ReferenceViscosity(g)));
}

// The error of the flow-rate sum Σ e_i (e_i = w_i φ_i in flow.integrand, w_i Gregory's
// weights) from the kinks inside the tube at ln G = `logG`, and its derivative with ln G
// into `derivative`: the error is linear in the φ_i, which change as e^(y_i) with
// dy_i/d ln G = q_i, and the kink moves with G. Near the wall, where the grid crowds, the
// kink crosses nodes quickly as G changes, and Newton's method needs that share.
double FlowRateKinkError(const RadialGrid& grid, double logG, std::span<const double> q,
                         FlowProfile& flow, double& derivative) {
    const int n = grid.Intervals();
    double error = 0.0;
    derivative = 0.0;
    std::vector<double> phi(flow.integrand.size()), moved(flow.integrand.size());
    for (double logStress : flow.logKinkStress) {
        const double kink = KinkNode(grid, logG, logStress);
        if (!(kink > 0.0))
            continue;
        for (int i = 0; i <= n; ++i) {
            phi[i] = flow.integrand[i] / GregoryWeight(i, n);
            moved[i] = i == 0 ? 0.0 : phi[i] * q[i];
        }
        error += KinkRuleError(phi, kink);
        // d t_c / d ln G from t_c = N atanh(f tanh β)/β, f = 2τc/(G R) ∝ 1/G.
        const double beta = grid.stretching;
        const double f = 2.0 * std::exp(logStress - logG) / grid.radius * std::tanh(beta);
        const double moves = -n / beta * f / (1.0 - f * f);
        // The difference is taken within the kink's interval: the cubics change their nodes
        // where it crosses one, and a difference across that step would be no derivative.
        const double cell = std::floor(kink);
        const double high = std::min(kink + 1e-3, cell + 1.0 - 1e-6);
        const double low = std::min(std::max(kink - 1e-3, cell), high - 1e-4);
        derivative += moves * (KinkRuleError(phi, high) - KinkRuleError(phi, low)) / (high - low);
        derivative += KinkRuleError(moved, kink);
    }
    return error;
}

}  // namespace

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
    TakeKinks(curve.Law(), flow);
    const bool kinked = !flow.logKinkStress.empty();
    if (kinked)
        flow.integrand.assign(size, 0.0);

    const double logQ = std::log(flowRate);
    double logG = std::log(flow.G);
    // Flow rate and d ln Q / d ln G for the current ln g at every node.
    // Across a kink the sum is corrected by the rule's error there.
    auto flowRateOf = [&](double& derivative) {
        double sum = 0.0, slope = 0.0;
        for (int i = 1; i <= n; ++i) {
            const double rate = std::exp(y[i] - logShift[i]);
            flow.shearRate[i] = rate;
            const double e = grid.flowWeight[i] * rate;
            sum += e;
            slope += e * q[i];
            if (kinked)
                flow.integrand[i] = e;
        }
        derivative = slope / sum;
        if (kinked) {
            double change = 0.0;
            sum -= FlowRateKinkError(grid, logG, q, flow, change);
            // The correction's share of the slope is a small one wherever the grid resolves
            // the kink; on a coarse grid, next to the wall, its difference quotient can swamp
            // the rest, and then the smooth slope serves Newton better.
            const double corrected = (slope - change) / sum;
            if (corrected > 0.5 * derivative && corrected < 2.0 * derivative)
                derivative = corrected;
        }
        return sum;
    };
    // Newton with the tabulated inverse (good to about 1e-9 even near a kink), until a step below 3e-5 leaves
    // an error of about its square, 1e-9: the final step below, with polished values, then
    // leaves the square of that, below round-off.
    // Steps are capped at 3 in ln G, so the limit lets a first guess anywhere in the range
    // of double precision come in; a good guess converges in a few.
    bool converged = false;
    double above = std::numeric_limits<double>::infinity();  // ln G with too large a flow
    double below = -above;                                   // ... and too small a one
    int bracketed = 0;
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
        if (kinked) {
            // On a coarse grid the kink's correction steps a little where the kink crosses a
            // node, and Newton's method can hop over that step for ever: a bracket of the
            // root, bisected when a step would leave it, ends that at the step itself.
            (std::log(q0) > logQ ? above : below) = logG;
            if (std::isfinite(above) && std::isfinite(below)) {
                const double next = logG + step;
                if (!(next > std::min(above, below) && next < std::max(above, below)) ||
                    ++bracketed > 20) {
                    step = 0.5 * (above + below) - logG;
                }
                if (std::fabs(above - below) < 3e-5) {
                    logG += step;
                    converged = true;
                    break;
                }
            }
        }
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
        // The last step moved ln g by q·step, whose square the update above already leaves
        // out: the rate of the last flow-rate sum times e^(q·step) to the second order is as
        // exact, without an exponential.
        const double change = q[i] * step;
        const double gamma = flow.shearRate[i] * (1.0 + change * (1.0 + 0.5 * change));
        flow.shearRate[i] = gamma;
        flow.dissipation[i] = 0.5 * flow.G * grid.r[i] * gamma / MechanicalEquivalent;
    }
    flow.kinkNodes.clear();
    for (double logStress : flow.logKinkStress) {
        const double kink = KinkNode(grid, logG, logStress);
        if (kink > 0.0)
            flow.kinkNodes.push_back(kink);
    }
    std::sort(flow.kinkNodes.begin(), flow.kinkNodes.end());
    if (flow.kinkNodes.empty())
        IntegrateFromWall(grid, flow.shearRate, flow.velocity);
    else
        IntegrateFromWallAcrossKinks(grid, flow.shearRate, flow.kinkNodes, flow.velocity);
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
