#include "design/RadialQuadrature.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellmar {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Four-point Gauss-Legendre on [-1, 1]: exact for polynomials up to degree seven, so for r
// times a quintic and for r² times a quintic's slope.
constexpr std::array<double, 4> GaussNode{-0.86113631159405257522, -0.33998104358485626480,
                                          0.33998104358485626480, 0.86113631159405257522};
constexpr std::array<double, 4> GaussWeight{0.34785484513745385737, 0.65214515486254614263,
                                            0.65214515486254614263, 0.34785484513745385737};

}  // namespace

RadialQuadrature::RadialQuadrature(std::span<const double> radius)
    : radius_(radius.begin(), radius.end()),
      // Three nodes give five entries with their mirror images: a quartic, even in r.
      stencilSize_(static_cast<int>(std::min<std::size_t>(MaxStencilSize, 2 * radius.size() - 1))) {
    const auto n = static_cast<std::ptrdiff_t>(radius_.size());
    const std::size_t layers = radius_.size() - 1;
    stencils_.resize(layers);
    gauss_.resize(layers);
    weights_.assign(radius_.size(), 0.0);

    for (std::size_t l = 0; l < layers; ++l) {
        // Six consecutive entries of the grid extended through the axis by mirror nodes
        // (entry −i stands at −r_i and carries node i's value); centred on the layer where
        // the grid allows, shifted inwards at the wall.
        const std::ptrdiff_t first =
            std::min(static_cast<std::ptrdiff_t>(l) - (stencilSize_ / 2 - 1), n - stencilSize_);
        Stencil& s = stencils_[l];
        for (int k = 0; k < stencilSize_; ++k) {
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
            for (int k = 0; k < stencilSize_; ++k) {
                double basis = 1.0;
                double slope = 0.0;
                for (int m = 0; m < stencilSize_; ++m) {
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

    // The wall slope: derivative at R of the quartic through the last five entries of the
    // grid extended through the axis by mirror nodes (so that three nodes suffice), by the
    // Lagrange basis on their actual spacing.
    std::array<double, WallStencilSize> x{};
    for (int k = 0; k < WallStencilSize; ++k) {
        const std::ptrdiff_t e = n - WallStencilSize + k;
        wallSlopeNodes_[k] = static_cast<std::size_t>(e < 0 ? -e : e);
        x[k] = e < 0 ? -radius_[wallSlopeNodes_[k]] : radius_[wallSlopeNodes_[k]];
    }
    const double wall = x[WallStencilSize - 1];
    for (int k = 0; k < WallStencilSize; ++k) {
        double weight = 0.0;
        if (k == WallStencilSize - 1) {
            for (int j = 0; j + 1 < WallStencilSize; ++j) {
                weight += 1.0 / (wall - x[j]);
            }
        } else {
            weight = 1.0 / (x[k] - wall);
            for (int j = 0; j + 1 < WallStencilSize; ++j) {
                if (j != k) {
                    weight *= (wall - x[j]) / (x[k] - x[j]);
                }
            }
        }
        wallSlopeWeights_[k] = weight;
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
        for (int k = 0; k < stencilSize_; ++k) {
            value += p.basis[k] * f[s.node[k]];
        }
        sum += p.weight * value;
    }
    return sum;
}

double RadialQuadrature::Interpolate(const Stencil& s, std::span<const double> f, double r) const {
    double value = 0.0;
    for (int k = 0; k < stencilSize_; ++k) {
        double basis = 1.0;
        for (int m = 0; m < stencilSize_; ++m) {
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
            for (int k = 0; k < stencilSize_; ++k) {
                slope += p.slope[k] * u[s.node[k]];
            }
            sum += p.weight * 0.5 * p.r * std::fabs(slope);
        }
    }
    return sum;
}

double RadialQuadrature::WallSlope(std::span<const double> f) const {
    double slope = 0.0;
    for (int k = 0; k < WallStencilSize; ++k) {
        slope += wallSlopeWeights_[k] * f[wallSlopeNodes_[k]];
    }
    return slope;
}

}  // namespace vellmar
