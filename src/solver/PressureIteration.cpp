// The pressure gradient that drives the prescribed flow through the current viscosities.

#include <cmath>
#include <string>

#include "kernels/Error.h"
#include "kernels/FloatFault.h"
#include "solver/Extended.h"
#include "solver/FlowState.h"

namespace vellmar {

namespace {

// 2π at the solver's seven-decimal π.
constexpr Extended TwoPi = 6.2831852L;
// Accepted relative flow error.
constexpr Extended FlowTolerance = 0.003L;

}  // namespace

void StartPass(FlowState& s) {
    // Opposite signs to the errors they will hold: their product turns negative only once
    // this pass has seen errors of both signs, so brackets of an earlier pass never count.
    s.HighError = -1.0;
    s.LowError = 1.0;
}

void ComputeFlow(FlowState& s) {
    const int nr = s.NumLayers;
    const double dr = s.DeltaR;
    const double gradient = s.PressureGradient;

    // Integrate du/dr = -G·r/(2μ) across each layer from the no-slip wall inwards, each
    // layer with its own viscosity.
    s.NodeVelocity[nr + 1] = 0.0;
    for (int i = nr; i >= 1; --i) {
        s.NodeVelocity[i] = Dbl(Ext(gradient) / (4.0L * s.MidViscosity[i]) * s.RadiusSum[i] * dr +
                                s.NodeVelocity[i + 1]);
    }
    for (int i = 1; i <= nr; ++i) {
        s.MidVelocity[i] = Dbl((Ext(s.NodeVelocity[i]) + s.NodeVelocity[i + 1]) / 2.0L);
    }

    // Flow of each ring: the integral of 2πr·u(r) for u linear between the two nodes,
    // u = a·r + b, with DeltaR standing for the ring width.
    double flow = 0.0;
    for (int i = 1; i <= nr; ++i) {
        const double r2 = s.NodeRadius[i + 1];
        const double u1 = s.NodeVelocity[i];
        const double u2 = s.NodeVelocity[i + 1];
        const double slope = Dbl((Ext(u2) - u1) / s.RadiusDiff[i]);
        const double intercept = Dbl(Ext(u2) - Ext(slope) * r2);
        s.RingFlow[i] = Dbl(TwoPi * (Ext(slope) / 3.0L * s.RadiusSquares[i] * dr +
                                     Ext(intercept) / 2.0L * s.RadiusSum[i] * dr));
        flow = Dbl(Ext(flow) + s.RingFlow[i]);
    }
    s.ComputedFlowRate = flow;
}

bool PressureIteration(FlowState& s) {
    ComputeFlow(s);
    ++s.Counts.pressureIterations;

    const double target = s.Params->FlowRate;
    if (std::fabs((Ext(s.ComputedFlowRate) - target) / target) <= FlowTolerance) {
        return true;
    }

    // Remember the latest iterate of each sign and the gradient one fixed step against
    // the error.
    s.FlowError = Dbl(Ext(s.ComputedFlowRate) - target);
    if (s.FlowError > 0.0) {
        s.HighError = s.FlowError;
        s.HighGradient = s.PressureGradient;
        s.SteppedGradient = Dbl(Ext(s.PressureGradient) - s.GradientStep);
    } else if (s.FlowError < 0.0) {
        s.LowError = s.FlowError;
        s.LowGradient = s.PressureGradient;
        s.SteppedGradient = Dbl(Ext(s.PressureGradient) + s.GradientStep);
    }

    // Once the pass has bracketed the target, take the zero of the straight line through
    // the two brackets (false position); until then, step. The product is formed in long
    // double: in doubles it underflows to zero for tiny flow rates.
    if (Ext(s.HighError) * Ext(s.LowError) < 0.0L) {
        const double slope =
            Dbl((Ext(s.HighError) - s.LowError) / (Ext(s.HighGradient) - s.LowGradient));
        const double intercept = Dbl(Ext(s.HighError) - Ext(slope) * s.HighGradient);
        s.PressureGradient = Dbl(-Ext(intercept) / slope);
    } else {
        s.PressureGradient = s.SteppedGradient;
    }
    return false;
}

void SolvePressureGradient(FlowState& s) {
    const std::int64_t limit = s.Options.maxIterationsPerPass;
    for (std::int64_t iteration = 1;; ++iteration) {
        const bool accepted = PressureIteration(s);
        CheckFloatFaults(s.Where());
        if (accepted) {
            return;
        }
        if (iteration >= limit) {
            throw ComputationError("Pressure-gradient iteration did not converge " +
                                   std::string(s.Where()));
        }
    }
}

}  // namespace vellmar
