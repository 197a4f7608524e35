// The losses given at the entries of a flow path's sections, added to the pressure drops of
// the stations and of the solution's own grid: each station from a section's entry on
// carries that section's loss and every loss upstream of it, summed here by hand.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/PathEntryLosses.h"

namespace vellmar {
namespace {

PathSection Section(double length, double loss) {
    PathSection s;
    s.length = length;
    s.diameterIn = s.diameterOut = 0.4;
    s.entryLoss = loss;
    return s;
}

TEST(PathEntryLosses, EachStationCarriesTheLossesUpToItsSection) {
    // Sections of 1, 2 and 1 cm with losses of 10, 20 and 40 gf/cm2 at their entries: the
    // joints are at z = 1 and z = 3.
    const FlowPath lossy = {Section(1.0, 10.0), Section(2.0, 20.0), Section(1.0, 40.0)};
    const FlowPath second = {Section(1.0, 0.0), Section(2.0, 20.0), Section(1.0, 0.0)};
    const struct {
        const char* what;
        FlowPath path;
        std::vector<double> stationZ;      // [cm]
        std::vector<double> stationAdded;  // by hand [gf/cm2]
        std::vector<double> fullZ;         // [cm]
        std::vector<double> fullAdded;     // by hand [gf/cm2]
    } cases[] = {
        // A station on a joint is the melt entering the next section, so it carries that
        // section's loss; on the solution's own grid a point on a joint is the exit of the
        // section before, without it.
        {"three losses",
         lossy,
         {0.0, 1.0, 2.0, 3.0, 4.0},
         {10.0, 30.0, 30.0, 70.0, 70.0},
         {0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 3.5, 4.0},
         {10.0, 10.0, 10.0, 30.0, 30.0, 30.0, 70.0, 70.0}},
        {"one loss in the middle",
         second,
         {0.0, 0.5, 1.0, 1.5, 2.5, 3.0, 3.5, 4.0},
         {0.0, 0.0, 20.0, 20.0, 20.0, 20.0, 20.0, 20.0},
         {0.0, 1.0, 2.0, 3.0, 4.0},
         {0.0, 0.0, 20.0, 20.0, 20.0}},
        // Stations of a whole length in thirds: 4/3 and 8/3 fall inside the sections.
        {"stations between the joints",
         lossy,
         {0.0, 4.0 / 3.0, 8.0 / 3.0, 4.0},
         {10.0, 30.0, 30.0, 70.0},
         {0.0, 4.0},
         {10.0, 70.0}},
        {"no loss leaves everything",
         {Section(1.0, 0.0), Section(3.0, 0.0)},
         {0.0, 1.0, 4.0},
         {0.0, 0.0, 0.0},
         {0.0, 1.0, 4.0},
         {0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto records = std::make_unique<StationRecords>();
        records->StationCount = static_cast<int>(c.stationZ.size());
        records->NodeCount = 2;
        FlowSolution full;
        full.Z = c.fullZ;
        for (std::size_t j = 0; j < c.stationZ.size(); ++j) {
            records->StationZ[j + 1] = c.stationZ[j];
            records->StationPressureDrop[j + 1] = 1000.0 * static_cast<double>(j);
        }
        for (std::size_t j = 0; j < c.fullZ.size(); ++j) {
            full.PressureDrop.push_back(500.0 * static_cast<double>(j));
        }
        AddEntryLosses(c.path, *records, full);
        for (std::size_t j = 0; j < c.stationZ.size(); ++j) {
            EXPECT_EQ(records->StationPressureDrop[j + 1],
                      1000.0 * static_cast<double>(j) + c.stationAdded[j])
                << "station at z = " << c.stationZ[j];
        }
        for (std::size_t j = 0; j < c.fullZ.size(); ++j) {
            EXPECT_EQ(full.PressureDrop[j], 500.0 * static_cast<double>(j) + c.fullAdded[j])
                << "point at z = " << c.fullZ[j];
        }
    }
}

}  // namespace
}  // namespace vellmar
