// Throughput of the material law and of the dense linear solver.
//
// The solver benchmarks run the fast SolveLinear beside the plain full sweep on the two
// structures that matter: the tridiagonal, diagonally dominant system of the energy step and
// a dense random one (the fast solver's worst case).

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

enum Structure { kTridiagonal = 0, kDense = 1 };

// A tridiagonal system shaped like the energy step's (a conduction term on a dominant
// diagonal), or a dense random one.
void MakeSystem(Structure structure, int n, LinearMatrix& m, LinearVector& b) {
    std::mt19937_64 random(n);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    m = LinearMatrix{};
    b = LinearVector{};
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
    state.SetLabel(structure == kTridiagonal ? "tridiagonal" : "dense");
}

void SolverArguments(benchmark::internal::Benchmark* b) {
    for (int structure : {kTridiagonal, kDense}) {
        for (int n : {20, 100}) {
            b->Args({n, structure});
        }
    }
    b->ArgNames({"n", "dense"});
}

BENCHMARK(BM_Solve<SolveLinear>)->Name("BM_SolveLinear")->Apply(SolverArguments);
BENCHMARK(BM_Solve<SolveLinearFullSweep>)->Name("BM_SolveLinearFullSweep")->Apply(SolverArguments);

}  // namespace
}  // namespace vellmar

BENCHMARK_MAIN();
