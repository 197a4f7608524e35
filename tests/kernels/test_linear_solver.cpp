#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>

#include "kernels/Error.h"
#include "kernels/FloatFault.h"
#include "kernels/LinEq.h"

namespace vellmar {
namespace {

using Solver = void (*)(const LinearMatrix&, LinearVector&, const LinearVector&, int);

struct NamedSolver {
    const char* name;
    Solver solve;
};

const NamedSolver kSolvers[] = {{"SolveLinear", SolveLinear},
                                {"SolveLinearFullSweep", SolveLinearFullSweep}};

LinearMatrix MatrixOf(std::initializer_list<std::initializer_list<double>> rows) {
    LinearMatrix m;
    int r = 1;
    for (const auto& row : rows) {
        int c = 1;
        for (double v : row) {
            m(r, c++) = v;
        }
        ++r;
    }
    return m;
}

LinearVector VectorOf(std::initializer_list<double> values) {
    LinearVector v{};
    int k = 1;
    for (double x : values) {
        v[k++] = x;
    }
    return v;
}

std::uint64_t Bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

// The fast solver may give an exact zero the other sign; every other value must match bit
// for bit.
bool SameResult(double x, double y) {
    return Bits(x) == Bits(y) || (x == 0.0 && y == 0.0);
}

// Gauss-Jordan on a 2 x 2 system by hand, with row `first` as the first pivot: normalise the
// pivot row, eliminate, normalise the second row, eliminate upwards. Quotients and products
// at extended precision, stored as doubles.
std::array<double, 2> HandSolved(const LinearMatrix& m, const LinearVector& b, int first) {
    const auto divide = [](double e, double p) {
        return static_cast<double>(static_cast<long double>(e) / p);
    };
    const auto eliminate = [](double e, double mul, double v) {
        return static_cast<double>(e - static_cast<long double>(mul) * v);
    };
    const int other = 3 - first;
    const double p12 = divide(m(first, 2), m(first, 1));
    double pb = divide(b[first], m(first, 1));
    const double o2 = eliminate(m(other, 2), m(other, 1), p12);
    double ob = eliminate(b[other], m(other, 1), pb);
    ob = divide(ob, o2);
    pb = eliminate(pb, p12, ob);
    return {pb, ob};
}

class LinearSolverTest : public ::testing::Test {
  protected:
    FloatFaultScope scope_;  // no test may leave a fault flag behind
};

TEST_F(LinearSolverTest, OneEquationIsOneQuotient) {
    for (const NamedSolver& s : kSolvers) {
        SCOPED_TRACE(s.name);
        LinearVector x{};
        s.solve(MatrixOf({{2.0}}), x, VectorOf({7.0}), 1);
        EXPECT_EQ(x[1], 3.5);
        s.solve(MatrixOf({{3.0}}), x, VectorOf({1.0}), 1);
        EXPECT_EQ(Bits(x[1]), Bits(static_cast<double>(1.0L / 3.0L)));
        s.solve(MatrixOf({{-4.0}}), x, VectorOf({0.0}), 1);
        EXPECT_EQ(x[1], 0.0);
    }
}

TEST_F(LinearSolverTest, OnlyAStrictlyLargerMagnitudeTakesThePivot) {
    // Data for which the two pivot orders round differently, so the result shows the order.
    const LinearVector b = VectorOf({0.1, 0.3});
    struct Case {
        double a21;
        int firstPivot;
    };
    for (const Case c : {Case{-2.0, 1}, Case{-3.0, 2}}) {
        SCOPED_TRACE(testing::Message() << "a21 " << c.a21);
        const LinearMatrix m = MatrixOf({{2.0, 0.1}, {c.a21, 0.1}});
        const auto expected = HandSolved(m, b, c.firstPivot);
        const auto otherOrder = HandSolved(m, b, 3 - c.firstPivot);
        ASSERT_NE(Bits(expected[0]), Bits(otherOrder[0]));
        for (const NamedSolver& s : kSolvers) {
            SCOPED_TRACE(s.name);
            LinearVector x{};
            s.solve(m, x, b, 2);
            EXPECT_EQ(Bits(x[1]), Bits(expected[0]));
            EXPECT_EQ(Bits(x[2]), Bits(expected[1]));
        }
    }
}

TEST_F(LinearSolverTest, ZeroInTheFirstPivotPositionComesOutInTheOrderOfTheUnknowns) {
    struct Case {
        LinearMatrix m;
        LinearVector b;
        int n;
        LinearVector expected;
    };
    const Case cases[] = {
        {MatrixOf({{0, 1}, {2, 3}}), VectorOf({4, 14}), 2, VectorOf({1, 4})},
        {MatrixOf({{0, 2, 0}, {0, 0, 4}, {1, 0, 0}}), VectorOf({6, 8, 9}), 3, VectorOf({9, 3, 2})},
        {MatrixOf({{0, 0, 0, 5}, {0, 0, 2, 0}, {0, 4, 0, 0}, {1, 0, 0, 0}}),
         VectorOf({10, 6, 12, -3}), 4, VectorOf({-3, 3, 3, 2})},
    };
    for (const Case& c : cases) {
        for (const NamedSolver& s : kSolvers) {
            SCOPED_TRACE(testing::Message() << s.name << " n " << c.n);
            LinearVector x{};
            s.solve(c.m, x, c.b, c.n);
            for (int k = 1; k <= c.n; ++k) {
                EXPECT_EQ(x[k], c.expected[k]) << "unknown " << k;
            }
        }
    }
}

// A diagonally dominant system in rows and columns 1..n, everything else of the caller's
// matrix and right-hand side filled with values that would spoil any result they reached.
void FillWithGarbageAroundSystem(LinearMatrix& m, LinearVector& b, int n, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int r = 0; r <= MaxEquations; ++r) {
        for (int c = 0; c <= MatrixColumns; ++c) {
            const bool inside = r >= 1 && r <= n && c >= 1 && c <= n;
            m(r, c) = inside ? value(random) + (r == c ? 2.0 * n : 0.0)
                             : ((r + c) % 3 == 0 ? nan : 1e300 * value(random));
        }
        b[r] = r >= 1 && r <= n ? value(random) : nan;
    }
}

TEST_F(LinearSolverTest, LeavesInputsAndSolutionBeyondNUntouched) {
    for (const NamedSolver& s : kSolvers) {
        for (int n : {1, 5, 100, 101}) {
            SCOPED_TRACE(testing::Message() << s.name << " n " << n);
            LinearMatrix m;
            LinearVector b;
            FillWithGarbageAroundSystem(m, b, n, 17 + n);
            const LinearMatrix mBefore = m;
            const LinearVector bBefore = b;
            LinearVector x;
            for (int k = 0; k <= MaxEquations; ++k) {
                x[k] = -1000.0 - k;
            }
            s.solve(m, x, b, n);
            EXPECT_EQ(std::memcmp(&m, &mBefore, sizeof m), 0) << "matrix changed";
            EXPECT_EQ(std::memcmp(&b, &bBefore, sizeof b), 0) << "right-hand side changed";
            EXPECT_EQ(x[0], -1000.0);
            for (int k = n + 1; k <= MaxEquations; ++k) {
                ASSERT_EQ(x[k], -1000.0 - k) << "solution entry " << k;
            }
            for (int k = 1; k <= n; ++k) {
                ASSERT_TRUE(std::isfinite(x[k])) << "unknown " << k;
            }

            // Column n+1 (and everything else outside the system) has no influence.
            LinearMatrix clean;
            LinearVector cleanB{};
            for (int r = 1; r <= n; ++r) {
                for (int c = 1; c <= n; ++c) {
                    clean(r, c) = m(r, c);
                }
                cleanB[r] = b[r];
            }
            LinearVector y{};
            s.solve(clean, y, cleanB, n);
            for (int k = 1; k <= n; ++k) {
                ASSERT_EQ(Bits(x[k]), Bits(y[k])) << "unknown " << k;
            }
            EXPECT_FALSE(FloatFaultRaised());
        }
    }
}

TEST_F(LinearSolverTest, ZeroPivotThrowsBeforeDividing) {
    struct Case {
        const char* name;
        LinearMatrix m;
        int n;
        int column;
    };
    const Case cases[] = {
        {"all zero", MatrixOf({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), 3, 1},
        {"dependent rows", MatrixOf({{1, 2}, {2, 4}}), 2, 2},
        {"zero row", MatrixOf({{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}), 3, 2},
        {"zero column", MatrixOf({{1, 0, 2}, {3, 0, 4}, {5, 0, 6}}), 3, 2},
        {"singular last block", MatrixOf({{1, 1, 1}, {1, 2, 3}, {1, 2, 3}}), 3, 3},
    };
    const LinearVector b = VectorOf({1, 2, 3});
    for (const Case& c : cases) {
        for (const NamedSolver& s : kSolvers) {
            SCOPED_TRACE(testing::Message() << s.name << ": " << c.name);
            LinearVector x{};
            x[1] = 42.0;
            try {
                s.solve(c.m, x, b, c.n);
                ADD_FAILURE() << "no ComputationError";
            } catch (const ComputationError& e) {
                EXPECT_EQ(std::string(e.what()), "Singular linear system: zero pivot in column " +
                                                     std::to_string(c.column));
            }
            EXPECT_EQ(x[1], 42.0) << "solution written despite the error";
            EXPECT_FALSE(FloatFaultRaised()) << "divided by the zero pivot";
        }
    }
}

TEST_F(LinearSolverTest, EmptyAndOversizedSystems) {
    const LinearMatrix m = MatrixOf({{1.0}});
    const LinearVector b = VectorOf({1.0});
    for (const NamedSolver& s : kSolvers) {
        SCOPED_TRACE(s.name);
        LinearVector x{};
        x[1] = 5.0;
        s.solve(m, x, b, 0);
        EXPECT_EQ(x[1], 5.0);
        EXPECT_THROW(s.solve(m, x, b, MaxEquations + 1), ComputationError);
        EXPECT_EQ(x[1], 5.0);
    }
}

// Structures of test systems.
enum class Kind {
    Dense,                // uniform entries: exchanges everywhere
    Tridiagonal,          // random, not dominant: exchanges and fill beyond the band
    DominantTridiagonal,  // the energy step's structure
    SparseIntegers,       // scattered small integers: exact cancellations and signed zeros
    ZeroDiagonalBand,     // pentadiagonal with a zero diagonal: an exchange at every step
    Arrow,                // full first row and column plus the diagonal
};

const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Dense:
            return "dense";
        case Kind::Tridiagonal:
            return "tridiagonal";
        case Kind::DominantTridiagonal:
            return "dominant tridiagonal";
        case Kind::SparseIntegers:
            return "sparse integers";
        case Kind::ZeroDiagonalBand:
            return "zero-diagonal band";
        case Kind::Arrow:
            return "arrow";
    }
    return "?";
}

void MakeSystem(Kind kind, int n, std::mt19937_64& random, LinearMatrix& m, LinearVector& b) {
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_int_distribution<int> small(-3, 3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    m = LinearMatrix{};
    b = LinearVector{};
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            const int d = c - r;
            double v = 0.0;
            switch (kind) {
                case Kind::Dense:
                    v = value(random);
                    break;
                case Kind::Tridiagonal:
                    v = d >= -1 && d <= 1 ? value(random) : 0.0;
                    break;
                case Kind::DominantTridiagonal: {
                    const double lambda = std::pow(10.0, 4.0 * unit(random) - 2.0);
                    v = d == 0                ? 1.0 + 2.0 * lambda + unit(random)
                        : (d == 1 || d == -1) ? -lambda
                                              : 0.0;
                    break;
                }
                case Kind::SparseIntegers:
                    v = (d == 0 || unit(random) < 3.0 / n) ? small(random) : 0.0;
                    break;
                case Kind::ZeroDiagonalBand:
                    v = d != 0 && d >= -2 && d <= 2 ? value(random) : 0.0;
                    break;
                case Kind::Arrow:
                    v = (r == 1 || c == 1 || d == 0) ? value(random) : 0.0;
                    break;
            }
            m(r, c) = v;
        }
        b[r] = kind == Kind::SparseIntegers ? small(random) : value(random);
    }
}

// Runs both solvers on one system and demands the same error or the same unknowns, bit for
// bit up to the sign of an exact zero; `singular` tells whether the system had no solution.
::testing::AssertionResult MatchesFullSweep(const LinearMatrix& m, const LinearVector& b, int n,
                                            bool* singular = nullptr) {
    LinearVector fast;
    LinearVector full;
    fast.fill(-7.0);
    full.fill(-7.0);
    std::string fastError = "none";
    std::string fullError = "none";
    try {
        SolveLinear(m, fast, b, n);
    } catch (const ComputationError& e) {
        fastError = e.what();
    }
    try {
        SolveLinearFullSweep(m, full, b, n);
    } catch (const ComputationError& e) {
        fullError = e.what();
    }
    if (singular != nullptr) {
        *singular = fullError != "none";
    }
    if (fastError != fullError) {
        return ::testing::AssertionFailure() << "errors: " << fastError << " vs " << fullError;
    }
    // A band-only system may also take the entry that trusts the caller's word on its shape.
    bool banded = true;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            banded = banded && (std::abs(r - c) <= 1 || m(r, c) == 0.0);
        }
    }
    if (banded) {
        LinearVector trusted;
        trusted.fill(-7.0);
        std::string trustedError = "none";
        try {
            SolveTridiagonalLinear(m, trusted, b, n);
        } catch (const ComputationError& e) {
            trustedError = e.what();
        }
        if (trustedError != fullError) {
            return ::testing::AssertionFailure()
                   << "tridiagonal entry errors: " << trustedError << " vs " << fullError;
        }
        for (int k = 0; k <= MaxEquations; ++k) {
            if (std::bit_cast<std::uint64_t>(trusted[k]) != std::bit_cast<std::uint64_t>(fast[k])) {
                return ::testing::AssertionFailure() << "tridiagonal entry differs at " << k;
            }
        }
    }
    for (int k = 1; k <= MaxEquations; ++k) {
        if (!SameResult(fast[k], full[k])) {
            return ::testing::AssertionFailure()
                   << "unknown " << k << ": " << std::hexfloat << fast[k] << " vs " << full[k];
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(LinearSolverTest, FastSolverMatchesTheFullSweepBitForBit) {
    const Kind kinds[] = {Kind::Dense,          Kind::Tridiagonal,      Kind::DominantTridiagonal,
                          Kind::SparseIntegers, Kind::ZeroDiagonalBand, Kind::Arrow};
    std::mt19937_64 random(7919);
    int singular = 0;
    int solved = 0;
    // Sizes and structures alternate, so the fast solver's working copy always holds the
    // leftovers of a different system.
    for (int n = 1; n <= MaxEquations; ++n) {
        for (Kind kind : kinds) {
            for (int repeat = 0; repeat < (kind == Kind::SparseIntegers ? 3 : 1); ++repeat) {
                SCOPED_TRACE(testing::Message() << NameOf(kind) << " n " << n);
                LinearMatrix m;
                LinearVector b;
                MakeSystem(kind, n, random, m, b);
                bool failed = false;
                ASSERT_TRUE(MatchesFullSweep(m, b, n, &failed));
                (failed ? singular : solved) += 1;
            }
        }
    }
    EXPECT_GT(solved, 600);
    EXPECT_GT(singular, 0);  // the singular patterns must fail in the same column as well
    EXPECT_FALSE(FloatFaultRaised());
}

// Right-hand sides of the energy-shaped systems.
enum class RhsKind {
    Temperatures,       // around 300, like the temperature rows
    NearPowersOfTwo,    // 256 and its neighbours, where the spacing of doubles halves
    ZerosAndNegatives,  // zeros, subnormals and both signs
};

double DrawRhs(RhsKind kind, std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> pick(0, 5);
    switch (kind) {
        case RhsKind::Temperatures:
            return 280.0 + 20.0 * unit(random);
        case RhsKind::NearPowersOfTwo: {
            const double power = std::ldexp(1.0, 8 + pick(random) % 3);
            const int steps = pick(random) - 2;
            double v = power;
            for (int s = 0; s < std::abs(steps); ++s) {
                v = std::nextafter(v, steps > 0 ? 1e300 : 0.0);
            }
            return pick(random) == 0 ? -v : v;
        }
        case RhsKind::ZerosAndNegatives: {
            const double values[] = {
                0.0, -0.0, -300.0 * unit(random), 300.0 * unit(random), 4.9e-324, -2.2e-308};
            return values[pick(random)];
        }
    }
    return 0.0;
}

// The energy step's shape: the axis row c + 2a | -2a, then rows a | -c - 2a - b | a + b,
// with a curvature weight b falling off from the axis and a convection weight c that runs
// from hundreds of a near the axis to a hundredth of a near the wall, so that the
// normalised off-diagonal ratios span about 0.01 to 0.9.
void MakeEnergySystem(int n, RhsKind rhsKind, std::mt19937_64& random, LinearMatrix& m,
                      LinearVector& rhs) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    m = LinearMatrix{};
    rhs = LinearVector{};
    const double a = std::pow(10.0, 3.0 * unit(random) - 1.0);
    const double cAxis = a * std::pow(10.0, 2.5 * unit(random));
    const double cWall = a * std::pow(10.0, -1.0 - 2.0 * unit(random));
    for (int r = 1; r <= n; ++r) {
        const double x = n == 1 ? 0.0 : static_cast<double>(r - 1) / (n - 1);
        const double c = cAxis * (1.0 - x * x) + cWall;
        const double b = a / (r - 0.5);
        if (r == 1) {
            m(1, 1) = c + 2.0 * a;
            if (n > 1) {
                m(1, 2) = -2.0 * a;
            }
        } else {
            m(r, r - 1) = a;
            m(r, r) = -c - 2.0 * a - b;
            if (r < n) {
                m(r, r + 1) = a + b;
            }
        }
        rhs[r] = DrawRhs(rhsKind, random);
    }
}

TEST_F(LinearSolverTest, EnergyShapedSystemsMatchTheFullSweepBitForBit) {
    std::mt19937_64 random(2024);
    for (RhsKind kind :
         {RhsKind::Temperatures, RhsKind::NearPowersOfTwo, RhsKind::ZerosAndNegatives}) {
        for (int n = 2; n <= MaxEquations; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "right-hand side kind " << static_cast<int>(kind) << " n " << n);
            LinearMatrix m;
            LinearVector b;
            MakeEnergySystem(n, kind, random, m, b);
            ASSERT_TRUE(MatchesFullSweep(m, b, n));
        }
    }
    EXPECT_FALSE(FloatFaultRaised());
}

// Upper bidiagonal systems whose pivots are powers of two: every pivot right-hand side is
// the given one scaled exactly, so the rows start their back phase on powers of two and
// their neighbours, where a double's spacing halves. Off-diagonal ratios between 1/4 and
// 3/4 (and now and then exactly 1) make a row's updates fade by a bit or two per step, so
// that rows stop at all points of their chains and the last updates that still count lie
// close to the stopping threshold; pivot right-hand sides spread over four decades move
// the largest one still to come.
void MakeBidiagonalSystem(int n, std::mt19937_64& random, LinearMatrix& m, LinearVector& rhs) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> exponent(-3, 3);
    std::uniform_int_distribution<int> pick(0, 7);
    m = LinearMatrix{};
    rhs = LinearVector{};
    for (int r = 1; r <= n; ++r) {
        const double diagonal = std::ldexp(pick(random) < 2 ? -1.0 : 1.0, exponent(random));
        m(r, r) = diagonal;
        if (r < n) {
            const double ratio = pick(random) == 0 ? 1.0 : 0.25 + 0.5 * unit(random);
            m(r, r + 1) = (pick(random) < 4 ? -ratio : ratio) * diagonal;
        }
        double v = std::ldexp(1.0, 3 * exponent(random) + 4);
        switch (pick(random)) {
            case 0:
                v = std::nextafter(v, 0.0);
                break;
            case 1:
                v = std::nextafter(v, 1e300);
                break;
            case 2:
                v *= 1.0 + unit(random);
                break;
            default:
                break;
        }
        rhs[r] = pick(random) < 3 ? -v : v;
    }
}

TEST_F(LinearSolverTest, RowsStopOnlyWhenNoUpdateCanChangeThem) {
    std::mt19937_64 random(99991);
    for (int repeat = 0; repeat < 8; ++repeat) {
        for (int n = 2; n <= MaxEquations; ++n) {
            SCOPED_TRACE(testing::Message() << "n " << n << " repeat " << repeat);
            LinearMatrix m;
            LinearVector b;
            MakeBidiagonalSystem(n, random, m, b);
            ASSERT_TRUE(MatchesFullSweep(m, b, n));
        }
    }
    EXPECT_FALSE(FloatFaultRaised());
}

// Row 1 holds a power of two v = ±2^e and, from the start, a live coefficient of 1.875 *
// 2^-9 that never fades (ratios of exactly -1); the pivots from `first` on carry right-hand
// sides of 1.875 * 2^(e-46) that pull |v| down. Each such update subtracts 0.88 times the
// spacing of the doubles just below |v|: it moves v by one spacing every time, and nothing
// may stop the row. A stopping test two bits more generous than the exact margin would
// stop it while v is still a power of two.
TEST_F(LinearSolverTest, RowOnAPowerOfTwoWithUpdatesJustBelowItsSpacing) {
    for (int e : {-20, 0, 8, 600}) {
        for (double sign : {1.0, -1.0}) {
            for (int n : {30, 101}) {
                for (int first : {12, n - 5}) {
                    SCOPED_TRACE(testing::Message() << "v " << sign << " * 2^" << e << " n " << n
                                                    << " from " << first);
                    LinearMatrix m;
                    LinearVector b;
                    for (int r = 1; r <= n; ++r) {
                        m(r, r) = 1.0;
                        if (r < n) {
                            m(r, r + 1) = r == 1 ? 0x1.ep-9 : -1.0;
                        }
                        b[r] = r >= first ? sign * std::ldexp(0x1.ep0, e - 46) : 0.0;
                    }
                    b[1] = sign * std::ldexp(1.0, e);
                    LinearVector x{};
                    SolveLinearFullSweep(m, x, b, n);
                    ASSERT_NE(x[1], b[1]);  // the updates do move it
                    ASSERT_TRUE(MatchesFullSweep(m, b, n));
                }
            }
        }
    }
}

// Late pivots that undo an early stop: once a row's live coefficient has shrunk, the pivots
// further on may blow it up again (off-diagonal ratios above 1, with nothing below them to
// shrink the following pivots' right-hand sides) or carry a right-hand side so large that
// the tiny coefficient still moves the row.
TEST_F(LinearSolverTest, LatePivotsThatStillChangeEarlyRows) {
    struct Case {
        const char* name;
        double superOverDiagonal;  // from the late row on
        double rhs;                // at the late row
        bool fromThereOn;          // the ratio at every row from the late one on
    };
    const Case cases[] = {
        {"ratios just above 1", 1.5, 300.0, true},
        {"one ratio far above 1", 1e30, 300.0, false},
        {"huge right-hand side", 0.02, 1e30, false},
        {"ratios of exactly 1", 1.0, 300.0, true},
        {"zero right-hand side", 0.02, 0.0, false},
        {"subnormal right-hand side", 0.02, 4.9e-324, false},
    };
    std::mt19937_64 random(4242);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const Case& c : cases) {
        for (int n : {12, 30, 64, 100, 101}) {
            for (int late : {n / 2, n - 3, n - 1}) {
                SCOPED_TRACE(testing::Message() << c.name << " n " << n << " at " << late);
                LinearMatrix m;
                LinearVector b;
                // Dominant rows with ratios of about 0.02: early rows would stop after a
                // dozen updates.
                for (int r = 1; r <= n; ++r) {
                    m(r, r) = 4.0 + unit(random);
                    if (r > 1) {
                        m(r, r - 1) = 0.05 * unit(random);
                    }
                    if (r < n) {
                        m(r, r + 1) = -0.08 * (0.5 + unit(random));
                    }
                    b[r] = 280.0 + 20.0 * unit(random);
                }
                for (int r = late; r < (c.fromThereOn ? n : late + 1); ++r) {
                    m(r, r + 1) = c.superOverDiagonal * m(r, r);
                    m(r + 1, r) = 0.0;
                }
                b[late] = c.rhs;
                ASSERT_TRUE(MatchesFullSweep(m, b, n));
            }
        }
    }
    EXPECT_FALSE(FloatFaultRaised());
}

// A tridiagonal system whose pivot search wants a row exchange only at a late step, after
// the diagonal-only forward phase has run a while, and a singular one that stops there.
TEST_F(LinearSolverTest, LateExchangeOrZeroPivotInATridiagonalSystem) {
    std::mt19937_64 random(777);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int n : {3, 20, 100, 101}) {
        for (int late : {2, n / 2, n - 1}) {
            for (bool singular : {false, true}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " at " << late
                                                << (singular ? " singular" : " exchange"));
                LinearMatrix m;
                LinearVector b;
                for (int r = 1; r <= n; ++r) {
                    m(r, r) = 3.0 + unit(random);
                    if (r > 1) {
                        m(r, r - 1) = -0.5 * unit(random);
                    }
                    if (r < n) {
                        m(r, r + 1) = 0.7 * unit(random);
                    }
                    b[r] = 100.0 * unit(random);
                }
                if (singular) {
                    // Column `late` is left with nothing but zeros from row `late` down.
                    m(late, late - 1) = 0.0;
                    m(late, late) = 0.0;
                    m(late + 1, late) = 0.0;
                } else {
                    m(late + 1, late) = 1e3;  // beats the running diagonal
                }
                ASSERT_TRUE(MatchesFullSweep(m, b, n));
            }
        }
    }
}

// The fast solver keeps its working copy between calls; a solve that ends in an error
// after the elimination has filled its rows must leave nothing for the next one.
TEST_F(LinearSolverTest, AnErrorLeavesNothingForTheNextSolve) {
    std::mt19937_64 random(5);
    for (int n : {10, 60, 101}) {
        SCOPED_TRACE(testing::Message() << "n " << n);
        LinearMatrix m;
        LinearVector b;
        MakeSystem(Kind::Dense, n, random, m, b);
        for (int r = 1; r <= n; ++r) {
            m(r, n) = 0.0;  // fails at the last pivot, every row filled up to column n - 1
        }
        LinearVector x{};
        EXPECT_THROW(SolveLinear(m, x, b, n), ComputationError);
        for (Kind kind : {Kind::Arrow, Kind::Tridiagonal, Kind::ZeroDiagonalBand}) {
            MakeSystem(kind, n, random, m, b);
            ASSERT_TRUE(MatchesFullSweep(m, b, n)) << NameOf(kind);
        }
    }
}

// Normwise backward error |A x - b| / (|A| |x| + |b|) in the maximum norm, formed in long
// double from the caller's matrix.
double BackwardError(const LinearMatrix& m, const LinearVector& x, const LinearVector& b, int n) {
    long double residual = 0.0L;
    long double normA = 0.0L;
    long double normX = 0.0L;
    long double normB = 0.0L;
    for (int r = 1; r <= n; ++r) {
        long double sum = -static_cast<long double>(b[r]);
        long double rowSum = 0.0L;
        for (int c = 1; c <= n; ++c) {
            sum += static_cast<long double>(m(r, c)) * x[c];
            rowSum += std::fabs(m(r, c));
        }
        residual = std::max(residual, std::fabs(sum));
        normA = std::max(normA, rowSum);
        normX = std::max(normX, static_cast<long double>(std::fabs(x[r])));
        normB = std::max(normB, static_cast<long double>(std::fabs(b[r])));
    }
    return static_cast<double>(residual / (normA * normX + normB));
}

TEST_F(LinearSolverTest, SolutionSolvesTheSystem) {
    std::mt19937_64 random(31337);
    for (Kind kind : {Kind::Dense, Kind::Tridiagonal, Kind::DominantTridiagonal, Kind::Arrow}) {
        for (int n : {1, 2, 3, 10, 37, 100, 101}) {
            SCOPED_TRACE(testing::Message() << NameOf(kind) << " n " << n);
            LinearMatrix m;
            LinearVector b;
            MakeSystem(kind, n, random, m, b);
            LinearVector x{};
            SolveLinear(m, x, b, n);
            // A few units of rounding (1.1e-16) per unknown; a wrong update or pivot exchange
            // leaves a residual of the size of the entries.
            EXPECT_LT(BackwardError(m, x, b, n), 1e-14);
        }
    }
    EXPECT_FALSE(FloatFaultRaised());
}

}  // namespace
}  // namespace vellmar
