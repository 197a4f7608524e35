// The march as a whole: station records, running sums, counts and the ways a run ends
// early.

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "SolverFixtures.h"
#include "kernels/Error.h"

namespace vellmar {
namespace {

using testing::DefaultParameters;
using testing::Flow;
using testing::March;
using testing::NewtonianParameters;

// The march driven step by step, keeping what the records do not show.
struct SteppedMarch {
    std::unique_ptr<StationRecords> records = std::make_unique<StationRecords>();
    std::vector<double> gradients{0.0};   // accepted gradient of station j at [j]
    std::vector<std::int64_t> passes{0};  // passes station j needed
    std::vector<double> velocities;       // station 1's accepted profile, nodes 1..N

    explicit SteppedMarch(const RunParameters& p) {
        Flow flow(p);
        FlowState& s = *flow;
        records->NodeCount = s.NodeCount;
        records->StationCount = s.StationCount;
        for (int j = 1; j <= s.StationCount; ++j) {
            EnterStation(s, j);
            const std::int64_t before = s.Counts.passes;
            SolveStationFlow(s);
            gradients.push_back(s.PressureGradient);
            passes.push_back(s.Counts.passes - before);
            if (j == 1) {
                velocities.assign(s.NodeVelocity.begin() + 1,
                                  s.NodeVelocity.begin() + s.NodeCount + 1);
            }
            CompleteStation(s, *records);
        }
    }
};

std::string ErrorOf(const RunParameters& p, const SolverOptions& options = {}) {
    try {
        March(p, options);
    } catch (const ComputationError& e) {
        return e.what();
    }
    return "no error";
}

TEST(StationRecords, FirstStationIsTheInletState) {
    const RunParameters p = DefaultParameters();
    const auto records = March(p);
    const SteppedMarch stepped(p);
    const int n = records->NodeCount;
    ASSERT_EQ(n, 21);
    ASSERT_EQ(records->StationCount, 51);

    EXPECT_EQ(records->StationZ[1], 0.0);
    EXPECT_EQ(records->StationPressureDrop[1], 0.0);
    EXPECT_NEAR(records->StationBulkTemp[1], p.InitialTemperature, 1e-12 * p.InitialTemperature);
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(records->StationTemp[1][i], p.InitialTemperature) << "node " << i;
        EXPECT_EQ(records->StationVelocity[1][i], stepped.velocities[i - 1]) << "node " << i;
    }
    EXPECT_GT(records->StationVelocity[1][1], records->StationVelocity[1][2]);
    for (int j = 1; j <= records->StationCount; ++j) {
        EXPECT_EQ(records->StationVelocity[j][n], 0.0) << "station " << j;
        if (j >= 2) {
            EXPECT_EQ(records->StationTemp[j][n], p.WallTemperature) << "station " << j;
        }
    }
}

// z and the pressure drop are running sums; the segment from station k to k + 1 is charged
// with station k's gradient, and the last station's gradient enters no record.
TEST(StationRecords, RunningSumsOfPositionAndPressureDrop) {
    for (int divisions : {2, 50}) {
        RunParameters p = DefaultParameters();
        p.NumLengthDivisions = divisions;
        const auto records = March(p);
        const SteppedMarch stepped(p);
        const int stations = divisions + 1;
        ASSERT_EQ(records->StationCount, stations);
        const double dz = p.TubeLength / divisions;

        double drop = 0.0;
        for (int j = 1; j <= stations; ++j) {
            EXPECT_NEAR(records->StationZ[j], (j - 1) * dz, 1e-13 * p.TubeLength) << j;
            EXPECT_NEAR(records->StationPressureDrop[j], drop, 1e-13 * drop) << j;
            if (j >= 2) {
                EXPECT_DOUBLE_EQ(records->StationZ[j], records->StationZ[j - 1] + dz);
                EXPECT_GT(records->StationPressureDrop[j], records->StationPressureDrop[j - 1]);
            }
            drop += stepped.gradients[j] * dz;
        }
        EXPECT_NEAR(records->StationZ[stations], p.TubeLength, 1e-13 * p.TubeLength);
        // The march driven step by step writes the same records.
        for (int j = 1; j <= stations; ++j) {
            EXPECT_EQ(records->StationPressureDrop[j], stepped.records->StationPressureDrop[j]);
            EXPECT_EQ(records->StationBulkTemp[j], stepped.records->StationBulkTemp[j]);
        }
    }
}

// The bulk temperature divides by the flow the rings carry, not by FlowRate: a uniform
// profile gives back its own temperature although the flow is off by 1/1200.
TEST(StationRecords, UniformProfileBulkTemperature) {
    const RunParameters p = NewtonianParameters();
    Flow flow(p);
    FlowState& s = *flow;
    SolveStationFlow(s);
    ASSERT_NE(s.ComputedFlowRate, p.FlowRate);
    auto records = std::make_unique<StationRecords>();
    CompleteStation(s, *records);
    EXPECT_NEAR(records->StationBulkTemp[1], p.InitialTemperature, 1e-14 * p.InitialTemperature);
}

// FNV-1a over the bits of every record entry of the run, station by station.
std::uint64_t RecordsDigest(const StationRecords& r) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    auto add = [&hash](double v) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int byte = 0; byte < 8; ++byte) {
            hash = (hash ^ ((bits >> (8 * byte)) & 0xffu)) * 0x100000001b3u;
        }
    };
    for (int j = 1; j <= r.StationCount; ++j) {
        add(r.StationZ[j]);
        add(r.StationPressureDrop[j]);
        add(r.StationBulkTemp[j]);
        for (int i = 1; i <= r.NodeCount; ++i) {
            add(r.StationTemp[j][i]);
            add(r.StationVelocity[j][i]);
        }
    }
    return hash;
}

// The outlet of the default run, to the last bit (blessed from this implementation). Every
// formula is evaluated at extended precision and rounded where its result is stored; a
// change in any rounding point, operand order or constant shows here.
TEST(StationRecords, DefaultRunToTheLastBit) {
    const auto records = March(DefaultParameters());
    EXPECT_EQ(records->StationPressureDrop[51], 0x1.0cde15e5c12cdp+15);  // 34415.04276851341
    EXPECT_EQ(records->StationBulkTemp[51], 0x1.1bbe419ae1d22p+8);       // 283.7431885529824
    EXPECT_EQ(records->StationTemp[51][1], 0x1.180464400b33dp+8);        // 280.0171546962118
    EXPECT_EQ(records->StationTemp[51][20], 0x1.2a0adb2d99c34p+8);       // 298.0424068928144
    EXPECT_EQ(records->StationVelocity[51][1], 0x1.0bea571000df2p+5);    // 33.48942387106571
    EXPECT_EQ(RecordsDigest(*records), 0x93288c3e79d26524u);
}

TEST(StationRecords, FullCapacity) {
    RunParameters p = DefaultParameters();
    p.NumLayers = MaxLayers;
    p.NumLengthDivisions = MaxLengthDivisions;
    SolverCounts counts;
    const auto records = March(p, {}, &counts);
    ASSERT_EQ(records->NodeCount, MaxNodes);
    ASSERT_EQ(records->StationCount, MaxStations);
    EXPECT_NEAR(records->StationZ[MaxStations], p.TubeLength, 1e-12);
    EXPECT_EQ(records->StationTemp[MaxStations][MaxNodes], p.WallTemperature);
    EXPECT_EQ(records->StationVelocity[MaxStations][MaxNodes], 0.0);
    for (int i = 1; i < MaxNodes; ++i) {
        EXPECT_GT(records->StationVelocity[MaxStations][i], 0.0);
        EXPECT_GT(records->StationTemp[MaxStations][i], p.InitialTemperature);
    }
    EXPECT_GT(records->StationBulkTemp[MaxStations], p.InitialTemperature);
    // One viscosity for the first estimate, then one per layer at the set-up and in
    // every pass.
    EXPECT_GE(counts.passes, MaxStations);
    EXPECT_EQ(counts.viscosityEvaluations, 1 + MaxLayers * (counts.passes + 1));
    EXPECT_GE(counts.pressureIterations, counts.passes);
}

TEST(SimulateFlowErrors, FloatingPointFaultsNameTheStation) {
    RunParameters p = DefaultParameters();
    p.SutterbyB = 0.0;  // asinh(x)/x at x = 0
    EXPECT_EQ(ErrorOf(p), "Invalid floating-point operation at station 1");

    p = DefaultParameters();
    p.InitialTemperature = -273.0;  // AA / (T + 273)
    EXPECT_EQ(ErrorOf(p), "Floating-point division by zero at station 1");

    // A fluid of enormous zero-shear viscosity, moving so slowly that the tube wall
    // cools it to 0 ℃ in the first step: there its viscosity (1e300 × aT(0 ℃) ≈ 3e311)
    // overflows, at station 2, also when the shift factor is cached per station.
    p = NewtonianParameters();
    p.Eta0 = 1e300;
    p.FlowRate = 1e-160;
    p.ShiftAA = 13740.0;
    p.ShiftBB = -23.98;  // aT(300 ℃) ≈ 1
    p.InitialTemperature = 300.0;
    p.WallTemperature = 0.0;
    EXPECT_EQ(ErrorOf(p), "Floating-point overflow at station 2");
    EXPECT_EQ(ErrorOf(p, testing::ReferenceOptions()), "Floating-point overflow at station 2");
}

TEST(SimulateFlowErrors, IterationLimitsNameTheStation) {
    const RunParameters p = DefaultParameters();
    const SteppedMarch stepped(p);
    int firstRepeated = 0;
    for (int j = 1; j < static_cast<int>(stepped.passes.size()); ++j) {
        if (stepped.passes[j] > 1) {
            firstRepeated = j;
            break;
        }
    }
    ASSERT_GT(firstRepeated, 1) << "the default run should repeat a pass after the inlet";

    SolverOptions options;
    options.maxPassesPerStation = 1;
    EXPECT_EQ(ErrorOf(p, options),
              "Layer viscosities did not settle at station " + std::to_string(firstRepeated));

    options = {};
    options.maxIterationsPerPass = 1;  // the inlet estimate is off by more than 0.3 %
    EXPECT_EQ(ErrorOf(p, options), "Pressure-gradient iteration did not converge at station 1");
}

TEST(SimulateFlowErrors, GridBeyondCapacity) {
    for (const auto& [layers, divisions] :
         {std::pair{1, 50}, std::pair{101, 50}, std::pair{20, 1}, std::pair{20, 1001}}) {
        RunParameters p = DefaultParameters();
        p.NumLayers = layers;
        p.NumLengthDivisions = divisions;
        EXPECT_THROW(March(p), ComputationError) << layers << " x " << divisions;
    }
}

// The run leaves the caller's floating-point flags as it found them, faults included.
TEST(SimulateFlowErrors, CallersFloatingPointStateIsRestored) {
    RunParameters p = DefaultParameters();
    p.SutterbyB = 0.0;
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_THROW(March(p), ComputationError);
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW), 0);
}

}  // namespace
}  // namespace vellmar
