#pragma once
// Dense linear systems of up to 101 equations, solved by Gauss-Jordan elimination with
// partial pivoting through a permutation vector.

#include <array>

namespace vellmar {

inline constexpr int MaxEquations = 101;                //!< capacity in rows and unknowns
inline constexpr int MatrixColumns = MaxEquations + 1;  //!< room for the augmented column

//! A 101 x 102 matrix of doubles indexed from 1: m(row, column). Index 0 is unused.
class LinearMatrix {
  public:
    double& operator()(int row, int column) { return a_[row][column]; }
    double operator()(int row, int column) const { return a_[row][column]; }
    //! Entries 0..MatrixColumns of one row, contiguous (entry 0 unused).
    const double* RowData(int row) const { return a_[row].data(); }

  private:
    std::array<std::array<double, MatrixColumns + 1>, MaxEquations + 1> a_{};
};

//! A vector of 101 doubles indexed from 1; index 0 is unused.
using LinearVector = std::array<double, MaxEquations + 1>;

//! Solves the n x n system in rows and columns 1..n of `matrix` with right-hand side
//! rhs[1..n] into solution[1..n] by Gauss-Jordan elimination with partial pivoting through a
//! permutation vector; solution[n+1..101], the matrix and rhs stay untouched, and entries of
//! the matrix outside the n x n block (column n+1 included) are never read.
//! Makes only the updates of the full sweep that can change a non-zero bit of the result:
//! zero multipliers and zero pivot-row entries are skipped; the rows above each pivot take
//! their updates after the forward sweep (they feed no other row); and a row whose remaining
//! updates form a scalar chain (an upper bidiagonal tail, as a tridiagonal system leaves)
//! stops as soon as those updates provably cannot change its right-hand side. A tridiagonal,
//! diagonally dominant system therefore costs O(n) plus, per row, the updates it takes for
//! its off-diagonal ratios to fade below its rounding (a dozen at ratios of a few
//! hundredths); no system costs more than the full sweep. The result is bit for bit that of
//! SolveLinearFullSweep as long as no intermediate value overflows, except that an exact
//! zero may carry the other sign.
//! A zero pivot throws ComputationError before any division; n <= 0 does nothing; n above
//! 101 throws ComputationError. Not re-entrant within one thread (one working copy per
//! thread).
void SolveLinear(const LinearMatrix& matrix, LinearVector& solution, const LinearVector& rhs,
                 int n);

//! SolveLinear for a caller that guarantees that every entry of rows and columns 1..n
//! outside the three middle diagonals is ±0, as an assembler that writes only those
//! diagonals into a matrix cleared once does. It skips the scan that SolveLinear makes to
//! find that structure (about n^2 reads); the results are the same bits.
void SolveTridiagonalLinear(const LinearMatrix& matrix, LinearVector& solution,
                            const LinearVector& rhs, int n);

//! The plain Gauss-Jordan sweep over every row and column, the reference for SolveLinear:
//! same arguments, same rounding (quotients and products at extended precision, stored as
//! doubles), same errors.
void SolveLinearFullSweep(const LinearMatrix& matrix, LinearVector& solution,
                          const LinearVector& rhs, int n);

}  // namespace vellmar
