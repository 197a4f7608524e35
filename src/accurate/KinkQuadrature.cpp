#include "accurate/KinkQuadrature.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellmar::accurate {

namespace {

// A polynomial of degree below four in s = t − t_c (node units from the kink).
struct Cubic {
    std::array<double, 4> c{};  // coefficients of s^0 .. s^3

    double operator()(double s) const { return c[0] + s * (c[1] + s * (c[2] + s * c[3])); }
    double Slope(double s) const { return c[1] + s * (2.0 * c[2] + s * 3.0 * c[3]); }
    double Third() const { return 6.0 * c[3]; }
    //! ∫_{s0}^{s1} of the polynomial.
    double Integral(double s0, double s1) const {
        auto antiderivative = [this](double s) {
            return s * (c[0] + s * (c[1] / 2.0 + s * (c[2] / 3.0 + s * c[3] / 4.0)));
        };
        return antiderivative(s1) - antiderivative(s0);
    }
    Cubic operator-(const Cubic& other) const {
        Cubic d;
        for (int k = 0; k < 4; ++k)
            d.c[k] = c[k] - other.c[k];
        return d;
    }
};

// The polynomial through `count` (1 to 4) points (s_k, v_k): Newton's divided differences,
// multiplied out.
Cubic Through(const std::array<double, 4>& s, std::array<double, 4> v, int count) {
    for (int level = 1; level < count; ++level) {
        for (int k = count - 1; k >= level; --k)
            v[k] = (v[k] - v[k - 1]) / (s[k] - s[k - level]);
    }
    // Horner from the highest difference: p = v_{count-1}; p = p (s − s_k) + v_k.
    Cubic p;
    p.c[0] = v[count - 1];
    for (int k = count - 2; k >= 0; --k) {
        // p ← p · (s − s_k) + v_k
        Cubic q;
        for (int d = 3; d >= 1; --d)
            q.c[d] = p.c[d - 1] - s[k] * p.c[d];
        q.c[0] = v[k] - s[k] * p.c[0];
        p = q;
    }
    return p;
}

// The two branches' cubics about the kink at `kink` (node units) from the node values given
// by `value(j)` (odd: j < 0 mirrors node −j), `n` intervals.
template <class Value>
void Branches(double kink, int n, const Value& value, Cubic& left, Cubic& right) {
    const int m = static_cast<int>(std::floor(kink));
    std::array<double, 4> s{}, v{};
    int count = 0;
    // The axis side: nodes m, m − 1, ..., the mirrored ones only where they mirror a node of
    // that side too.
    for (int j = m; j >= m - 3 && j >= -m; --j) {
        s[count] = j - kink;
        v[count] = value(j);
        ++count;
    }
    left = Through(s, v, count);
    count = 0;
    for (int j = m + 1; j <= std::min(m + 4, n); ++j) {
        s[count] = j - kink;
        v[count] = value(j);
        ++count;
    }
    if (count < 4 && s[0] > 0.05) {
        // Next to the wall: the integrand is continuous across the kink. (A node all but on
        // the kink stands for it; the point would only make the divided differences blow up.)
        s[count] = 0.0;
        v[count] = left(0.0);
        ++count;
    }
    right = Through(s, v, count);
}

}  // namespace

double KinkNode(const RadialGrid& grid, double logG, double logStress) {
    const double fraction = 2.0 * std::exp(logStress - logG) / grid.radius;  // r_c / R
    if (!(fraction > 0.0 && fraction < 1.0))
        return -1.0;
    const double beta = grid.stretching;
    return grid.Intervals() * std::atanh(fraction * std::tanh(beta)) / beta;
}

double GregoryWeight(int i, int n) {
    static constexpr double kEnd[5] = {95.0 / 288.0, 317.0 / 240.0, 23.0 / 30.0, 793.0 / 720.0,
                                       157.0 / 160.0};
    const int e = std::min(i, n - i);
    return e < 5 ? kEnd[e] : 1.0;
}

double KinkRuleError(std::span<const double> phi, double kink) {
    const int n = static_cast<int>(phi.size()) - 1;
    Cubic left, right;
    Branches(
        kink, n, [&](int j) { return j < 0 ? -phi[-j] : phi[j]; }, left, right);
    const Cubic d = right - left;
    const int a = static_cast<int>(std::floor(kink)) + 1;  // the first node past the kink
    const double sa = a - kink;
    double tail = 0.0;  // Σ_{i≥a} w_i D(i) − ∫_a^N D
    if (n - a <= 12) {
        for (int i = a; i <= n; ++i)
            tail += GregoryWeight(i, n) * d(i - kink);
        tail -= d.Integral(sa, n - kink);
    } else {
        // The rule from node a on with unit weights and its wall-end weights integrates a
        // cubic up to Euler–Maclaurin's start terms; nodes near the axis add their own
        // weights' excess.
        tail = d(sa) / 2.0 - d.Slope(sa) / 12.0 + d.Third() / 720.0;
        for (int i = a; i < 5; ++i)
            tail += (GregoryWeight(i, n) - 1.0) * d(i - kink);
    }
    return tail - d.Integral(0.0, sa);
}

void IntegrateFromWallAcrossKinks(const RadialGrid& grid, std::span<const double> rate,
                                  std::span<const double> kinks, std::span<double> profile) {
    const int n = grid.Intervals();
    auto f = [&](int i) { return i < 0 ? -rate[-i] * grid.span[-i] : rate[i] * grid.span[i]; };
    std::vector<double> piece(static_cast<std::size_t>(n));
    piece[n - 1] = (f(n - 3) - 5.0 * f(n - 2) + 19.0 * f(n - 1) + 9.0 * f(n)) / 24.0;
    for (int k = n - 2; k >= 0; --k)
        piece[k] = (-f(k - 1) + 13.0 * f(k) + 13.0 * f(k + 1) - f(k + 2)) / 24.0;
    for (double kink : kinks) {
        const int m = static_cast<int>(std::floor(kink));
        Cubic left, right;
        Branches(kink, n, f, left, right);
        for (int k = std::max(0, m - 2); k <= std::min(n - 1, m + 2); ++k) {
            const int first = k == n - 1 ? n - 3 : k - 1;
            const int last = k == n - 1 ? n : k + 2;
            if (!(first <= m && last >= m + 1))
                continue;  // the interval's cubic stays on one side
            if (k < m)
                piece[k] = left.Integral(k - kink, k + 1 - kink);
            else if (k > m)
                piece[k] = right.Integral(k - kink, k + 1 - kink);
            else
                piece[k] = left.Integral(k - kink, 0.0) + right.Integral(0.0, k + 1 - kink);
        }
    }
    // The same bounds on each interval as the smooth rule's.
    auto limited = [&](int k, double integral) {
        const double width = grid.r[k + 1] - grid.r[k];
        const double lo = 0.5 * width * std::min(rate[k], rate[k + 1]);
        const double hi = 2.0 * width * std::max(rate[k], rate[k + 1]);
        return std::clamp(integral, lo, hi);
    };
    profile[n] = 0.0;
    profile[n - 1] = limited(n - 1, piece[n - 1]);
    for (int k = n - 2; k >= 0; --k)
        profile[k] = profile[k + 1] + limited(k, piece[k]);
}

namespace {

// Lagrange's polynomial through (x_k, v_k), k < count, at `at`.
double Lagrange(const double* x, const double* v, int count, double at) {
    double sum = 0.0;
    for (int m = 0; m < count; ++m) {
        double w = 1.0;
        for (int l = 0; l < count; ++l) {
            if (l != m)
                w *= (at - x[l]) / (x[m] - x[l]);
        }
        sum += w * v[m];
    }
    return sum;
}

// The up to `wanted` nodes nearest to `at` on one side of the kink (`axisSide`: below it,
// mirrored nodes included), into x and v; returns their number.
int NearestOnSide(std::span<const double> nodes, std::span<const double> value, double kink,
                  bool axisSide, double at, int wanted, double* x, double* v) {
    const int last = static_cast<int>(nodes.size()) - 1;
    // The first node beyond the kink.
    const int beyond =
        static_cast<int>(std::upper_bound(nodes.begin(), nodes.end(), kink) - nodes.begin());
    struct Point {
        double x, v;
    };
    std::vector<Point> candidates;
    if (axisSide) {
        for (int j = std::max(0, beyond - wanted); j < beyond; ++j) {
            if (nodes[j] < kink)
                candidates.push_back({nodes[j], value[j]});
        }
        for (int j = 1; j < std::min(beyond, wanted); ++j) {
            if (nodes[j] < kink)
                candidates.push_back({-nodes[j], value[j]});
        }
    } else {
        for (int j = beyond; j <= std::min(last, beyond + wanted - 1); ++j)
            candidates.push_back({nodes[j], value[j]});
    }
    std::sort(candidates.begin(), candidates.end(), [at](const Point& a, const Point& b) {
        return std::fabs(a.x - at) < std::fabs(b.x - at);
    });
    const int count = std::min(wanted, static_cast<int>(candidates.size()));
    for (int k = 0; k < count; ++k) {
        x[k] = candidates[k].x;
        v[k] = candidates[k].v;
    }
    return count;
}

}  // namespace

double SampleBesideKink(std::span<const double> nodes, std::span<const double> value, double radius,
                        double kink) {
    const bool axisSide = radius < kink;
    std::array<double, 7> x{}, v{};
    int count = NearestOnSide(nodes, value, kink, axisSide, radius, 6, x.data(), v.data());
    if (count < 4) {
        std::array<double, 4> ox{}, ov{};
        const int other =
            NearestOnSide(nodes, value, kink, !axisSide, kink, 4, ox.data(), ov.data());
        // Unless a node of this side is all but on the kink (the spacing across it is
        // nearly this node's distance from the other side's nearest).
        double nearest = std::fabs(x[0] - kink);
        for (int k = 1; k < count; ++k)
            nearest = std::min(nearest, std::fabs(x[k] - kink));
        if (other > 0 && nearest > 0.05 * std::fabs(ox[0] - kink) + 0.05 * nearest) {
            x[count] = kink;
            v[count] = Lagrange(ox.data(), ov.data(), other, kink);
            ++count;
        }
    }
    return Lagrange(x.data(), v.data(), count, radius);
}

}  // namespace vellmar::accurate
