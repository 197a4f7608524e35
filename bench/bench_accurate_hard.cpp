// The work of the accurate solution on a fixed set of difficult cases beside the window's
// default inputs, at the tolerances 1e-4, 1e-5 and 1e-7: instructions where the processor's
// counter can be read, and always the counts of steps, right-hand sides, flow solutions,
// law calls, radial nodes, refinement rounds and the worst estimate over its allowance.
// It is not part of the tests (a full table takes a minute or more).
//
//     bench/bench_accurate_hard                 every case at every tolerance
//     bench/bench_accurate_hard cold-wall 1e-5  one case at one tolerance
//
// Where the counter is hidden (containers, virtual machines), count one case under
// callgrind, only inside the solution:
//     valgrind --tool=callgrind --toggle-collect='vellmar::SolveAccurate*'
//         bench/bench_accurate_hard cold-wall 1e-5

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InstructionCounter.h"
#include "accurate/AccurateSolution.h"
#include "common/DefaultParameters.h"
#include "laws/PowerLaw.h"
#include "laws/SutterbyLaw.h"
#include "laws/TemperatureShift.h"

namespace {

using vellmar::RunParameters;
using vellmar::ViscosityLaw;

struct HardCase {
    const char* name;
    const char* what;
    RunParameters params;
    std::function<std::unique_ptr<ViscosityLaw>(const RunParameters&)> law;
};

std::unique_ptr<ViscosityLaw> SutterbyOf(const RunParameters& p) {
    return std::make_unique<vellmar::SutterbyLaw>(p.Eta0, p.SutterbyA, p.SutterbyB, p.ShiftAA,
                                                  p.ShiftBB);
}

std::vector<HardCase> Cases() {
    using vellmar::testing::DefaultParameters;
    std::vector<HardCase> cases;
    cases.push_back({"default", "the window's default inputs", DefaultParameters(), SutterbyOf});
    {
        // The wall 70 K below the melt: a thick, slow, viscous layer at the wall.
        RunParameters p = DefaultParameters();
        p.TubeDiameter = 1.2;
        p.TubeLength = 40.0;
        p.FlowRate = 10.0;
        p.InitialTemperature = 280.0;
        p.WallTemperature = 210.0;
        cases.push_back({"cold-wall", "wall 70 K below the melt, 1.2 cm x 40 cm", p, SutterbyOf});
    }
    {
        // Many thermal entry lengths: the profile is developed over most of the tube.
        RunParameters p = DefaultParameters();
        p.TubeDiameter = 0.2;
        p.TubeLength = 60.0;
        p.FlowRate = 0.1;
        cases.push_back(
            {"long-tube", "thermally developed, 0.2 cm x 60 cm, 0.1 cm3/s", p, SutterbyOf});
    }
    {
        // n = 0.22 with a cut-off at 20 1/s, which the shear rate crosses inside the tube.
        RunParameters p = DefaultParameters();
        p.TubeDiameter = 0.5;
        p.TubeLength = 5.0;
        p.FlowRate = 2.0;
        p.InitialTemperature = 100.0;
        p.WallTemperature = 110.0;
        cases.push_back({"cut-off", "power law n 0.22, cut-off 20 1/s, 0.5 cm x 5 cm", p,
                         [](const RunParameters&) -> std::unique_ptr<ViscosityLaw> {
                             return std::make_unique<vellmar::PowerLaw>(
                                 20.0, 0.22, 20.0,
                                 vellmar::TemperatureShift::Arrhenius(4000.0, 373.15));
                         }});
    }
    {
        // Four times the default's shear rates and the wall at the inlet temperature: the
        // heating is all the melt's own.
        RunParameters p = DefaultParameters();
        p.TubeDiameter = 0.2;
        p.TubeLength = 10.0;
        p.FlowRate = 2.5;
        p.WallTemperature = p.InitialTemperature;
        cases.push_back(
            {"viscous-heating", "wall at the inlet temperature, 0.2 cm x 10 cm", p, SutterbyOf});
    }
    {
        // A tube far shorter than its thermal entry length: a thin layer all the way.
        RunParameters p = DefaultParameters();
        p.TubeLength = 0.1;
        cases.push_back({"short-tube", "the default tube cut to 0.1 cm", p, SutterbyOf});
    }
    return cases;
}

// FNV-1a over the bits of every reported number and error estimate: equal digests before
// and after a change that should only change the cost show that the answers did not move.
std::uint64_t Digest(const vellmar::AccurateResult& r) {
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int k = 0; k < 8; ++k) {
            h ^= (bits >> (8 * k)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    const vellmar::StationRecords& rec = r.records;
    for (int j = 1; j <= rec.StationCount; ++j) {
        add(rec.StationPressureDrop[j]);
        add(rec.StationBulkTemp[j]);
        add(rec.StationPressureGradient[j]);
        add(rec.StationWallShearRate[j]);
        for (int i = 1; i <= rec.NodeCount; ++i) {
            add(rec.StationTemp[j][i]);
            add(rec.StationVelocity[j][i]);
        }
    }
    for (const auto* v :
         {&r.pressureDropError, &r.bulkTempError, &r.exitTempError, &r.exitVelocityError}) {
        for (double e : *v)
            add(e);
    }
    return h;
}

void Header() {
    std::printf("%-16s %7s %12s %7s %7s %7s %9s %6s %6s %7s  %s\n", "case", "tol", "instructions",
                "steps", "rhs", "flows", "law", "nodes", "rounds", "worst", "digest");
}

bool Run(const HardCase& c, double tolerance, vellmar::bench::InstructionCounter& counter) {
    const std::unique_ptr<ViscosityLaw> law = c.law(c.params);
    const auto result = std::make_unique<vellmar::AccurateResult>();
    vellmar::AccurateOptions options;
    options.tolerance = tolerance;
    std::optional<std::uint64_t> instructions;
    try {
        counter.Start();
        vellmar::SolveAccurate(c.params, *law, options, *result);
        instructions = counter.Stop();
    } catch (const std::exception& e) {
        counter.Stop();
        std::printf("%-16s %7.0e   failed: %s\n", c.name, tolerance, e.what());
        return false;
    }
    const vellmar::AccurateCounts& n = result->counts;
    char count[32] = "-";
    if (instructions)
        std::snprintf(count, sizeof count, "%.4g", static_cast<double>(*instructions));
    std::printf("%-16s %7.0e %12s %7lld %7lld %7lld %9lld %6d %6d %7.3f  %016llx\n", c.name,
                tolerance, count, n.steps, n.rhsEvaluations, n.flowSolutions, n.lawEvaluations,
                n.radialNodes, n.rounds, n.worstShare,
                static_cast<unsigned long long>(Digest(*result)));
    for (const std::string& w : result->warnings)
        std::printf("    warning: %s\n", w.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<HardCase> cases = Cases();
    std::vector<double> tolerances = {1e-4, 1e-5, 1e-7};
    const char* only = argc > 1 ? argv[1] : nullptr;
    if (argc > 2)
        tolerances = {std::strtod(argv[2], nullptr)};
    vellmar::bench::InstructionCounter counter;
    if (!counter.Reason().empty()) {
        std::printf("Instructions not counted here (%s): count them under callgrind.\n",
                    counter.Reason().c_str());
    }
    Header();
    bool ok = true, found = false;
    for (const HardCase& c : cases) {
        if (only != nullptr && std::strcmp(only, c.name) != 0)
            continue;
        found = true;
        for (double tol : tolerances)
            ok = Run(c, tol, counter) && ok;
    }
    if (!found) {
        std::fprintf(stderr, "No case named %s; the cases are:\n", only);
        for (const HardCase& c : cases)
            std::fprintf(stderr, "  %-16s %s\n", c.name, c.what);
        return 2;
    }
    return ok ? 0 : 1;
}
