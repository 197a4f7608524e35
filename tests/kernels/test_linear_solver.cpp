#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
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
                ASSERT_EQ(fastError, fullError);
                (fastError == "none" ? solved : singular) += 1;
                for (int k = 1; k <= MaxEquations; ++k) {
                    ASSERT_TRUE(SameResult(fast[k], full[k]))
                        << "unknown " << k << ": " << fast[k] << " vs " << full[k];
                }
            }
        }
    }
    EXPECT_GT(solved, 600);
    EXPECT_GT(singular, 0);  // the singular patterns must fail in the same column as well
    EXPECT_FALSE(FloatFaultRaised());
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
