#pragma once
// The hottest point of the melt between the nodes and the steps of a march.
//
// The melt's temperature is a continuous field on 0 <= r <= R; its largest value is the
// supremum of that field, not the hottest node. Against a wall hotter than the melt the
// supremum is the wall's own temperature, at r = R; where viscous heating makes a peak
// inside, it lies between two nodes and, along z, between two steps of the integrator. On
// the grid's own coordinate ξ = i/N every profile is smooth, so the quartic through the
// five nodes around the hottest one (mirrored through the axis, where the profile is even
// in ξ) gives the peak to fifth order in the spacing, beyond the solution's own fourth.

#include <span>

namespace vellmar::accurate {

//! The largest temperature of one radial profile.
struct ProfilePeak {
    double temp = 0.0;     //!< the supremum of the interpolated profile [℃]
    double radius = 0.0;   //!< where it lies, on the radii given [cm]
    bool atWall = false;   //!< the wall's own temperature is the supremum
    double offWall = 0.0;  //!< the hottest node off the wall, to place a peak on the wall [℃]
};

//! The peak of the profile `temp` at the node radii `radius` (both 0..N, N >= 4, radius
//! increasing from 0 to the wall, equally spaced in the grid's coordinate ξ = i/N). A node
//! off the wall hotter than its `cap` (0..N-1 [℃]; empty: none) is left out: behind a step
//! in wall temperature the nodes next to the wall swing past both temperatures by a
//! fraction of the step (hundredths of a kelvin against a wall 40 K colder), on any grid,
//! where the layer is thinner than their spacing; a feature of the discretisation at the
//! corner that no melt reaches.
ProfilePeak PeakOfProfile(std::span<const double> radius, std::span<const double> temp,
                          std::span<const double> cap = {});

//! The peak of a march: the hottest profile peak along z, and where.
struct MarchPeak {
    ProfilePeak peak;
    double z = 0.0;  //!< [cm]
    bool empty = true;

    //! Takes `candidate` at `z` [cm] when it is hotter; at an equal temperature on the wall
    //! (a wall held at one temperature is the supremum along its whole length), the place
    //! moves on to where the melt beside the wall has come closer to it.
    void Offer(const ProfilePeak& candidate, double z);
};

//! The largest value of `f` on [a, b] by golden sections, for a function with one peak
//! there; `f` is never called at a or b themselves. Returns the position [unit of a, b].
//! Thirty sections leave the position within 6e-7 of the interval, and the value, flat at
//! its peak, within 2e-13 of the interval's second difference of f: far below round-off of
//! a temperature for the intervals of a node spacing or an integrator step it is used on.
template <class F>
double GoldenPeak(double a, double b, F&& f, int iterations = 30) {
    constexpr double kInvPhi = 0.6180339887498949;
    double x1 = b - kInvPhi * (b - a), x2 = a + kInvPhi * (b - a);
    double f1 = f(x1), f2 = f(x2);
    for (int k = 0; k < iterations && x2 > x1; ++k) {
        if (f1 >= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - kInvPhi * (b - a);
            f1 = f(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + kInvPhi * (b - a);
            f2 = f(x2);
        }
    }
    return f1 >= f2 ? x1 : x2;
}

//! Offers the peaks of one step of a march, from `before` to `end` [cm], to `hottest`: the
//! profile peaks at its middle and its end (`peakAt(z)` gives the ProfilePeak at z within
//! the step), and, where the parabola through the peaks at its start (`start`), middle and
//! end turns inside the step above the hottest so far, the peak between them by golden
//! sections. Where the wall is the hottest melt at both ends at one temperature (a wall
//! held at it), that is the step's peak and its middle is not looked at: the interpolation
//! of a middle state costs about a tenth of a step. Returns the peak at the end, the next
//! step's start.
template <class PeakAt>
ProfilePeak OfferStep(MarchPeak& hottest, double before, double end, const ProfilePeak& start,
                      PeakAt&& peakAt) {
    const ProfilePeak last = peakAt(end);
    if (start.atWall && last.atWall && start.temp == last.temp) {
        hottest.Offer(last, end);
        return last;
    }
    const double startPeak = start.temp;
    const double middle = 0.5 * (before + end);
    const ProfilePeak mid = peakAt(middle);
    hottest.Offer(mid, middle);
    hottest.Offer(last, end);
    const double curve = startPeak - 2.0 * mid.temp + last.temp;  // [℃]
    if (curve < 0.0 && end > before) {
        // The vertex, in halves of the step from its middle [-], and its height [℃].
        const double s = 0.5 * (startPeak - last.temp) / curve;
        const double rise = last.temp - startPeak;
        const double top = mid.temp - 0.125 * rise * rise / curve;
        if (s > -1.0 && s < 1.0 && top > hottest.peak.temp) {
            const double at = GoldenPeak(before, end, [&](double z) { return peakAt(z).temp; });
            hottest.Offer(peakAt(at), at);
        }
    }
    return last;
}

}  // namespace vellmar::accurate
