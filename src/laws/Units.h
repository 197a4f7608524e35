#pragma once
// Conversions between the SI units of datasheets and the result file's gram-force units.
//
// One gram-force is the weight of one gram under standard gravity, 980.665 dyn, so a stress
// of 1 Pa = 10 dyn/cm² is 10 / 980.665 gf/cm², and a viscosity of 1 Pa·s is
// 10 / 980.665 gf·s/cm² (1 P = 1 dyn·s/cm² is 1 / 980.665 gf·s/cm²).

namespace vellmar::units {

inline constexpr double kDynPerGramForce = 980.665;  //!< [dyn/gf] standard gravity in cm/s²
//! [gf/cm² per Pa]; also [gf·s/cm² per Pa·s].
inline constexpr double kGfPerCm2PerPascal = 10.0 / kDynPerGramForce;
//! [gf·s/cm² per P]
inline constexpr double kGfSecPerCm2PerPoise = 1.0 / kDynPerGramForce;
//! Absolute temperature of 0 ℃ [K].
inline constexpr double kZeroCelsius = 273.15;

}  // namespace vellmar::units
