// The temperature profile of the next station: radial conduction with equal weights on the
// known and the new profile (Crank-Nicolson), axial convection with the current station's
// velocities, and the current station's viscous heating.

#include "kernels/FloatFault.h"
#include "kernels/LinEq.h"
#include "solver/Extended.h"
#include "solver/FlowState.h"

namespace vellmar {

namespace {

// Mechanical equivalent of heat [gf·cm/cal]: viscous dissipation in gf/(cm²·s) over this
// is heat in cal/(cm³·s).
constexpr Extended MechanicalEquivalent = 42723.0L;

// Axial convection weight ρ·cp·ū_i/Δz of layer i [cal/(cm³·s·℃)].
double Convection(const FlowState& s, int i) {
    const RunParameters& p = *s.Params;
    return Dbl(Ext(p.Density) * p.SpecificHeat * s.MidVelocity[i] / s.DeltaZ);
}

// Viscous heating μ̄_i·γ̄_i² of layer i [cal/(cm³·s)].
double Heating(const FlowState& s, int i) {
    return Dbl(Ext(s.MidViscosity[i]) * s.MidShear[i] * s.MidShear[i] / MechanicalEquivalent);
}

// Row r of a node off the axis (2 <= r <= NumLayers). Every layer quantity is that of
// layer r, on the wall side of node r. `wallKnown` is the wall node's current temperature,
// `wallNew` the one it takes; the interior rows never see them.
void WriteRow(FlowState& s, int r, bool wallRow, double wallKnown, double wallNew) {
    const auto& t = s.NodeTemp;
    const double a = s.EnergyA;
    const double b = s.EnergyB[r];
    const double c = Convection(s, r);
    const double d = Heating(s, r);
    // c - 2a - b, -c - 2a - b and a + b with the conduction weights k/(Δr·Δr) and
    // k/(2·Δr·Δr) unrounded; each serves both the matrix and the right-hand side.
    const double known = Dbl((Ext(c) - s.KOverDrSquared) - b);
    const double diagonal = Dbl((-Ext(c) - s.KOverDrSquared) - b);
    const double outer = Dbl(s.KOverTwoDrSquared + b);

    s.EnergyMatrix(r, r - 1) = a;
    s.EnergyMatrix(r, r) = diagonal;
    if (wallRow) {
        s.EnergyRhs[r] = Dbl(-Ext(d) - Ext(a) * t[r - 1] - Ext(known) * t[r] -
                             Ext(outer) * wallKnown - Ext(outer) * wallNew);
    } else {
        s.EnergyMatrix(r, r + 1) = outer;
        s.EnergyRhs[r] =
            Dbl(-Ext(d) - Ext(a) * t[r - 1] - Ext(known) * t[r] - Ext(outer) * t[r + 1]);
    }
}

}  // namespace

void AssembleEnergySystem(FlowState& s) {
    const int nr = s.NumLayers;
    const int n = s.NodeCount;
    const double wall = s.Params->WallTemperature;
    const auto& t = s.NodeTemp;

    // The wall node is held at the wall temperature; it is not an unknown.
    s.EnergySolution[n] = wall;

    // Axis row: the mirror node T_0 = T_2 makes the second difference 2(T_2 - T_1)/Δr²;
    // the curvature term has no share at the axis.
    const double twoA = s.EnergyTwoA;
    const double c1 = Convection(s, 1);
    const double d1 = Heating(s, 1);
    s.EnergyMatrix(1, 1) = Dbl(Ext(c1) + twoA);
    s.EnergyMatrix(1, 2) = -twoA;
    s.EnergyRhs[1] = Dbl((Ext(t[2]) - t[1]) * twoA + d1 + Ext(c1) * t[1]);

    // Row next to the wall: the known half takes the wall node as it stands (the inlet
    // temperature before the first step), the new half the wall temperature.
    WriteRow(s, nr, true, t[n], wall);

    for (int r = 2; r <= nr - 1; ++r) {
        WriteRow(s, r, false, 0.0, 0.0);
    }
}

void EnergyStep(FlowState& s) {
    AssembleEnergySystem(s);
    const int nr = s.NumLayers;
    if (s.Options.fullSweepSolver) {
        SolveLinearFullSweep(s.EnergyMatrix, s.EnergySolution, s.EnergyRhs, nr);
    } else {
        // Only the three diagonals of the matrix are ever written after the clearing at
        // set-up, so the solve may skip its own scan for that structure.
        SolveTridiagonalLinear(s.EnergyMatrix, s.EnergySolution, s.EnergyRhs, nr);
    }
    for (int i = 1; i <= nr + 1; ++i) {
        s.NodeTemp[i] = s.EnergySolution[i];
    }
    for (int i = 1; i <= nr; ++i) {
        s.MidTemp[i] = Dbl((Ext(s.NodeTemp[i]) + s.NodeTemp[i + 1]) / 2.0L);
    }
    s.ShiftFactorsCurrent = false;
    CheckFloatFaults(s.Where());
}

}  // namespace vellmar
