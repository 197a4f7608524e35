#pragma once
// vellmar-run --uncertainty: the material's covariance carried through to a run's answer
// (inverse/UncertaintyPropagation.h), printed in the units of --units and given to the
// summary as "material_uncertainty".

#include "app/CommandLine.h"
#include "inverse/UncertaintyPropagation.h"
#include "material/Material.h"

namespace vellmar {

//! The covariance `material` carries, or nothing when it gives no [uncertainty].
std::optional<ParameterCovariance> MaterialCovariance(const Material& material);

//! The 95 % interval from the material in the unit `units` shows the output in, each end
//! to the place of the half-width's two leading digits: "[65.23, 66.13] bar".
std::string MaterialIntervalText(const UncertainOutput& output, UnitSystem units);

//! The lines vellmar-run prints: per output its value with the numerical error bar, the
//! 95 % interval from the material, and which of the two dominates.
std::string UncertaintyText(const PropagatedUncertainty& u, UnitSystem units);

//! The summary's "material_uncertainty": {"parameters", "logarithmic" (those of the
//! parameters carried through in their logarithms), "dof", "coverage_factor",
//! "outputs": {"pressure_drop": {"value", "std", "interval95", "numerical_error",
//! "dominant", "sensitivity"}, "exit_bulk_temperature": ..., "largest_melt_temperature":
//! ...}, "solves"}, in the result file's units.
JsonValue UncertaintySummary(const PropagatedUncertainty& u);

//! An UncertaintyPropagator for RunCommandLine. CaseRejected, with the message that says
//! how to get one, for a run whose material gives no [uncertainty].
UncertaintyAnswer AnswerMaterialUncertainty(const CaseResult& result, UnitSystem units);

}  // namespace vellmar
