// The --report text and the sampling of the station quantities at output stations.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "design/DesignQuantities.h"
#include "design/DesignReport.h"
#include "kernels/Error.h"

namespace vellmar {
namespace {

// Every field but flowRate and maxTemperatureRadius is linear in scale. Sample() passes z as the
// scale, so a linearly interpolated quantity must equal the same formula at the requested z, for
// example wallHeat = 2 · 7 = 14 at z = 7.
StationQuantities Station(double z, double scale) {
    StationQuantities s;
    s.z = z;
    s.pressureDrop = 1000.0 * scale;
    s.bulkTemperature = 280.0 + scale;
    s.flowRate = 2.5;
    s.wallShearStress = 480.0 - scale;
    s.wallShearRate = 400.0 + scale;
    s.maxTemperature = 290.0 + scale;
    // A step instead of a slope: blending the stations at z = 4 and 10 halfway would give 0.15,
    // which neither station holds, so the sampling test can tell picking a station from
    // interpolating.
    s.maxTemperatureRadius = scale < 5.0 ? 0.1 : 0.2;
    s.wallHeatFlux = 0.5 * scale;
    s.wallHeat = 2.0 * scale;
    s.dissipation = 0.25 * scale;
    s.dissipationCheck = 0.5 * scale;
    return s;
}

// The totals are set apart from the stations on purpose: wallHeat is 2.30109 here but 20 at the
// last station, so the report text shows which of the two a line was taken from.
DesignQuantities Sample() {
    DesignQuantities d;
    d.stations = {Station(0.0, 0.0), Station(4.0, 4.0), Station(10.0, 10.0)};
    d.maxTemperature = 301.25;
    d.maxTemperatureZ = 9.8;
    d.maxTemperatureR = 0.17;
    d.wallHeat = 2.30109;
    d.dissipation = 2.0085;
    d.energyBalanceError = 0.244756;
    d.modelEnergyBalanceError = -0.0123456789;
    d.minResidenceTime = 0.25;
    d.meanResidenceTime = 0.5;
    // The third point lies at 10 t_min = 2.5 s, where 1 − 0.99546 leaves the 0.454 % of the
    // report; the point at 25 s would give 0.01 %.
    d.residenceTimeDistribution = {{0.25, 0.0}, {0.79, 0.8999}, {2.5, 0.99546}, {25.0, 0.9999}};
    d.numbers.reynolds = 0.0083168041944739302;
    d.numbers.peclet = 8814.7353097049724;
    d.numbers.graetz = 352.5894123881989;
    d.numbers.brinkman = 1.0429402740432811;
    d.numbers.nahme = 0.93718624143531959;
    return d;
}

TEST(DesignReport, TwelveAlignedLinesWithUnits) {
    // Comparing the whole text fixes line order, padding, units and the rounding to six
    // significant digits (8814.7353 becomes 8814.74). The outlet values come from the station with
    // scale 10, such as 0.5 · 10 = 5 for the heat flux.
    EXPECT_EQ(DesignReport(Sample()),
              "Wall shear stress, inlet / outlet     480 / 470 gf/cm²\n"
              "Wall shear rate, inlet / outlet       400 / 410 1/s\n"
              "Largest temperature                   301.25 ℃ at z = 9.8 cm, r = 0.17 cm\n"
              "Bulk temperature, outlet              290 ℃\n"
              "Wall heat flux, outlet                5 cal/(cm²·s)\n"
              "Heat through the wall                 2.30109 cal/s\n"
              "Viscous dissipation / Q*P/42723       2.0085 / 5 cal/s\n"
              "Energy balance error, bulk / model    0.244756 / -0.0123457\n"
              "Residence time, shortest / mean       0.25 / 0.5 s\n"
              "Outlet flow staying over 10 t_min     0.454 %\n"
              "Reynolds / Peclet / Graetz            0.0083168 / 8814.74 / 352.589\n"
              "Brinkman / Nahme-Griffith             1.04294 / 0.937186\n");
}

TEST(DesignReport, AbsentNumbersSaySo) {
    DesignQuantities d = Sample();
    d.numbers.brinkman.reset();
    d.energyBalanceError.reset();
    d.modelEnergyBalanceError.reset();
    const std::string text = DesignReport(d);
    EXPECT_NE(text.find("Energy balance error, bulk / model    absent / absent\n"),
              std::string::npos);
    // Only the missing half of a pair turns into "absent"; its neighbour keeps its number.
    EXPECT_NE(text.find("Brinkman / Nahme-Griffith             absent / 0.937186\n"),
              std::string::npos);
}

TEST(DesignReport, NothingToReportIsAnErrorNotACrash) {
    EXPECT_THROW(DesignReport(DesignQuantities{}), VellmarError);
    DesignQuantities d = Sample();
    // With stations present, an empty table costs just its own line, not the whole report.
    d.residenceTimeDistribution.clear();
    EXPECT_NE(DesignReport(d).find("Outlet flow staying over 10 t_min     absent\n"),
              std::string::npos);
}

TEST(SampleStations, StationsInterpolationAndLimits) {
    const DesignQuantities d = Sample();
    // The positions are deliberately out of order, with 1.0 last: results follow the order of the
    // request.
    const std::array<double, 5> z{0.0, 4.0, 7.0, 10.0 + 1e-10, 1.0};
    const std::vector<StationQuantities> s = SampleStations(d, z);
    // Fatal on a mismatch, because the checks below index s directly.
    ASSERT_EQ(s.size(), z.size());
    EXPECT_EQ(s[0].wallHeat, 0.0);
    EXPECT_EQ(s[1].wallHeat, 8.0);  // a station itself
    // Halfway between z = 4 and 10: every quantity halfway, the radius of the largest
    // temperature that of the nearer station (a tie goes downstream).
    EXPECT_EQ(s[2].z, 7.0);
    EXPECT_DOUBLE_EQ(s[2].wallHeat, 14.0);
    EXPECT_DOUBLE_EQ(s[2].pressureDrop, 7000.0);
    EXPECT_DOUBLE_EQ(s[2].bulkTemperature, 287.0);
    EXPECT_DOUBLE_EQ(s[2].dissipationCheck, 3.5);
    EXPECT_EQ(s[2].maxTemperatureRadius, 0.2);
    EXPECT_EQ(s[3].z, 10.0);                        // within 1e-9 L of the outlet: the outlet
    EXPECT_DOUBLE_EQ(s[4].wallShearStress, 479.0);  // a quarter of the way from 480 to 476
    EXPECT_EQ(s[4].maxTemperatureRadius, 0.1);

    EXPECT_TRUE(SampleStations(d, std::vector<double>{}).empty());
    // Both miss the tube by 1e-3 cm, far more than the 1e-8 cm that 1e-9 L allows here.
    for (const double outside : {-0.001, 10.001}) {
        try {
            SampleStations(d, std::array{outside});
            // Reached only if nothing was thrown; without it an accepted position would pass
            // unnoticed.
            ADD_FAILURE() << outside << " accepted";
        } catch (const VellmarError& e) {
            EXPECT_NE(std::string(e.what()).find("lies outside the tube"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace vellmar
