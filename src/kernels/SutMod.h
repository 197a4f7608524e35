#pragma once
// The fluid's material law: the Sutterby model moved along the temperature axis by an
// exponential shift factor (time-temperature superposition).

namespace vellmar {

//! Viscosity [gf·s/cm²] of the fluid at temperature [℃] and shear-rate magnitude [1/s].
//! eta0 [gf·s/cm²] zero-shear viscosity, a [-] exponent, b [s] time constant, aa [K] and
//! bb [-] the shift-factor coefficients. Pure: checks nothing; a fault (b = 0, a
//! temperature of -273 ℃, an overflowing shift factor) raises the floating-point flags.
double SutterbyViscosity(double temperature, double shearRate, double eta0, double a, double b,
                         double aa, double bb);

//! The shift factor aT = exp(aa / (T + 273) + bb) [-], rounded to double. It depends on the
//! temperature alone, so a caller that evaluates many shear rates at one temperature can
//! compute it once.
double ShiftFactor(double temperature, double aa, double bb);

//! The Sutterby law for a given shift factor; SutterbyViscosity(T, ...) is bit for bit
//! ShiftedSutterbyViscosity(ShiftFactor(T, aa, bb), ...).
double ShiftedSutterbyViscosity(double shiftFactor, double shearRate, double eta0, double a,
                                double b);

}  // namespace vellmar
