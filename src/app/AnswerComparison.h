#pragma once
// Answers side by side: the headline numbers of the current answer and of answers pinned
// for comparison, item by item, with each pinned number's difference from the current one.
// Pinning the standard solution of a case beside its accurate solution shows the standard
// solution's error in the differences.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/CaseHeadline.h"
#include "units/Quantity.h"

namespace vellmar {

//! One headline item across the answers compared.
struct ComparisonRow {
    std::string label;  //!< the item's label, "Pressure drop"
    Quantity kind = Quantity::Dimensionless;
    std::optional<HeadlineItem> current;              //!< absent when it has no such item
    std::vector<std::optional<HeadlineItem>> pinned;  //!< per pinned answer, in order
};

//! The rows of `current` (may be null: no current answer) and `pinned`: the current
//! answer's items and figures in their order, then the items only pinned answers have, in
//! the order they first come.
std::vector<ComparisonRow> CompareHeadlines(const CaseHeadline* current,
                                            std::span<const CaseHeadline* const> pinned);

//! Pinned answer `k`'s value of `row` less the current one, in the internal unit of a
//! difference of the row's kind (K for temperatures); absent when either has no value.
std::optional<double> PinnedDifference(const ComparisonRow& row, std::size_t k);

//! Quantity of a difference of two values of `kind`.
Quantity DifferenceKind(Quantity kind);

//! The difference text of PinnedDifference in `units`: the signed difference to four
//! significant digits with its unit, then the difference relative to the current value in
//! percent when that is not zero and not a temperature: "+1234 gf/cm² (+3.586 %)",
//! "-2.481 K"; "" when there is no difference to tell. A full stop is the decimal
//! separator.
std::string DifferenceText(const ComparisonRow& row, std::size_t k, UnitSystem units);

}  // namespace vellmar
