#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <string>

#include "kernels/Error.h"
#include "kernels/FloatFault.h"

namespace vellmar {
namespace {

// Operands go through volatile variables so that the optimiser cannot fold the faulting
// operations away or evaluate them at compile time.
volatile double vZero = 0.0;
volatile double vOne = 1.0;
volatile double vMax = DBL_MAX;
volatile double vMin = DBL_MIN;
volatile long double vZeroExt = 0.0L;
volatile double vSink;
volatile long double vSinkExt;

std::string FaultMessage(std::string_view where) {
    try {
        CheckFloatFaults(where);
    } catch (const ComputationError& e) {
        return e.what();
    }
    return "(no fault)";
}

class FloatFaultTest : public ::testing::Test {
  protected:
    FloatFaultScope scope_;  // every test starts clean and leaves the environment as found
};

TEST_F(FloatFaultTest, FaultsThrowWithTheirOwnMessage) {
    struct Case {
        const char* name;
        void (*fault)();
        const char* message;
    };
    const Case cases[] = {
        {"double division by zero", [] { vSink = vOne / vZero; },
         "Floating-point division by zero at station 17"},
        {"x87 division by zero", [] { vSinkExt = 1.0L / vZeroExt; },
         "Floating-point division by zero at station 17"},
        {"overflow", [] { vSink = vMax * 2.0; }, "Floating-point overflow at station 17"},
        {"invalid 0/0", [] { vSink = vZero / vZero; },
         "Invalid floating-point operation at station 17"},
        {"invalid sqrt(-1)", [] { vSink = std::sqrt(-vOne); },
         "Invalid floating-point operation at station 17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearFloatFaults();
        c.fault();
        EXPECT_TRUE(FloatFaultRaised());
        EXPECT_EQ(FaultMessage("at station 17"), c.message);
        // The check clears what it reported, so the next check starts clean.
        EXPECT_FALSE(FloatFaultRaised());
        EXPECT_NO_THROW(CheckFloatFaults("at station 18"));
    }
}

TEST_F(FloatFaultTest, DivisionByZeroExplainsAFollowingInvalidAndNeedsNoPlace) {
    vSink = vOne / vZero;
    vSink = vSink - vSink;  // inf - inf
    EXPECT_EQ(FaultMessage({}), "Floating-point division by zero");
}

TEST_F(FloatFaultTest, UnderflowAndInexactPass) {
    vSink = vMin * vMin;     // underflows to zero
    vSink = vMin / 3.0;      // subnormal result
    vSink = vOne / 3.0;      // inexact
    vSinkExt = vOne / 3.0L;  // inexact on the x87 unit
    EXPECT_TRUE(std::fetestexcept(FE_UNDERFLOW));
    EXPECT_TRUE(std::fetestexcept(FE_INEXACT));
    EXPECT_FALSE(FloatFaultRaised());
    EXPECT_NO_THROW(CheckFloatFaults("at station 1"));
}

TEST(FloatFaultScopeTest, ClearsOnEntryAndRestoresTheEnvironmentOnExit) {
    std::fenv_t original;
    std::fegetenv(&original);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_DIVBYZERO);
    ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
    {
        FloatFaultScope scope;
        EXPECT_FALSE(FloatFaultRaised()) << "a stale flag is visible inside the scope";
        vSink = vMax * 2.0;
        ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    }
    // The caller's flags and rounding mode are back; the scope's overflow is gone.
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
    std::fesetenv(&original);
}

TEST(FloatFaultScopeTest, RestoresWhenLeftByAnException) {
    std::fenv_t original;
    std::fegetenv(&original);
    std::feclearexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_THROW(
        {
            FloatFaultScope scope;
            vSink = vZero / vZero;
            std::fesetround(FE_TOWARDZERO);
            throw ComputationError("leaving early");
        },
        ComputationError);
    EXPECT_FALSE(FloatFaultRaised());
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    std::fesetenv(&original);
}

}  // namespace
}  // namespace vellmar
