#include "kernels/LinEq.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

#if defined(__SSE2__)
// True if none of the eight doubles at a is non-zero (±0 counts as zero). The sign bits are
// shifted out of the OR of their bit patterns.
inline bool EightZeros(const double* a) {
    const auto load = [a](int k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
    };
    __m128i bits = _mm_or_si128(_mm_or_si128(load(0), load(2)), _mm_or_si128(load(4), load(6)));
    bits = _mm_slli_epi64(bits, 1);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bits, _mm_setzero_si128())) == 0xFFFF;
}
#else
inline bool EightZeros(const double* a) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) {
        bits |= std::bit_cast<std::uint64_t>(a[k]);
    }
    return (bits << 1) == 0;
}
#endif

// First column in from..to whose entry is not ±0 (a NaN counts as non-zero), or to + 1.
// The zero prefix of a banded row is skipped eight entries at a time.
int FirstNonZero(const double* a, int from, int to) {
    int j = from;
    while (j + 7 <= to && EightZeros(a + j)) {
        j += 8;
    }
    for (; j <= to; ++j) {
        if (a[j] != 0.0) {
            return j;
        }
    }
    return to + 1;
}

// Working state of SolveLinearFullSweep; about 85 KB, so it lives outside the caller's stack
// frame, one per thread.
struct DenseWorkspace {
    Row w[MaxEquations + 1];     // augmented working matrix [A | b], by physical row
    int perm[MaxEquations + 1];  // position -> physical row
};

thread_local DenseWorkspace dense;

// Working state of SolveLinear. perm and rowAt are exchanged together.
struct BandedWorkspace {
    Row w[MaxEquations + 1];               // augmented working matrix [A | b], by physical row
    int perm[MaxEquations + 1];            // position -> physical row
    double* rowAt[MaxEquations + 1];       // position -> its row of w
    int place[MaxEquations + 1];           // physical row -> position
    int firstWithLo[MaxEquations + 2];     // rows grouped by their first non-zero column:
    int nextWithLo[MaxEquations + 1];      // head of each group and link to the next row
    int pivotColumn[MatrixColumns + 1];    // non-zero columns of the normalised pivot row
    double pivotValue[MatrixColumns + 1];  // right of the pivot, and their values
};

thread_local BandedWorkspace banded;

// Subtracts row[column] times the normalised pivot row from each row in positions from..to,
// over the `size` listed columns; rows with a zero in `column` are left alone. kSize > 0
// fixes the size at compile time for the short lists of banded systems (a tridiagonal pivot
// row lists one coefficient and the right-hand side).
template <int kSize>
void EliminateRows(double* const* rowAt, int from, int to, int column, const int* columns,
                   const double* values, int size) {
    const int count = kSize > 0 ? kSize : size;
    for (int k = from; k <= to; ++k) {
        double* const row = rowAt[k];
        if (IsZero(row[column])) {
            continue;
        }
        const long double multiplier = row[column];
        for (int t = 0; t < count; ++t) {
            row[columns[t]] = Eliminated(row[columns[t]], multiplier, values[t]);
        }
    }
}

void EliminateRows(double* const* rowAt, int from, int to, int column, const int* columns,
                   const double* values, int size) {
    switch (size) {
        case 1:
            EliminateRows<1>(rowAt, from, to, column, columns, values, size);
            break;
        case 2:
            EliminateRows<2>(rowAt, from, to, column, columns, values, size);
            break;
        case 3:
            EliminateRows<3>(rowAt, from, to, column, columns, values, size);
            break;
        default:
            EliminateRows<0>(rowAt, from, to, column, columns, values, size);
            break;
    }
}

}  // namespace

void SolveLinearFullSweep(const LinearMatrix& matrix, LinearVector& solution,
                          const LinearVector& rhs, int n) {
    if (IsEmptySystem(n)) {
        return;
    }
    DenseWorkspace& ws = dense;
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
// non-zero bit.
//
// An update whose multiplier or pivot-row entry is ±0 computes entry - (±0), which is the
// entry itself unless the entry is a zero too, whose sign may then differ (0 - (-0) = +0).
// Skipping such updates therefore leaves every non-zero value as the full sweep has it, and
// the sign of a zero never reaches a non-zero result: a zero is never a divisor (a zero
// pivot ends the solve) and in a product it only ever makes another zero. With finite
// entries the results agree bit for bit, except that an exact zero in the solution may carry
// the other sign.
//
// Structure: an update touches only columns right of the eliminated one, so a row's first
// non-zero column never changes, and a row whose first non-zero lies right of column i holds
// an exact zero there. For a tridiagonal system each step then updates the rows above the
// pivot (Gauss-Jordan fills the upper triangle) and the one below, in two columns each (the
// pivot row's one off-diagonal entry and the right-hand side): O(n^2) instead of O(n^3).
void SolveLinear(const LinearMatrix& matrix, LinearVector& solution, const LinearVector& rhs,
                 int n) {
    if (IsEmptySystem(n)) {
        return;
    }
    BandedWorkspace& ws = banded;
    const int rhsColumn = n + 1;

    // Copy the coefficient rows whole, zeros included: a block copy costs less than guarding
    // every read, and every entry the solve reads is then valid. Group the rows by their
    // first non-zero column.
    for (int c = 1; c <= n + 1; ++c) {
        ws.firstWithLo[c] = 0;
    }
    for (int r = n; r >= 1; --r) {
        const double* a = matrix.RowData(r);
        double* row = ws.w[r];
        std::memcpy(row + 1, a + 1, sizeof(double) * n);
        row[rhsColumn] = rhs[r];
        const int lo = FirstNonZero(a, 1, n);  // n + 1 for a zero row: never a pivot
        ws.perm[r] = r;
        ws.rowAt[r] = row;
        ws.place[r] = r;
        ws.nextWithLo[r] = ws.firstWithLo[lo];
        ws.firstWithLo[lo] = r;
    }

    // Largest position holding a row whose first non-zero column is not right of i. Rows in
    // later positions are exactly zero in column i: they cannot displace a pivot choice and
    // have nothing to eliminate. The exchange at step i swaps two positions not beyond it, so
    // the bound stays valid.
    int reach = 0;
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
        // only these change the other rows. The zeros are skipped eight at a time.
        int size = 0;
        for (int j = FirstNonZero(pivotRow, i + 1, n); j <= n;
             j = FirstNonZero(pivotRow, j + 1, n)) {
            pivotRow[j] = Normalised(pivotRow[j], pivot);
            ws.pivotColumn[size] = j;
            ws.pivotValue[size] = pivotRow[j];
            ++size;
        }
        pivotRow[rhsColumn] = Normalised(pivotRow[rhsColumn], pivot);
        ws.pivotColumn[size] = rhsColumn;
        ws.pivotValue[size] = pivotRow[rhsColumn];
        ++size;

        // Eliminate column i from every other row that holds a non-zero in it.
        EliminateRows(ws.rowAt, 1, i - 1, i, ws.pivotColumn, ws.pivotValue, size);
        EliminateRows(ws.rowAt, i + 1, reach, i, ws.pivotColumn, ws.pivotValue, size);
    }

    for (int k = 1; k <= n; ++k) {
        solution[k] = ws.rowAt[k][rhsColumn];
    }
}

}  // namespace vellmar
