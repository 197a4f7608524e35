#include "design/RadialQuadrature.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellmar {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Three-point Gauss-Legendre on [-1, 1]: exact for polynomials up to degree five, so for r
// times a cubic and for r² times a cubic's slope.
constexpr double GaussOffset = 0.77459666924148337704;  // sqrt(3/5)
constexpr std::array<double, 3> GaussNode{-GaussOffset, 0.0, GaussOffset};
constexpr std::array<double, 3> GaussWeight{5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};

}  // namespace

RadialQuadrature::RadialQuadrature(std::span<const double> radius)
    : radius_(radius.begin(), radius.end()) {
    const auto n = static_cast<std::ptrdiff_t>(radius_.size());
    const std::size_t layers = radius_.size() - 1;
    stencils_.resize(layers);
    gauss_.resize(layers);
    weights_.assign(radius_.size(), 0.0);

    for (std::size_t l = 0; l < layers; ++l) {
        // Four consecutive entries of the grid extended through the axis by mirror nodes
        // (entry −i stands at −r_i and carries node i's value); centred on the layer where
        // the grid allows, shifted inwards at the wall.
        const std::ptrdiff_t first = std::min(static_cast<std::ptrdiff_t>(l) - 1, n - 4);
        Stencil& s = stencils_[l];
        for (int k = 0; k < StencilSize; ++k) {
            const std::ptrdiff_t e = first + k;
            s.node[k] = static_cast<std::size_t>(e < 0 ? -e : e);
            s.x[k] = e < 0 ? -radius_[s.node[k]] : radius_[s.node[k]];
        }

        const double a = radius_[l];
        const double b = radius_[l + 1];
        const double centre = 0.5 * (a + b);
        const double half = 0.5 * (b - a);
        for (int g = 0; g < GaussPoints; ++g) {
            GaussPoint& p = gauss_[l][g];
            p.r = centre + half * GaussNode[g];
            p.weight = half * GaussWeight[g] * TwoPi * p.r;
            for (int k = 0; k < StencilSize; ++k) {
                double basis = 1.0;
                double slope = 0.0;
                for (int m = 0; m < StencilSize; ++m) {
                    if (m == k) {
                        continue;
                    }
                    const double scale = 1.0 / (s.x[k] - s.x[m]);
                    // Product rule: the slope gains the other factors times this one's
                    // derivative, which is `scale`.
                    slope = slope * (p.r - s.x[m]) * scale + basis * scale;
                    basis *= (p.r - s.x[m]) * scale;
                }
                p.basis[k] = basis;
                p.slope[k] = slope;
                weights_[s.node[k]] += p.weight * basis;
            }
        }
    }
}

double RadialQuadrature::Integral(std::span<const double> f) const {
    double sum = 0.0;
    for (std::size_t i = 0; i < weights_.size(); ++i) {
        sum += weights_[i] * f[i];
    }
    return sum;
}

double RadialQuadrature::LayerIntegral(std::size_t layer, std::span<const double> f) const {
    const Stencil& s = stencils_[layer];
    double sum = 0.0;
    for (const GaussPoint& p : gauss_[layer]) {
        double value = 0.0;
        for (int k = 0; k < StencilSize; ++k) {
            value += p.basis[k] * f[s.node[k]];
        }
        sum += p.weight * value;
    }
    return sum;
}

double RadialQuadrature::Interpolate(const Stencil& s, std::span<const double> f, double r) const {
    double value = 0.0;
    for (int k = 0; k < StencilSize; ++k) {
        double basis = 1.0;
        for (int m = 0; m < StencilSize; ++m) {
            if (m != k) {
                basis *= (r - s.x[m]) / (s.x[k] - s.x[m]);
            }
        }
        value += basis * f[s.node[k]];
    }
    return value;
}

double RadialQuadrature::Value(std::size_t layer, std::span<const double> f, double r) const {
    return Interpolate(stencils_[layer], f, r);
}

double RadialQuadrature::PartialIntegral(std::size_t layer, std::span<const double> f, double a,
                                         double b) const {
    const Stencil& s = stencils_[layer];
    const double centre = 0.5 * (a + b);
    const double half = 0.5 * (b - a);
    double sum = 0.0;
    for (int g = 0; g < GaussPoints; ++g) {
        const double r = centre + half * GaussNode[g];
        sum += half * GaussWeight[g] * TwoPi * r * Interpolate(s, f, r);
    }
    return sum;
}

double RadialQuadrature::StressWeightedShear(std::span<const double> u) const {
    double sum = 0.0;
    for (std::size_t l = 0; l < stencils_.size(); ++l) {
        const Stencil& s = stencils_[l];
        for (const GaussPoint& p : gauss_[l]) {
            double slope = 0.0;
            for (int k = 0; k < StencilSize; ++k) {
                slope += p.slope[k] * u[s.node[k]];
            }
            sum += p.weight * 0.5 * p.r * std::fabs(slope);
        }
    }
    return sum;
}

double RadialQuadrature::WallSlope(std::span<const double> f) const {
    const std::size_t n = radius_.size();
    const double h0 = radius_[n - 2] - radius_[n - 3];
    const double h1 = radius_[n - 1] - radius_[n - 2];
    // Derivative at x2 of the parabola through (x0, f0), (x1, f1), (x2, f2); on equal
    // spacing h it is (f0 − 4 f1 + 3 f2) / (2h).
    return f[n - 3] * h1 / (h0 * (h0 + h1)) - f[n - 2] * (h0 + h1) / (h0 * h1) +
           f[n - 1] * (h0 + 2.0 * h1) / (h1 * (h0 + h1));
}

}  // namespace vellmar
