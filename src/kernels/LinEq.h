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
//! Skips every update that cannot change a non-zero bit of the result (zero multipliers,
//! zero pivot-row entries, rows that cannot hold a non-zero in the pivot column), so a
//! tridiagonal system costs O(n^2) instead of O(n^3). The result is bit for bit that of
//! SolveLinearFullSweep, except that an exact zero may carry the other sign.
//! A zero pivot throws ComputationError before any division; n <= 0 does nothing; n above
//! 101 throws ComputationError. Not re-entrant within one thread (one working copy per
//! thread).
void SolveLinear(const LinearMatrix& matrix, LinearVector& solution, const LinearVector& rhs,
                 int n);

//! The plain Gauss-Jordan sweep over every row and column, the reference for SolveLinear:
//! same arguments, same rounding (quotients and products at extended precision, stored as
//! doubles), same errors.
void SolveLinearFullSweep(const LinearMatrix& matrix, LinearVector& solution,
                          const LinearVector& rhs, int n);

}  // namespace vellmar
