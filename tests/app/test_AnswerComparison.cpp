// Answers side by side: rows matched by label across the answers, and the differences of
// the pinned answers from the current one, worked out by hand.

#include <gtest/gtest.h>

#include <vector>

#include "app/AnswerComparison.h"

namespace vellmar {
namespace {

// Checks how the headline values of a current answer and several pinned ones are merged into rows,
// and how a pinned value's difference is worked out and written. Item builds the labelled values,
// CompareHeadlines turns the headlines into rows, and PinnedDifference and DifferenceText then
// read a row by the pinned answer's index. The number stays in the model's units, while the unit
// system passed to DifferenceText affects only the text.
HeadlineItem Item(std::string label, double value, Quantity kind) {
    HeadlineItem item;
    item.label = std::move(label);
    item.value = value;
    item.kind = kind;
    return item;
}

TEST(CompareHeadlines, MatchesItemsByLabelAndKeepsTheirOrder) {
    CaseHeadline current;
    current.items = {Item("Pressure drop", 34415.0, Quantity::Pressure),
                     Item("Exit bulk temperature", 300.0, Quantity::Temperature)};
    current.figures = {Item("Reynolds number", 1e-6, Quantity::Dimensionless)};
    CaseHeadline pinnedA;  // a failed design: outlet items only
    pinnedA.items = {Item("Exit bulk temperature", 297.519, Quantity::Temperature),
                     Item("Pressure drop", 35649.0, Quantity::Pressure)};
    CaseHeadline pinnedB;
    pinnedB.items = {Item("Pressure drop", 30000.0, Quantity::Pressure)};
    pinnedB.figures = {Item("Brinkman number", 2.0, Quantity::Dimensionless)};
    // The list holds plain pointers to the two locals, so its order fixes the indices used below:
    // 0 is pinnedA, 1 is pinnedB.
    const std::vector<const CaseHeadline*> pinned = {&pinnedA, &pinnedB};

    const std::vector<ComparisonRow> rows = CompareHeadlines(&current, pinned);
    // Two items and one figure of the current answer come first, then the one label that only
    // pinnedB has. pinnedA lists its items the other way round, which must not change the order.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, "Pressure drop");
    EXPECT_EQ(rows[1].label, "Exit bulk temperature");
    EXPECT_EQ(rows[2].label, "Reynolds number");
    EXPECT_EQ(rows[3].label, "Brinkman number");
    EXPECT_FALSE(rows[3].current.has_value());
    EXPECT_FALSE(rows[2].pinned[0].has_value());

    // 35649 - 34415 = 1234, 1234 / 34415 = 3.58564 %; 30000 - 34415 = -4415, -12.8287 %.
    EXPECT_DOUBLE_EQ(*PinnedDifference(rows[0], 0), 1234.0);
    EXPECT_DOUBLE_EQ(*PinnedDifference(rows[0], 1), -4415.0);
    EXPECT_EQ(DifferenceText(rows[0], 0, UnitSystem::Cgs), "+1234 gf/cm² (+3.586 %)");
    EXPECT_EQ(DifferenceText(rows[0], 1, UnitSystem::Cgs), "-4415 gf/cm² (-12.83 %)");
    // In bar: 1234 · 98.0665 Pa = 1.210141 bar.
    EXPECT_EQ(DifferenceText(rows[0], 0, UnitSystem::Plant), "+1.210 bar (+3.586 %)");
    // A temperature difference in kelvin, no percentage of a Celsius value.
    EXPECT_NEAR(*PinnedDifference(rows[1], 0), -2.481, 1e-12);
    EXPECT_EQ(DifferenceText(rows[1], 0, UnitSystem::Cgs), "-2.481 K");
    EXPECT_EQ(DifferenceText(rows[1], 0, UnitSystem::Si), "-2.481 K");
    EXPECT_FALSE(PinnedDifference(rows[1], 1).has_value());
    EXPECT_EQ(DifferenceText(rows[1], 1, UnitSystem::Cgs), "");
    EXPECT_EQ(DifferenceText(rows[3], 1, UnitSystem::Cgs), "");

    // With no current answer the labels come from the pinned ones in their order: two from
    // pinnedA, then the Brinkman number. Nothing is left to subtract from, so there is no
    // difference.
    const std::vector<ComparisonRow> none = CompareHeadlines(nullptr, pinned);
    ASSERT_EQ(none.size(), 3u);
    EXPECT_EQ(none[0].label, "Exit bulk temperature");
    EXPECT_FALSE(PinnedDifference(none[0], 0).has_value());
}

}  // namespace
}  // namespace vellmar
