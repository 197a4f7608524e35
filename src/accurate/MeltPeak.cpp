#include "accurate/MeltPeak.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellmar::accurate {

namespace {

constexpr int kPoints = 5;
// The largest fourth difference of a resolved profile, relative to its second [-].
constexpr double kResolved = 0.25;

// The quartic through five nodes, in the node index as coordinate.
struct LocalQuartic {
    std::array<double, kPoints> x{};  // node indices, mirrored below the axis [-]
    std::array<double, kPoints> y{};

    double operator()(double t) const {
        double sum = 0.0;
        for (int m = 0; m < kPoints; ++m) {
            double w = 1.0;
            for (int l = 0; l < kPoints; ++l) {
                if (l != m)
                    w *= (t - x[l]) / (x[m] - x[l]);
            }
            sum += w * y[m];
        }
        return sum;
    }
};

// The quartic of `value` through the nodes first .. first + 4; a node below the axis takes
// the mirror image's value times `parity` (+1 for an even profile, -1 for the odd radius).
LocalQuartic Through(std::span<const double> value, int first, double parity) {
    LocalQuartic q;
    for (int m = 0; m < kPoints; ++m) {
        const int j = first + m;
        q.x[m] = j;
        q.y[m] = j >= 0 ? value[j] : parity * value[-j];
    }
    return q;
}

}  // namespace

ProfilePeak PeakOfProfile(std::span<const double> radius, std::span<const double> temp,
                          std::span<const double> cap) {
    const int last = static_cast<int>(temp.size()) - 1;
    const auto stencil = [&](int i) { return std::min(i - kPoints / 2, last - (kPoints - 1)); };
    // Round-off's share of a difference, below which a profile counts as smooth [℃].
    double largest = 0.0;
    for (double t : temp)
        largest = std::max(largest, std::fabs(t));
    const double noise = 1e-10 * largest;
    // Whether the grid resolves the profile around node i, so that a polynomial through
    // the nodes finds the peak between them: the fourth difference small beside the second,
    // by the square of the spacing. A layer thinner than a node's spacing would make the
    // quartic overshoot by about the layer's whole change.
    const auto resolved = [&](int i) {
        const LocalQuartic q = Through(temp, stencil(i), 1.0);
        const int c = std::min(i, last - 1) - stencil(i);
        const double second = q.y[c - 1] - 2.0 * q.y[c] + q.y[c + 1];
        const double fourth = q.y[0] - 4.0 * q.y[1] + 6.0 * q.y[2] - 4.0 * q.y[3] + q.y[4];
        return std::fabs(fourth) <= std::max(kResolved * std::fabs(second), noise);
    };
    const auto admitted = [&](int i) { return cap.empty() || temp[i] <= cap[i]; };
    // The hottest node the melt can have reached, the first on a tie; the wall when it is
    // hotter still, its temperature being its condition's.
    int hottest = -1;
    double offWall = temp[0];
    for (int i = 0; i < last; ++i) {
        offWall = std::max(offWall, temp[i]);
        if ((hottest < 0 || temp[i] > temp[hottest]) && admitted(i))
            hottest = i;
    }
    if (hottest < 0 || temp[last] > temp[hottest])
        hottest = last;
    ProfilePeak out;
    out.offWall = offWall;
    out.temp = temp[hottest];
    out.radius = radius[hottest];
    out.atWall = hottest == last;
    if (!resolved(hottest))
        return out;
    const int first = stencil(hottest);
    const LocalQuartic profile = Through(temp, first, 1.0);
    if (hottest == last) {
        // The wall is the hottest: its temperature is the supremum unless the profile still
        // rises towards it from inside, which a slope falling into the wall shows.
        const double h = 1e-3;
        const double slope =
            (3.0 * profile(last) - 4.0 * profile(last - h) + profile(last - 2.0 * h)) / (2.0 * h);
        if (slope >= 0.0)
            return out;
    }
    // The peak of the continuous profile lies within a node of the hottest one: on the axis
    // side only up to it (the profile is even there), on the wall side up to the wall.
    const int low = std::max(hottest - 1, 0);
    const int high = std::min(hottest + 1, last);
    const double t = GoldenPeak(low, high, profile);
    const double between = profile(t);
    const int nearest = std::clamp(static_cast<int>(std::lround(t)), 0, last - 1);
    if (between > out.temp && (cap.empty() || between <= cap[nearest])) {
        out.temp = between;
        out.radius = std::clamp(Through(radius, first, -1.0)(t), radius[low], radius[high]);
        out.atWall = false;
    }
    return out;
}

void MarchPeak::Offer(const ProfilePeak& candidate, double at) {
    const bool hotter = empty || candidate.temp > peak.temp;
    const bool alongWall = !empty && candidate.temp == peak.temp && candidate.atWall &&
                           peak.atWall && candidate.offWall > peak.offWall;
    if (hotter || alongWall) {
        peak = candidate;
        z = at;
        empty = false;
    }
}

}  // namespace vellmar::accurate
