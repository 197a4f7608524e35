/*
 * Turns a finished flow solution into design figures: radial integrals at each station, running
 * sums along the tube, a heat balance and residence times. The solution is checked first, because
 * the later steps index its flat arrays, divide by its flow integrals and hand its grids to the
 * quadratures unchecked. The station pass fills the list of stations, and the balance then reads
 * the last of them as the totals for the tube. One radial and one axial quadrature serve all these
 * steps, and results are tested for faults and non-finite values as they arise, so that an error
 * can name the quantity.
 */
#include "design/DesignQuantities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "design/AxialQuadrature.h"
#include "design/FiniteCheck.h"
#include "design/RadialQuadrature.h"
#include "design/ResidenceTime.h"
#include "kernels/Error.h"
#include "kernels/FloatFault.h"

namespace vellmar {

namespace {

// Dividing a mechanical power in gf·cm/s by this gives cal/s: 100 cm³/s against 427.23 gf/cm² is
// 42723 gf·cm/s, or 1 cal/s.
constexpr double HeatEquivalent = 42723.0;  // gf·cm per cal

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The match must be exact, since the fields are later viewed as rows of n values through raw
// pointers, with no bounds check there.
void RequireSize(std::size_t size, std::size_t expected, const char* name) {
    if (size != expected) {
        throw VellmarError(std::string("Full solution: ") + name + " holds " +
                           std::to_string(size) + " values instead of " + std::to_string(expected));
    }
}

// The index reported is that in the flat array. In a field with n nodes per station it stands for
// station index / n and node index % n: with n = 11, index 25 is station 2, node 3.
void RequireFiniteAll(const std::vector<double>& values, const char* name) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (!std::isfinite(values[k])) {
            throw ComputationError(std::string("Full solution: non-finite value in ") + name +
                                   " at index " + std::to_string(k));
        }
    }
}

// Zero first, then strictly increasing: the node radii and the station positions.
void RequireGrid(const std::vector<double>& grid, std::size_t minimum, const char* name) {
    // The size test comes first so that front() below has an element to read.
    if (grid.size() < minimum) {
        throw VellmarError(std::string("Full solution: ") + name + " needs at least " +
                           std::to_string(minimum) + " values, not " + std::to_string(grid.size()));
    }
    RequireFiniteAll(grid, name);
    if (grid.front() != 0.0) {
        throw VellmarError(std::string("Full solution: ") + name + " must start at 0, not at " +
                           Number(grid.front()));
    }
    for (std::size_t k = 1; k < grid.size(); ++k) {
        // Equal neighbours fail as well, because they would make a segment of zero width: 0, 0.5,
        // 0.5 is rejected at value 2, counted from zero.
        if (!(grid[k] > grid[k - 1])) {
            throw VellmarError(std::string("Full solution: ") + name +
                               " must increase, but value " + std::to_string(k) + " (" +
                               Number(grid[k]) + ") does not exceed the one before");
        }
    }
}

// The order matters: the grids give n and m, the size checks then make every (j, i) access valid,
// and the finite checks come before any comparison of values. Malformed input throws VellmarError,
// while numbers that a computation spoiled throw ComputationError.
void CheckSolution(const FlowSolution& s, const RunParameters& p) {
    RequireGrid(s.Radius, 3, "Radius");
    RequireGrid(s.Z, 2, "Z");
    const std::size_t n = s.NodeCount();
    const std::size_t m = s.StationCount();
    RequireSize(s.Temp.size(), n * m, "Temp");
    RequireSize(s.Velocity.size(), n * m, "Velocity");
    RequireSize(s.PressureGradient.size(), m, "PressureGradient");
    RequireSize(s.PressureDrop.size(), m, "PressureDrop");
    RequireSize(s.WallShearRate.size(), m, "WallShearRate");
    RequireFiniteAll(s.Temp, "Temp");
    RequireFiniteAll(s.Velocity, "Velocity");
    RequireFiniteAll(s.PressureGradient, "PressureGradient");
    RequireFiniteAll(s.PressureDrop, "PressureDrop");
    RequireFiniteAll(s.WallShearRate, "WallShearRate");

    const double radius = p.TubeDiameter / 2.0;
    // The tolerance is relative, to allow for rounding in the grid: a radius of 0.5 cm may differ
    // by 5e-10 cm. The negated form also rejects a comparison with NaN.
    if (!(std::fabs(s.Radius.back() - radius) <= 1e-9 * radius)) {
        throw VellmarError("Full solution: tube radius " + Number(s.Radius.back()) +
                           " cm differs from the inputs' " + Number(radius) + " cm");
    }
    if (!(std::fabs(s.Z.back() - p.TubeLength) <= 1e-9 * p.TubeLength)) {
        throw VellmarError("Full solution: tube length " + Number(s.Z.back()) +
                           " cm differs from the inputs' " + Number(p.TubeLength) + " cm");
    }
    // Residence times and the bulk temperature need fluid that moves off the wall, and the
    // near-wall residence-time tail a wall shear rate.
    for (std::size_t j = 0; j < m; ++j) {
        // Stops before the last node, the wall, where the velocity is zero by the no-slip
        // condition.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (!(s.U(j, i) > 0.0)) {
                throw ComputationError("Velocity " + Number(s.U(j, i)) +
                                       " cm/s is not positive at z = " + Number(s.Z[j]) +
                                       " cm, r = " + Number(s.Radius[i]) + " cm");
            }
        }
        if (!(s.WallShearRate[j] > 0.0)) {
            throw ComputationError("Wall shear rate " + Number(s.WallShearRate[j]) +
                                   " 1/s is not positive at z = " + Number(s.Z[j]) + " cm");
        }
    }
}

// Covers the computed fields only. The others are copies of solution values that CheckSolution has
// already found finite.
void RequireFiniteStation(const StationQuantities& q) {
    const std::string at = " at z = " + Number(q.z) + " cm";
    RequireFinite(q.bulkTemperature, "the bulk temperature" + at);
    RequireFinite(q.flowRate, "the flow rate" + at);
    RequireFinite(q.wallShearStress, "the wall shear stress" + at);
    RequireFinite(q.wallHeatFlux, "the wall heat flux" + at);
    RequireFinite(q.wallHeat, "the wall heat" + at);
    RequireFinite(q.dissipation, "the dissipation" + at);
    RequireFinite(q.dissipationCheck, "the dissipation check" + at);
}

// Every station's quantities, the heats and dissipation summed from the inlet.
void ComputeStations(const FlowSolution& s, const RunParameters& p, const RadialQuadrature& q,
                     const AxialQuadrature& axial, DesignQuantities& d) {
    const std::size_t n = s.NodeCount();
    const std::size_t m = s.StationCount();
    const double radius = s.Radius.back();
    d.stations.resize(m);
    std::vector<double> weighted(n);
    // Both rates are kept for all stations because the axial quadrature may combine several
    // neighbours for one segment.
    std::vector<double> wallHeatRate(m);     // 2πR q per length of tube [cal/(s·cm)]
    std::vector<double> dissipationRate(m);  // dissipation per length of tube [cal/(s·cm)]
    for (std::size_t j = 0; j < m; ++j) {
        // Views of row j, not copies: the fields are stored station by station, with the nodes
        // from axis to wall inside each row.
        const std::span<const double> t(&s.Temp[j * n], n);
        const std::span<const double> u(&s.Velocity[j * n], n);
        StationQuantities& st = d.stations[j];
        st.z = s.Z[j];
        st.pressureDrop = s.PressureDrop[j];
        // Force balance on the fluid cylinder: a gradient of 10 gf/cm³ at a radius of 0.5 cm gives
        // 2.5 gf/cm².
        st.wallShearStress = s.PressureGradient[j] * radius / 2.0;
        st.wallShearRate = s.WallShearRate[j];

        for (std::size_t i = 0; i < n; ++i) {
            weighted[i] = u[i] * t[i];
        }
        st.flowRate = q.Integral(u);
        // Dividing by the integral of this same profile, and not by the inputs' flow rate, lets
        // quadrature errors cancel: a uniform temperature comes back as itself, up to rounding.
        st.bulkTemperature = q.Integral(weighted) / st.flowRate;

        st.maxTemperature = t[0];
        st.maxTemperatureRadius = s.Radius[0];
        for (std::size_t i = 1; i < n; ++i) {
            // The strict comparison keeps the node nearest the axis on a tie. The wall node takes
            // part here.
            if (t[i] > st.maxTemperature) {
                st.maxTemperature = t[i];
                st.maxTemperatureRadius = s.Radius[i];
            }
        }

        st.wallHeatFlux = p.ThermalConductivity * q.WallSlope(t);
        wallHeatRate[j] = 2.0 * std::numbers::pi * radius * st.wallHeatFlux;
        // The shear stress is proportional to r at a station, so the pressure gradient stands
        // outside the radial integral.
        dissipationRate[j] = s.PressureGradient[j] * q.StressWeightedShear(u) / HeatEquivalent;
        // Built from the inputs' flow rate and the solution's pressure drop, without the velocity
        // profile, so it can be compared with the dissipation integrated from the fields.
        st.dissipationCheck = p.FlowRate * st.pressureDrop / HeatEquivalent;
    }
    // A second pass is needed, because a segment's integral can draw on stations beyond its own
    // end, whose rates must be filled in by then.
    for (std::size_t j = 0; j < m; ++j) {
        StationQuantities& st = d.stations[j];
        // The inlet keeps its initial zeros. Segment j - 1 joins stations j - 1 and j, so each
        // station adds one segment to the sum before it.
        if (j > 0) {
            const StationQuantities& before = d.stations[j - 1];
            // The corner form matters on the first segment behind a temperature step: a rate of 4
            // cal/(s·cm) at z1 = 0.1 cm gives 1.5 · 0.1 · 4 = 0.6 cal/s. The dissipation stays
            // finite at the inlet and takes the default form.
            st.wallHeat =
                before.wallHeat +
                axial.SegmentIntegral(j - 1, wallHeatRate, AxialQuadrature::InletForm::Corner);
            st.dissipation = before.dissipation + axial.SegmentIntegral(j - 1, dissipationRate);
        }
        CheckFloatFaults("in the design quantities at z = " + Number(st.z) + " cm");
        RequireFiniteStation(st);
    }

    // Hottest node of the whole solution; the first in station and node order on a tie.
    d.maxTemperature = d.stations[0].maxTemperature;
    d.maxTemperatureZ = d.stations[0].z;
    d.maxTemperatureR = d.stations[0].maxTemperatureRadius;
    for (const StationQuantities& st : d.stations) {
        if (st.maxTemperature > d.maxTemperature) {
            d.maxTemperature = st.maxTemperature;
            d.maxTemperatureZ = st.z;
            d.maxTemperatureR = st.maxTemperatureRadius;
        }
    }

    // Hottest node of the melt, the wall node left out; the first on a tie again, so that
    // a melt still at its inlet temperature everywhere is hottest at the inlet.
    const std::size_t wall = n - 1;
    std::size_t hottestStation = 0;
    std::size_t hottestNode = 0;
    for (std::size_t j = 0; j < m; ++j) {
        for (std::size_t i = 0; i < wall; ++i) {
            // Strictly greater, so a later node replaces the current one only if it is hotter.
            if (s.T(j, i) > s.T(hottestStation, hottestNode)) {
                hottestStation = j;
                hottestNode = i;
            }
        }
    }
    d.maxMeltTemperature = s.T(hottestStation, hottestNode);
    d.maxMeltTemperatureZ = s.Z[hottestStation];
    d.maxMeltTemperatureR = s.Radius[hottestNode];
    // With 11 nodes the wall is node 10, and the flag is set for node 9. At least three nodes are
    // required, so the axis node can never set it.
    d.maxMeltTemperatureNextToWall = hottestNode + 1 == wall;
}

// The energy balance over the tube, from the station quantities and the fields.
void ComputeEnergyBalance(const FlowSolution& s, const RunParameters& p, const RadialQuadrature& q,
                          const AxialQuadrature& axial, DesignQuantities& d) {
    const std::size_t n = s.NodeCount();
    const double rhoC = p.Density * p.SpecificHeat;  // [cal/(cm³·℃)]
    const StationQuantities& outlet = d.stations.back();
    // The rise is measured from the inlet temperature of the inputs: ρc = 0.5, a flow of 2 cm³/s
    // and a rise of 10 ℃ give 10 cal/s.
    d.convectedHeat = rhoC * p.FlowRate * (outlet.bulkTemperature - p.InitialTemperature);
    d.wallHeat = outlet.wallHeat;
    d.dissipation = outlet.dissipation;

    // ρc ∫∫ (T − T_bulk) ∂u/∂z dA dz = ρc ∫∫ (T − T_bulk) ∂u/∂s dA ds in the quadrature's
    // variable s, with the fields and their s-derivatives interpolated to each segment's
    // Gauss points. T_bulk is that of the
    // interpolated profiles: ∫ ∂u/∂t dA is zero only up to the solution's flow error, and
    // subtracting the bulk temperature keeps that error out of the term.
    std::vector<double> temp(n);
    std::vector<double> velocity(n);
    std::vector<double> velocitySlope(n);  // ∂u/∂s [cm/s per unit of s]
    std::vector<double> work(n);
    for (std::size_t seg = 0; seg < axial.SegmentCount(); ++seg) {
        const std::span<const std::size_t> stencil = axial.Stencil(seg);
        for (const AxialQuadrature::Point& point : axial.Points(seg)) {
            // The buffers are reused for each Gauss point and filled by adding, so they must be
            // cleared first.
            std::fill(temp.begin(), temp.end(), 0.0);
            std::fill(velocity.begin(), velocity.end(), 0.0);
            std::fill(velocitySlope.begin(), velocitySlope.end(), 0.0);
            for (std::size_t k = 0; k < stencil.size(); ++k) {
                for (std::size_t i = 0; i < n; ++i) {
                    temp[i] += point.basis[k] * s.T(stencil[k], i);
                    velocity[i] += point.basis[k] * s.U(stencil[k], i);
                    // The slopes of a Lagrange basis sum to zero, so a velocity that is the same
                    // at all stencil stations gives no slope beyond rounding.
                    velocitySlope[i] += point.slope[k] * s.U(stencil[k], i);
                }
            }
            for (std::size_t i = 0; i < n; ++i) {
                work[i] = velocity[i] * temp[i];
            }
            const double bulk = q.Integral(work) / q.Integral(velocity);
            for (std::size_t i = 0; i < n; ++i) {
                work[i] = (temp[i] - bulk) * velocitySlope[i];
            }
            // The weight is in units of s and the slope per unit of s, so no factor dz/ds is
            // needed. The sum relies on the field starting at zero.
            d.profileReshapingHeat += rhoC * point.weight * q.Integral(work);
        }
    }

    // The absolute value keeps a cooled wall from cancelling the dissipation in the scale. With
    // 10.2 convected, 8 from the wall and 2 dissipated, the error is 0.2 / 10 = 0.02; a reshaping
    // heat of 0.15 leaves 0.005 for the model. With no sources both stay absent, which avoids
    // dividing by zero.
    const double sources = std::fabs(d.wallHeat) + d.dissipation;
    if (sources > 0.0) {
        d.energyBalanceError = (d.convectedHeat - d.wallHeat - d.dissipation) / sources;
        d.modelEnergyBalanceError =
            (d.convectedHeat - d.wallHeat - d.dissipation - d.profileReshapingHeat) / sources;
    }
    if (outlet.dissipationCheck != 0.0) {
        d.dissipationDiscrepancy =
            (outlet.dissipation - outlet.dissipationCheck) / outlet.dissipationCheck;
    }
    CheckFloatFaults("in the energy balance");
    RequireFinite(d.convectedHeat, "the convected heat");
    RequireFinite(d.profileReshapingHeat, "the profile-reshaping heat");
    // Both errors are set together, so testing the first is enough to dereference the second.
    if (d.energyBalanceError) {
        RequireFinite(*d.energyBalanceError, "the energy balance error");
        RequireFinite(*d.modelEnergyBalanceError, "the model's energy balance error");
    }
    if (d.dissipationDiscrepancy) {
        RequireFinite(*d.dissipationDiscrepancy, "the dissipation discrepancy");
    }
}

}  // namespace

DesignQuantities ComputeDesignQuantities(const FlowSolution& s, const RunParameters& p,
                                         const ViscosityLaw& law, const DesignOptions& options) {
    // Tested before any work on the solution. The defaults, 2 decades of 20 steps, reach 100 times
    // the shortest time.
    if (options.residenceTimeStepsPerDecade < 1 || options.residenceTimeDecades < 1) {
        throw VellmarError(
            "Residence-time table needs at least one decade and one step per decade");
    }
    // Must precede the quadratures: AxialQuadrature leaves the check of its positions to the
    // caller.
    CheckSolution(s, p);
    // Declared ahead of the quadratures and alive until the return, so every fault check below
    // falls within it.
    FloatFaultScope faultScope;
    const RadialQuadrature q(s.Radius);
    // Behind a step in wall temperature the solution varies with z^(1/3) near the inlet.
    const AxialQuadrature axial(s.Z, p.WallTemperature != p.InitialTemperature
                                         ? AxialQuadrature::Variable::CubeRoot
                                         : AxialQuadrature::Variable::Z);

    DesignQuantities d;
    ComputeStations(s, p, q, axial, d);
    ComputeEnergyBalance(s, p, q, axial, d);

    // Relies on the positive velocities that CheckSolution has established, since each residence
    // time integrates 1/u.
    ComputeResidenceTimes(s, q, options, d);
    CheckFloatFaults("in the residence times");
    RequireFinite(d.meanResidenceTime, "the mean residence time");
    for (const ResidenceTimePoint& point : d.residenceTimeDistribution) {
        RequireFinite(point.t, "the residence-time table");
        RequireFinite(point.F, "the residence-time distribution");
    }

    // Depends on the inputs and the law alone, not on the solution or the steps above.
    d.numbers = ComputeDimensionlessNumbers(p, law);
    return d;
}

}  // namespace vellmar
