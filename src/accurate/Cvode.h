#pragma once
// A thin RAII layer over SUNDIALS' CVODE (BDF, Newton iteration, banded direct solver).
//
// The C library hands callbacks a void* and expects plain return codes; this layer owns the
// context, vector, band matrix, linear solver and integrator memory, turns failure codes
// into ComputationError, and carries exceptions thrown inside a callback across the C
// frames: the callback stores it and returns a code, and the call that drove the integrator
// rethrows it. The physics stays outside: a BandedOdeSystem supplies the right-hand side
// and the band of its Jacobian.

#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_band.h>
#include <sunmatrix/sunmatrix_band.h>

#include <exception>
#include <span>
#include <string>

namespace vellmar::accurate {

//! A system y' = f(t, y) whose Jacobian is wanted only within a band.
class BandedOdeSystem {
  public:
    virtual ~BandedOdeSystem() = default;
    //! f(t, y). Returns false when y lies where f cannot be evaluated (a trial iterate
    //! outside the model's range): the integrator then retries with a smaller step.
    virtual bool Rhs(double t, std::span<const double> y, std::span<double> dydt) = 0;
    //! Writes ∂f_i/∂y_j for |i - j| within the band through `set(i, j, value)`; entries not
    //! written are zero.
    virtual void Band(double t, std::span<const double> y,
                      void (*set)(void* matrix, long i, long j, double value), void* matrix) = 0;
};

struct CvodeStatistics {
    long steps = 0;
    long rhsEvaluations = 0;
    long jacobianEvaluations = 0;
    long linearSetups = 0;
    long errorTestFailures = 0;
    long nonlinearFailures = 0;
};

class Cvode {
  public:
    //! `lower` and `upper` are the numbers of sub- and super-diagonals kept in the Newton
    //! matrix.
    Cvode(BandedOdeSystem& system, std::span<const double> y0, double t0, long lower, long upper,
          double relativeTolerance, std::span<const double> absoluteTolerances);
    ~Cvode();
    Cvode(const Cvode&) = delete;
    Cvode& operator=(const Cvode&) = delete;

    void SetStopTime(double t);
    void SetInitialStep(double h);
    void SetMaxSteps(long steps);

    //! One internal step towards `tout`; returns the new t. The state is State().
    double Step(double tout);
    //! The interpolated solution at `t` within the last step, into `y`.
    void Interpolate(double t, std::span<double> y) const;
    std::span<const double> State() const;
    double LastStep() const;
    CvodeStatistics Statistics() const;

  private:
    static int RhsCallback(double t, N_Vector y, N_Vector ydot, void* self);
    static int JacobianCallback(double t, N_Vector y, N_Vector fy, SUNMatrix J, void* self,
                                N_Vector t1, N_Vector t2, N_Vector t3);
    static void ErrorCallback(int code, const char* module, const char* function, char* msg,
                              void* self);
    void Release();
    [[noreturn]] void Fail(const char* what, int flag);
    void RethrowPending();

    BandedOdeSystem& system_;
    long size_ = 0;
    SUNContext context_ = nullptr;
    N_Vector y_ = nullptr;
    N_Vector atol_ = nullptr;
    SUNMatrix matrix_ = nullptr;
    SUNLinearSolver solver_ = nullptr;
    void* memory_ = nullptr;
    double t_ = 0.0;
    std::exception_ptr pending_;
    std::string lastMessage_;
};

}  // namespace vellmar::accurate
