// The Richardson extrapolation and its error bound on their own, fed with manufactured
// results whose errors are known exactly: a fourth-order part a = c·h^4 on the fine grid
// (16a on the coarse one, whose spacing is 2h), a sixth-order part d = c6·h^6 (64d on the
// coarse grid) and the integrator's errors e_f, e_c of the two runs at the tolerance and e_l
// of the coarse run at the ten times looser one.
//
// What theory says of the extrapolation f + (f - c)/15 of such results, X the exact value:
//   - the fourth-order part cancels exactly: a + (a - 16a)/15 = 0;
//   - the sixth-order part leaves d + (d - 64d)/15 = -48d/15;
//   - the integrator's errors leave (16 e_f - e_c)/15, at most 17Δ/15 when both are
//     bounded by the change Δ = |e_l - e_c| the looser run shows.
// The bound is the safety factor 3 on the fine grid's estimated error |f - c|/15 plus that
// largest integrator part 17Δ/15, plus a few units in the last place of the value. The
// expected figures below are worked out by hand from these (and checked in exact rational
// arithmetic); none is computed with the code under test.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "accurate/ErrorEstimate.h"

namespace vellmar::accurate {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

struct Manufactured {
    const char* name;
    double exact;       // X
    double fourth;      // a = c·h^4, the fine grid's fourth-order error
    double sixth;       // d = c6·h^6, the fine grid's sixth-order error
    double fineInt;     // e_f
    double coarseInt;   // e_c
    double looseInt;    // e_l
    double valueError;  // value - X, by hand
    double bound;       // the bound, by hand, without its round-off allowance

    double Fine() const { return exact + fourth + sixth + fineInt; }
    double Coarse() const { return exact + 16.0 * fourth + 64.0 * sixth + coarseInt; }
    double Loose() const { return exact + 16.0 * fourth + 64.0 * sixth + looseInt; }
};

// a = 2·0.05^4 = 1.25e-5 and d = 40·0.05^6 = 6.25e-7 where they appear.
const Manufactured kCases[] = {
    // |f - c| = 15a = 1.875e-4; the bound is 3a, three times the fine grid's own error.
    {"fourth order alone", 300.0, 1.25e-5, 0.0, 0.0, 0.0, 0.0, 0.0, 3.75e-5},
    // -48d/15 = -2e-6; |f - c| = 15a + 63d = 2.26875e-4, bound 3|f - c|/15.
    {"with a sixth-order part", 300.0, 1.25e-5, 6.25e-7, 0.0, 0.0, 0.0, -2e-6, 4.5375e-5},
    // (16·3e-7 + 3e-7)/15 = 3.4e-7; |f - c| = 1.875e-4 - 6e-7, Δ = 3e-6:
    // 3·1.869e-4/15 + 17·3e-6/15 = 3.738e-5 + 3.4e-6.
    {"with integrator errors", 300.0, 1.25e-5, 0.0, 3e-7, -3e-7, 2.7e-6, 3.4e-7, 4.078e-5},
    // The integrator's worst case: e_f = Δ, e_c = -Δ, Δ = 3e-6, no grid error. The value is
    // off by 17Δ/15 = 3.4e-6; |f - c| = 2Δ, bound 3·6e-6/15 + 3.4e-6.
    {"integrator's worst case", 300.0, 0.0, 0.0, 3e-6, -3e-6, 0.0, 3.4e-6, 4.6e-6},
    // Every part, with signs the other way round, below 0 ℃: 0 - 48·2e-6/15 + (-16e-6 -
    // 5e-7)/15 = -6.4e-6 - 1.1e-6; |f - c| = 15·4e-4 - 63·2e-6 - 1.5e-6 = 5.8725e-3,
    // Δ = 5e-6: 1.1745e-3 + 17·5e-6/15.
    {"all parts, cooling", -20.0, -4e-4, 2e-6, -1e-6, 5e-7, -4.5e-6, -7.5e-6,
     1.1745e-3 + 17.0 * 5e-6 / 15.0},
};

TEST(RichardsonExtrapolation, RemovesTheFourthOrderErrorAndLeavesTheKnownRest) {
    for (const Manufactured& m : kCases) {
        SCOPED_TRACE(m.name);
        const Estimate e = Extrapolate(m.Fine(), m.Coarse(), m.Loose());
        // The inputs carry half a unit in the last place of X each.
        EXPECT_NEAR(e.value - m.exact, m.valueError, 4.0 * kEps * std::fabs(m.exact));
    }
}

TEST(RichardsonExtrapolation, BoundIsThreeGridEstimatesPlusTheIntegratorsWorstCase) {
    for (const Manufactured& m : kCases) {
        SCOPED_TRACE(m.name);
        const Estimate e = Extrapolate(m.Fine(), m.Coarse(), m.Loose());
        const double inputs = 4.0 * kEps * std::fabs(m.exact);  // rounding of f, c, l
        EXPECT_GE(e.error, m.bound - inputs);
        // The allowance for round-off is a few tens of units in the last place, no more.
        EXPECT_LE(e.error, m.bound + inputs + 100.0 * kEps * std::fabs(m.exact));
        // And it covers the true error.
        EXPECT_GE(e.error, std::fabs(e.value - m.exact));
    }
}

// A profile shares one estimate: the largest changes over its nodes bound every node, also
// one whose own grids happen to agree.
TEST(RichardsonExtrapolation, ProfileNodesShareTheProfilesLargestChanges) {
    const std::vector<double> fine = {300.0000125, 290.0, 280.0000030};
    const std::vector<double> coarse = {300.0002, 290.0, 279.9999970};
    const std::vector<double> loose = {300.0002, 290.0000010, 280.0};
    const double gridChange = LargestChange(fine, coarse);
    const double toleranceChange = LargestChange(loose, coarse);
    EXPECT_NEAR(gridChange, 1.875e-4, 1e-12);
    EXPECT_NEAR(toleranceChange, 3e-6, 1e-12);
    // 3·1.875e-4/15 + 17·3e-6/15 = 3.75e-5 + 3.4e-6 at every node.
    for (std::size_t i = 0; i < fine.size(); ++i) {
        SCOPED_TRACE(i);
        const Estimate e = Extrapolate(fine[i], coarse[i], gridChange, toleranceChange);
        EXPECT_NEAR(e.error, 4.09e-5, 1e-11);
    }
    // The middle node: both grids agree, the value stays.
    EXPECT_EQ(Extrapolate(fine[1], coarse[1], gridChange, toleranceChange).value, 290.0);
}

TEST(RichardsonExtrapolation, LargestChangeIsTheLargestMagnitude) {
    const std::vector<double> a = {1.0, -2.0, 3.0, 0.5};
    const std::vector<double> b = {1.5, 1.0, 3.25, 0.5};
    EXPECT_EQ(LargestChange(a, b), 3.0);
    EXPECT_EQ(LargestChange(b, a), 3.0);
    EXPECT_EQ(LargestChange(std::vector<double>{}, std::vector<double>{}), 0.0);
}

}  // namespace
}  // namespace vellmar::accurate

namespace vellmar::accurate {
namespace {

// The bound checked against a third grid, case by case from d1 = |f - c| and d2 = |c - q|,
// worked out by hand: agreeing with fourth order (2^3.5 d1 ≤ d2 ≤ 2^4.5 d1) it is
// 3 max(d1, d2/16)/15; above, 3 max(d1, d2/8)/7 + d1/15; below, with p = log2(d2/d1) held
// to 1 … 4, 3 max(d1, d2/2^p)/(2^p - 1) + d1/15; both changes within the integrator's
// noise, 3 max(d1, d2/16)/15.
TEST(CheckedRichardson, BoundsWithTheOrderTheThreeGridsShow) {
    struct Case {
        const char* name;
        double d1, d2;  // [any unit]
        double bound;   // by hand
        double order;   // [-]
    };
    const Case cases[] = {
        {"fourth order", 1.0, 16.0, 0.2, 4.0},
        {"just agreeing", 1.0, 11.4, 0.2, 4.0},
        {"agreeing, d2/16 rules", 1.0, 20.0, 0.25, 4.0},
        {"too fast", 1.0, 32.0, 12.0 / 7.0 + 1.0 / 15.0, 3.0},
        {"just too fast", 1.0, 23.0, 3.0 * 23.0 / 56.0 + 1.0 / 15.0, 3.0},
        {"fine pair equal", 0.0, 1.0, 3.0 / 56.0, 3.0},
        {"third order", 1.0, 8.0, 3.0 / 7.0 + 1.0 / 15.0, 3.0},
        {"second order", 1.0, 4.0, 1.0 + 1.0 / 15.0, 2.0},
        {"no order: equal changes", 1.0, 1.0, 3.0 + 1.0 / 15.0, 1.0},
        {"no order: coarse pair equal", 1.0, 0.0, 3.0 + 1.0 / 15.0, 1.0},
        {"growing changes", 2.0, 0.5, 6.0 + 2.0 / 15.0, 1.0},
        {"nothing changes", 0.0, 0.0, 0.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridBound b = CheckedGridBound(c.d1, c.d2);
        EXPECT_NEAR(b.error, c.bound, 1e-14 * std::max(1.0, c.bound));
        EXPECT_DOUBLE_EQ(b.order, c.order);
    }
    // Within the integrator's noise of 1, a second-order-looking pair (1, 4) and one with no
    // order (1, 0.5) both take the fourth-order bound 3 max(d1, d2/16)/15 = 0.2.
    for (const double d2 : {4.0, 0.5}) {
        const GridBound b = CheckedGridBound(1.0, d2, 4.0);
        EXPECT_NEAR(b.error, 0.2, 1e-15);
        EXPECT_DOUBLE_EQ(b.order, 4.0);
    }
    // The scalar form: the same value as two grids give, the bound above plus three times
    // 17Δ/15 for the integrator (f = 1 + 1e-4, c = 1 + 4e-4, q = 1 + 1.6e-3: second order,
    // d1 = 3e-4, d2 = 1.2e-3; Δ = 1e-6).
    const Estimate e = ExtrapolateChecked(1.0001, 1.0004, 1.0016, 1.000401);
    EXPECT_DOUBLE_EQ(e.value, 1.0001 - 3e-4 / 15.0);
    EXPECT_NEAR(e.error, 3e-4 + 3e-4 / 15.0 + 3.0 * 17e-6 / 15.0, 1e-13);
}

// A second-order error whose size wanders by a fifth from grid to grid, as a kink's does
// while it moves between nodes, over a fourth-order one: e(h) = h² (1 + 0.2 sin(17/h)) +
// 50 h⁴ for spacings h = 1/N. Wherever three grids N, N/2, N/4 look, the checked bound
// covers the extrapolated value's true error, which the two-grid bound misses on most of
// them (a third order with the same wander the safety factor 3 alone covers).
TEST(CheckedRichardson, CoversErrorsOfNoSingleOrder) {
    auto error = [](double n) {
        return (1.0 + 0.2 * std::sin(17.0 * n)) / (n * n) + 50.0 / (n * n * n * n);
    };
    int missedByTwoGrids = 0;
    for (int n = 40; n <= 400; n += 4) {
        const double f = error(n), c = error(n / 2), q = error(n / 4);
        const double value = f + (f - c) / RefinementDenominator;  // exact value 0
        const Estimate checked = ExtrapolateChecked(f, c, q, c);
        EXPECT_GE(checked.error, std::fabs(value)) << n;
        if (Extrapolate(f, c, c).error < std::fabs(value))
            ++missedByTwoGrids;
    }
    EXPECT_GT(missedByTwoGrids, 40);
}

// Behind a step of wall temperature the heat through the wall may converge at first order
// in the grid and carry an integrator error that the looser tolerance's change shows only
// a tenth of: the bound covers both, where the two-grid fourth-order one does not. Bounds
// by hand: 3 |f - c| + |f - c|/15 + 10 (17/15) |l - c|.
TEST(RichardsonExtrapolation, BehindAWallStepTheBoundAssumesFirstOrderAndAnUnsteadyIntegrator) {
    const struct {
        const char* name;
        double exact, fine, coarse, loose;
        double bound;  // same unit
    } rows[] = {
        // e(h) = 1e-3 N0/N: the fine value is 1e-3 off, the coarse 2e-3.
        {"first order", 1.0, 1.001, 1.002, 1.002, 3e-3 + 1e-3 / 15.0},
        // Grids agree; both carry the integrator's 5e-5, the looser tolerance changes 1e-5.
        {"integrator", 1.0, 1.00005, 1.00005, 1.00006, 10.0 * 17.0 / 15.0 * 1e-5},
        // Cooling, both parts: |f - c| = 3e-4, |l - c| = 2e-5.
        {"both, cooling", -2.0, -2.0004, -2.0001, -2.00008,
         9e-4 + 3e-4 / 15.0 + 10.0 * 17.0 / 15.0 * 2e-5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Estimate e = ExtrapolateBehindWallStep(row.fine, row.coarse, row.loose);
        const Estimate twoGrid = Extrapolate(row.fine, row.coarse, row.loose);
        const double inputs = 1e-12;  // rounding of the decimal inputs and their differences
        EXPECT_DOUBLE_EQ(e.value, twoGrid.value);  // the same extrapolated value
        EXPECT_NEAR(e.error, row.bound, inputs);
        EXPECT_GE(e.error, std::fabs(e.value - row.exact));
        EXPECT_LT(twoGrid.error, std::fabs(twoGrid.value - row.exact));
    }
}

}  // namespace
}  // namespace vellmar::accurate
