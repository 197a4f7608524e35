#pragma once
// What an answer hinges on: the elasticity of each headline output with respect to each
// input, the percent change of the output per percent change of the input,
// E = d ln y / d ln x, by central differences of accurate solutions.
//
// Temperatures enter both sides in kelvin: a percent of a temperature in ℃ depends on
// where the scale puts its zero, a percent of an absolute temperature does not, and the
// law's shift factor is itself a function of the absolute temperature.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "accurate/AccurateSolution.h"
#include "case/Case.h"
#include "inverse/CaseQuantities.h"
#include "units/Quantity.h"

namespace vellmar {

//! The outputs whose elasticities are computed, in the order of their columns.
std::vector<InverseOutput> SensitivityOutputs();

//! The relative tolerance of the accurate solves a sensitivity is differenced from [-].
inline constexpr double SensitivityTolerance = 1e-7;

//! One parameter of a case's viscosity law, as a sensitivity varies it.
struct LawVariable {
    std::string name;  //!< as the law's Parameters() names it ("eta0", "D1", "shift.T_ref")
    std::string unit;  //!< the law's own unit of it ("gf.s/cm2", "K", "-")
    Quantity quantity = Quantity::Dimensionless;
    std::function<double(const Case&)> get;  //!< its value in a case [its unit]
    std::function<void(Case&, double)> set;  //!< sets it in a case [its unit]
};

//! The parameters of the law `c` runs with: the five material fields (eta0, A, B, AA, BB)
//! when it runs the Sutterby law of the fields, a material's own law's parameters
//! otherwise, each set in a copy of the material.
std::vector<LawVariable> LawVariablesOf(const Case& c);

//! The outputs of `c` solved with the accurate solution at SensitivityTolerance, `progress`
//! (when given) being the solve's CaseRunOptions::progress. Throws as RunCase does.
std::vector<OutputValue> SensitivitySolve(
    Case c, std::span<const InverseOutput> outputs,
    const std::function<bool(const AccurateProgress&)>& progress = {});

//! One input of a sensitivity table and its elasticities.
struct SensitivityRow {
    std::string name;  //!< "tube-diameter", "thermal-conductivity", "eta0", "A", ...
    Quantity quantity = Quantity::Dimensionless;  //!< of the input's value
    std::string unit;    //!< the law parameter's own unit; empty for the case's inputs
    double value = 0.0;  //!< [its unit]
    //! d ln y / d ln x per output of SensitivityOutputs [-]; empty, with the reason in
    //! `skipped`, when the input could not be varied.
    std::vector<double> elasticity;
    //! How far each elasticity may be off from the numerical error of the solves, their
    //! error estimates carried through the difference [-].
    std::vector<double> elasticityError;
    std::string skipped;
};

struct SensitivityTable {
    std::vector<InverseOutput> outputs;  //!< the columns
    std::vector<OutputValue> baseline;   //!< the outputs of the case itself
    std::vector<SensitivityRow> rows;    //!< ranked: the largest |elasticity| first
    double tolerance = 0.0;              //!< of the solves [-]
    double step = 0.0;                   //!< relative step of every input [-]
    int solves = 0;                      //!< accurate forward solves [count]
};

//! The elasticities of `c`'s headline outputs with respect to its tube diameter and
//! length, flow rate, wall and inlet temperatures, density, specific heat, thermal
//! conductivity and every parameter of its law (the five material fields for the Sutterby
//! law of the fields, a material's own parameters otherwise). Rows are ranked by their
//! largest |elasticity| over the outputs. The case's own solve passes its errors on
//! (CaseRejected, ComputationError); an input whose varied case does not solve is kept
//! with the reason. `progress`, when given, is every solve's CaseRunOptions::progress:
//! returning false stops the table with RunCancelled.
SensitivityTable Sensitivities(const Case& c,
                               const std::function<bool(const AccurateProgress&)>& progress = {});

}  // namespace vellmar
