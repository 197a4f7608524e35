#include "accurate/EnergyEquation.h"

#include <cmath>
#include <cstdio>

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
    m.conduction = MakeRadialOperator(m.grid);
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
    const double wall = model.wallTemp - model.inletTemp;
    for (int i = 0; i < n; ++i) {
        const RadialOperator::Row& row = model.conduction.rows[i];
        double laplacian = 0.0;
        for (int k = 0; k < row.count; ++k) {
            const int j = row.first + k;
            laplacian += row.weight[k] * (j < n ? y[j] : wall);
        }
        dydz[i] = (model.conductivity * laplacian + flow.dissipation[i]) /
                  (model.volumetricHeat * flow.velocity[i]);
    }
    dydz[n] = flow.G;
}

void EnergyBand(const EnergyModel& model, const FlowProfile& flow,
                void (*set)(void* matrix, long i, long j, double value), void* matrix) {
    const int n = model.Unknowns();
    for (int i = 0; i < n; ++i) {
        const RadialOperator::Row& row = model.conduction.rows[i];
        const double scale = model.conductivity / (model.volumetricHeat * flow.velocity[i]);
        for (int k = 0; k < row.count; ++k) {
            const int j = row.first + k;
            if (j < n)
                set(matrix, i, j, row.weight[k] * scale);
        }
    }
}

EnergySystem::EnergySystem(const EnergyModel& model, double firstGradient) : model_(model) {
    flow_.G = firstGradient;
    temp_.resize(static_cast<std::size_t>(model.Unknowns()) + 1);
    logShift_.resize(temp_.size());
}

namespace {

std::string AtZ(double z) {
    char text[64];
    std::snprintf(text, sizeof text, " at z = %.6g cm", z);
    return text;
}

}  // namespace

void EnergySystem::Flow(std::span<const double> y, double wall, double z, FlowProfile& flow) {
    try {
        NodeTemperatures(model_, y, temp_);
        temp_.back() = wall;
        if (!LogShiftFactors(model_.curve->Law(), temp_, logShift_)) {
            CheckFloatFaults("in the shift factor");
            throw ComputationError("The shift factor is not finite");
        }
        SolveFlowProfile(model_.grid, *model_.curve, logShift_, model_.flowRate, flow);
        CheckFloatFaults();
    } catch (const ComputationError& e) {
        // Every failure of the flow, a floating-point fault included, ends the march here,
        // named with its position: it is a property of the fluid at these temperatures,
        // which a smaller step would only approach, never avoid.
        throw ComputationError(e.what() + AtZ(z));
    }
}

bool EnergySystem::Rhs(double z, std::span<const double> y, std::span<double> dydz) {
    Flow(y, model_.wallTemp, z, flow_);
    EnergyRhs(model_, y, flow_, dydz);
    if (FloatFaultRaised())
        CheckFloatFaults("in the energy equation" + AtZ(z));
    return true;
}

void EnergySystem::Band(double, std::span<const double>,
                        void (*set)(void* matrix, long i, long j, double value), void* matrix) {
    EnergyBand(model_, flow_, set, matrix);
}

}  // namespace vellmar::accurate
