/*
 * Reduces the solved sections of a flow path to one set of design figures. Every solution is first
 * checked against its path entry, and only then does one walk over sections and stations
 * accumulate axis time and volume and track the peaks. Stations count z from their own section's
 * entry, so a running start offset turns them into positions along the whole path. Outlet values
 * come from the last section, and the mean time from the summed volume. Bad shapes raise
 * VellmarError, unusable numbers ComputationError.
 */
#include "design/PathDesign.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "design/FiniteCheck.h"
#include "kernels/Error.h"
#include "kernels/FloatFault.h"

namespace vellmar {

namespace {

// Nine significant digits, sign and exponent included, fit well within the 32 bytes.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Sections are counted from 0 in the code but from 1 in messages.
std::string Section(std::size_t s) {
    return "section " + std::to_string(s + 1);
}

// The order matters: the count checks come before the front() and back() calls further down.
void CheckSection(const FlowSolution& f, const PathSection& section, std::size_t s,
                  std::size_t nodes) {
    const std::string name = "The solution of " + Section(s);
    if (f.NodeCount() < 3 || f.StationCount() < 2) {
        throw VellmarError(name + " needs at least three nodes and two stations");
    }
    if (f.NodeCount() != nodes) {
        throw VellmarError(name + " has " + std::to_string(f.NodeCount()) +
                           " nodes, the first section's " + std::to_string(nodes));
    }
    const std::size_t cells = f.NodeCount() * f.StationCount();
    if (f.Velocity.size() != cells || f.Temp.size() != cells ||
        f.PressureGradient.size() != f.StationCount() ||
        f.WallShearRate.size() != f.StationCount()) {
        throw VellmarError(name + " holds arrays of the wrong size");
    }
    const double radius = section.diameterIn / 2.0;
    // Written as a negated "within tolerance" so that a NaN radius is refused too. For a radius of
    // 0.5 cm the allowance is 5e-10 cm.
    if (!(std::fabs(f.Radius.back() - radius) <= 1e-9 * radius)) {
        throw VellmarError(name + " has the radius " + Number(f.Radius.back()) +
                           " cm, not its entry's " + Number(radius) + " cm");
    }
    // The entry must be exactly 0, because z is later added to the section's start and fed to the
    // taper formula.
    if (f.Z.front() != 0.0 || !(std::fabs(f.Z.back() - section.length) <= 1e-9 * section.length)) {
        throw VellmarError(name + " runs from " + Number(f.Z.front()) + " to " +
                           Number(f.Z.back()) + " cm, not from 0 to its length " +
                           Number(section.length) + " cm");
    }
}

}  // namespace

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view PathDesignOmissions() {
    return "a flow path's design quantities are its shortest and mean residence times, its "
           "wall shear stresses and rates and its largest melt temperature; the residence "
           "times of the other streamlines and their distribution (a streamline keeps its "
           "flow fraction across a joint, not its radius), the energy balance (each section "
           "reports the heat through its wall) and the dimensionless numbers (each belongs "
           "to one bore, length and wall temperature) are those of one tube";
}

PathDesignQuantities ComputePathDesign(std::span<const FlowSolution> sections, const FlowPath& path,
                                       const RunParameters& params) {
    // An empty path is refused even when the solutions are empty too, since front() and back() are
    // taken below.
    if (sections.size() != path.size() || path.empty()) {
        throw VellmarError("A path of " + std::to_string(path.size()) +
                           " sections needs as many "
                           "solutions, not " +
                           std::to_string(sections.size()));
    }
    const std::size_t nodes = sections.front().NodeCount();
    for (std::size_t s = 0; s < path.size(); ++s)
        CheckSection(sections[s], path[s], s, nodes);
    FloatFaultScope faultScope;

    PathDesignQuantities d;
    // Starting below every finite value lets the first station set each peak and its place. The
    // strict comparisons then keep the earliest place on a tie.
    d.maxWallShearStress = -HUGE_VAL;
    d.maxWallShearRate = -HUGE_VAL;
    d.maxMeltTemperature = -HUGE_VAL;
    double start = 0.0;   // of the section along the path [cm]
    double volume = 0.0;  // of the path [cm³]
    for (std::size_t s = 0; s < path.size(); ++s) {
        const FlowSolution& f = sections[s];
        const PathSection& section = path[s];
        const double r0 = section.diameterIn / 2.0, r1 = section.diameterOut / 2.0;  // [cm]
        // With r0 = 1, r1 = 0.5 and length 4, z = 1 gives 0.875 cm.
        const auto radiusAt = [&](double z) { return r0 + (r1 - r0) * z / section.length; };
        // A cone's frustum; a cylinder when the radii agree.
        volume += std::numbers::pi * section.length * (r0 * r0 + r0 * r1 + r1 * r1) / 3.0;
        for (std::size_t j = 0; j < f.StationCount(); ++j) {
            const double z = f.Z[j];
            const double axis = f.U(j, 0);
            // Tested before the division by the axis velocity below; the negated form also catches
            // NaN.
            if (!(axis > 0.0)) {
                throw ComputationError("The velocity " + Number(axis) + " cm/s on the axis of " +
                                       Section(s) + " at z = " + Number(start + z) +
                                       " cm is not positive");
            }
            if (!(f.WallShearRate[j] > 0.0)) {
                throw ComputationError("The wall shear rate " + Number(f.WallShearRate[j]) +
                                       " 1/s of " + Section(s) + " at z = " + Number(start + z) +
                                       " cm is not positive");
            }
            if (j > 0) {
                // Trapezoidal rule on 1/u: a 2 cm step with axis velocities 4 and 2 cm/s adds 0.5
                // · 2 · (0.25 + 0.5) = 0.75 s. A section's first station adds nothing, as a joint
                // has no length.
                d.minResidenceTime += 0.5 * (z - f.Z[j - 1]) * (1.0 / f.U(j - 1, 0) + 1.0 / axis);
            }
            const double stress = f.PressureGradient[j] * radiusAt(z) / 2.0;
            if (stress > d.maxWallShearStress) {
                d.maxWallShearStress = stress;
                d.maxWallShearStressZ = start + z;
            }
            if (f.WallShearRate[j] > d.maxWallShearRate) {
                d.maxWallShearRate = f.WallShearRate[j];
                d.maxWallShearRateZ = start + z;
            }
            // Stops one short of the last node, which is the wall.
            for (std::size_t i = 0; i + 1 < nodes; ++i) {
                if (f.T(j, i) > d.maxMeltTemperature) {
                    d.maxMeltTemperature = f.T(j, i);
                    d.maxMeltTemperatureZ = start + z;
                    // Radius holds the entry grid, so it is scaled to the local bore: node radius
                    // 0.25 with r0 = 0.5 and a local radius of 0.3 gives 0.15 cm.
                    d.maxMeltTemperatureR = f.Radius[i] * radiusAt(z) / r0;
                }
            }
        }
        start += section.length;
    }
    const FlowSolution& last = sections.back();
    const PathSection& exit = path.back();
    // G R/2 written with the exit diameter, hence the 4.
    d.outletWallShearStress = last.PressureGradient.back() * exit.diameterOut / 4.0;
    d.outletWallShearRate = last.WallShearRate.back();
    d.meanResidenceTime = volume / params.FlowRate;

    CheckFloatFaults("in the design quantities of the flow path");
    RequireFinite(d.minResidenceTime, "the shortest residence time of the path");
    RequireFinite(d.meanResidenceTime, "the mean residence time of the path");
    RequireFinite(d.maxWallShearStress, "the largest wall shear stress of the path");
    RequireFinite(d.maxMeltTemperature, "the largest melt temperature of the path");
    return d;
}

}  // namespace vellmar
