// The headline of a run: its items from hand-built outlet numbers and design quantities, and
// their text in the result file's units, written out in full.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernels/Error.h"
#include "report/CgsDisplay.h"
#include "report/Headline.h"

namespace vellmar {
namespace {

struct TextCase {
    double value;
    const char* text;
};

TEST(Headline, ValuesHaveFiveSignificantDigits) {
    const TextCase cases[] = {
        {34415.27, "34415"},       {283.745, "283.75"},        {283.7449, "283.74"},
        {300.0, "300.00"},         {591.104, "591.10"},        {9.99996, "10.000"},
        {0.0012345, "0.0012345"},  {0.00012345, "1.2345e-04"}, {123456.7, "123457"},
        {1234567.0, "1.2346e+06"}, {-24.86, "-24.860"},        {0.0, "0"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(SignificantText(c.value, 5), c.text) << c.value;
    }
}

// The estimate is a bound: its two digits round up, and the value keeps as many decimals.
TEST(Headline, AnErrorBarSetsTheDigitsOfItsValue) {
    struct Case {
        double value, error;
        const char* text;
    };
    const Case cases[] = {
        {34415.2712, 0.3412, "34415.27 ± 0.35"},
        {34415.2712, 0.34, "34415.27 ± 0.34"},  // already two digits: not rounded up
        {283.741234, 0.00295, "283.7412 ± 0.0030"},
        {283.741234, 0.0995, "283.74 ± 0.10"},  // rounds up to the next place
        {34415.27, 120.0, "34420 ± 120"},
        {34415.27, 3.1, "34415.3 ± 3.1"},
        {283.365412, 3.05e-5, "283.365412 ± 0.000031"},
        {0.004, 0.0123, "0.004 ± 0.013"},
        {-0.0004, 0.0123, "0.000 ± 0.013"},  // a value that rounds to zero has no sign
        {12.0, 0.001, "12.0000 ± 0.0010"},
        {1.0, 0.14, "1.00 ± 0.14"},  // 0.14 / 0.01 is a little above 14 in doubles
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueWithErrorText(c.value, c.error), c.text) << c.value << " " << c.error;
    }
    EXPECT_THROW(ValueWithErrorText(1.0, 0.0), VellmarError);
}

DesignQuantities Design() {
    DesignQuantities d;
    StationQuantities in;
    in.z = 0.0;
    in.wallShearRate = 411.717;
    in.wallShearStress = 482.1462;
    StationQuantities out;
    out.z = 10.0;
    out.wallShearRate = 591.1049;
    out.wallShearStress = 309.733;
    d.stations = {in, out};
    // The wall's own 300 ℃ is the hottest of the solution; the melt's is next to it.
    d.maxTemperature = 300.0;
    d.maxTemperatureZ = 0.2;
    d.maxTemperatureR = 0.2;
    d.maxMeltTemperature = 298.0412;
    d.maxMeltTemperatureZ = 10.0;
    d.maxMeltTemperatureR = 0.19;
    d.maxMeltTemperatureNextToWall = true;
    return d;
}

TEST(Headline, TheStandardSolutionsHeadlineInTheResultFilesUnits) {
    const OutletNumbers outlet{34415.2712, std::nullopt, 283.7449, std::nullopt};
    const std::vector<HeadlineItem> items = HeadlineItems(outlet, Design());
    EXPECT_EQ(HeadlineText(items, UnitSystem::Cgs, CgsDisplay),
              "Pressure drop              34415 gf/cm²\n"
              "Exit bulk temperature      283.74 ℃\n"
              "Largest melt temperature   298.04 ℃ at the wall, z = 10 cm\n"
              "Wall shear rate, inlet     411.72 1/s\n"
              "Wall shear rate, outlet    591.10 1/s\n"
              "Wall shear stress, inlet   482.15 gf/cm²\n"
              "Wall shear stress, outlet  309.73 gf/cm²\n");
}

TEST(Headline, TheAccurateSolutionsHeadlineCarriesItsErrorBars) {
    const OutletNumbers outlet{34557.1234, 0.1712, 283.365412, 3.05e-5};
    const std::vector<HeadlineItem> items = HeadlineItems(outlet, Design());
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].kind, Quantity::Pressure);
    EXPECT_EQ(items[1].kind, Quantity::Temperature);
    EXPECT_EQ(items[2].kind, Quantity::Temperature);
    EXPECT_EQ(items[3].kind, Quantity::ShearRate);
    EXPECT_EQ(items[6].kind, Quantity::Pressure);
    EXPECT_EQ(HeadlineText(items, UnitSystem::Cgs, CgsDisplay),
              "Pressure drop              34557.12 ± 0.18 gf/cm²\n"
              "Exit bulk temperature      283.365412 ± 0.000031 ℃\n"
              "Largest melt temperature   298.04 ℃ at the wall, z = 10 cm\n"
              "Wall shear rate, inlet     411.72 1/s\n"
              "Wall shear rate, outlet    591.10 1/s\n"
              "Wall shear stress, inlet   482.15 gf/cm²\n"
              "Wall shear stress, outlet  309.73 gf/cm²\n");
}

// The place of the largest melt temperature: the wall's own node never, the wall when the
// hottest node is the last before it, else the node; the inlet, where every node of the
// melt holds the inlet temperature, as the inlet.
TEST(Headline, TheHottestMeltIsPlacedAtTheWallInsideOrAtTheInlet) {
    struct Case {
        HeadlinePlace place;
        const char* text;
    };
    const Case cases[] = {
        {{10.0, 0.19, true}, "298.04 ℃ at the wall, z = 10 cm"},
        {{3.75, 0.1525, false}, "298.04 ℃ at z = 3.75 cm, r = 0.1525 cm"},
        {{0.0, 0.0, false}, "298.04 ℃ at the inlet"},
    };
    for (const Case& c : cases) {
        const HeadlineItem item{"Largest melt temperature", 298.0412, Quantity::Temperature,
                                std::nullopt, c.place};
        EXPECT_EQ(HeadlineValueText(item, UnitSystem::Cgs, CgsDisplay), c.text);
    }
}

// The unit a value is printed in comes from the display passed in, its digits after the
// conversion; an error bar converts as a difference.
TEST(Headline, AnotherDisplayConvertsValuesAndErrorBars) {
    const QuantityDisplay kelvinAndBar = [](double value, Quantity kind, UnitSystem) {
        switch (kind) {
            case Quantity::Temperature:
                return DisplayValue{value + 273.15, "K"};
            case Quantity::TemperatureDifference:
                return DisplayValue{value, "K"};
            case Quantity::Pressure:
                return DisplayValue{value * 980.665e-6, "bar"};  // 1 gf/cm² = 98.0665 Pa
            default:
                return DisplayValue{value, "?"};
        }
    };
    const OutletNumbers outlet{34557.1234, 0.1712, 283.365412, 3.05e-5};
    const std::vector<HeadlineItem> items = OutletItems(outlet);
    EXPECT_EQ(HeadlineText(items, UnitSystem::Si, kelvinAndBar),
              "Pressure drop          33.88896 ± 0.00017 bar\n"
              "Exit bulk temperature  556.515412 ± 0.000031 K\n");
    EXPECT_THROW(HeadlineText(items, UnitSystem::Plant, CgsDisplay), VellmarError);
}

}  // namespace
}  // namespace vellmar
