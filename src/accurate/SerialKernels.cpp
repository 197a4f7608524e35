#include "accurate/SerialKernels.h"

#include <sunlinsol/sunlinsol_band.h>
#include <sunmatrix/sunmatrix_band.h>

#include <algorithm>
#include <cmath>

namespace vellmar::accurate {

namespace {

using Index = sunindextype;

double* Data(N_Vector v) {
    return NV_DATA_S(v);
}
Index Length(N_Vector v) {
    return NV_LENGTH_S(v);
}

// z = a x + b y, with the library's special cases: each rounds as the library's does
// (a (x + y) for a = b is not a x + a y), so that the steps do not change.
void LinearSum(double a, N_Vector x, double b, N_Vector y, N_Vector z) {
    const Index n = Length(x);
    const double* xd = Data(x);
    const double* yd = Data(y);
    double* zd = Data(z);
    // y += a x, or x += b y, in place.
    auto axpy = [n](double c, const double* from, double* to) {
        if (c == 1.0) {
            for (Index i = 0; i < n; ++i)
                to[i] += from[i];
        } else if (c == -1.0) {
            for (Index i = 0; i < n; ++i)
                to[i] -= from[i];
        } else {
            for (Index i = 0; i < n; ++i)
                to[i] += c * from[i];
        }
    };
    if (b == 1.0 && z == y) {
        axpy(a, xd, zd);
        return;
    }
    if (a == 1.0 && z == x) {
        axpy(b, yd, zd);
        return;
    }
    if (a == 1.0 && b == 1.0) {
        for (Index i = 0; i < n; ++i)
            zd[i] = xd[i] + yd[i];
        return;
    }
    if ((a == 1.0 && b == -1.0) || (a == -1.0 && b == 1.0)) {
        const bool first = a == 1.0;
        const double* plus = first ? xd : yd;
        const double* minus = first ? yd : xd;
        for (Index i = 0; i < n; ++i)
            zd[i] = plus[i] - minus[i];
        return;
    }
    if (a == 1.0 || b == 1.0) {
        // c v1 + v2 with v2 the vector of coefficient 1.
        const bool first = a == 1.0;
        const double c = first ? b : a;
        const double* v1 = first ? yd : xd;
        const double* v2 = first ? xd : yd;
        for (Index i = 0; i < n; ++i)
            zd[i] = c * v1[i] + v2[i];
        return;
    }
    if (a == -1.0 || b == -1.0) {
        // c v1 - v2 with v2 the vector of coefficient -1.
        const bool first = a == -1.0;
        const double c = first ? b : a;
        const double* v1 = first ? yd : xd;
        const double* v2 = first ? xd : yd;
        for (Index i = 0; i < n; ++i)
            zd[i] = c * v1[i] - v2[i];
        return;
    }
    if (a == b) {
        for (Index i = 0; i < n; ++i)
            zd[i] = a * (xd[i] + yd[i]);
        return;
    }
    if (a == -b) {
        for (Index i = 0; i < n; ++i)
            zd[i] = a * (xd[i] - yd[i]);
        return;
    }
    for (Index i = 0; i < n; ++i)
        zd[i] = a * xd[i] + b * yd[i];
}

void Scale(double c, N_Vector x, N_Vector z) {
    // c x rounds as the library's copy (c = 1), negation (c = -1) and product do.
    const Index n = Length(x);
    const double* xd = Data(x);
    double* zd = Data(z);
    for (Index i = 0; i < n; ++i)
        zd[i] = c * xd[i];
}

void Const(double c, N_Vector z) {
    std::fill_n(Data(z), Length(z), c);
}

void Abs(N_Vector x, N_Vector z) {
    const Index n = Length(x);
    const double* xd = Data(x);
    double* zd = Data(z);
    for (Index i = 0; i < n; ++i)
        zd[i] = std::fabs(xd[i]);
}

void Inv(N_Vector x, N_Vector z) {
    const Index n = Length(x);
    const double* xd = Data(x);
    double* zd = Data(z);
    for (Index i = 0; i < n; ++i)
        zd[i] = 1.0 / xd[i];
}

void Prod(N_Vector x, N_Vector y, N_Vector z) {
    const Index n = Length(x);
    const double* xd = Data(x);
    const double* yd = Data(y);
    double* zd = Data(z);
    for (Index i = 0; i < n; ++i)
        zd[i] = xd[i] * yd[i];
}

// Σ (x_i w_i)² in index order, as the library sums it.
double WeightedSquareSum(N_Vector x, N_Vector w) {
    const Index n = Length(x);
    const double* xd = Data(x);
    const double* wd = Data(w);
    double sum = 0.0;
    for (Index i = 0; i < n; ++i) {
        const double p = xd[i] * wd[i];
        sum += p * p;
    }
    return sum;
}

double WeightedRmsNorm(N_Vector x, N_Vector w) {
    return std::sqrt(WeightedSquareSum(x, w) / static_cast<double>(Length(x)));
}

// LU factorisation of the band matrix in place with partial pivoting inside the band: the
// multipliers -a_ik / a_kk are stored below the diagonal as a_ik · (-1 / a_kk), the pivot
// rows in `pivots`. Returns 0, or k + 1 for a zero pivot in column k.
Index BandFactor(double** cols, Index n, Index mu, Index ml, Index smu, Index* pivots) {
    // The rows above the band that the fill-in may reach start at zero.
    const Index fill = smu - mu;
    if (fill > 0) {
        for (Index c = 0; c < n; ++c)
            std::fill_n(cols[c], fill, 0.0);
    }
    auto at = [smu](Index i, Index j) { return i - j + smu; };
    for (Index k = 0; k < n - 1; ++k) {
        double* colK = cols[k];
        double* diagK = colK + smu;
        const Index lastRow = std::min(n - 1, k + ml);
        Index l = k;
        double largest = std::fabs(*diagK);
        for (Index i = k + 1; i <= lastRow; ++i) {
            if (std::fabs(diagK[i - k]) > largest) {
                l = i;
                largest = std::fabs(diagK[i - k]);
            }
        }
        pivots[k] = l;
        if (colK[at(l, k)] == 0.0)
            return k + 1;
        const bool swap = l != k;
        if (swap)
            std::swap(colK[at(l, k)], *diagK);
        const double mult = -1.0 / *diagK;
        for (Index i = k + 1; i <= lastRow; ++i)
            diagK[i - k] *= mult;
        const Index lastCol = std::min(k + smu, n - 1);
        for (Index j = k + 1; j <= lastCol; ++j) {
            double* colJ = cols[j];
            const double akj = colJ[at(l, j)];
            if (swap) {
                colJ[at(l, j)] = colJ[at(k, j)];
                colJ[at(k, j)] = akj;
            }
            if (akj != 0.0) {
                double* target = colJ + at(k + 1, j);
                for (Index i = k + 1; i <= lastRow; ++i)
                    target[i - k - 1] += akj * diagK[i - k];
            }
        }
    }
    pivots[n - 1] = n - 1;
    return cols[n - 1][smu] == 0.0 ? n : 0;
}

// Solves with the factors of BandFactor, b overwritten by the solution.
void BandSolve(double* const* cols, Index n, Index smu, Index ml, const Index* pivots, double* b) {
    for (Index k = 0; k < n - 1; ++k) {
        const Index l = pivots[k];
        const double mult = b[l];
        if (l != k) {
            b[l] = b[k];
            b[k] = mult;
        }
        const double* diagK = cols[k] + smu;
        const Index lastRow = std::min(n - 1, k + ml);
        for (Index i = k + 1; i <= lastRow; ++i)
            b[i] += mult * diagK[i - k];
    }
    for (Index k = n - 1; k >= 0; --k) {
        const double* diagK = cols[k] + smu;
        const Index firstRow = std::max<Index>(0, k - smu);
        b[k] /= *diagK;
        const double mult = -b[k];
        for (Index i = firstRow; i <= k - 1; ++i)
            b[i] += mult * diagK[i - k];
    }
}

SUNLinearSolverContent_Band Content(SUNLinearSolver s) {
    return static_cast<SUNLinearSolverContent_Band>(s->content);
}

int Setup(SUNLinearSolver s, SUNMatrix a) {
    SUNLinearSolverContent_Band content = Content(s);
    if (a == nullptr) {
        content->last_flag = SUNLS_MEM_NULL;
        return SUNLS_MEM_NULL;
    }
    // The factorisation's fill-in needs mu + ml rows above the diagonal.
    if (SM_SUBAND_B(a) < std::min(SM_COLUMNS_B(a) - 1, SM_UBAND_B(a) + SM_LBAND_B(a))) {
        content->last_flag = SUNLS_MEM_FAIL;
        return SUNLS_MEM_FAIL;
    }
    content->last_flag = BandFactor(SM_COLS_B(a), SM_COLUMNS_B(a), SM_UBAND_B(a), SM_LBAND_B(a),
                                    SM_SUBAND_B(a), content->pivots);
    return content->last_flag > 0 ? SUNLS_LUFACT_FAIL : SUNLS_SUCCESS;
}

int Solve(SUNLinearSolver s, SUNMatrix a, N_Vector x, N_Vector b, double) {
    SUNLinearSolverContent_Band content = Content(s);
    if (a == nullptr || x == nullptr || b == nullptr) {
        content->last_flag = SUNLS_MEM_NULL;
        return SUNLS_MEM_NULL;
    }
    if (x != b)
        std::copy_n(Data(b), Length(b), Data(x));
    BandSolve(SM_COLS_B(a), SM_COLUMNS_B(a), SM_SUBAND_B(a), SM_LBAND_B(a), content->pivots,
              Data(x));
    content->last_flag = SUNLS_SUCCESS;
    return SUNLS_SUCCESS;
}

int MatrixZero(SUNMatrix a) {
    std::fill_n(SM_DATA_B(a), SM_LDATA_B(a), 0.0);
    return SUNMAT_SUCCESS;
}

// A = c A + I over the band proper (the fill-in rows above it are the factorisation's).
int MatrixScaleAddIdentity(double c, SUNMatrix a) {
    const Index columns = SM_COLUMNS_B(a), mu = SM_UBAND_B(a), ml = SM_LBAND_B(a);
    for (Index j = 0; j < columns; ++j) {
        double* diag = SM_COLUMN_B(a, j);
        for (Index i = -mu; i <= ml; ++i)
            diag[i] *= c;
        diag[0] += 1.0;
    }
    return SUNMAT_SUCCESS;
}

}  // namespace

void UseCompiledVectorOperations(N_Vector v) {
    v->ops->nvlinearsum = &LinearSum;
    v->ops->nvscale = &Scale;
    v->ops->nvconst = &Const;
    v->ops->nvabs = &Abs;
    v->ops->nvinv = &Inv;
    v->ops->nvprod = &Prod;
    v->ops->nvwrmsnorm = &WeightedRmsNorm;
    v->ops->nvwsqrsumlocal = &WeightedSquareSum;
}

void UseCompiledBandSolver(SUNLinearSolver solver, SUNMatrix matrix) {
    solver->ops->setup = &Setup;
    solver->ops->solve = &Solve;
    matrix->ops->zero = &MatrixZero;
    matrix->ops->scaleaddi = &MatrixScaleAddIdentity;
}

}  // namespace vellmar::accurate
