#include "accurate/EnergyEquation.h"

#include <cmath>

#include "kernels/Error.h"
#include "kernels/FloatFault.h"

namespace vellmar::accurate {

EnergyModel MakeEnergyModel(RadialGrid grid, const FlowCurveInverse& curve, double flowRate,
                            double density, double specificHeat, double conductivity,
                            double wallTemp, double inletTemp) {
    EnergyModel m;
    m.grid = std::move(grid);
    m.curve = &curve;
    m.flowRate = flowRate;
    m.volumetricHeat = density * specificHeat;
    m.conductivity = conductivity;
    m.wallTemp = wallTemp;
    m.inletTemp = inletTemp;
    const int n = m.grid.Intervals();
    m.conductance.resize(n);
    for (int i = 0; i < n; ++i) {
        m.conductance[i] = conductivity * m.grid.face[i] / (m.grid.r[i + 1] - m.grid.r[i]);
    }
    return m;
}

void NodeTemperatures(const EnergyModel& model, std::span<const double> y, std::span<double> temp) {
    const int n = model.Unknowns();
    for (int i = 0; i < n; ++i)
        temp[i] = model.inletTemp + y[i];
    temp[n] = model.wallTemp;
}

bool LogShiftFactors(const ViscosityLaw& law, std::span<const double> temp,
                     std::span<double> logShift) {
    for (std::size_t i = 0; i < temp.size(); ++i) {
        logShift[i] = std::log(law.ShiftFactor(temp[i]));
        if (!std::isfinite(logShift[i]))
            return false;
    }
    return true;
}

void EnergyRhs(const EnergyModel& model, std::span<const double> y, const FlowProfile& flow,
               std::span<double> dydz) {
    const int n = model.Unknowns();
    const auto& g = model.grid;
    // Heat conducted across each face, outward positive [cal/(cm·s) per radian].
    double inward = 0.0;  // through the inner face of node i
    for (int i = 0; i < n; ++i) {
        const double outer = i + 1 < n ? y[i + 1] : model.wallTemp - model.inletTemp;
        const double outward = model.conductance[i] * (outer - y[i]);
        const double heat = outward - inward + flow.dissipation[i] * g.volume[i];
        dydz[i] = heat / (model.volumetricHeat * flow.velocity[i] * g.volume[i]);
        inward = outward;
    }
    dydz[n] = flow.G;
}

void EnergyBand(const EnergyModel& model, const FlowProfile& flow,
                void (*set)(void* matrix, long i, long j, double value), void* matrix) {
    const int n = model.Unknowns();
    for (int i = 0; i < n; ++i) {
        const double scale = 1.0 / (model.volumetricHeat * flow.velocity[i] * model.grid.volume[i]);
        const double inner = i > 0 ? model.conductance[i - 1] : 0.0;
        const double outer = model.conductance[i];
        if (i > 0)
            set(matrix, i, i - 1, inner * scale);
        if (i + 1 < n)
            set(matrix, i, i + 1, outer * scale);
        set(matrix, i, i, -(inner + outer) * scale);
    }
}

EnergySystem::EnergySystem(const EnergyModel& model, double firstGradient) : model_(model) {
    flow_.G = firstGradient;
    temp_.resize(static_cast<std::size_t>(model.Unknowns()) + 1);
    logShift_.resize(temp_.size());
}

void EnergySystem::Flow(std::span<const double> y, double wall, FlowProfile& flow) {
    NodeTemperatures(model_, y, temp_);
    temp_.back() = wall;
    if (!LogShiftFactors(model_.curve->Law(), temp_, logShift_)) {
        CheckFloatFaults("in the shift factor");
        throw ComputationError("The shift factor is not finite");
    }
    SolveFlowProfile(model_.grid, *model_.curve, logShift_, model_.flowRate, flow);
}

bool EnergySystem::Rhs(double, std::span<const double> y, std::span<double> dydz) {
    NodeTemperatures(model_, y, temp_);
    if (!LogShiftFactors(model_.curve->Law(), temp_, logShift_)) {
        // A trial iterate far outside the physical range: let the integrator retry with a
        // smaller step, and remember the fault in case it never recovers.
        lastFault_ = FloatFaultRaised() ? "Floating-point overflow in the shift factor"
                                        : "The shift factor is not finite";
        ClearFloatFaults();
        return false;
    }
    SolveFlowProfile(model_.grid, *model_.curve, logShift_, model_.flowRate, flow_);
    EnergyRhs(model_, y, flow_, dydz);
    if (FloatFaultRaised()) {
        lastFault_ = "Floating-point fault in the energy equation";
        ClearFloatFaults();
        return false;
    }
    return true;
}

void EnergySystem::Band(double, std::span<const double>,
                        void (*set)(void* matrix, long i, long j, double value), void* matrix) {
    EnergyBand(model_, flow_, set, matrix);
}

}  // namespace vellmar::accurate
