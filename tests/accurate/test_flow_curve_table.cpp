// The inverse flow curve's table answers on its own where it holds round-off: Exact must give
// the inversion to round-off on a smooth law without consulting the law, and on a law with a
// kink (the power law's cut-off) it must still give the exact inversion on both sides of the
// kink and at it, consulting the law where the table cannot be trusted.

#include <gtest/gtest.h>

#include <cmath>

#include "accurate/FlowCurve.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/PowerLaw.h"
#include "laws/SutterbyLaw.h"

namespace vellmar {
namespace {

using accurate::FlowCurveInverse;

struct Inversion {
    double tau;  // [gf/cm²]
    double g;    // [1/s]
};

double ExactRate(const FlowCurveInverse& curve, double tau) {
    double q = 0.0;
    return std::exp(curve.Exact(std::log(tau), q));
}

TEST(FlowCurveTable, SmoothLawIsAnsweredToRoundOffWithoutTheLaw) {
    // The default fluid's reference curve, inverted at 30 digits (mpmath's findroot on
    // ln(g ηref(g)) = ln τ with ηref = 1.47 (asinh(0.0156 g)/(0.0156 g))^0.24).
    const SutterbyLaw law(1.47, 0.24, 0.0156, 13740.0, -24.86);
    const FlowCurveInverse curve(law, 1e-2, 1e4);
    const Inversion cases[] = {{0.05, 0.034013605825237188159}, {3.7, 2.5171619641894255419},
                               {41.0, 28.092478995372206159},   {250.0, 191.7118988308157593},
                               {777.0, 718.98655166363493421},  {5000.0, 7004.3562875029004224}};
    const long long before = curve.LawEvaluations();
    for (const Inversion& c : cases)
        EXPECT_NEAR(ExactRate(curve, c.tau) / c.g, 1.0, 1e-14) << "tau " << c.tau;
    EXPECT_EQ(curve.LawEvaluations(), before) << "the table's values should have served";
}

TEST(FlowCurveTable, SharpTransitionIsAnsweredToRoundOff) {
    // Carreau-Yasuda with a = 10, n = 0.3, η0 = 1, λ = 1: a transition sharp enough that
    // the table cannot hold round-off in every interval near g = 1. Inverted at 30 digits
    // (mpmath's findroot on y + ln ηref(e^y) = ln τ).
    const CarreauYasudaLaw law(1.0, 0.0, 1.0, 10.0, 0.3, TemperatureShift{});
    const FlowCurveInverse curve(law, 1e-2, 1e2);
    const Inversion cases[] = {{0.6, 0.60025431910934169224}, {0.8, 0.80616690439328794394},
                               {0.9, 0.92384405629423385694}, {0.95, 0.99576706381204457767},
                               {1.0, 1.0874605949583027986},  {1.05, 1.2140625151998600633},
                               {1.2, 1.8372509073117049751},  {1.5, 3.8634117854685445613}};
    for (const Inversion& c : cases)
        EXPECT_NEAR(ExactRate(curve, c.tau) / c.g, 1.0, 1e-14) << "tau " << c.tau;
}

TEST(FlowCurveTable, KinkedLawIsAnsweredExactlyOnBothSidesOfItsKink) {
    // K = 20 gf s^n/cm², n = 0.22, cut-off 20 1/s: below the stress τc = K γc^n the
    // viscosity is the plateau K γc^(n-1) and g = τ/(K γc^(n-1)); above, g = (τ/K)^(1/n).
    const double k = 20.0, n = 0.22, cutoff = 20.0;
    const PowerLaw law(k, n, cutoff);
    const FlowCurveInverse curve(law, 1e-1, 1e4);
    const double tauC = k * std::pow(cutoff, n);
    const double plateau = k * std::pow(cutoff, n - 1.0);
    const double factors[] = {0.2, 0.9, 0.99, 0.999999, 1.0, 1.000001, 1.01, 1.1, 5.0};
    for (const double f : factors) {
        const double tau = tauC * f;
        const double expected = f <= 1.0 ? tau / plateau : std::pow(tau / k, 1.0 / n);
        EXPECT_NEAR(ExactRate(curve, tau) / expected, 1.0, 1e-14) << "tau / tau_c " << f;
    }
    // Away from the kink the table served: far fewer law calls than inversions near it.
    const long long before = curve.LawEvaluations();
    for (const double f : {0.05, 0.3, 3.0, 20.0})
        ExactRate(curve, tauC * f);
    EXPECT_EQ(curve.LawEvaluations(), before);
}

}  // namespace
}  // namespace vellmar
