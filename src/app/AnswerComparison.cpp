/*
 * Lines up headline items from several answers in rows keyed by label, then gives each pinned
 * value's difference from the current one as a number or as text. CompareHeadlines builds the
 * rows, PinnedDifference subtracts in internal units, and DifferenceText converts the result only
 * for display. A missing answer or item stays an empty optional throughout and ends as an empty
 * text.
 */
#include "app/AnswerComparison.h"

#include <algorithm>
#include <cmath>

#include "report/UnitsDisplay.h"

namespace vellmar {

namespace {

std::string Signed(const std::string& text) {
    return !text.empty() && text.front() == '-' ? text : "+" + text;
}

}  // namespace

std::vector<ComparisonRow> CompareHeadlines(const CaseHeadline* current,
                                            std::span<const CaseHeadline* const> pinned) {
    std::vector<ComparisonRow> rows;
    // Finds the label's row or appends one, with a pinned slot for each answer so that index k is
    // valid. The reference lasts only until the next append, so callers assign through it at once.
    // A label repeated within one answer keeps its last item.
    const auto rowOf = [&](const HeadlineItem& item) -> ComparisonRow& {
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const ComparisonRow& row) {
            return row.label == item.label;
        });
        if (found != rows.end()) {
            return *found;
        }
        ComparisonRow row;
        row.label = item.label;
        row.kind = item.kind;
        row.pinned.resize(pinned.size());
        rows.push_back(std::move(row));
        return rows.back();
    };
    const auto each = [](const CaseHeadline& headline, const auto& visit) {
        for (const HeadlineItem& item : headline.items) {
            visit(item);
        }
        for (const HeadlineItem& item : headline.figures) {
            visit(item);
        }
    };
    // Visited first, so the current answer sets the order of the rows and the kind of those it
    // shares.
    if (current != nullptr) {
        each(*current, [&](const HeadlineItem& item) { rowOf(item).current = item; });
    }
    for (std::size_t k = 0; k < pinned.size(); ++k) {
        if (pinned[k] != nullptr) {
            each(*pinned[k], [&](const HeadlineItem& item) { rowOf(item).pinned[k] = item; });
        }
    }
    return rows;
}

Quantity DifferenceKind(Quantity kind) {
    // A difference must not pick up a scale's zero offset: 10 K is 18 °F, not 50 °F.
    return kind == Quantity::Temperature ? Quantity::TemperatureDifference : kind;
}

std::optional<double> PinnedDifference(const ComparisonRow& row, std::size_t k) {
    if (!row.current || k >= row.pinned.size() || !row.pinned[k]) {
        return std::nullopt;
    }
    return row.pinned[k]->value - row.current->value;
}

std::string DifferenceText(const ComparisonRow& row, std::size_t k, UnitSystem units) {
    const std::optional<double> difference = PinnedDifference(row, k);
    if (!difference) {
        return {};
    }
    const DisplayValue shown = UnitsDisplay(*difference, DifferenceKind(row.kind), units);
    std::string text = Signed(SignificantText(shown.value, 4));
    if (!shown.unit.empty()) {
        text += " " + shown.unit;
    }
    const double base = row.current->value;
    // A temperature on the Celsius scale has no natural zero to be a fraction of.
    if (row.kind != Quantity::Temperature && base != 0.0 && std::isfinite(base)) {
        // Dividing by the magnitude keeps the sign of the difference: from -200 to -150 is +50 and
        // +25 %, not -25 %.
        text += " (" + Signed(SignificantText(100.0 * *difference / std::fabs(base), 4)) + " %)";
    }
    return text;
}

}  // namespace vellmar
