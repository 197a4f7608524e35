#pragma once
// A material: a viscosity law with its parameters, as a material file gives it.
//
// A material file is a small TOML file that names the law, the unit system and the law's
// parameters (see MaterialFile.h). On reading, every value is converted once into the
// result file's units (gf·s/cm², gf/cm², s, K) and the law object built from them.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "laws/ViscosityLaw.h"
#include "material/MaterialUncertainty.h"

namespace vellmar {

//! A closed interval [low, high].
struct ValueRange {
    double low = 0.0;
    double high = 0.0;
};

//! One thermal property of the melt with where its value comes from.
struct ThermalProperty {
    double value = 0.0;  //!< in the unit its declaration in MaterialThermal states
    std::string source;  //!< paper, book or database, with page or table; may be empty
};

//! The melt's thermal properties as a material gives them; each may be absent.
struct MaterialThermal {
    std::optional<ThermalProperty> density;       //!< [g/cm³]
    std::optional<ThermalProperty> specificHeat;  //!< [cal/(g·℃)], the model's calorie
    std::optional<ThermalProperty> conductivity;  //!< [cal/(cm·s·℃)]
};

struct Material {
    std::string file;    //!< the file it was read from, as named by the caller
    std::string name;    //!< optional: what the material is
    std::string source;  //!< optional: where the parameters come from
    std::string units;   //!< the file's unit system as written: "SI" or "cgs"
    std::unique_ptr<ViscosityLaw> law;
    std::optional<ValueRange> temperatureRange;  //!< valid temperatures [℃]
    std::optional<ValueRange> shearRateRange;    //!< valid shear rates [1/s]
    MaterialThermal thermal;                     //!< the melt's thermal properties
    //! The covariance of the parameters, as a fit gives it, in the law's units (cgs).
    std::optional<MaterialUncertainty> uncertainty;

    Material() = default;
    Material(const Material& other);
    Material& operator=(const Material& other);
    Material(Material&&) = default;
    Material& operator=(Material&&) = default;
};

//! The texts of the window's five material fields Edit7 to Edit11 (eta0 [gf·s/cm²], A [-],
//! B [s], AA [K], BB [-]) for a Sutterby material: the shortest decimal texts that the
//! run command's conversion (extended-precision parse, rounded to double) turns back into
//! exactly the material's values, written with `separator` as the decimal separator. A
//! material of another law: VellmarError naming its law.
std::array<std::string, 5> SutterbyFieldTexts(const Material& material, char separator = '.');

//! The shortest text of `value` in plain or exponent notation that an extended-precision
//! parse rounded to double gives back exactly.
std::string RoundTripText(double value);

}  // namespace vellmar
