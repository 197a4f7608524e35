#pragma once
// The uncertainty of a material's parameters: their covariance, as a fit of the law to
// measured data gives it, carried in the material file so that it travels with the law.
//
//     [uncertainty]
//     parameters = ["n", "tau_star", "D1", "A1", "A2"]   # the law's keys, in order
//     covariance = [[...], [...], ...]                   # squared units of the keys
//     dof = 37                                           # optional: points − parameters
//     source = "vellmar-fit of data.csv"                 # optional
//
// A parameter is named by its key in the file; a key of the [shift] table by its dotted
// path ("shift.E_over_R"). The covariance is written in the file's units, the products of
// the two keys' units; on reading it is converted with the parameters into the cgs units
// that the law's Parameters() give, and the Material holds it there. Parameters left out
// (fixed in the fit, or not fitted at all) have no uncertainty.

#include <optional>
#include <string>
#include <vector>

#include "laws/ViscosityLaw.h"

namespace vellmar {

struct MaterialUncertainty {
    std::vector<std::string> parameters;  //!< the law's keys, each at most once
    //! Covariance of the parameters in that order: symmetric, positive semi-definite, in
    //! the products of the units that the law's Parameters() give (cgs).
    std::vector<std::vector<double>> covariance;
    std::optional<int> dof;  //!< the fit's degrees of freedom (data points − parameters)
    std::string source;      //!< what the covariance comes from; may be empty
};

//! What is wrong with `uncertainty` for a material of `law`, or an empty text: every name
//! a parameter of the law and named once, the matrix square of that size, its entries
//! finite, symmetric, with a non-negative diagonal, and positive semi-definite (its
//! correlation matrix has no eigenvalue below −1e−9); dof at least 1.
std::string UncertaintyFault(const MaterialUncertainty& uncertainty, const ViscosityLaw& law);

//! The [uncertainty] table as a material file writes it (a leading blank line, the header,
//! the keys), its numbers written so that reading them gives back the same doubles.
std::string UncertaintyTableText(const MaterialUncertainty& uncertainty);

//! The standard deviation of parameter `name` [its unit], or nothing if it has none.
std::optional<double> StandardDeviation(const MaterialUncertainty& uncertainty,
                                        const std::string& name);

}  // namespace vellmar
