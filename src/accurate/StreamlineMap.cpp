/*
 * Moves a temperature profile through a change of section by matching flow fractions instead of
 * radii. FlowFractions turns a velocity profile into ψ, RadiusOfFraction inverts it on the
 * upstream grid, and Bounded reads the upstream temperature at the radius found. MapAcrossJoint
 * repeats this as a fixed-point loop, because the downstream velocity, and so the downstream ψ,
 * depends on the temperatures being mapped.
 */
#include "accurate/StreamlineMap.h"

#include <algorithm>
#include <cmath>

#include "accurate/FlowProfile.h"
#include "accurate/Sampling.h"
#include "kernels/Error.h"
#include "kernels/FloatFault.h"

namespace vellmar::accurate {

std::vector<double> FlowFractions(const RadialGrid& grid, std::span<const double> velocity) {
    const std::size_t size = velocity.size();
    std::vector<double> flux(size), beyond(size);
    for (std::size_t i = 0; i < size; ++i)
        flux[i] = grid.r[i] * velocity[i];  // odd in r, as the quadrature wants
    // The integral runs inward from the wall, so beyond[0] is the whole flow, up to a constant
    // factor that cancels in the ratio below; it must not be zero.
    IntegrateFromWall(grid, flux, beyond);
    std::vector<double> psi(size);
    for (std::size_t i = 0; i < size; ++i)
        psi[i] = 1.0 - beyond[i] / beyond[0];
    // Exact ends are what RadiusOfFraction's search relies on: any target strictly between 0 and 1
    // then has a node at or below it and a node above it.
    psi.front() = 0.0;
    psi.back() = 1.0;
    return psi;
}

namespace {

// The radius on `grid` where the interpolated ψ is `target`.
double RadiusOfFraction(const RadialGrid& grid, std::span<const double> psi, double target) {
    const std::size_t last = psi.size() - 1;
    if (target <= 0.0)
        return 0.0;
    if (target >= 1.0)
        return grid.r[last];
    // Needs ψ ascending. With ψ = 0, 0.2, 0.7, 1 and target 0.5 the search stops at index 2, so k
    // = 1 and the root lies between nodes 1 and 2.
    const auto it = std::upper_bound(psi.begin(), psi.end(), target);
    const std::size_t k = static_cast<std::size_t>(it - psi.begin()) - 1;  // psi[k] <= target
    if (psi[k] == target)
        return grid.r[k];
    double lo = grid.r[k], hi = grid.r[k + 1];
    double flo = psi[k] - target, fhi = psi[k + 1] - target;
    // Regula falsi with the Illinois halving, kept inside the bracket.
    int side = 0;
    for (int it2 = 0; it2 < 100 && hi - lo > 1e-15 * grid.r[last]; ++it2) {
        // The secant's zero: lo = 1, hi = 2, flo = -0.3 and fhi = 0.2 give r = 1.6. When rounding
        // puts r on an end, or it is not a number, the step bisects instead.
        double r = lo - flo * (hi - lo) / (fhi - flo);
        if (!(r > lo && r < hi))
            r = 0.5 * (lo + hi);
        const double f = ProfileSampler(grid.r, r)(psi) - target;
        if (f == 0.0)
            return r;
        if ((f < 0.0) == (flo < 0.0)) {
            lo = r;
            flo = f;
            // The same end has moved twice running, so the value kept at the other end is halved
            // to draw the next secant point towards it; otherwise that end could stay put and
            // convergence would be slow.
            if (side == -1)
                fhi *= 0.5;
            side = -1;
        } else {
            hi = r;
            fhi = f;
            if (side == 1)
                flo *= 0.5;
            side = 1;
        }
    }
    return 0.5 * (lo + hi);
}

// The profile `value` at `r`, bounded by the nodes around it.
double Bounded(const RadialGrid& grid, std::span<const double> value, double r) {
    const double v = ProfileSampler(grid.r, r)(value);
    const auto it = std::lower_bound(grid.r.begin(), grid.r.end(), r);
    const int last = grid.Intervals();
    const int k = std::clamp(static_cast<int>(it - grid.r.begin()), 0, last);
    double lo = value[k], hi = value[k];
    // Six nodes, three on each side of r: between nodes 4 and 5, k is 5 and the range is 2 to 7.
    // It is cut short at the axis and the wall.
    for (int j = std::max(0, k - 3); j <= std::min(last, k + 2); ++j) {
        lo = std::min(lo, value[j]);
        hi = std::max(hi, value[j]);
    }
    return std::clamp(v, lo, hi);
}

}  // namespace

JointMap MapAcrossJoint(const RadialGrid& from, std::span<const double> velocity,
                        std::span<const double> temp, const EnergyModel& to) {
    const std::vector<double> psiFrom = FlowFractions(from, velocity);
    const std::size_t size = to.grid.r.size();
    JointMap map;
    // The first guess: the same fraction of the radius.
    map.temp.resize(size);
    for (std::size_t i = 0; i < size; ++i)
        map.temp[i] = Bounded(from, temp, from.radius * to.grid.r[i] / to.grid.radius);
    std::vector<double> logShift(size), next(size);
    FlowProfile flow;
    flow.G = 1.0;
    // The floor of 1 keeps the stopping tolerance above zero for temperatures near 0; a largest
    // value of 200 gives 2e-12.
    double scale = 1.0;
    for (double t : temp)
        scale = std::max(scale, std::fabs(t));
    for (int round = 0; round < 50; ++round) {
        if (!LogShiftFactors(to.curve->Law(), map.temp, logShift))
            CheckFloatFaults("in the shift factor at a joint of the flow path");
        SolveFlowProfile(to.grid, *to.curve, logShift, to.flowRate, flow);
        const std::vector<double> psiTo = FlowFractions(to.grid, flow.velocity);
        double change = 0.0;
        for (std::size_t i = 0; i < size; ++i) {
            next[i] = Bounded(from, temp, RadiusOfFraction(from, psiFrom, psiTo[i]));
            change = std::max(change, std::fabs(next[i] - map.temp[i]));
        }
        map.temp.swap(next);
        if (change <= 1e-14 * scale)
            break;
    }
    // The last swap changed the temperatures after the flow was solved, so the flow is solved once
    // more; the bulk temperature below then pairs a velocity with its own temperatures.
    if (!LogShiftFactors(to.curve->Law(), map.temp, logShift))
        CheckFloatFaults("in the shift factor at a joint of the flow path");
    SolveFlowProfile(to.grid, *to.curve, logShift, to.flowRate, flow);
    CheckFloatFaults("at a joint of the flow path");
    map.bulkChange = std::fabs(BulkTemperature(to.grid, flow.velocity, map.temp) -
                               BulkTemperature(from, velocity, temp));
    return map;
}

}  // namespace vellmar::accurate
