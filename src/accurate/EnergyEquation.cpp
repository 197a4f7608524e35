#include "accurate/EnergyEquation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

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
    m.inletWallTemp = inletTemp;
    m.conduction = MakeRadialOperator(m.grid);
    // The velocity quadrature is linear in the shear rates: its response to each unit
    // shear rate gives the weights.
    const int n = m.grid.Intervals();
    m.velocityWeight.assign(static_cast<std::size_t>(n + 1) * 5, 0.0);
    std::vector<double> unit(n + 1, 0.0), response(n + 1, 0.0);
    for (int k = 0; k <= n; ++k) {
        unit[k] = 1.0;
        IntegrateFromWall(m.grid, unit, response);
        unit[k] = 0.0;
        for (int i = std::max(0, k - 2); i <= std::min(n, k + 2); ++i) {
            m.velocityWeight[static_cast<std::size_t>(i) * 5 + (k - i + 2)] = response[i];
        }
    }
    return m;
}

void SetSection(EnergyModel& model, const WallCondition& wall, double exitRadius, double length) {
    model.wallKind = wall.kind;
    model.wallFlux = wall.kind == WallKind::HeatFlux ? wall.heatFlux : 0.0;
    model.wallTransfer = wall.kind == WallKind::HeatTransfer ? wall.transferCoefficient : 0.0;
    model.ambientTemp = wall.ambientTemperature;
    if (wall.kind == WallKind::Temperature)
        model.wallTemp = wall.temperature;
    model.radiusRatio = exitRadius / model.grid.radius;
    model.length = length;
    // ∂T/∂r at the wall: the six nodes ending on it in ξ, divided by dr/dξ there.
    const int n = model.Unknowns();
    const std::vector<double> d1 = DifferenceWeights(std::vector<double>{-5, -4, -3, -2, -1, 0}, 1);
    for (int k = 0; k < 6; ++k)
        model.wallGradient[k] = d1[k] / model.grid.span[n];
}

double WallDeviation(const EnergyModel& model, std::span<const double> y, double scale) {
    if (model.FixedWall())
        return model.wallTemp - model.inletTemp;
    // k ∂T/∂r = q + h (T∞ - T_N), with ∂T/∂r = Σ g_k T_k / scale (the weights sum to zero,
    // so the deviations from Tin serve as well as the temperatures).
    const int n = model.Unknowns();
    double inner = 0.0;
    for (int k = 0; k < 5; ++k)
        inner += model.wallGradient[k] * y[n - 5 + k];
    const double k = model.conductivity / scale;
    return (model.wallFlux + model.wallTransfer * (model.ambientTemp - model.inletTemp) -
            k * inner) /
           (k * model.wallGradient[5] + model.wallTransfer);
}

double WallHeatRate(const EnergyModel& model, std::span<const double> y, double scale) {
    const double perimeter = 2.0 * 3.141592653589793 * model.grid.radius * scale;  // [cm]
    switch (model.wallKind) {
        case WallKind::Adiabatic:
            return 0.0;
        case WallKind::HeatFlux:
            return perimeter * model.wallFlux;
        case WallKind::HeatTransfer:
            return perimeter * model.wallTransfer *
                   (model.ambientTemp - model.inletTemp - WallDeviation(model, y, scale));
        case WallKind::Temperature:
            break;
    }
    // 2π R(z) k ∂T/∂r with ∂T/∂r = Σ g_k T_k / scale and R(z) = scale R(0): the scale
    // cancels.
    const int n = model.Unknowns();
    double gradient = model.wallGradient[5] * WallDeviation(model, y, scale);
    for (int k = 0; k < 5; ++k)
        gradient += model.wallGradient[k] * y[n - 5 + k];
    return 2.0 * 3.141592653589793 * model.grid.radius * model.conductivity * gradient;
}

void ScaleGrid(const RadialGrid& base, double scale, RadialGrid& out) {
    out.radius = base.radius * scale;
    out.stretching = base.stretching;
    const double s3 = scale * scale * scale, s2 = scale * scale, logScale = std::log(scale);
    const std::size_t size = base.r.size();
    out.r.resize(size);
    out.span.resize(size);
    out.curvature.resize(size);
    out.flowWeight.resize(size);
    out.areaWeight.resize(size);
    out.logHalfRadius.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        out.r[i] = base.r[i] * scale;
        out.span[i] = base.span[i] * scale;
        out.curvature[i] = base.curvature[i] * scale;
        out.flowWeight[i] = base.flowWeight[i] * s3;
        out.areaWeight[i] = base.areaWeight[i] * s2;
        out.logHalfRadius[i] = i == 0 ? 0.0 : base.logHalfRadius[i] + logScale;
    }
    out.r.back() = out.radius;
}

void NodeTemperatures(const EnergyModel& model, std::span<const double> y, std::span<double> temp,
                      double scale) {
    const int n = model.Unknowns();
    for (int i = 0; i < n; ++i)
        temp[i] = model.inletTemp + y[i];
    temp[n] = model.FixedWall() ? model.wallTemp : model.inletTemp + WallDeviation(model, y, scale);
}

bool LogShiftFactors(const ViscosityLaw& law, std::span<const double> temp,
                     std::span<double> logShift) {
    // ln aT straight from the law; where aT itself would overflow or underflow to zero, the
    // factor is formed as before, so that the same floating-point fault names the cause.
    static const double kLargest = std::log(std::numeric_limits<double>::max());
    static const double kSmallest = std::log(std::numeric_limits<double>::denorm_min());
    for (std::size_t i = 0; i < temp.size(); ++i) {
        logShift[i] = law.LogShiftFactor(temp[i]);
        if (!(logShift[i] < kLargest && logShift[i] > kSmallest))
            logShift[i] = std::log(law.ShiftFactor(temp[i]));
        if (!std::isfinite(logShift[i]))
            return false;
    }
    return true;
}

void EnergyRhs(const EnergyModel& model, std::span<const double> y, const FlowProfile& flow,
               std::span<double> dydz, double scale) {
    const int n = model.Unknowns();
    const double wall = WallDeviation(model, y, scale);
    // The conduction operator of the entry grid, at R(z) = scale × R(0).
    const double conductivity = model.conductivity / (scale * scale);
    for (int i = 0; i < n; ++i) {
        const RadialOperator::Row& row = model.conduction.rows[i];
        double laplacian = 0.0;
        for (int k = 0; k < row.count; ++k) {
            const int j = row.first + k;
            laplacian += row.weight[k] * (j < n ? y[j] : wall);
        }
        dydz[i] = (conductivity * laplacian + flow.dissipation[i]) /
                  (model.volumetricHeat * flow.velocity[i]);
    }
    dydz[n] = flow.G;
    if (model.integrateWallHeat)
        dydz[n + 1] = WallHeatRate(model, y, scale);
}

void EnergyBand(const EnergyModel& model, const FlowProfile& flow,
                std::span<const double> shiftSlope, std::span<const double> dydz,
                void (*set)(void* matrix, long i, long j, double value), void* matrix,
                double scale) {
    const int n = model.Unknowns();
    const int lower = model.conduction.lowerBand, upper = model.conduction.upperBand;
    const double conductivity = model.conductivity / (scale * scale);
    // ∂T_N/∂T_k of a wall that follows from its neighbours (k = N-5 .. N-1).
    std::array<double, 5> wallSlope{};
    if (!model.FixedWall()) {
        const double k = model.conductivity / scale;
        for (int m = 0; m < 5; ++m) {
            wallSlope[m] =
                -k * model.wallGradient[m] / (k * model.wallGradient[5] + model.wallTransfer);
        }
    }
    std::array<double, 2 * RadialOperator::MaxStencil + 1> row{};  // columns i - lower ..
    for (int i = 0; i < n; ++i) {
        row.fill(0.0);
        const double rowScale = 1.0 / (model.volumetricHeat * flow.velocity[i]);
        const RadialOperator::Row& stencil = model.conduction.rows[i];
        for (int k = 0; k < stencil.count; ++k) {
            const int j = stencil.first + k;
            if (j < n) {
                row[j - i + lower] += conductivity * stencil.weight[k] * rowScale;
                continue;
            }
            for (int m = 0; m < 5; ++m) {
                const int d = n - 5 + m - i;
                if (d >= -lower && d <= upper)
                    row[d + lower] += conductivity * stencil.weight[k] * wallSlope[m] * rowScale;
            }
        }
        // Heating τγ at fixed stress: γ ∝ 1/aT.
        row[lower] -= flow.dissipation[i] * shiftSlope[i] * rowScale;
        // Velocity: ∂u_i/∂T_k = -(∂u_i/∂γ_k) γ_k d ln aT/dT, and f_i ∝ 1/u_i.
        for (int d = -2; d <= 2; ++d) {
            const int k = i + d;
            if (k < 0 || k > n || d < -lower || d > upper)
                continue;
            const double du = -model.velocityWeight[static_cast<std::size_t>(i) * 5 + (d + 2)] *
                              scale * flow.shearRate[k] * shiftSlope[k];
            row[d + lower] -= dydz[i] * du / flow.velocity[i];
        }
        for (int d = -lower; d <= upper; ++d) {
            const int j = i + d;
            if (j >= 0 && j < n && row[d + lower] != 0.0)
                set(matrix, i, j, row[d + lower]);
        }
    }
}

EnergySystem::EnergySystem(const EnergyModel& model, double firstGradient) : model_(model) {
    flow_.G = firstGradient;
    temp_.resize(static_cast<std::size_t>(model.Unknowns()) + 1);
    logShift_.resize(temp_.size());
    shiftSlope_.resize(temp_.size());
    dydz_.resize(temp_.size() + 1);
}

namespace {

std::string AtZ(double z) {
    char text[64];
    std::snprintf(text, sizeof text, " at z = %.6g cm", z);
    return text;
}

}  // namespace

double EnergySystem::WallTemperature(std::span<const double> y, double z) const {
    return model_.FixedWall() ? model_.wallTemp
                              : model_.inletTemp + WallDeviation(model_, y, model_.RadiusScale(z));
}

const RadialGrid& EnergySystem::GridAt(double z) {
    const double scale = model_.RadiusScale(z);
    if (scale == 1.0)
        return model_.grid;
    if (scale != scaledAt_ || scaled_.r.empty()) {
        ScaleGrid(model_.grid, scale, scaled_);
        scaledAt_ = scale;
    }
    return scaled_;
}

double EnergySystem::PredictedGradient(double z) const {
    const double latest = solvedLogG_[1];
    if (solved_ < 2 || z == solvedZ_[1])
        return std::exp(latest);
    // Along z the gradient is smooth, and the integrator asks for it a step ahead of the
    // last solutions or between them: the secant is good to the square of the step, so the
    // Newton iteration on the flow rate mostly converges in its first step. Far from the
    // two positions the secant is no better than the last value.
    const double spacing = solvedZ_[1] - solvedZ_[0];
    const double reach = (z - solvedZ_[1]) / spacing;
    if (!(std::fabs(reach) <= 4.0))
        return std::exp(latest);
    return std::exp(latest + (latest - solvedLogG_[0]) * reach);
}

void EnergySystem::Flow(std::span<const double> y, double wall, double z, FlowProfile& flow) {
    try {
        NodeTemperatures(model_, y, temp_, model_.RadiusScale(z));
        temp_.back() = wall;
        if (!LogShiftFactors(model_.curve->Law(), temp_, logShift_)) {
            CheckFloatFaults("in the shift factor");
            throw ComputationError("The shift factor is not finite");
        }
        if (solved_ > 0)
            flow.G = PredictedGradient(z);
        SolveFlowProfile(GridAt(z), *model_.curve, logShift_, model_.flowRate, flow);
        CheckFloatFaults();
        // Only the integrator's own solutions make the history, so that what is recorded
        // along the way (every kept step of the finest march) leaves the march unchanged.
        if (&flow != &flow_)
            return;
        const double logG = std::log(flow.G);
        if (solved_ == 0 || z != solvedZ_[1]) {
            solvedZ_[0] = solvedZ_[1];
            solvedLogG_[0] = solvedLogG_[1];
            solved_ = std::min(solved_ + 1, 2);
        }
        solvedZ_[1] = z;
        solvedLogG_[1] = logG;
    } catch (const ComputationError& e) {
        throw ComputationError(e.what() + AtZ(z));
    }
}

bool EnergySystem::Rhs(double z, std::span<const double> y, std::span<double> dydz) {
    try {
        Flow(y, WallTemperature(y, z), z, flow_);
        EnergyRhs(model_, y, flow_, dydz, model_.RadiusScale(z));
        if (FloatFaultRaised())
            CheckFloatFaults("in the energy equation" + AtZ(z));
        return true;
    } catch (const ComputationError& e) {
        // A trial iterate of a too large step can stray far outside the physical range;
        // the integrator then retries with a smaller step. A fault that persists is the
        // fluid's own at these temperatures, which smaller steps would only approach: after
        // a few dozen rejections it ends the march, named with its position.
        ClearFloatFaults();
        lastFault_ = e.what();
        if (++rejections_ > MaxRejectedRhs)
            throw;
        return false;
    }
}

void EnergySystem::Band(double z, std::span<const double> y,
                        void (*set)(void* matrix, long i, long j, double value), void* matrix) {
    // The flow and the right-hand side at y itself, and d ln aT/dT by a central difference
    // (a Newton matrix needs no more than a few digits).
    Flow(y, WallTemperature(y, z), z, flow_);
    EnergyRhs(model_, y, flow_, dydz_, model_.RadiusScale(z));
    const ViscosityLaw& law = model_.curve->Law();
    for (std::size_t i = 0; i < temp_.size(); ++i) {
        const double h = 0.01;
        shiftSlope_[i] =
            (law.LogShiftFactor(temp_[i] + h) - law.LogShiftFactor(temp_[i] - h)) / (2.0 * h);
    }
    if (FloatFaultRaised())
        CheckFloatFaults("in the Jacobian" + AtZ(z));
    EnergyBand(model_, flow_, shiftSlope_, dydz_, set, matrix, model_.RadiusScale(z));
}

}  // namespace vellmar::accurate
