#pragma once
// Dense linear systems of up to 101 equations, solved by Gauss-Jordan elimination with
// partial pivoting through a permutation vector.

#include <array>

namespace vellmar {

inline constexpr int MaxEquations = 101;                 //!< capacity in rows and unknowns
inline constexpr int MatrixColumns = MaxEquations + 1;   //!< room for the augmented column

//! A 101 x 102 matrix of doubles indexed from 1: m(row, column). Index 0 is unused.
class LinearMatrix {
public:
    double& operator()(int row, int column) { return a_[row][column]; }
    double operator()(int row, int column) const { return a_[row][column]; }

private:
    std::array<std::array<double, MatrixColumns + 1>, MaxEquations + 1> a_{};
};

//! A vector of 101 doubles indexed from 1; index 0 is unused.
using LinearVector = std::array<double, MaxEquations + 1>;

//! Solves the n x n system in rows and columns 1..n of `matrix` with right-hand side
//! rhs[1..n] into solution[1..n]; solution[n+1..101], the matrix and rhs stay untouched.
//! Skips every update that cannot change a bit of the result (zero multipliers, zero
//! pivot-row entries, rows and columns outside the non-zero band), so a tridiagonal
//! system costs O(n^2) instead of O(n^3) with results identical to the full sweep.
//! A zero pivot throws ComputationError. 1 <= n <= 101.
void SolveLinear(const LinearMatrix& matrix, LinearVector& solution, const LinearVector& rhs,
                 int n);

//! The plain Gauss-Jordan sweep over every row and column: the reference for SolveLinear.
void SolveLinearFullSweep(const LinearMatrix& matrix, LinearVector& solution,
                          const LinearVector& rhs, int n);

}  // namespace vellmar
