#pragma once
// The integrator's inner loops compiled with this program: the serial vector operations
// and the band LU factorisation and solution that CVODE calls at every step and every
// Newton iteration.
//
// The distribution's SUNDIALS libraries are built without optimisation, so their loops over
// the unknowns spill every index and pointer to memory and cost several times what the same
// loops cost compiled here; on the accurate solution they took about two fifths of all
// instructions. The replacements perform the same floating-point operations in the same
// order as the library's own (the special cases of the linear sum included), so the
// integrator takes exactly the steps it took with the library's loops and the answers are
// the same to the last bit; only the cost changes.

#include <nvector/nvector_serial.h>
#include <sundials/sundials_linearsolver.h>
#include <sundials/sundials_matrix.h>

namespace vellmar::accurate {

//! Puts the compiled operations into the operation table of the serial vector `v`; every
//! vector the integrator clones from it inherits them.
void UseCompiledVectorOperations(N_Vector v);

//! Puts the compiled factorisation and solution into the band linear solver `solver` made
//! by SUNLinSol_Band, and the compiled zeroing and shift by the identity into its band
//! matrix `matrix`.
void UseCompiledBandSolver(SUNLinearSolver solver, SUNMatrix matrix);

}  // namespace vellmar::accurate
