#pragma once
// The uncertainty of a material's parameters: their covariance, as a fit of the law to
// measured data gives it, carried in the material file so that it travels with the law.
//
//     [uncertainty]
//     parameters = ["n", "tau_star", "D1", "A1", "A2"]   # the law's keys, in order
//     logarithmic = ["tau_star", "D1"]                   # optional: normal in their logs
//     covariance = [[...], [...], ...]                   # squared units of the keys
//     dof = 37                                           # optional: points − parameters
//     source = "vellmar-fit of data.csv"                 # optional
//
// A parameter is named by its key in the file; a key of the [shift] table by its dotted
// path ("shift.E_over_R"). The covariance is written in the file's units, the products of
// the two keys' units; on reading it is converted with the parameters into the cgs units
// that the law's Parameters() give, and the Material holds it there. Parameters left out
// (fixed in the fit, or not fitted at all) have no uncertainty.
//
// A covariance gives the spread's second moments, not its shape. A fit of positive scales
// (η0, τ*, D1, λ, K) by their logarithms leaves a distribution that is normal in ln p, and
// a D1 known to a factor of ten has a standard deviation larger than its value: a normal
// distribution of D1 itself would put much of its weight below zero. `logarithmic` names
// the parameters whose logarithms are normally distributed; the covariance is still that
// of the parameters themselves, converted to first order, Σ_ij = p_i p_j Σ_ln,ij, which is
// how a run takes it back exactly: Σ_ln,ij = Σ_ij / (p_i p_j). Without the key every
// parameter is taken as normally distributed itself.

#include <optional>
#include <string>
#include <vector>

#include "laws/ViscosityLaw.h"

namespace vellmar {

struct MaterialUncertainty {
    std::vector<std::string> parameters;  //!< the law's keys, each at most once
    //! Those of `parameters` whose logarithms are normally distributed; each positive.
    std::vector<std::string> logarithmic;
    //! Covariance of the parameters in that order: symmetric, positive semi-definite, in
    //! the products of the units that the law's Parameters() give (cgs).
    std::vector<std::vector<double>> covariance;
    std::optional<int> dof;  //!< the fit's degrees of freedom (data points − parameters)
    std::string source;      //!< what the covariance comes from; may be empty
};

//! What is wrong with `uncertainty` for a material of `law`, or an empty text: every name
//! a parameter of the law and named once, the matrix square of that size, its entries
//! finite, symmetric, with a non-negative diagonal, and positive semi-definite (its
//! correlation matrix has no eigenvalue below −1e−9); dof at least 1; every logarithmic
//! name one of the parameters, named once, whose value in the law is above 0.
std::string UncertaintyFault(const MaterialUncertainty& uncertainty, const ViscosityLaw& law);

//! The [uncertainty] table as a material file writes it (a leading blank line, the header,
//! the keys), its numbers written so that reading them gives back the same doubles.
std::string UncertaintyTableText(const MaterialUncertainty& uncertainty);

//! The standard deviation of parameter `name` [its unit], or nothing if it has none.
std::optional<double> StandardDeviation(const MaterialUncertainty& uncertainty,
                                        const std::string& name);

}  // namespace vellmar
