// Cross-section integrals and wall slopes on grids of any spacing, against exact integrals
// and derivatives of chosen functions.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "design/RadialQuadrature.h"

namespace vellmar {
namespace {

constexpr double Pi = std::numbers::pi;

std::vector<double> Sample(const std::vector<double>& r, const std::function<double(double)>& f) {
    std::vector<double> v;
    for (const double x : r) {
        v.push_back(f(x));
    }
    return v;
}

// m + 1 nodes crowding towards the wall R, like a grid made for a thin thermal layer:
// r = R sin(π s / 2) on equal steps of s.
std::vector<double> WallClustered(double radius, int m) {
    std::vector<double> r;
    for (int k = 0; k <= m; ++k) {
        r.push_back(k == m ? radius : radius * std::sin(0.5 * Pi * k / m));
    }
    return r;
}

// Grids of every kind the solutions hand over: the smallest (three nodes), equal layers,
// uneven layers, wall-clustered.
std::vector<std::vector<double>> Grids() {
    return {{0.0, 0.1, 0.3},
            {0.0, 0.05, 0.1, 0.15, 0.2},
            {0.0, 0.04, 0.09, 0.13, 0.18, 0.22, 0.25, 0.27, 0.285, 0.3},
            WallClustered(0.2, 12)};
}

// ∫0^R (a + b r²) 2πr dr = π a R² + π b R⁴ / 2. A smooth axisymmetric field is even in r,
// so near the axis the mirror nodes keep the cubic exact for these.
TEST(RadialQuadrature, EvenQuadraticsIntegrateExactly) {
    struct Case {
        double a, b;
    };
    for (const std::vector<double>& r : Grids()) {
        const RadialQuadrature q(r);
        const double R = r.back();
        for (const Case c : {Case{1.0, 0.0}, Case{0.0, 1.0}, Case{2.5, -60.0}}) {
            const auto f = Sample(r, [c](double x) { return c.a + c.b * x * x; });
            const double exact = Pi * c.a * R * R + Pi * c.b * R * R * R * R / 2.0;
            EXPECT_NEAR(q.Integral(f), exact, 1e-14 * (std::fabs(exact) + 1.0))
                << r.size() << " nodes, a = " << c.a << ", b = " << c.b;
            double layers = 0.0;
            for (std::size_t l = 0; l < q.LayerCount(); ++l) {
                layers += q.LayerIntegral(l, f);
            }
            EXPECT_NEAR(layers, exact, 1e-14 * (std::fabs(exact) + 1.0));
        }
    }
}

// Away from the axis (where no layer's stencil reaches a mirror node) every quintic is
// reproduced: layer integrals, values and partial integrals of
// f = 1 + r − 2r² + 3r³ − 4r⁴ + 5r⁵, ∫ r f 2π dr = 2π Σ c_k r^(k+2)/(k+2).
TEST(RadialQuadrature, QuinticsAreExactAwayFromTheAxis) {
    const std::array<double, 6> c{1.0, 1.0, -2.0, 3.0, -4.0, 5.0};
    const auto f = [&c](double x) {
        double sum = 0.0;
        for (int k = 5; k >= 0; --k) {
            sum = sum * x + c[k];
        }
        return sum;
    };
    const auto antiderivative = [&c](double x) {
        double sum = 0.0;
        for (int k = 0; k < 6; ++k) {
            sum += c[k] * std::pow(x, k + 2) / (k + 2);
        }
        return 2.0 * Pi * sum;
    };
    for (const std::vector<double>& r : Grids()) {
        if (r.size() < 6) {
            continue;  // fewer nodes reach no quintic without the mirror
        }
        const RadialQuadrature q(r);
        const auto v = Sample(r, f);
        for (std::size_t l = 2; l < q.LayerCount(); ++l) {
            const double a = r[l];
            const double b = r[l + 1];
            EXPECT_NEAR(q.LayerIntegral(l, v), antiderivative(b) - antiderivative(a), 1e-14)
                << "layer " << l;
            const double x = a + 0.3 * (b - a);
            EXPECT_NEAR(q.Value(l, v, x), f(x), 1e-13) << "layer " << l;
            EXPECT_NEAR(q.PartialIntegral(l, v, x, b), antiderivative(b) - antiderivative(x), 1e-14)
                << "layer " << l;
        }
    }
}

// For a field that no quintic reproduces, f = exp(−c r²) with ∫ f 2πr dr =
// (π/c)(1 − e^(−cR²)), the error falls as the sixth power of the spacing on the
// wall-clustered grids: halving the steps divides it by about 64 (a cubic would give 16,
// a trapezoid 4).
TEST(RadialQuadrature, SixthOrderOnSmoothFields) {
    const double R = 0.2;
    const double c = 60.0;
    const double exact = Pi / c * (1.0 - std::exp(-c * R * R));
    std::vector<double> errors;
    for (const int m : {12, 24, 48}) {
        const std::vector<double> r = WallClustered(R, m);
        const RadialQuadrature q(r);
        errors.push_back(q.Integral(Sample(r, [c](double x) { return std::exp(-c * x * x); })) -
                         exact);
    }
    for (std::size_t k = 0; k + 1 < errors.size(); ++k) {
        EXPECT_GT(std::fabs(errors[k] / errors[k + 1]), 50.0) << k;
    }
    EXPECT_LT(std::fabs(errors.back()), 1e-9 * exact);
}

// The wall slope is that of the quartic through the last five nodes on their actual
// spacing (with mirror nodes through the axis on the smaller grids): exact for any even
// quartic however uneven the nodes, and for any quartic at all where the grid has five
// nodes of its own.
TEST(RadialQuadrature, WallSlopeIsExactForQuarticsOnUnevenNodes) {
    for (const std::vector<double>& r : Grids()) {
        const RadialQuadrature q(r);
        const double R = r.back();
        const auto even =
            Sample(r, [](double x) { return 3.0 + 5.0 * x * x - 40.0 * std::pow(x, 4); });
        EXPECT_NEAR(q.WallSlope(even), 10.0 * R - 160.0 * R * R * R, 1e-10) << r.size() << " nodes";
        if (r.size() >= 5) {
            const auto any = Sample(r, [](double x) {
                return 3.0 - 2.0 * x + 5.0 * x * x + 7.0 * x * x * x - 40.0 * std::pow(x, 4);
            });
            EXPECT_NEAR(q.WallSlope(any), -2.0 + 10.0 * R + 21.0 * R * R - 160.0 * R * R * R, 1e-10)
                << r.size() << " nodes";
        }
    }
}

TEST(RadialQuadrature, WallSlopeIsFourthOrder) {
    // f = exp(4r) on the wall-clustered grids, f'(R) = 4 exp(4R).
    const double R = 0.2;
    std::vector<double> errors;
    for (const int m : {6, 12, 24}) {
        const std::vector<double> r = WallClustered(R, m);
        const RadialQuadrature q(r);
        errors.push_back(q.WallSlope(Sample(r, [](double x) { return std::exp(4.0 * x); })) -
                         4.0 * std::exp(4.0 * R));
    }
    // The steps near the wall of these grids shrink by four at each halving (the sine's
    // slope vanishes there): fourth order in the step gives a factor 256 per halving in the
    // limit (205 and 242 on these grids); the parabola through three nodes would give 16.
    for (std::size_t k = 0; k + 1 < errors.size(); ++k) {
        EXPECT_GT(errors[k] / errors[k + 1], 150.0) << k;
        EXPECT_LT(errors[k] / errors[k + 1], 300.0) << k;
    }
}

// Hagen-Poiseuille, u = C (R² − r²): ∫ (r/2)|du/dr| 2πr dr = 2πC ∫ r³ dr = πCR⁴/2, which is
// also the flow ∫ u 2πr dr, as it must be for the dissipation G·Q.
TEST(RadialQuadrature, StressWeightedShearOfTheParabolaIsTheFlow) {
    for (const std::vector<double>& r : Grids()) {
        const RadialQuadrature q(r);
        const double R = r.back();
        const double C = 37.0;
        const auto u = Sample(r, [&](double x) { return C * (R * R - x * x); });
        const double flow = Pi * C * R * R * R * R / 2.0;
        EXPECT_NEAR(q.StressWeightedShear(u) / flow, 1.0, 1e-13) << r.size() << " nodes";
        EXPECT_NEAR(q.Integral(u) / flow, 1.0, 1e-13) << r.size() << " nodes";
    }
}

}  // namespace
}  // namespace vellmar
