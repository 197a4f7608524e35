// Integrals along the tube on stations of any spacing, against exact integrals of chosen
// functions: in z for solutions smooth at the inlet, in t = z^(1/3) behind a step in wall
// temperature, with the forms each is made for and its order elsewhere.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "design/AxialQuadrature.h"

namespace vellmar {
namespace {

using Variable = AxialQuadrature::Variable;
using InletForm = AxialQuadrature::InletForm;

std::vector<double> Sample(const std::vector<double>& z, const std::function<double(double)>& f) {
    std::vector<double> v;
    for (const double x : z) {
        v.push_back(f(x));
    }
    return v;
}

// ∫0^z_j f dz at every station, summed over the segments.
std::vector<double> Cumulative(const AxialQuadrature& q, const std::vector<double>& f,
                               InletForm form = InletForm::Finite) {
    std::vector<double> sum{0.0};
    for (std::size_t s = 0; s < q.SegmentCount(); ++s) {
        sum.push_back(sum.back() + q.SegmentIntegral(s, f, form));
    }
    return sum;
}

// Station sets of every kind the solutions hand over: the fewest (two, three), equal steps,
// steps growing by 10 % from a tiny first one (an integrator's kept steps), uneven.
std::vector<std::vector<double>> StationSets() {
    std::vector<double> growing{0.0, 1e-6};
    while (growing.back() < 10.0) {
        growing.push_back(std::min(10.0, growing.back() * 1.1 + 0.02));
    }
    std::vector<double> equal;
    for (int j = 0; j <= 50; ++j) {
        equal.push_back(0.2 * j);
    }
    return {{0.0, 10.0}, {0.0, 0.4, 10.0}, equal, growing, {0.0, 0.5, 1.5, 3.0, 5.0, 7.5, 10.0}};
}

// In z: cubics are exact on four stations or more, f = 1 − z/4 + z³/100 with
// ∫0^z f = z − z²/8 + z⁴/400; a linear f on any stations.
TEST(AxialQuadrature, CubicsInZAreExact) {
    for (const std::vector<double>& z : StationSets()) {
        const AxialQuadrature q(z, Variable::Z);
        const auto cubic =
            Cumulative(q, Sample(z, [](double x) { return 1.0 - x / 4.0 + x * x * x / 100.0; }));
        const auto linear = Cumulative(q, Sample(z, [](double x) { return 2.0 - 0.1 * x; }));
        for (std::size_t j = 0; j < z.size(); ++j) {
            const double x = z[j];
            if (z.size() >= 4) {
                EXPECT_NEAR(cubic[j], x - x * x / 8.0 + x * x * x * x / 400.0, 1e-12)
                    << z.size() << " stations, z = " << x;
            }
            EXPECT_NEAR(linear[j], 2.0 * x - 0.05 * x * x, 1e-12) << z.size() << " stations";
        }
    }
}

// Behind a step, the flux f = α z^(-1/3) has ∫0^z f = (3/2) α z^(2/3): exact at every
// station of every station set, whatever the inlet station's value of f (the unresolved
// corner: here a huge number). Its first corrections, β + γ z^(1/3), are exact too beyond
// the first segment, on four stations or more.
TEST(AxialQuadrature, InletCornerFormsAreExactInTheCubeRoot) {
    const double alpha = 0.3;
    const double beta = -0.02;
    const double gamma = 0.05;
    for (const std::vector<double>& z : StationSets()) {
        const AxialQuadrature q(z, Variable::CubeRoot);
        auto leveque = Sample(z, [&](double x) { return alpha / std::cbrt(x); });
        leveque[0] = 1e30;
        const std::vector<double> plain = Cumulative(q, leveque, InletForm::Corner);
        auto corrected =
            Sample(z, [&](double x) { return alpha / std::cbrt(x) + beta + gamma * std::cbrt(x); });
        corrected[0] = 1e30;
        const std::vector<double> heat = Cumulative(q, corrected, InletForm::Corner);
        const auto exact = [&](double at) {
            const double c = std::cbrt(at);
            return 1.5 * alpha * c * c + beta * at + 0.75 * gamma * c * c * c * c;
        };
        for (std::size_t j = 0; j < z.size(); ++j) {
            const double c = std::cbrt(z[j]);
            EXPECT_NEAR(plain[j], 1.5 * alpha * c * c, 1e-12) << z.size() << " stations";
            if (z.size() >= 4 && j >= 1) {
                EXPECT_NEAR(heat[j] - heat[1], exact(z[j]) - exact(z[1]), 1e-12)
                    << z.size() << " stations, z = " << z[j];
            }
        }
    }
}

// In the cube root the first segment comes from its own two stations: the corner's
// (3/2) z1 f(z1), exact for α z^(-1/3), or the trapezoid, exact for a linear f. A solution
// whose first stations swing (+1, −1, +1, …) thus moves the first segment's integral by no
// more than its own value: nothing is extrapolated.
TEST(AxialQuadrature, FirstSegmentInTheCubeRootTakesTheInletForm) {
    for (const std::vector<double>& z : StationSets()) {
        const AxialQuadrature q(z, Variable::CubeRoot);
        const auto linear = Sample(z, [](double x) { return 2.0 - 0.1 * x; });
        EXPECT_NEAR(q.SegmentIntegral(0, linear), 2.0 * z[1] - 0.05 * z[1] * z[1], 1e-13)
            << z.size() << " stations";
        std::vector<double> swinging(z.size());
        for (std::size_t j = 0; j < z.size(); ++j) {
            swinging[j] = j % 2 == 0 ? 1.0 : -1.0;
        }
        EXPECT_NEAR(q.SegmentIntegral(0, swinging, InletForm::Corner), -1.5 * z[1], 1e-14 * z[1]);
        EXPECT_NEAR(q.SegmentIntegral(0, swinging), 0.0, 1e-14 * z[1]);
    }
}

// A smooth integrand, f = exp(z/4) on [0, 10] (∫ = 4 (e^2.5 − 1)), halving the steps:
// - in z on equal steps: fourth order, the error divides by about 16;
// - in the cube root on stations equally spaced in t (crowding at the inlet like an
//   integrator's steps): fourth order in t, about 16;
// - in the cube root on equal steps in z: the first segments' steps in t are uneven (t1,
//   1.26 t1, 1.44 t1) and the cubic in t misses the z term of f there by O(z1²): second
//   order, about 4. Hence z for a solution smooth at the inlet.
TEST(AxialQuadrature, OrderOnSmoothIntegrands) {
    const double exact = 4.0 * (std::exp(2.5) - 1.0);
    const auto f = [](double x) { return std::exp(x / 4.0); };
    struct Case {
        Variable variable;
        bool evenInT;
        double low, high;  // bounds of the error ratio per halving
    };
    for (const Case& c :
         {Case{Variable::Z, false, 14.0, 18.0}, Case{Variable::CubeRoot, true, 13.0, 19.0},
          Case{Variable::CubeRoot, false, 3.5, 5.0}}) {
        std::vector<double> errors;
        for (const int steps : {100, 200, 400}) {
            std::vector<double> z;
            for (int j = 0; j <= steps; ++j) {
                const double s = static_cast<double>(j) / steps;
                z.push_back(10.0 * (c.evenInT ? s * s * s : s));
            }
            const AxialQuadrature q(z, c.variable);
            errors.push_back(Cumulative(q, Sample(z, f)).back() - exact);
        }
        for (std::size_t k = 0; k + 1 < errors.size(); ++k) {
            const double ratio = errors[k] / errors[k + 1];
            EXPECT_GT(ratio, c.low) << static_cast<int>(c.variable) << c.evenInT << k;
            EXPECT_LT(ratio, c.high) << static_cast<int>(c.variable) << c.evenInT << k;
        }
    }
}

// The Gauss points' interpolation and derivative in the variable s: exact for a cubic in
// s, g = 1 + 2s − s³ with dg/ds = 2 − 3s², at every point, except on the cube root's first
// segment, which is linear in t between its own two stations (checked with g = 1 + 2s);
// the weights add up to the segment's length in s.
TEST(AxialQuadrature, GaussPointsInterpolateCubicsInTheVariable) {
    const auto cubic = [](double s) { return 1.0 + 2.0 * s - s * s * s; };
    const auto line = [](double s) { return 1.0 + 2.0 * s; };
    for (const Variable variable : {Variable::Z, Variable::CubeRoot}) {
        const auto toS = [variable](double z) {
            return variable == Variable::CubeRoot ? std::cbrt(z) : z;
        };
        for (const std::vector<double>& z : StationSets()) {
            if (z.size() < 4) {
                continue;
            }
            const AxialQuadrature q(z, variable);
            for (std::size_t seg = 0; seg < q.SegmentCount(); ++seg) {
                const bool linear = seg == 0 && variable == Variable::CubeRoot;
                const std::function<double(double)> g = linear ? line : cubic;
                const auto values = Sample(z, [&](double x) { return g(toS(x)); });
                const auto stencil = q.Stencil(seg);
                EXPECT_EQ(stencil.size(), linear ? 2u : 4u);
                double length = 0.0;
                for (const AxialQuadrature::Point& p : q.Points(seg)) {
                    double value = 0.0;
                    double slope = 0.0;
                    double s = 0.0;  // the point's s, from the interpolation of s itself
                    for (std::size_t k = 0; k < stencil.size(); ++k) {
                        value += p.basis[k] * values[stencil[k]];
                        slope += p.slope[k] * values[stencil[k]];
                        s += p.basis[k] * toS(z[stencil[k]]);
                    }
                    const double scale = 1.0 + std::fabs(g(s));
                    EXPECT_NEAR(value, g(s), 1e-10 * scale) << "segment " << seg;
                    const double exactSlope = linear ? 2.0 : 2.0 - 3.0 * s * s;
                    EXPECT_NEAR(slope, exactSlope, 1e-8 * (1.0 + 3.0 * s * s)) << "segment " << seg;
                    length += p.weight;
                }
                EXPECT_NEAR(length, toS(z[seg + 1]) - toS(z[seg]), 1e-13);
            }
        }
    }
}

}  // namespace
}  // namespace vellmar
