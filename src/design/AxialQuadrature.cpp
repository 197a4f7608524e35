#include "design/AxialQuadrature.h"

#include <algorithm>
#include <cmath>

namespace vellmar {

namespace {

// Three-point Gauss-Legendre on [-1, 1]: exact for polynomials up to degree five.
constexpr double GaussOffset = 0.77459666924148337704;  // sqrt(3/5)
constexpr std::array<double, 3> GaussNode{-GaussOffset, 0.0, GaussOffset};
constexpr std::array<double, 3> GaussWeight{5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};

}  // namespace

AxialQuadrature::AxialQuadrature(std::span<const double> z, Variable variable)
    : variable_(variable),
      stencilSize_(static_cast<int>(std::min<std::size_t>(MaxStencil, z.size()))),
      z_(z.begin(), z.end()) {
    s_.reserve(z.size());
    for (const double zj : z) {
        s_.push_back(variable == Variable::CubeRoot ? std::cbrt(zj) : zj);
    }
    const auto m = static_cast<std::ptrdiff_t>(s_.size());
    const std::size_t segments = s_.size() - 1;
    stencils_.resize(segments);
    points_.resize(segments);
    integralWeights_.resize(segments);
    stencilSizes_.resize(segments);
    for (std::size_t seg = 0; seg < segments; ++seg) {
        // The segment's two stations with one more on each side where there are some; in
        // the cube root the first segment's own two only.
        const int size = seg == 0 && variable == Variable::CubeRoot ? 2 : stencilSize_;
        stencilSizes_[seg] = size;
        const std::ptrdiff_t first =
            std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(seg) - 1, 0, m - size);
        std::array<double, MaxStencil> x{};
        for (int k = 0; k < size; ++k) {
            stencils_[seg][k] = static_cast<std::size_t>(first + k);
            x[k] = s_[stencils_[seg][k]];
        }
        const double a = s_[seg];
        const double b = s_[seg + 1];
        const double centre = 0.5 * (a + b);
        const double half = 0.5 * (b - a);
        integralWeights_[seg].fill(0.0);
        for (int g = 0; g < GaussPoints; ++g) {
            Point& p = points_[seg][g];
            const double at = centre + half * GaussNode[g];
            p.weight = half * GaussWeight[g];
            p.basis.fill(0.0);
            p.slope.fill(0.0);
            for (int k = 0; k < size; ++k) {
                double basis = 1.0;
                double slope = 0.0;
                for (int j = 0; j < size; ++j) {
                    if (j == k) {
                        continue;
                    }
                    const double scale = 1.0 / (x[k] - x[j]);
                    // Product rule: the slope gains the other factors times this one's
                    // derivative, which is `scale`.
                    slope = slope * (at - x[j]) * scale + basis * scale;
                    basis *= (at - x[j]) * scale;
                }
                p.basis[k] = basis;
                p.slope[k] = slope;
                // In t, ∫ f dz = ∫ 3t² f dt with the polynomial of 3t² f through the stencil.
                const double measure = variable == Variable::CubeRoot ? 3.0 * x[k] * x[k] : 1.0;
                integralWeights_[seg][k] += p.weight * basis * measure;
            }
        }
    }
}

double AxialQuadrature::SegmentIntegral(std::size_t segment, std::span<const double> f,
                                        InletForm form) const {
    if (segment == 0 && variable_ == Variable::CubeRoot && form == InletForm::Finite) {
        return 0.5 * z_[1] * (f[0] + f[1]);
    }
    double sum = 0.0;
    for (int k = 0; k < stencilSizes_[segment]; ++k) {
        sum += integralWeights_[segment][k] * f[stencils_[segment][k]];
    }
    return sum;
}

}  // namespace vellmar
