// Grid, inlet state and the quantities fixed for a run.

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "kernels/FloatFault.h"
#include "kernels/SutMod.h"
#include "solver/Extended.h"
#include "solver/FlowState.h"
#include "solver/GridPoints.h"

namespace vellmar {

namespace {

// π to seven decimals, not full precision: the solver's own constant. Every first estimate
// and every ring flow (through 2π) is formed with it, so it stays as it is to keep results
// reproducible to the last bit.
constexpr Extended Pi = 3.1415926L;

}  // namespace

std::string_view FlowState::Where() const {
    return std::string_view(WhereText.data());
}

void EnterStation(FlowState& s, int stationIndex) {
    s.StationIndex = stationIndex;
    static constexpr char prefix[] = "at station ";
    constexpr std::size_t prefixLength = sizeof(prefix) - 1;
    std::memcpy(s.WhereText.data(), prefix, prefixLength);
    char* const first = s.WhereText.data() + prefixLength;
    char* const last = s.WhereText.data() + s.WhereText.size() - 1;
    const auto result = std::to_chars(first, last, stationIndex);
    *result.ptr = '\0';
}

void SetUpFlow(FlowState& s, const RunParameters& p, const SolverOptions& options) {
    s.Params = &p;
    s.Options = options;
    s.Counts = {};
    EnterStation(s, 1);

    const int nr = p.NumLayers;
    s.NumLayers = nr;
    s.StationCount = p.NumLengthDivisions + 1;

    // 1. Radius and the two steps.
    s.Radius = Dbl(Ext(p.TubeDiameter) / 2.0L);
    s.DeltaZ = Dbl(Ext(p.TubeLength) / Ext(p.NumLengthDivisions));
    s.DeltaR = Dbl(Ext(s.Radius) / Ext(nr));

    // 2. Running quantities of the march.
    s.AxialPosition = 0.0;
    s.PressureDrop = 0.0;
    s.PressureDropNext = 0.0;

    // 3. Probe layers near a quarter, a half and three quarters of the radius.
    const std::array<int, 3> probes = QuarterPoints(nr);
    s.QuarterLayer1 = probes[0];
    s.QuarterLayer2 = probes[1];
    s.QuarterLayer3 = probes[2];

    // 4. The energy system's used block; only its three diagonals are written later.
    for (int row = 1; row <= nr; ++row) {
        for (int column = 1; column <= nr; ++column) {
            s.EnergyMatrix(row, column) = 0.0;
        }
    }

    // 5., 6. Nodes. The wall node takes the radius itself, so that the grid ends exactly on
    // the wall whatever the rounding of NumLayers × DeltaR.
    const int n = nr + 1;
    s.NodeCount = n;
    for (int i = 1; i <= n; ++i) {
        s.NodeTemp[i] = p.InitialTemperature;
        s.NodeRadius[i] = Dbl((Ext(i) - 1.0L) * s.DeltaR);
    }
    s.NodeRadius[n] = s.Radius;

    // 7. Layer mid points.
    for (int i = 1; i <= nr; ++i) {
        s.MidRadius[i] = Dbl((Ext(s.NodeRadius[i]) + s.NodeRadius[i + 1]) / 2.0L);
        s.MidTemp[i] = p.InitialTemperature;
    }

    // 8. First estimates from the Hagen-Poiseuille flow of a Newtonian fluid with the
    // viscosity at the nominal (Newtonian wall) shear rate.
    const double r = s.Radius;
    s.NominalShearRate = Dbl(4.0L * p.FlowRate / (Pi * r * r * r));
    s.InitialViscosity = SutterbyViscosity(p.InitialTemperature, s.NominalShearRate, p.Eta0,
                                           p.SutterbyA, p.SutterbyB, p.ShiftAA, p.ShiftBB);
    ++s.Counts.viscosityEvaluations;
    s.PressureGradient = Dbl(8.0L * s.InitialViscosity * p.FlowRate / (Pi * r * r * r * r));
    s.GradientStep = Dbl(0.05L * s.PressureGradient);
    s.CentreVelocity = Dbl(Ext(r) * r * s.PressureGradient / (4.0L * s.InitialViscosity));

    // 9., 10. Shear rates of that parabolic profile and the first layer viscosities.
    for (int i = 1; i <= n; ++i) {
        s.NodeShear[i] = Dbl(-(2.0L * s.CentreVelocity / r) * (Ext(s.NodeRadius[i]) / r));
    }
    if (!s.Options.plainViscosity) {
        // Every layer starts at InitialTemperature: one shift factor serves them all.
        const double shift = ShiftFactor(p.InitialTemperature, p.ShiftAA, p.ShiftBB);
        for (int i = 1; i <= nr; ++i) {
            s.MidShiftFactor[i] = shift;
        }
        s.ShiftFactorsCurrent = true;
    }
    for (int i = 1; i <= nr; ++i) {
        s.MidShear[i] = Dbl((Ext(s.NodeShear[i]) + s.NodeShear[i + 1]) / 2.0L);
        const double shear = std::fabs(s.MidShear[i]);
        s.MidViscosity[i] = s.Options.plainViscosity
                                ? SutterbyViscosity(s.MidTemp[i], shear, p.Eta0, p.SutterbyA,
                                                    p.SutterbyB, p.ShiftAA, p.ShiftBB)
                                : ShiftedSutterbyViscosity(s.MidShiftFactor[i], shear, p.Eta0,
                                                           p.SutterbyA, p.SutterbyB);
    }
    s.Counts.viscosityEvaluations += nr;

    // Quantities the steps reuse unchanged for the whole run. The energy coefficients a, 2a
    // and b_i are stored doubles like every other coefficient; the rest are the exact
    // extended-precision intermediates the formulas would form afresh.
    const double k = p.ThermalConductivity;
    const double dr = s.DeltaR;
    s.EnergyA = Dbl(Ext(k) / (2.0L * dr * dr));
    s.EnergyTwoA = Dbl(Ext(k) / (Ext(dr) * dr));
    s.KOverDrSquared = Ext(k) / (Ext(dr) * dr);
    s.KOverTwoDrSquared = Ext(k) / (2.0L * dr * dr);
    for (int i = 1; i <= nr; ++i) {
        s.EnergyB[i] = Dbl((Ext(k) / s.MidRadius[i]) / (2.0L * dr));
        const double r1 = s.NodeRadius[i];
        const double r2 = s.NodeRadius[i + 1];
        s.RadiusSum[i] = Ext(r2) + r1;
        s.RadiusDiff[i] = Ext(r2) - r1;
        s.RadiusSquares[i] = Ext(r2) * r2 + Ext(r2) * r1 + Ext(r1) * r1;
    }

    CheckFloatFaults(s.Where());
}

}  // namespace vellmar
