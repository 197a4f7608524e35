// Throughput of the material law and of the dense linear solver.
//
// The solver benchmarks run the fast SolveLinear beside the plain full sweep on three
// structures: the energy step's own system, a tridiagonal one whose off-diagonal ratios sit
// near 1/2 (rows need many more back-phase updates before they settle), and a dense random
// one (the fast solver's worst case).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "kernels/LinEq.h"
#include "kernels/SutMod.h"

namespace vellmar {
namespace {

// The window's material constants.
constexpr double kEta0 = 1.47;   // [gf·s/cm²]
constexpr double kA = 0.24;      // [-]
constexpr double kB = 0.0156;    // [s]
constexpr double kAA = 13740.0;  // [K]
constexpr double kBB = -24.86;   // [-]

struct ViscosityInput {
    double temperature;  // [℃]
    double shearRate;    // [1/s]
    double shiftFactor;  // [-]
};

// Temperatures and shear rates spread over what a run sees, the floor included.
std::vector<ViscosityInput> ViscosityInputs() {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> temperature(150.0, 300.0);
    std::uniform_real_distribution<double> logRate(-5.0, 4.0);
    std::vector<ViscosityInput> inputs(1024);
    for (ViscosityInput& in : inputs) {
        in.temperature = temperature(random);
        in.shearRate = std::pow(10.0, logRate(random));
        in.shiftFactor = ShiftFactor(in.temperature, kAA, kBB);
    }
    return inputs;
}

void BM_SutterbyViscosity(benchmark::State& state) {
    const std::vector<ViscosityInput> inputs = ViscosityInputs();
    for (auto _ : state) {
        for (const ViscosityInput& in : inputs) {
            benchmark::DoNotOptimize(
                SutterbyViscosity(in.temperature, in.shearRate, kEta0, kA, kB, kAA, kBB));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(inputs.size()));
}
BENCHMARK(BM_SutterbyViscosity);

void BM_ShiftedSutterbyViscosity(benchmark::State& state) {
    const std::vector<ViscosityInput> inputs = ViscosityInputs();
    for (auto _ : state) {
        for (const ViscosityInput& in : inputs) {
            benchmark::DoNotOptimize(
                ShiftedSutterbyViscosity(in.shiftFactor, in.shearRate, kEta0, kA, kB));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(inputs.size()));
}
BENCHMARK(BM_ShiftedSutterbyViscosity);

enum Structure { kTridiagonal = 0, kDense = 1, kEnergy = 2 };

const char* NameOf(Structure structure) {
    switch (structure) {
        case kTridiagonal:
            return "tridiagonal";
        case kDense:
            return "dense";
        case kEnergy:
            return "energy";
    }
    return "?";
}

// The energy step's rows for the window's tube and fluid (0.4 cm bore, 2.5 cm³/s, 1000
// axial steps over 10 cm) with a parabolic velocity profile: normalised off-diagonal
// ratios from about 0.03 at the axis to about 0.3 at the wall, temperatures 280..300 ℃.
void MakeEnergySystem(int n, LinearMatrix& m, LinearVector& b) {
    constexpr double kRadius = 0.2;            // [cm]
    constexpr double kMeanVelocity = 19.9;     // [cm/s]
    constexpr double kConductivity = 0.00052;  // [cal/(cm·s·℃)]
    constexpr double kHeatCapacity = 0.576;    // ρ·cp [cal/(cm³·℃)]
    constexpr double kDeltaZ = 0.01;           // [cm]
    const double dr = kRadius / n;             // [cm]
    const double a = kConductivity / (2.0 * dr * dr);
    for (int r = 1; r <= n; ++r) {
        const double midRadius = (r - 0.5) * dr;  // [cm]
        const double xi = midRadius / kRadius;
        const double velocity = 2.0 * kMeanVelocity * (1.0 - xi * xi);  // [cm/s]
        const double c = kHeatCapacity * velocity / kDeltaZ;
        const double curvature = kConductivity / (midRadius * 2.0 * dr);
        const double temperature = 280.0 + 20.0 * xi * xi;  // [℃]
        if (r == 1) {
            m(1, 1) = c + 2.0 * a;
            m(1, 2) = -2.0 * a;
        } else {
            m(r, r - 1) = a;
            m(r, r) = -c - 2.0 * a - curvature;
            if (r < n) {
                m(r, r + 1) = a + curvature;
            }
        }
        b[r] = m(r, r) * temperature;
    }
}

// A tridiagonal system with a conduction term on a dominant diagonal, or a dense random
// one, or the energy step's.
void MakeSystem(Structure structure, int n, LinearMatrix& m, LinearVector& b) {
    std::mt19937_64 random(n);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    m = LinearMatrix{};
    b = LinearVector{};
    if (structure == kEnergy) {
        MakeEnergySystem(n, m, b);
        return;
    }
    for (int r = 1; r <= n; ++r) {
        if (structure == kTridiagonal) {
            const double lambda = 0.5 + 5.0 * unit(random);
            if (r > 1) {
                m(r, r - 1) = -lambda;
            }
            if (r < n) {
                m(r, r + 1) = -lambda;
            }
            m(r, r) = 1.0 + 2.0 * lambda + unit(random);
        } else {
            for (int c = 1; c <= n; ++c) {
                m(r, c) = 2.0 * unit(random) - 1.0;
            }
        }
        b[r] = 100.0 + unit(random);
    }
}

template <void (*Solve)(const LinearMatrix&, LinearVector&, const LinearVector&, int)>
void BM_Solve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto structure = static_cast<Structure>(state.range(1));
    LinearMatrix m;
    LinearVector b;
    MakeSystem(structure, n, m, b);
    LinearVector x{};
    for (auto _ : state) {
        Solve(m, x, b, n);
        benchmark::DoNotOptimize(x);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(NameOf(structure));
}

void SolverArguments(benchmark::internal::Benchmark* b) {
    for (int structure : {kEnergy, kTridiagonal, kDense}) {
        for (int n : {20, 100}) {
            b->Args({n, structure});
        }
    }
    b->ArgNames({"n", "structure"});
}

BENCHMARK(BM_Solve<SolveLinear>)->Name("BM_SolveLinear")->Apply(SolverArguments);
BENCHMARK(BM_Solve<SolveLinearFullSweep>)->Name("BM_SolveLinearFullSweep")->Apply(SolverArguments);

}  // namespace
}  // namespace vellmar

BENCHMARK_MAIN();
