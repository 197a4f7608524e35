#pragma once
// A viscosity law rebuilt from its name and its parameters: the inverse of Name() and
// Parameters(), for laws that travel as plain numbers (a pickled law, a law in a record).
//
// The parameters are taken as they stand, in the law's own units (those Parameters()
// gives), without the physical checks of a material file: what one law object held,
// another gets. The shift of a Carreau–Yasuda or power law shows in its parameter names:
// "shift.E_over_R" and "shift.T_ref" for an Arrhenius shift, "shift.C1", "shift.C2" and
// "shift.T_ref" for a WLF shift, none for no shift.

#include <memory>
#include <span>
#include <string_view>

#include "laws/ViscosityLaw.h"

namespace vellmar {

//! The law `name` ("sutterby", "cross-wlf", "carreau-yasuda", "power-law") with
//! `parameters`, each named as Parameters() names it, in any order. VellmarError, naming the
//! law and the parameter, for an unknown law, a missing, repeated or unknown parameter, an
//! incomplete shift, or a shift on a law that has none.
std::unique_ptr<ViscosityLaw> LawFromParameters(std::string_view name,
                                                std::span<const LawParameter> parameters);

}  // namespace vellmar
