/*
 * Advances a stiff ODE system with CVODE, one internal step per call. The constructor builds
 * context, vectors, band matrix, linear solver and integrator in that order, because the later
 * objects are made from the earlier ones. Step then drives the integrator, which calls back into
 * RhsCallback and JacobianCallback; these find the object through the user-data pointer and
 * forward to system_. Step overwrites y_ and t_, which State and the error texts read. The library
 * keeps the object's address, so it must not move, and the system it refers to must outlive it.
 */
#include "accurate/Cvode.h"

#include <cvode/cvode_ls.h>

#include <cstdio>

#include "accurate/SerialKernels.h"
#include "kernels/Error.h"

namespace vellmar::accurate {

namespace {

// Handed to Band as its `set` argument, with the matrix travelling as void*. SM_ELEMENT_B does no
// bounds check, so (i, j) must lie within the band given to SUNBandMatrix.
void SetBandEntry(void* matrix, long i, long j, double value) {
    SM_ELEMENT_B(static_cast<SUNMatrix>(matrix), i, j) = value;
}

std::string FormatZ(double t) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", t);
    return text;
}

}  // namespace

Cvode::Cvode(BandedOdeSystem& system, std::span<const double> y0, double t0, long lower, long upper,
             double relativeTolerance, std::span<const double> absoluteTolerances)
    : system_(system), size_(static_cast<long>(y0.size())), t_(t0) {
    // Every resource is released by the destructor, so a failure part-way leaves nothing
    // behind: each step below checks its result and throws.
    struct Guard {
        // A constructor that throws never gets its destructor run, so this guard calls Release
        // during unwinding. The handles start as null, which tells Release how far construction
        // came.
        Cvode* self;
        bool done = false;
        ~Guard() {
            if (!done)
                self->Release();
        }
    } guard{this};
    if (SUNContext_Create(nullptr, &context_) != 0)
        Fail("creating the SUNDIALS context", -1);
    y_ = N_VNew_Serial(size_, context_);
    atol_ = N_VNew_Serial(size_, context_);
    if (y_ == nullptr || atol_ == nullptr)
        Fail("allocating the state vector", -1);
    for (long i = 0; i < size_; ++i) {
        NV_Ith_S(y_, i) = y0[static_cast<std::size_t>(i)];
        // size_ comes from y0 alone, so absoluteTolerances must hold at least as many entries.
        NV_Ith_S(atol_, i) = absoluteTolerances[static_cast<std::size_t>(i)];
    }
    // The loops over the unknowns compiled here; every vector of the integrator is a clone
    // of these two.
    UseCompiledVectorOperations(y_);
    UseCompiledVectorOperations(atol_);
    // SUNBandMatrix takes the upper width first, the reverse of this constructor's parameters;
    // both are long, so a swap would compile silently.
    matrix_ = SUNBandMatrix(size_, upper, lower, context_);
    if (matrix_ == nullptr)
        Fail("allocating the band matrix", -1);
    solver_ = SUNLinSol_Band(y_, matrix_, context_);
    if (solver_ == nullptr)
        Fail("creating the band solver", -1);
    UseCompiledBandSolver(solver_, matrix_);
    memory_ = CVodeCreate(CV_BDF, context_);
    if (memory_ == nullptr)
        Fail("creating the integrator", -1);
    // Installed first so that messages from the set-up calls below already reach lastMessage_.
    // Each later call runs only after success, which leaves the first failure in flag.
    int flag = CVodeSetErrHandlerFn(memory_, &Cvode::ErrorCallback, this);
    if (flag == CV_SUCCESS)
        flag = CVodeInit(memory_, &Cvode::RhsCallback, t0, y_);
    if (flag == CV_SUCCESS)
        flag = CVodeSetUserData(memory_, this);
    if (flag == CV_SUCCESS)
        flag = CVodeSVtolerances(memory_, relativeTolerance, atol_);
    if (flag == CV_SUCCESS)
        flag = CVodeSetLinearSolver(memory_, solver_, matrix_);
    // The Jacobian function belongs to the linear solver interface, so the solver must be attached
    // before this call.
    if (flag == CV_SUCCESS)
        flag = CVodeSetJacFn(memory_, &Cvode::JacobianCallback);
    if (flag != CV_SUCCESS)
        Fail("setting up the integrator", flag);
    guard.done = true;
}

Cvode::~Cvode() {
    Release();
}

// Frees in reverse order of creation, with the context last because the other objects refer to it.
// CVodeFree leaves the solver, matrix and vectors passed in by the caller alone, hence their own
// calls.
void Cvode::Release() {
    if (memory_ != nullptr)
        CVodeFree(&memory_);
    if (solver_ != nullptr)
        SUNLinSolFree(solver_);
    if (matrix_ != nullptr)
        SUNMatDestroy(matrix_);
    if (atol_ != nullptr)
        N_VDestroy(atol_);
    if (y_ != nullptr)
        N_VDestroy(y_);
    if (context_ != nullptr)
        SUNContext_Free(&context_);
    // Nulling the handles makes a second Release do nothing.
    memory_ = nullptr;
    solver_ = nullptr;
    matrix_ = nullptr;
    atol_ = nullptr;
    y_ = nullptr;
    context_ = nullptr;
}

void Cvode::SetStopTime(double t) {
    const int flag = CVodeSetStopTime(memory_, t);
    if (flag != CV_SUCCESS)
        Fail("setting the end of the tube", flag);
}

void Cvode::SetInitialStep(double h) {
    const int flag = CVodeSetInitStep(memory_, h);
    if (flag != CV_SUCCESS)
        Fail("setting the first step", flag);
}

void Cvode::SetMaxSteps(long steps) {
    const int flag = CVodeSetMaxNumSteps(memory_, steps);
    if (flag != CV_SUCCESS)
        Fail("setting the step limit", flag);
}

double Cvode::Step(double tout) {
    // In one-step mode tout only gives the direction and rough scale of the first step. A later
    // step may pass it; the stop time is what bounds the march.
    const int flag = CVode(memory_, tout, y_, &t_, CV_ONE_STEP);
    // Comes before the flag test so that an exception from a callback surfaces with its own type
    // and text, not as CVODE's generic callback failure.
    RethrowPending();
    // Positive flags are not failures: reaching the stop time returns CV_TSTOP_RETURN, which is 1.
    if (flag < 0)
        Fail("integrating the energy equation", flag);
    return t_;
}

void Cvode::Interpolate(double t, std::span<double> y) const {
    // Wraps the caller's storage without copying, so y must hold size_ values. N_VDestroy later
    // frees only the wrapper.
    N_Vector out = N_VMake_Serial(size_, y.data(), context_);
    if (out == nullptr)
        throw ComputationError("Accurate solution: cannot wrap an output vector");
    // Derivative order 0 is the solution itself. After a step of 0.2 ending at 1.2, t may range
    // from 1.0 to 1.2; outside that CVODE returns an error.
    const int flag = CVodeGetDky(memory_, t, 0, out);
    N_VDestroy(out);
    if (flag != CV_SUCCESS) {
        throw ComputationError(
            "Accurate solution: cannot interpolate the solution at z = " + FormatZ(t) + " cm");
    }
}

// A view into y_, not a copy: the next Step changes the values under it.
std::span<const double> Cvode::State() const {
    return {N_VGetArrayPointer(y_), static_cast<std::size_t>(size_)};
}

double Cvode::LastStep() const {
    double h = 0.0;
    CVodeGetLastStep(memory_, &h);
    return h;
}

// The counts accumulate from CVodeInit on, so the cost of one stretch is the difference of two
// calls.
CvodeStatistics Cvode::Statistics() const {
    CvodeStatistics s;
    CVodeGetNumSteps(memory_, &s.steps);
    CVodeGetNumRhsEvals(memory_, &s.rhsEvaluations);
    CVodeGetNumJacEvals(memory_, &s.jacobianEvaluations);
    CVodeGetNumLinSolvSetups(memory_, &s.linearSetups);
    CVodeGetNumErrTestFails(memory_, &s.errorTestFailures);
    CVodeGetNumNonlinSolvConvFails(memory_, &s.nonlinearFailures);
    return s;
}

int Cvode::RhsCallback(double t, N_Vector y, N_Vector ydot, void* data) {
    auto* self = static_cast<Cvode*>(data);
    try {
        const std::span<const double> in(N_VGetArrayPointer(y),
                                         static_cast<std::size_t>(self->size_));
        const std::span<double> out(N_VGetArrayPointer(ydot),
                                    static_cast<std::size_t>(self->size_));
        // 1 marks a recoverable failure, which CVODE answers with a smaller step. At the very
        // first evaluation there is no step to shrink, so there it ends the integration.
        return self->system_.Rhs(t, in, out) ? 0 : 1;
    } catch (...) {
        self->pending_ = std::current_exception();
        // A negative code stops the integrator at once, so control returns to Step, which rethrows
        // the stored exception.
        return -1;
    }
}

int Cvode::JacobianCallback(double t, N_Vector y, N_Vector, SUNMatrix J, void* data, N_Vector,
                            N_Vector, N_Vector) {
    auto* self = static_cast<Cvode*>(data);
    try {
        // Band may skip zero entries, as EnergyBand does, so nothing from an earlier Jacobian may
        // remain.
        SUNMatZero(J);
        const std::span<const double> in(N_VGetArrayPointer(y),
                                         static_cast<std::size_t>(self->size_));
        // Fills in ∂f/∂y only; CVODE forms the Newton matrix from it.
        self->system_.Band(t, in, &SetBandEntry, J);
        return 0;
    } catch (...) {
        self->pending_ = std::current_exception();
        return -1;
    }
}

void Cvode::ErrorCallback(int, const char*, const char*, char* msg, void* data) {
    // CVODE would print to stderr; the message goes into the exception instead.
    static_cast<Cvode*>(data)->lastMessage_ = msg != nullptr ? msg : "";
}

void Cvode::Fail(const char* what, int flag) {
    std::string message = std::string("Accurate solution failed ") + what;
    // Before CVodeCreate succeeds there is no position worth naming.
    if (memory_ != nullptr)
        message += " at z = " + FormatZ(t_) + " cm";
    // The constructor passes -1 where no CVODE flag exists, which drops the suffix.
    // CV_TOO_MUCH_WORK is also -1, but it comes with a message and so keeps it. A flag of -4 at t_
    // = 12.5 gives "at z = 12.5 cm (CVODE -4: ...)".
    if (flag != -1 || !lastMessage_.empty()) {
        message += " (CVODE ";
        message += std::to_string(flag);
        if (!lastMessage_.empty())
            message += ": " + lastMessage_;
        message += ")";
    }
    throw ComputationError(message);
}

void Cvode::RethrowPending() {
    if (pending_) {
        std::exception_ptr e = pending_;
        // Cleared before the throw, or a later Step would raise the same exception again.
        pending_ = nullptr;
        std::rethrow_exception(e);
    }
}

}  // namespace vellmar::accurate
