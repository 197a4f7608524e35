#include "kernels/LinEq.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kernels/Error.h"

namespace vellmar {

namespace {

// The two rounding steps of the elimination, shared by both solvers so that they cannot
// drift apart: quotient and product are formed at extended precision (64-bit mantissa) and
// the entry is stored as a double.
inline double Normalised(double entry, double pivot) {
    return static_cast<double>(static_cast<long double>(entry) / pivot);
}

// `multiplier` is a stored double; widening it is exact, and taking it as long double lets
// the x87 unit load it once per row.
inline double Eliminated(double entry, long double multiplier, double pivotRowEntry) {
    return static_cast<double>(entry - multiplier * pivotRowEntry);
}

// ±0 has no bits set besides the sign; anything else, a NaN included, is non-zero.
inline bool IsZero(double v) {
    return (std::bit_cast<std::uint64_t>(v) << 1) == 0;
}

[[noreturn]] void ThrowZeroPivot(int column) {
    throw ComputationError("Singular linear system: zero pivot in column " +
                           std::to_string(column));
}

// n <= 0 is an empty system; more than MaxEquations does not fit the fixed capacity.
bool IsEmptySystem(int n) {
    if (n > MaxEquations) {
        throw ComputationError("Linear system of " + std::to_string(n) +
                               " equations exceeds the capacity of " +
                               std::to_string(MaxEquations));
    }
    return n <= 0;
}

using Row = double[MatrixColumns + 1];  // columns 0..102, column 0 unused

// ---------------------------------------------------------------------------------------
// Zero scans

#if defined(__SSE2__)
// True if none of the kCount doubles at a is non-zero (±0 counts as zero, a NaN as non-zero).
// The bit patterns are ORed together and the sign bits shifted out.
template <int kCount>
inline bool AllZero(const double* a) {
    static_assert(kCount % 2 == 0);
    __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    for (int k = 2; k < kCount; k += 2) {
        bits = _mm_or_si128(bits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k)));
    }
    bits = _mm_slli_epi64(bits, 1);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bits, _mm_setzero_si128())) == 0xFFFF;
}
#else
template <int kCount>
inline bool AllZero(const double* a) {
    std::uint64_t bits = 0;
    for (int k = 0; k < kCount; ++k) {
        bits |= std::bit_cast<std::uint64_t>(a[k]);
    }
    return (bits << 1) == 0;
}
#endif

// First column in from..to whose entry is not ±0, or to + 1. Long zero stretches (the
// outside of a band) are skipped sixteen entries at a time.
int FirstNonZero(const double* a, int from, int to) {
    int j = from;
    while (j + 15 <= to && AllZero<16>(a + j)) {
        j += 16;
    }
    while (j + 3 <= to && AllZero<4>(a + j)) {
        j += 4;
    }
    for (; j <= to; ++j) {
        if (!IsZero(a[j])) {
            return j;
        }
    }
    return to + 1;
}

// Last column in from..to whose entry is not ±0, or from - 1.
int LastNonZero(const double* a, int from, int to) {
    int j = to;
    while (j - 15 >= from && AllZero<16>(a + j - 15)) {
        j -= 16;
    }
    while (j - 3 >= from && AllZero<4>(a + j - 3)) {
        j -= 4;
    }
    for (; j >= from; --j) {
        if (!IsZero(a[j])) {
            return j;
        }
    }
    return from - 1;
}

// Collects the bit patterns of stretches of doubles; they all hold ±0 if the OR of the
// patterns is 0 but for the sign bit. Aligned 16-byte loads into eight accumulators, sixteen
// entries a round, the rest of a stretch as one more round that overlaps the previous one
// (OR does not mind seeing an entry twice), and a single test at the end: a long stretch
// costs under one instruction per entry.
class ZeroCheck {
  public:
    // Adds the entries from..to of a (none if to < from).
    void Add(const double* a, int from, int to) {
        if (to < from) {
            return;
        }
        int j = from;
        if (reinterpret_cast<std::uintptr_t>(a + j) % 16 != 0) {
            scalar_ |= std::bit_cast<std::uint64_t>(a[j]);
            ++j;
        }
        if ((to - j + 1) % 2 != 0) {
            scalar_ |= std::bit_cast<std::uint64_t>(a[to]);
        }
        const int pairs = (to - j + 1) / 2;  // aligned pairs from j on
        const double* p = a + j;
#if defined(__SSE2__)
        if (pairs >= 8) {
            const double* const lastRound = p + 2 * (pairs - 8);
            for (; p < lastRound; p += 16) {
                Round(p);
            }
            Round(lastRound);
            return;
        }
        for (int t = 0; t < pairs; ++t) {
            vector_[0] = _mm_or_si128(vector_[0], Load(p + 2 * t));
        }
#else
        for (int t = 0; t < 2 * pairs; ++t) {
            scalar_ |= std::bit_cast<std::uint64_t>(p[t]);
        }
#endif
    }

    bool AllZero() const {
        std::uint64_t bits = scalar_;
#if defined(__SSE2__)
        __m128i all = vector_[0];
        for (int t = 1; t < 8; ++t) {
            all = _mm_or_si128(all, vector_[t]);
        }
        alignas(16) std::uint64_t lanes[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all);
        bits |= lanes[0] | lanes[1];
#endif
        return (bits << 1) == 0;
    }

  private:
#if defined(__SSE2__)
    static __m128i Load(const double* p) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    }
    // One load into each accumulator, so that every load is one OR with a memory operand.
    void Round(const double* p) {
        for (int t = 0; t < 8; ++t) {
            vector_[t] = _mm_or_si128(vector_[t], Load(p + 2 * t));
        }
    }
    __m128i vector_[8] = {};
#endif
    std::uint64_t scalar_ = 0;
};

// ---------------------------------------------------------------------------------------
// Working state

// Working state of SolveLinearFullSweep; about 85 KB, so it lives outside the caller's stack
// frame, one per thread.
struct DenseWorkspace {
    Row w[MaxEquations + 1];     // augmented working matrix [A | b], by physical row
    int perm[MaxEquations + 1];  // position -> physical row
};

thread_local DenseWorkspace dense;

// Room for the normalised pivot rows of a full system: pivot i lists at most the n - i
// columns right of it and the right-hand side.
inline constexpr int PivotListCapacity = MaxEquations * (MaxEquations + 1) / 2;

// Working state of SolveLinear, one per thread (zero-initialised like every thread_local).
//
// Between two calls every entry of w is +0: the general path copies only the stretch lo..hi
// of each coefficient row that holds its non-zeros, keeps every write inside lo..hi (hi
// grows with the fill) or in the right-hand-side column, and clears exactly that on the way
// out, error or not. Reading any column 1..n of a row is then valid without copying the
// zeros around a band. The tridiagonal path does not use w at all.
struct BandedWorkspace {
    Row w[MaxEquations + 1];            // augmented working matrix [A | b], by physical row
    int lo[MaxEquations + 1];           // physical row -> its first non-zero column (fixed)
    int hi[MaxEquations + 1];           // physical row -> last column it may have written
    int perm[MaxEquations + 1];         // position -> physical row; perm and rowAt are
    double* rowAt[MaxEquations + 1];    // exchanged together (position -> its row of w)
    int place[MaxEquations + 1];        // physical row -> position
    int firstWithLo[MaxEquations + 2];  // rows grouped by their first non-zero column:
    int nextWithLo[MaxEquations + 1];   // head of each group and link to the next row

    // Every pivot row as it stands right after its normalisation, by pivot position i: its
    // non-zero columns right of the pivot and the right-hand side (always last), in
    // listStart[i] .. listStart[i + 1] - 1. General path only.
    int listStart[MaxEquations + 2];
    int listColumn[PivotListCapacity];
    double listValue[PivotListCapacity];

    // The same rows seen as an upper bidiagonal tail (see CompleteRows), both paths.
    double upper[MaxEquations + 1];       // pivot i's entry in column i + 1, 0 if it has none
    double pivotRhs[MaxEquations + 1];    // pivot i's right-hand side
    bool bidiagonal[MaxEquations + 1];    // pivot i has no other non-zero right of the pivot
    int freezeNeed[MaxEquations + 1];     // FreezeNeed(max |pivotRhs[i..n]|), or NeverFreeze
                                          // where some |upper[i..n]| > 1 or a value is not
                                          // finite
    int chainRow[MaxEquations + 1];       // positions of the chain rows taking updates
    double chainLive[MaxEquations + 1];   // their live coefficients
    double chainValue[MaxEquations + 1];  // and right-hand sides
};

thread_local BandedWorkspace banded;

// The calling thread's workspaces, reached through one opaque call per solve. Handed the
// thread-local names themselves, the optimiser specialises the helpers on them, and inside a
// shared object (the Python module) every use of such a name then recomputes its address
// with a call to __tls_get_addr: a hundred calls per energy step instead of one.
[[gnu::noipa]] DenseWorkspace& ThisThreadsDenseWorkspace() {
    return dense;
}
[[gnu::noipa]] BandedWorkspace& ThisThreadsBandedWorkspace() {
    return banded;
}

// Puts the rows of w back to all zeros when the general path ends, normally or by an error.
class ClearOnExit {
  public:
    ClearOnExit(BandedWorkspace& ws, int n) : ws_(ws), n_(n) {}
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;
    ~ClearOnExit() {
        for (int r = 1; r <= n_; ++r) {
            double* const row = ws_.w[r];
            for (int j = ws_.lo[r]; j <= ws_.hi[r]; ++j) {
                row[j] = 0.0;
            }
            row[n_ + 1] = 0.0;
        }
    }

  private:
    BandedWorkspace& ws_;
    int n_;
};

// ---------------------------------------------------------------------------------------
// Forward phase of a tridiagonal system

// True if every entry of rows and columns 1..n outside the three middle diagonals is ±0.
bool IsTridiagonal(const LinearMatrix& matrix, int n) {
    ZeroCheck outside;
    for (int r = 1; r <= n; ++r) {
        const double* a = matrix.RowData(r);
        outside.Add(a, 1, r - 2);
        outside.Add(a, r + 2, n);
    }
    return outside.AllZero();
}

// Forward phase of a tridiagonal system that needs no row exchange, as a diagonally
// dominant one never does. Before step i, column i holds non-zeros only in row i (its
// running diagonal) and row i + 1 (the sub-diagonal entry, still as given); the rows above
// have been pivots and the rows below hold exact zeros. The full sweep therefore keeps row i
// as pivot unless |a(i+1,i)| > |diagonal|, normalises its super-diagonal entry and its
// right-hand side, and changes row i + 1 in its diagonal and right-hand side only; every
// other update of the step subtracts a product with a zero factor. The loop makes exactly
// these operations on the same operands, the updates with a zero factor among them, and
// leaves the rows above the pivot to the back phase. Returns false, before anything that
// the general path relies on is written, at the first step that needs an exchange.
bool EliminateTridiagonal(const LinearMatrix& matrix, const LinearVector& rhs, int n,
                          BandedWorkspace& ws) {
    double diagonal = matrix(1, 1);
    double value = rhs[1];
    for (int i = 1; i < n; ++i) {
        const double below = matrix(i + 1, i);
        if (std::fabs(below) > std::fabs(diagonal)) {
            return false;
        }
        if (diagonal == 0.0) {
            ThrowZeroPivot(i);
        }
        const double upper = Normalised(matrix(i, i + 1), diagonal);
        const double pivotRhs = Normalised(value, diagonal);
        ws.upper[i] = upper;
        ws.pivotRhs[i] = pivotRhs;
        ws.bidiagonal[i] = true;
        const long double multiplier = below;
        diagonal = Eliminated(matrix(i + 1, i + 1), multiplier, upper);
        value = Eliminated(rhs[i + 1], multiplier, pivotRhs);
    }
    if (diagonal == 0.0) {
        ThrowZeroPivot(n);
    }
    ws.upper[n] = 0.0;
    ws.pivotRhs[n] = Normalised(value, diagonal);
    ws.bidiagonal[n] = true;
    return true;
}

// ---------------------------------------------------------------------------------------
// Forward phase in general

// Copies the stretch lo..hi of each coefficient row that holds its non-zeros (the rest of
// w is zero already) and the right-hand side, and groups the rows by their first non-zero
// column.
void LoadRows(const LinearMatrix& matrix, const LinearVector& rhs, int n, BandedWorkspace& ws) {
    for (int c = 1; c <= n + 1; ++c) {
        ws.firstWithLo[c] = 0;
    }
    for (int r = n; r >= 1; --r) {
        const double* a = matrix.RowData(r);
        double* row = ws.w[r];
        const int lo = FirstNonZero(a, 1, n);  // n + 1 for a zero row: never a pivot
        const int hi = LastNonZero(a, lo, n);
        for (int j = lo; j <= hi; ++j) {
            row[j] = a[j];
        }
        row[n + 1] = rhs[r];
        ws.lo[r] = lo;
        ws.hi[r] = hi;
        ws.perm[r] = r;
        ws.rowAt[r] = row;
        ws.place[r] = r;
        ws.nextWithLo[r] = ws.firstWithLo[lo];
        ws.firstWithLo[lo] = r;
    }
}

// Subtracts row[column] times the normalised pivot row from each row in positions from..to,
// over the `size` listed columns; rows with a zero in `column` are left alone. A row that is
// updated may now be non-zero up to column `last` (kFill: record that in hi). kSize > 0
// fixes the size at compile time for the short lists of banded systems (a tridiagonal pivot
// row lists one coefficient and the right-hand side).
template <int kSize, bool kFill>
void EliminateRows(BandedWorkspace& ws, int from, int to, int column, const int* columns,
                   const double* values, int size, int last) {
    const int count = kSize > 0 ? kSize : size;
    for (int k = from; k <= to; ++k) {
        double* const row = ws.rowAt[k];
        if (IsZero(row[column])) {
            continue;
        }
        const long double multiplier = row[column];
        for (int t = 0; t < count; ++t) {
            row[columns[t]] = Eliminated(row[columns[t]], multiplier, values[t]);
        }
        if constexpr (kFill) {
            int& hi = ws.hi[ws.perm[k]];
            if (hi < last) {
                hi = last;
            }
        }
    }
}

template <bool kFill>
void EliminateRows(BandedWorkspace& ws, int from, int to, int column, const int* columns,
                   const double* values, int size, int last) {
    switch (size) {
        case 1:
            EliminateRows<1, kFill>(ws, from, to, column, columns, values, size, last);
            break;
        case 2:
            EliminateRows<2, kFill>(ws, from, to, column, columns, values, size, last);
            break;
        case 3:
            EliminateRows<3, kFill>(ws, from, to, column, columns, values, size, last);
            break;
        default:
            EliminateRows<0, kFill>(ws, from, to, column, columns, values, size, last);
            break;
    }
}

// Forward phase on the rows loaded into w: pivot choice, normalisation, and elimination of
// the rows below the pivot; every pivot row is recorded as it stands after its
// normalisation.
void EliminateBelow(BandedWorkspace& ws, int n) {
    const int rhsColumn = n + 1;
    // `reach` is the largest position holding a row whose first non-zero column is not
    // right of i. Rows in later positions are exactly zero in column i: they cannot displace
    // a pivot choice and have nothing to eliminate. The exchange at step i swaps two
    // positions not beyond it, so the bound stays valid.
    int reach = 0;
    int listed = 0;
    for (int i = 1; i <= n; ++i) {
        for (int r = ws.firstWithLo[i]; r != 0; r = ws.nextWithLo[r]) {
            if (ws.place[r] > reach) {
                reach = ws.place[r];
            }
        }

        // Pivot choice: only a strictly larger magnitude displaces the earlier position.
        int best = i;
        double bestMagnitude = std::fabs(ws.rowAt[i][i]);
        for (int k = i + 1; k <= reach; ++k) {
            const double magnitude = std::fabs(ws.rowAt[k][i]);
            if (magnitude > bestMagnitude) {
                best = k;
                bestMagnitude = magnitude;
            }
        }
        if (best != i) {
            const int r = ws.perm[best];
            const int displaced = ws.perm[i];
            ws.perm[best] = displaced;
            ws.perm[i] = r;
            ws.place[displaced] = best;
            ws.place[r] = i;
            std::swap(ws.rowAt[best], ws.rowAt[i]);
        }
        double* const pivotRow = ws.rowAt[i];
        const double pivot = pivotRow[i];
        if (pivot == 0.0) {
            ThrowZeroPivot(i);
        }

        // Normalise the pivot row's non-zero entries and list them with the right-hand side:
        // only these change the other rows, now and in the back phase.
        const int first = listed;
        int last = i;  // last listed coefficient column
        const int pivotHi = ws.hi[ws.perm[i]];
        for (int j = i + 1; j <= pivotHi; ++j) {
            if (IsZero(pivotRow[j])) {
                continue;
            }
            pivotRow[j] = Normalised(pivotRow[j], pivot);
            ws.listColumn[listed] = j;
            ws.listValue[listed] = pivotRow[j];
            ++listed;
            last = j;
        }
        pivotRow[rhsColumn] = Normalised(pivotRow[rhsColumn], pivot);
        ws.listColumn[listed] = rhsColumn;
        ws.listValue[listed] = pivotRow[rhsColumn];
        ++listed;
        ws.listStart[i] = first;
        ws.bidiagonal[i] = last <= i + 1;
        ws.upper[i] = last == i + 1 ? pivotRow[i + 1] : 0.0;
        ws.pivotRhs[i] = pivotRow[rhsColumn];

        // Eliminate column i from the rows below the pivot that hold a non-zero in it.
        EliminateRows<true>(ws, i + 1, reach, i, ws.listColumn + first, ws.listValue + first,
                            listed - first, last);
    }
    ws.listStart[n + 1] = listed;
}

// ---------------------------------------------------------------------------------------
// Back phase

// Biased exponent field of x: 0 for zeros and subnormals, 2047 for infinities and NaNs.
// Every finite x obeys |x| < 2^(field - 1022), and every normal x |x| >= 2^(field - 1023).
inline int ExponentField(double x) {
    return static_cast<int>((std::bit_cast<std::uint64_t>(x) << 1) >> 53);
}

// freezeNeed of a pivot position from which no chain may freeze.
inline constexpr int NeverFreeze = 1 << 16;

// The exponent field a right-hand side must reach for freezing, given the largest
// right-hand side b of the pivots still to come (see Frozen).
inline int FreezeNeed(double b) {
    return ExponentField(b) - 966;
}

// True if no update still to come can change the normal right-hand side `value`: `live` is
// the row's one remaining coefficient, which cannot grow any more, and `need` the FreezeNeed
// of the largest right-hand side b of the pivots still to come. With the exponent fields
// el, eb, ev the test el + eb - 966 <= ev gives
//     |live| * b < 2^(el - 1022) * 2^(eb - 1022) <= 2^(ev - 1078) <= |value| * 2^-55,
// the margin that CompleteRows needs to stop a chain (one bit more than strictly needed).
// Zeros, subnormals, infinities and NaNs never freeze. Only integer operations on the bit
// patterns: no rounding, no flags.
inline bool Frozen(double live, int need, double value) {
    const int ev = ExponentField(value);
    const int el = ExponentField(live);
    return el + need <= ev && static_cast<unsigned>(ev - 1) < 2046U && el < 2047;
}

// A chain row is first tested for stopping after FirstTest updates and then after every
// ChainStride more: a test costs more than an update, a row rarely stops sooner, and testing
// late only adds updates that the full sweep makes as well.
inline constexpr int ChainStride = 4;
inline constexpr int FirstTest = 2 * ChainStride;

// Back phase: every row takes the updates of the pivots after it, in increasing order, each
// with its current entry in the pivot column as multiplier and the pivot row as it stood
// right after its normalisation, and gives its unknown. The phase runs pivot by pivot over
// all rows still taking updates, so that the rows, independent of each other, overlap in
// the processor; per row the order is that of the full sweep.
//
// Chain rows. When pivots k..n are all bidiagonal, the row in position k holds, right after
// its normalisation, at most one non-zero coefficient right of its pivot, in column k + 1,
// and the right-hand side. Pivot i adds nothing outside columns i + 1 and n + 1, so before
// the update of pivot i the row's one live coefficient sits in column i, and its whole back
// phase is a scalar recurrence over i = k+1..n:
//     m = live (the row's entry in column i)
//     live  := column i+1 := (double)(±0 - (long double)m * upper[i])
//     value := rhs        := (double)(value - (long double)m * pivotRhs[i])
// with exactly the operands and the rounding of the full sweep (column i+1 of the row is
// still ±0 when it is written, and ±0 - x is -x for any non-zero x). Once m is ±0 every
// further update subtracts a zero: it changes no non-zero value, as the skipped updates.
// Such rows form a suffix of the positions (pivot n lists only its right-hand side); the
// rows before them are general rows, completed in their working rows of w.
//
// Stopping a chain. Suppose |upper[j]| <= 1 for every j >= i. Then |m| never grows:
// |m * upper| <= |m|, and rounding to long double and then to double is monotone and leaves
// the double |m| fixed, so the rounded product cannot pass it. Every product still to come
// therefore obeys |m_j * pivotRhs[j]| <= |live| * b with b = max |pivotRhs[i..n]|. Let v be
// the normal right-hand side and s the spacing of the doubles just below |v| (the smaller
// spacing when |v| is a power of two); s >= |v| * 2^-53. Frozen() makes sure that
// |live| * b < |v| * 2^-55 <= s/4. Now one update:
//   - the product p rounded to long double stays within s/4, a power of two that long
//     double holds (rounding is monotone);
//   - v - p lies within s/4 of v, and so does its long double rounding, because v - s/4
//     and v + s/4 have at most 57 significant bits and are long doubles themselves;
//   - every double other than v is at least s away from it, so the nearest double to a
//     point within s/4 < s/2 of v is v itself (round to nearest, the default mode the
//     program never changes), sign included since s/4 < |v|.
// The update leaves v bit for bit as it was, so the same test holds at the next step by
// induction: the row is final and leaves the chain. With ratios |upper| of a few
// hundredths, as near the axis of the energy system, a row stops after a dozen updates
// instead of running to n.
void CompleteRows(BandedWorkspace& ws, LinearVector& solution, int n) {
    // Suffix data, from the last pivot back.
    double largestRhs = 0.0;
    bool bounded = true;     // |upper[i..n]| <= 1 and every pivotRhs[i..n] finite
    int firstChain = n + 1;  // pivots firstChain..n are all bidiagonal
    for (int i = n; i >= 1; --i) {
        const double magnitude = std::fabs(ws.pivotRhs[i]);
        bounded = bounded && std::islessequal(magnitude, std::numeric_limits<double>::max()) &&
                  std::islessequal(std::fabs(ws.upper[i]), 1.0);
        if (bounded && magnitude > largestRhs) {
            largestRhs = magnitude;
        }
        ws.freezeNeed[i] = bounded ? FreezeNeed(largestRhs) : NeverFreeze;
        if (ws.bidiagonal[i] && firstChain == i + 1) {
            firstChain = i;
        }
    }
    for (int k = 1; k < firstChain; ++k) {
        ws.hi[ws.perm[k]] = n;  // the fill of a general row may reach every column
    }

    // Chain rows still taking updates sit in slots front..back-1 of chainRow/Live/Value, in
    // the order of their positions: oldest first. Along the energy system's radius the
    // ratios grow towards the wall, so the oldest row is the first to stop; only the front
    // is tested, and a row behind it that could already stop takes a few more updates,
    // exact ones, until its turn comes.
    int front = 0;
    int back = 0;
    for (int i = 2; i <= n; ++i) {
        if (firstChain > 1) {  // general rows, whose fill has been allowed for already
            const int first = ws.listStart[i];
            EliminateRows<false>(ws, 1, std::min(i - 1, firstChain - 1), i, ws.listColumn + first,
                                 ws.listValue + first, ws.listStart[i + 1] - first, n);
        }

        if (i - 1 >= firstChain) {  // the previous pivot's row starts its chain
            ws.chainRow[back] = i - 1;
            ws.chainLive[back] = ws.upper[i - 1];
            ws.chainValue[back] = ws.pivotRhs[i - 1];
            ++back;
        }
        if (i % ChainStride == 0) {
            while (front < back && i - 1 - ws.chainRow[front] >= FirstTest &&
                   Frozen(ws.chainLive[front], ws.freezeNeed[i], ws.chainValue[front])) {
                solution[ws.chainRow[front]] = ws.chainValue[front];
                ++front;
            }
        }
        const double upper = ws.upper[i];
        const double pivotRhs = ws.pivotRhs[i];
        const auto update = [&ws, upper, pivotRhs](int t) {
            const long double m = ws.chainLive[t];
            ws.chainLive[t] = Eliminated(0.0, m, upper);
            ws.chainValue[t] = Eliminated(ws.chainValue[t], m, pivotRhs);
        };
        int t = front;
        for (; t + 1 < back; t += 2) {
            update(t);
            update(t + 1);
        }
        if (t < back) {
            update(t);
        }
    }

    for (int t = front; t < back; ++t) {
        solution[ws.chainRow[t]] = ws.chainValue[t];
    }
    for (int k = 1; k < firstChain && k <= n; ++k) {
        solution[k] = ws.rowAt[k][n + 1];
    }
    if (firstChain <= n) {
        solution[n] = ws.pivotRhs[n];  // the last pivot takes no update
    }
}

}  // namespace

void SolveLinearFullSweep(const LinearMatrix& matrix, LinearVector& solution,
                          const LinearVector& rhs, int n) {
    if (IsEmptySystem(n)) {
        return;
    }
    DenseWorkspace& ws = ThisThreadsDenseWorkspace();
    const int rhsColumn = n + 1;
    for (int k = 1; k <= n; ++k) {
        std::memcpy(&ws.w[k][1], matrix.RowData(k) + 1, sizeof(double) * n);
        ws.w[k][rhsColumn] = rhs[k];
        ws.perm[k] = k;
    }
    for (int i = 1; i <= n; ++i) {
        int best = i;
        for (int k = i + 1; k <= n; ++k) {
            if (std::fabs(ws.w[ws.perm[k]][i]) > std::fabs(ws.w[ws.perm[best]][i])) {
                best = k;
            }
        }
        const int p = ws.perm[best];
        ws.perm[best] = ws.perm[i];
        ws.perm[i] = p;
        double* pivotRow = ws.w[p];
        const double pivot = pivotRow[i];
        if (pivot == 0.0) {
            ThrowZeroPivot(i);
        }
        for (int j = i + 1; j <= rhsColumn; ++j) {
            pivotRow[j] = Normalised(pivotRow[j], pivot);
        }
        for (int k = 1; k <= n; ++k) {
            if (k == i) {
                continue;
            }
            double* row = ws.w[ws.perm[k]];
            const double multiplier = row[i];
            for (int j = i + 1; j <= rhsColumn; ++j) {
                row[j] = Eliminated(row[j], multiplier, pivotRow[j]);
            }
        }
    }
    for (int k = 1; k <= n; ++k) {
        solution[k] = ws.w[ws.perm[k]][rhsColumn];
    }
}

// The same elimination as SolveLinearFullSweep, restricted to the updates that can change a
// non-zero bit and rearranged in time.
//
// Skipped updates. An update whose multiplier or pivot-row entry is ±0 computes
// entry - (±0), which is the entry itself unless the entry is a zero too, whose sign may then
// differ (0 - (-0) = +0). Skipping such updates therefore leaves every non-zero value as the
// full sweep has it, and the sign of a zero never reaches a non-zero result: a zero is never
// a divisor (a zero pivot ends the solve) and in a product it only ever makes another zero.
// With finite entries the results agree bit for bit, except that an exact zero in the
// solution may carry the other sign.
//
// Deferred updates above the pivot. Once a row has served as pivot (position k < i) it is
// never a pivot candidate again, exchanges never move it, and its entries feed no other
// row's update: step i reads only the rows in positions i..n and the pivot row. So its
// updates from pivots k+1..n can wait until the forward phase is over, provided each is
// applied in the same order and with the same pivot-row entries, namely those right after
// that pivot's normalisation, which the forward phase records. Every update then sees
// exactly the operands of the full sweep, and every bit is the same. The forward phase
// eliminates only below the pivot, as Gaussian elimination does; the back phase completes
// each row by itself, which for the bidiagonal tail of a tridiagonal system is a scalar
// recurrence that stops as soon as it provably cannot change the right-hand side any more.
//
// The general route: rows copied into the workspace, forward phase below the pivots,
// deferred back phase.
void SolveGeneral(const LinearMatrix& matrix, LinearVector& solution, const LinearVector& rhs,
                  int n, BandedWorkspace& ws) {
    LoadRows(matrix, rhs, n, ws);
    const ClearOnExit clear(ws, n);
    EliminateBelow(ws, n);
    CompleteRows(ws, solution, n);
}

// Paths. A tridiagonal system without row exchanges (the energy system) runs its forward
// phase on the three diagonals alone. Everything else goes through the rows copied into the
// workspace: a row's first non-zero column never changes (an update touches only columns
// right of the eliminated one), so each step looks only at the positions that can hold a
// non-zero in the pivot column, and only the non-zeros of the pivot row are applied.
void SolveLinear(const LinearMatrix& matrix, LinearVector& solution, const LinearVector& rhs,
                 int n) {
    if (IsEmptySystem(n)) {
        return;
    }
    BandedWorkspace& ws = ThisThreadsBandedWorkspace();
    if (IsTridiagonal(matrix, n) && EliminateTridiagonal(matrix, rhs, n, ws)) {
        CompleteRows(ws, solution, n);
        return;
    }
    SolveGeneral(matrix, solution, rhs, n, ws);
}

void SolveTridiagonalLinear(const LinearMatrix& matrix, LinearVector& solution,
                            const LinearVector& rhs, int n) {
    if (IsEmptySystem(n)) {
        return;
    }
    BandedWorkspace& ws = ThisThreadsBandedWorkspace();
    if (EliminateTridiagonal(matrix, rhs, n, ws)) {
        CompleteRows(ws, solution, n);
        return;
    }
    SolveGeneral(matrix, solution, rhs, n, ws);
}

}  // namespace vellmar
