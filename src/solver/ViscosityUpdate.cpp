// Shear rates and viscosities from the velocity profile, and the test that the layer
// viscosities have settled.

#include <cmath>

#include "kernels/SutMod.h"
#include "solver/Extended.h"
#include "solver/FlowState.h"

namespace vellmar {

namespace {

// Accepted relative viscosity change at a probe layer.
constexpr Extended ViscosityTolerance = 0.01L;

bool ProbeSettled(const FlowState& s, int layer) {
    const double before = s.MidViscosity[layer];
    return std::fabs((Ext(s.NewMidViscosity[layer]) - before) / before) <= ViscosityTolerance;
}

}  // namespace

bool UpdateViscosities(FlowState& s) {
    const RunParameters& p = *s.Params;
    const int nr = s.NumLayers;
    const int n = s.NodeCount;
    const auto& u = s.NodeVelocity;

    // Velocity gradients by the second-order backward difference
    // (3u_k - 4u_(k-1) + u_(k-2)) / (2h); the wall node uses it too. On the axis the
    // symmetric profile has zero gradient, and node 2 borrows the mirror value u_0 = u_2.
    const Extended factor = -1.0L / (2.0L * s.DeltaR);
    s.NodeShear[1] = 0.0;
    s.NodeShear[2] = Dbl(factor * (4.0L * u[1] - 4.0L * u[2]));
    for (int k = 3; k <= n; ++k) {
        s.NodeShear[k] = Dbl(factor * (-3.0L * u[k] + 4.0L * u[k - 1] - Ext(u[k - 2])));
    }

    if (s.Options.plainViscosity) {
        for (int i = 1; i <= nr; ++i) {
            s.MidShear[i] = Dbl((Ext(s.NodeShear[i]) + s.NodeShear[i + 1]) / 2.0L);
            s.NewMidViscosity[i] =
                SutterbyViscosity(s.MidTemp[i], std::fabs(s.MidShear[i]), p.Eta0, p.SutterbyA,
                                  p.SutterbyB, p.ShiftAA, p.ShiftBB);
        }
    } else {
        // The shift factor depends on the temperature alone, which changes only between
        // stations: evaluate it once per layer and station.
        if (!s.ShiftFactorsCurrent) {
            for (int i = 1; i <= nr; ++i) {
                s.MidShiftFactor[i] = ShiftFactor(s.MidTemp[i], p.ShiftAA, p.ShiftBB);
            }
            s.ShiftFactorsCurrent = true;
        }
        for (int i = 1; i <= nr; ++i) {
            s.MidShear[i] = Dbl((Ext(s.NodeShear[i]) + s.NodeShear[i + 1]) / 2.0L);
            s.NewMidViscosity[i] = ShiftedSutterbyViscosity(
                s.MidShiftFactor[i], std::fabs(s.MidShear[i]), p.Eta0, p.SutterbyA, p.SutterbyB);
        }
    }
    s.Counts.viscosityEvaluations += nr;

    // Only the probes decide; the comparison is with the viscosities that made the profile.
    const bool settled = ProbeSettled(s, s.QuarterLayer1) && ProbeSettled(s, s.QuarterLayer2) &&
                         ProbeSettled(s, s.QuarterLayer3);
    for (int i = 1; i <= nr; ++i) {
        s.MidViscosity[i] = s.NewMidViscosity[i];
    }
    return settled;
}

}  // namespace vellmar
