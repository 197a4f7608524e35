#include "accurate/GridMarch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "accurate/MeltPeak.h"
#include "kernels/Error.h"
#include "kernels/FloatFault.h"

namespace vellmar::accurate {

namespace {

std::string AtZ(double z) {
    char text[64];
    std::snprintf(text, sizeof text, "at z = %.6g cm", z);
    return text;
}

// Ends the march with a ComputationError naming z if a floating-point fault is flagged;
// the message is only formatted then.
void CheckFaultsAt(double z) {
    if (FloatFaultRaised())
        CheckFloatFaults(AtZ(z));
}

// A temperature of the state `y` outside the settings' range ends the march: the model
// describes a melt, not what a melt becomes a thousand degrees away.
void CheckTemperatureRange(const EnergyModel& model, std::span<const double> y, double z,
                           const MarchSettings& settings) {
    const int n = model.Unknowns();
    for (int i = 0; i < n; ++i) {
        const double t = model.inletTemp + y[i];
        // A NaN is a floating-point fault, reported as such after this check.
        if (std::isnan(t) || (t >= settings.lowestTemperature && t <= settings.highestTemperature))
            continue;
        char text[400];
        std::snprintf(text, sizeof text,
                      "The temperature reaches %.6g degC at z = %.6g cm, r = %.6g cm, outside "
                      "%.6g to %.6g degC: a melt heated or cooled by a thousand degrees beyond "
                      "its wall and inlet temperatures is outside the model (it would have "
                      "degraded or frozen). Check the viscosity law's parameters and the flow "
                      "rate, whose viscous heating this is",
                      t, z, model.grid.r[i], settings.lowestTemperature,
                      settings.highestTemperature);
        ClearFloatFaults();
        throw TemperatureRangeLimit(text);
    }
}

// Everything recorded of the state y at z, with the flow solved afresh for it.
struct Recorder {
    const EnergyModel& model;
    EnergySystem& system;
    FlowProfile flow;
    std::vector<double> temp;

    void Solve(std::span<const double> y, double z) {
        const int n = model.Unknowns();
        temp.resize(static_cast<std::size_t>(n) + 1);
        // At the inlet itself the wall still holds the inlet temperature.
        const double wall = z > 0.0 ? system.WallTemperature(y, z) : model.inletWallTemp;
        flow.G = system.LastFlow().G;
        system.Flow(y, wall, z, flow);
        NodeTemperatures(model, y, temp, model.RadiusScale(z));
        temp[n] = wall;
    }
};

// How many times the fastest heating of the inlet flow a node may have gained before a temperature
// above the hottest inlet or wall counts as the swing of the corner rather than the melt's: the
// heating grows where cooling raises the viscosity [-].
constexpr double kHeatingSafety = 10.0;

}  // namespace

double MarchBytes(int intervals, double records) {
    // Per node: temperature and velocity of every record; CVODE's state, tolerances, error
    // weights, history of up to five orders and work vectors (about 20); the band matrix
    // with its fill-in (about 3 × the band of 5 + 1), and the model's grid and weights.
    const double nodes = intervals + 1.0;
    return 8.0 * nodes * (2.0 * records + 20.0 + 16.0 + 16.0);
}

GridMarch MarchGrid(const EnergyModel& model, std::span<const double> stations,
                    const MarchSettings& settings, std::span<const double> inletProfile) {
    FloatFaultScope faultScope;  // no stale flags in, none of ours out
    const int n = model.Unknowns();
    const auto nodes = static_cast<std::size_t>(n) + 1;
    const double length = stations.back();
    GridMarch out;
    out.intervals = n;
    out.pressureDrop.reserve(stations.size());
    out.temp.reserve(stations.size() * nodes);
    out.velocity.reserve(stations.size() * nodes);
    const long long lawBefore = model.curve->LawEvaluations();

    // The inlet: uniform temperature, isothermal flow; its G starts every later solution.
    // The state: the temperatures, the pressure drop and, for a flow path, the heat through
    // the wall so far.
    const std::size_t states = nodes + (model.integrateWallHeat ? 1 : 0);
    std::vector<double> y(states, 0.0);
    if (!inletProfile.empty()) {
        for (int i = 0; i < n; ++i)
            y[i] = inletProfile[i] - model.inletTemp;
    }
    double inletGradient = 0.0;
    // What the melt can reach: the hottest of its inlet and its wall so far [℃], and the
    // fastest heating of the inlet's flow along any node's streamline, the one next to the
    // wall, from where conduction may carry it anywhere [℃/cm].
    double mostHeat = 0.0;
    double fastestHeating = 0.0;
    {
        std::vector<double> temp(nodes, model.inletTemp), logShift(nodes);
        if (!inletProfile.empty())
            temp.assign(inletProfile.begin(), inletProfile.end());
        if (!LogShiftFactors(model.curve->Law(), temp, logShift))
            CheckFloatFaults(AtZ(0.0));
        FlowProfile flow;
        const double r = model.grid.radius;
        // Hagen-Poiseuille with the zero-shear viscosity as the first guess.
        flow.G = 8.0 * model.flowRate * std::exp(logShift[0]) *
                 model.curve->Law().ReferenceViscosity(0.0) / (3.141592653589793 * r * r * r * r);
        // A law whose viscosity at rest dwarfs its viscosity in the flow (a power law with a
        // tiny shear-rate cutoff) would start Newton's method far outside the range of
        // stresses it can look up; the wall stress of the nominal shear rate 4Q/(πR³) bounds
        // the guess a thousandfold above it.
        const double nominalRate = 4.0 * model.flowRate / (3.141592653589793 * r * r * r);
        const double reduced = std::exp(logShift[0]) * nominalRate;
        const double nominalG = 2.0 / r * model.curve->Law().ReferenceViscosity(reduced) * reduced;
        if (std::isfinite(nominalG) && nominalG > 0.0)
            flow.G = std::min(flow.G, 1e3 * nominalG);
        if (!std::isfinite(flow.G) || flow.G <= 0.0) {
            ClearFloatFaults();
            flow.G = 1.0;
        }
        SolveFlowProfile(model.grid, *model.curve, logShift, model.flowRate, flow);
        CheckFloatFaults(AtZ(0.0));
        inletGradient = flow.G;
        for (int i = 0; i < n; ++i) {
            if (flow.velocity[i] > 0.0) {
                fastestHeating =
                    std::max(fastestHeating,
                             flow.dissipation[i] / (model.volumetricHeat * flow.velocity[i]));
            }
        }
        mostHeat = *std::max_element(temp.begin(), temp.end());
        CheckFaultsAt(0.0);
    }
    EnergySystem system(model, inletGradient);
    Recorder recorder{model, system, {}, {}};

    // The hottest point of the melt so far, and the peak of the profiles of a state.
    MarchPeak hottest;
    std::vector<double> peakTemp(nodes), cap(static_cast<std::size_t>(n));
    auto peakOf = [&](std::span<const double> temp, double z) {
        // A node hotter than the hottest inlet or wall by more than a generous multiple of
        // the fastest heating since the inlet is the corner's swing, not the melt.
        mostHeat = std::max(mostHeat, temp[n]);
        cap.assign(cap.size(), mostHeat + kHeatingSafety * z * fastestHeating);
        ProfilePeak p = PeakOfProfile(model.grid.r, temp, cap);
        p.radius *= model.RadiusScale(z);
        return p;
    };
    auto peakOfState = [&](std::span<const double> state, double z) {
        NodeTemperatures(model, state, peakTemp, model.RadiusScale(z));
        peakTemp[n] = system.WallTemperature(state, z);
        return peakOf(peakTemp, z);
    };

    auto record = [&](std::span<const double> state, double z, bool station) {
        recorder.Solve(state, z);
        const auto& f = recorder.flow;
        const double bulk = BulkTemperature(model.grid, f.velocity, recorder.temp);
        hottest.Offer(peakOf(recorder.temp, z), z);
        if (station) {
            out.pressureDrop.push_back(state[n]);
            if (model.integrateWallHeat)
                out.wallHeat.push_back(state[n + 1]);
            out.gradient.push_back(f.G);
            out.bulkTemp.push_back(bulk);
            out.wallShearRate.push_back(f.shearRate[n]);
            out.temp.insert(out.temp.end(), recorder.temp.begin(), recorder.temp.end());
            out.velocity.insert(out.velocity.end(), f.velocity.begin(), f.velocity.end());
        }
        // The full solution holds the user's stations as well as the kept steps, so that
        // what is derived from it at those stations needs no interpolation along z.
        if (settings.keepEveryStep && (out.full.Z.empty() || z > out.full.Z.back())) {
            FlowSolution& s = out.full;
            s.Z.push_back(z);
            s.PressureGradient.push_back(f.G);
            s.PressureDrop.push_back(state[n]);
            s.BulkTemp.push_back(bulk);
            s.WallShearRate.push_back(f.shearRate[n]);
            s.Temp.insert(s.Temp.end(), recorder.temp.begin(), recorder.temp.end());
            s.Velocity.insert(s.Velocity.end(), f.velocity.begin(), f.velocity.end());
        }
        CheckFaultsAt(z);
    };
    if (settings.keepEveryStep)
        out.full.Radius = model.grid.r;
    record(y, 0.0, true);

    std::vector<double> atol(states);
    for (int i = 0; i < n; ++i)
        atol[i] = settings.relativeTolerance * settings.temperatureScale;
    atol[n] = settings.relativeTolerance * settings.pressureScale;
    // The heat through the wall is a quadrature along the same steps, left out of their
    // error control (a weight of nearly nothing), so that the steps, and with them the
    // temperatures and the pressure, are those of the march without it; its own error is
    // estimated from the resolutions as every other number's.
    if (model.integrateWallHeat)
        atol[n + 1] = 1e30 * settings.heatScale;
    Cvode cvode(system, y, 0.0, model.conduction.lowerBand, model.conduction.upperBand,
                settings.relativeTolerance, atol);
    cvode.SetStopTime(length);
    cvode.SetMaxSteps(200000);

    std::vector<double> state(states);
    std::vector<double> between(states);
    std::size_t next = 1;
    double z = 0.0;
    ProfilePeak lastPeak = hottest.peak;  // the profile peak at the last step
    while (next < stations.size()) {
        try {
            z = cvode.Step(length);
        } catch (const ComputationError&) {
            // When the integrator gives up on rejected right-hand sides, their failure is the
            // cause to report.
            if (!system.LastFault().empty())
                throw ComputationError(system.LastFault());
            throw;
        }
        CheckTemperatureRange(model, cvode.State(), z, settings);
        // The melt's peak along the step, between its ends by the integrator's interpolant.
        lastPeak = OfferStep(hottest, z - cvode.LastStep(), z, lastPeak, [&](double at) {
            if (at == z)
                return peakOfState(cvode.State(), z);
            cvode.Interpolate(at, between);
            return peakOfState(between, at);
        });
        if (settings.watch != nullptr) {
            const double records =
                static_cast<double>(out.temp.capacity() + out.full.Temp.capacity()) /
                static_cast<double>(nodes);
            settings.watch->Step(z, MarchBytes(n, records));
        }
        CheckFaultsAt(z);
        while (next < stations.size() && stations[next] <= z) {
            if (stations[next] == z || next + 1 == stations.size()) {
                const auto s = cvode.State();
                state.assign(s.begin(), s.end());
            } else {
                cvode.Interpolate(stations[next], state);
            }
            record(state, stations[next], true);
            ++next;
        }
        // A step is kept once z has grown by 10 % or by 1/200 of the tube since the last
        // one kept: where the steps crowd at the inlet corner, about twenty per decade of z.
        if (settings.keepEveryStep && (z >= 1.1 * out.full.Z.back() ||
                                       z - out.full.Z.back() >= length / 200.0 || z == length)) {
            const auto s = cvode.State();
            state.assign(s.begin(), s.end());
            record(state, z, false);
        }
    }
    out.maxTemp = hottest.peak.temp;
    out.maxTempZ = hottest.z;
    out.maxTempR = hottest.peak.radius;
    out.maxTempAtWall = hottest.peak.atWall;
    out.statistics = cvode.Statistics();
    out.flowSolutions = system.LastFlow().solutions + recorder.flow.solutions + 1;
    out.lawEvaluations = model.curve->LawEvaluations() - lawBefore;
    return out;
}

}  // namespace vellmar::accurate
