// The compiled vector operations and band LU that the integrator uses in place of the
// library's loops: each must give the library's own result to the last bit (so that the
// integrator's steps do not change), and the LU must solve a banded system whose answer is
// known.

#include <gtest/gtest.h>

#include <sunlinsol/sunlinsol_band.h>
#include <sunmatrix/sunmatrix_band.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "accurate/SerialKernels.h"

namespace vellmar::accurate {
namespace {

// Runs kernels and their library counterparts on equal inputs and compares the results byte for
// byte, since a tolerance would hide a changed rounding. The vector tests fill their inputs from
// fixed seeds. The band tests install the compiled routines on one solver and matrix and, where
// they compare, call the library's _Band functions directly on an equal matrix. Setup replaces a
// matrix by its factors and has to come before Solve. Each test declares its context first, so
// that it is destroyed after the vectors made from it; solvers and matrices are freed by hand.
class Context {
  public:
    Context() { SUNContext_Create(nullptr, &context_); }
    ~Context() { SUNContext_Free(&context_); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    operator SUNContext() const { return context_; }

  private:
    SUNContext context_ = nullptr;
};

// A serial vector owned by the test.
struct Vector {
    N_Vector v;
    Vector(long n, SUNContext c) : v(N_VNew_Serial(n, c)) {}
    ~Vector() { N_VDestroy(v); }
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;
    double* data() const { return N_VGetArrayPointer(v); }
};

// Values of many magnitudes and both signs, so that operations rounded differently differ.
void Fill(Vector& x, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-8, 8);
    const long n = N_VGetLength(x.v);
    for (long i = 0; i < n; ++i)
        x.data()[i] = mantissa(random) * std::ldexp(1.0, exponent(random));
}

// Stricter than comparing with ==: +0.0 and -0.0 count as different, and two NaNs with the same
// bits count as equal.
bool SameBits(const double* a, const double* b, long n) {
    return std::memcmp(a, b, sizeof(double) * static_cast<std::size_t>(n)) == 0;
}

// 257 = 8 * 32 + 1, so a loop working in blocks of 2, 4 or 8 has one element left over, and its
// handling of the remainder is compared too.
constexpr long kLength = 257;

// Which input, if any, is also the output z.
enum class Alias { None, ZIsX, ZIsY };

// One sum z = a x + b y. The coefficients matter beyond their values: 0.37 x + 0.37 y and 0.37 (x
// + y) are equal in exact arithmetic but may round differently.
struct SumCase {
    const char* name;
    double a, b;
    Alias alias;
};

// Every special case the library distinguishes, with and without z in place of x or y.
const SumCase kSumCases[] = {
    {"one plus one", 1.0, 1.0, Alias::None},
    {"one minus one", 1.0, -1.0, Alias::None},
    {"minus one plus one", -1.0, 1.0, Alias::None},
    {"one and other", 1.0, 0.3, Alias::None},
    {"other and one", 0.3, 1.0, Alias::None},
    {"minus one and other", -1.0, 0.7, Alias::None},
    {"other and minus one", 0.7, -1.0, Alias::None},
    {"equal coefficients", 0.37, 0.37, Alias::None},
    {"opposite coefficients", 0.37, -0.37, Alias::None},
    {"general", 0.37, -2.9, Alias::None},
    {"axpy into y", 0.37, 1.0, Alias::ZIsY},
    {"axpy into y, a one", 1.0, 1.0, Alias::ZIsY},
    {"axpy into y, a minus one", -1.0, 1.0, Alias::ZIsY},
    {"axpy into x", 1.0, 0.37, Alias::ZIsX},
    {"axpy into x, b minus one", 1.0, -1.0, Alias::ZIsX},
    {"equal coefficients into x", 0.37, 0.37, Alias::ZIsX},
    {"general into y", 0.37, -2.9, Alias::ZIsY},
};

TEST(SerialKernels, LinearSumMatchesTheLibraryBitForBit) {
    const Context context;
    for (const SumCase& c : kSumCases) {
        SCOPED_TRACE(c.name);
        Vector x(kLength, context), y(kLength, context), z(kLength, context);
        // The library works on its own copies, because with z in place of x or y the first sum
        // overwrites an input that the second still needs.
        Vector x2(kLength, context), y2(kLength, context), z2(kLength, context);
        Fill(x, 1), Fill(y, 2), Fill(z, 3);
        std::memcpy(x2.data(), x.data(), sizeof(double) * kLength);
        std::memcpy(y2.data(), y.data(), sizeof(double) * kLength);
        UseCompiledVectorOperations(x.v);
        N_Vector out = c.alias == Alias::ZIsX ? x.v : c.alias == Alias::ZIsY ? y.v : z.v;
        N_Vector libraryOut = c.alias == Alias::ZIsX ? x2.v : c.alias == Alias::ZIsY ? y2.v : z2.v;
        N_VLinearSum(c.a, x.v, c.b, y.v, out);
        N_VLinearSum_Serial(c.a, x2.v, c.b, y2.v, libraryOut);
        EXPECT_TRUE(SameBits(N_VGetArrayPointer(out), N_VGetArrayPointer(libraryOut), kLength));
    }
}

TEST(SerialKernels, OtherVectorOperationsMatchTheLibraryBitForBit) {
    const Context context;
    Vector x(kLength, context), w(kLength, context), z(kLength, context), ref(kLength, context);
    Fill(x, 4), Fill(w, 5);
    // Only x receives the compiled operations. The lambdas below fetch theirs from the table of
    // their first argument, which is x in every call, even for the constant, where its values are
    // not used.
    UseCompiledVectorOperations(x.v);
    struct Case {
        const char* name;
        void (*ours)(N_Vector, N_Vector, N_Vector);
        void (*library)(N_Vector, N_Vector, N_Vector);
    };
    const Case cases[] = {
        {"scale", [](N_Vector a, N_Vector, N_Vector o) { a->ops->nvscale(-0.37, a, o); },
         [](N_Vector a, N_Vector, N_Vector o) { N_VScale_Serial(-0.37, a, o); }},
        {"scale by one", [](N_Vector a, N_Vector, N_Vector o) { a->ops->nvscale(1.0, a, o); },
         [](N_Vector a, N_Vector, N_Vector o) { N_VScale_Serial(1.0, a, o); }},
        {"scale by minus one",
         [](N_Vector a, N_Vector, N_Vector o) { a->ops->nvscale(-1.0, a, o); },
         [](N_Vector a, N_Vector, N_Vector o) { N_VScale_Serial(-1.0, a, o); }},
        {"abs", [](N_Vector a, N_Vector, N_Vector o) { a->ops->nvabs(a, o); },
         [](N_Vector a, N_Vector, N_Vector o) { N_VAbs_Serial(a, o); }},
        {"inverse", [](N_Vector a, N_Vector, N_Vector o) { a->ops->nvinv(a, o); },
         [](N_Vector a, N_Vector, N_Vector o) { N_VInv_Serial(a, o); }},
        {"product", [](N_Vector a, N_Vector b, N_Vector o) { a->ops->nvprod(a, b, o); },
         [](N_Vector a, N_Vector b, N_Vector o) { N_VProd_Serial(a, b, o); }},
        {"constant", [](N_Vector a, N_Vector, N_Vector o) { a->ops->nvconst(2.5, o); },
         [](N_Vector, N_Vector, N_Vector o) { N_VConst_Serial(2.5, o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Different seeds for the two outputs: an element that an operation fails to write keeps
        // unequal values and shows up as a mismatch.
        Fill(z, 6), Fill(ref, 7);
        c.ours(x.v, w.v, z.v);
        c.library(x.v, w.v, ref.v);
        EXPECT_TRUE(SameBits(z.data(), ref.data(), kLength));
    }
    // These two return a number instead of filling a vector; w supplies the weights. Keeping the
    // results in arrays gives SameBits an address to compare.
    const double ours[] = {x.v->ops->nvwrmsnorm(x.v, w.v), x.v->ops->nvwsqrsumlocal(x.v, w.v)};
    const double library[] = {N_VWrmsNorm_Serial(x.v, w.v), N_VWSqrSumLocal_Serial(x.v, w.v)};
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(SameBits(&ours[k], &library[k], 1)) << "norm " << k;
}

// A band matrix of `n` rows, `ml` sub- and `mu` super-diagonals, with storage for the
// factorisation's fill-in, and the same entries as a dense matrix for the check.
struct BandCase {
    const char* name;
    long n, ml, mu;
    double diagonal;  // added to every diagonal entry: small values make the LU pivot
};

// With 8.0 added, a diagonal entry is at least 7 while the other entries of its column, six at
// most, sum to less than 6 in magnitude, so no rows are swapped. With 0.0 the diagonal is no
// larger than its neighbours on average and swaps occur. The single unknown has no off-diagonals
// at all, so the inner loops run zero times.
const BandCase kBandCases[] = {
    {"diagonally dominant", 40, 4, 2, 8.0},
    {"pivoting needed", 40, 4, 2, 0.0},
    {"tridiagonal, pivoting", 25, 1, 1, 0.0},
    {"wide lower band", 30, 5, 1, 0.1},
    {"one unknown", 1, 0, 0, 3.0},
};

TEST(SerialKernels, BandLuSolvesAKnownSystemAsTheLibraryDoes) {
    const Context context;
    for (const BandCase& c : kBandCases) {
        SCOPED_TRACE(c.name);
        const long n = c.n;
        std::mt19937 random(11);
        std::uniform_real_distribution<double> entry(-1.0, 1.0);
        std::vector<double> dense(n * n, 0.0), truth(n), rhs(n, 0.0);
        // The library takes the upper width before the lower one, the reverse of BandCase. Row
        // swaps can widen the upper factor to mu + ml diagonals: for ml = 4 and mu = 2 a column
        // stores 6 + 4 + 1 = 11 values.
        SUNMatrix ours = SUNBandMatrix(n, c.mu, c.ml, context);
        SUNMatrix library = SUNBandMatrix(n, c.mu, c.ml, context);
        for (long j = 0; j < n; ++j) {
            // Only rows inside the band may be written, as the element macro does not check its
            // indices. For n = 40, ml = 4, mu = 2, column 0 covers rows 0 to 4 and column 39 rows
            // 37 to 39.
            for (long i = std::max(0L, j - c.mu); i <= std::min(n - 1, j + c.ml); ++i) {
                const double v = entry(random) + (i == j ? c.diagonal : 0.0);
                dense[i * n + j] = v;
                SM_ELEMENT_B(ours, i, j) = v;
                SM_ELEMENT_B(library, i, j) = v;
            }
        }
        // The known answer stays between 1 and 3, so the relative error below never divides by
        // zero.
        for (long i = 0; i < n; ++i)
            truth[i] = std::cos(0.3 * static_cast<double>(i)) + 2.0;
        // The right-hand side comes from the dense copy, so a mistake in addressing the band
        // storage cannot cancel out of the check.
        for (long i = 0; i < n; ++i) {
            for (long j = 0; j < n; ++j)
                rhs[i] += dense[i * n + j] * truth[j];
        }
        Vector b(n, context), x(n, context), xl(n, context);
        std::copy(rhs.begin(), rhs.end(), b.data());
        SUNLinearSolver solver = SUNLinSol_Band(b.v, ours, context);
        SUNLinearSolver reference = SUNLinSol_Band(b.v, library, context);
        UseCompiledBandSolver(solver, ours);
        ASSERT_EQ(SUNLinSolSetup(solver, ours), SUNLS_SUCCESS);
        ASSERT_EQ(SUNLinSolSolve(solver, ours, x.v, b.v, 0.0), SUNLS_SUCCESS);
        ASSERT_EQ(SUNLinSolSetup_Band(reference, library), SUNLS_SUCCESS);
        // Both solves read the same b, so the comparison relies on the first leaving it unchanged.
        ASSERT_EQ(SUNLinSolSolve_Band(reference, library, xl.v, b.v, 0.0), SUNLS_SUCCESS);
        double worst = 0.0;
        for (long i = 0; i < n; ++i)
            worst = std::max(worst, std::fabs(x.data()[i] - truth[i]) / std::fabs(truth[i]));
        EXPECT_LT(worst, 1e-9);
        EXPECT_TRUE(SameBits(x.data(), xl.data(), n));
        // Compares the factors themselves over the whole storage, fill-in included, and not just
        // the solution they lead to.
        EXPECT_TRUE(SameBits(SM_DATA_B(ours), SM_DATA_B(library), SM_LDATA_B(ours)));
        SUNLinSolFree(solver);
        SUNLinSolFree(reference);
        SUNMatDestroy(ours);
        SUNMatDestroy(library);
    }
}

TEST(SerialKernels, BandLuReportsAZeroPivot) {
    const Context context;
    // The second column is zero on and below the diagonal: no pivot in column 1.
    SUNMatrix a = SUNBandMatrix(3, 1, 1, context);
    SM_ELEMENT_B(a, 0, 0) = 2.0;
    // This entry lies above the diagonal, so it cannot serve as the pivot of column 1.
    SM_ELEMENT_B(a, 0, 1) = 1.0;
    SM_ELEMENT_B(a, 2, 2) = 1.0;
    Vector b(3, context);
    SUNLinearSolver solver = SUNLinSol_Band(b.v, a, context);
    UseCompiledBandSolver(solver, a);
    EXPECT_EQ(SUNLinSolSetup(solver, a), SUNLS_LUFACT_FAIL);
    // The flag counts columns from one: the failure in column 1, counted from zero, is reported as
    // 2, which leaves 0 free to mean success.
    EXPECT_EQ(SUNLinSolLastFlag(solver), 2);
    SUNLinSolFree(solver);
    SUNMatDestroy(a);
}

TEST(SerialKernels, MatrixShiftAndZeroMatchTheLibrary) {
    const Context context;
    const long n = 20, ml = 4, mu = 2;
    SUNMatrix ours = SUNBandMatrix(n, mu, ml, context);
    SUNMatrix library = SUNBandMatrix(n, mu, ml, context);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    // Fills all the storage, 11 * 20 = 220 values, and not only the band, so that a shift treating
    // the fill-in slots differently from the library's is noticed.
    for (sunindextype k = 0; k < SM_LDATA_B(ours); ++k)
        SM_DATA_B(ours)[k] = SM_DATA_B(library)[k] = entry(random);
    Vector b(n, context);
    SUNLinearSolver solver = SUNLinSol_Band(b.v, ours, context);
    // Nothing is solved here; the solver exists because the matrix operations are installed
    // through a call that takes both.
    UseCompiledBandSolver(solver, ours);
    // Replaces A by -0.37 A + I: a diagonal entry of 0.5 becomes -0.185 + 1 = 0.815, while
    // off-diagonal ones are only scaled.
    ASSERT_EQ(SUNMatScaleAddI(-0.37, ours), SUNMAT_SUCCESS);
    ASSERT_EQ(SUNMatScaleAddI_Band(-0.37, library), SUNMAT_SUCCESS);
    EXPECT_TRUE(SameBits(SM_DATA_B(ours), SM_DATA_B(library), SM_LDATA_B(ours)));
    ASSERT_EQ(SUNMatZero(ours), SUNMAT_SUCCESS);
    // Zeroing must clear the fill-in slots as well as the band, so every stored value is checked.
    for (sunindextype k = 0; k < SM_LDATA_B(ours); ++k)
        EXPECT_EQ(SM_DATA_B(ours)[k], 0.0);
    SUNLinSolFree(solver);
    SUNMatDestroy(ours);
    SUNMatDestroy(library);
}

}  // namespace
}  // namespace vellmar::accurate
