#include "design/DimensionlessNumbers.h"

#include <cmath>
#include <numbers>
#include <string>

#include "design/FiniteCheck.h"
#include "kernels/FloatFault.h"

namespace vellmar {

namespace {

constexpr double Gravity = 980.665;         // gf → dyn: η [gf·s/cm²] · 980.665 = [g/(cm·s)]
constexpr double HeatEquivalent = 42723.0;  // gf·cm per cal

// −d ln aT / dT by a central difference over ±0.01 ℃. For aT = exp(AA/(T + 273) + BB) the
// truncation error is (h / (T + 273))² relative, below 1e-9 at any melt temperature, and
// rounding of ln aT (of order 10) costs about 1e-13 / h.
double ShiftSensitivity(const ViscosityLaw& law, double temperature) {
    constexpr double h = 0.01;
    const double up = std::log(law.ShiftFactor(temperature + h));
    const double down = std::log(law.ShiftFactor(temperature - h));
    return -(up - down) / (2.0 * h);
}

}  // namespace

DimensionlessNumbers ComputeDimensionlessNumbers(const RunParameters& p, const ViscosityLaw& law) {
    FloatFaultScope faultScope;
    DimensionlessNumbers n;
    const double radius = p.TubeDiameter / 2.0;
    const double area = std::numbers::pi * radius * radius;
    n.meanVelocity = p.FlowRate / area;
    n.nominalShearRate = 4.0 * p.FlowRate / (area * radius);
    n.viscosity = law.Viscosity(p.InitialTemperature, n.nominalShearRate);
    n.shiftSensitivity = ShiftSensitivity(law, p.InitialTemperature);

    const double u = n.meanVelocity;
    const double k = p.ThermalConductivity;
    const double heating = n.viscosity * u * u / HeatEquivalent;  // [cal/(cm·s)]
    n.reynolds = p.Density * u * p.TubeDiameter / (Gravity * n.viscosity);
    n.peclet = u * p.TubeDiameter * p.Density * p.SpecificHeat / k;
    n.graetz = n.peclet * p.TubeDiameter / p.TubeLength;
    const double difference = std::fabs(p.WallTemperature - p.InitialTemperature);
    if (difference > 0.0) {
        n.brinkman = heating / (k * difference);
    }
    n.nahme = heating * n.shiftSensitivity / k;
    CheckFloatFaults("in the dimensionless numbers");

    RequireFinite(n.viscosity, "the viscosity of the dimensionless numbers");
    RequireFinite(n.shiftSensitivity, "the shift factor's temperature sensitivity");
    RequireFinite(n.reynolds, "the Reynolds number");
    RequireFinite(n.peclet, "the Peclet number");
    RequireFinite(n.graetz, "the Graetz number");
    if (n.brinkman) {
        RequireFinite(*n.brinkman, "the Brinkman number");
    }
    RequireFinite(n.nahme, "the Nahme-Griffith number");
    return n;
}

}  // namespace vellmar
