// The flow curves of a case's material: the law's viscosity at the inlet and wall
// temperatures over the span of shear rates, in the units shown, with the material's valid
// ranges. Every expected viscosity was worked out independently in python3 (math.asinh,
// math.exp) from the laws as a datasheet writes them:
//
//     Sutterby:  aT = exp(AA/(T + 273) + BB),  η = η0 aT (asinh(B aT γ) / (B aT γ))^A
//     Cross-WLF: η0 = D1 exp(-A1 (T - D2) / (A2 + T - D2)) with T in K,
//                η = η0 / (1 + (η0 γ / τ*)^(1 - n)), in Pa·s,
//
// and 1 gf·s/cm² = 98.0665 Pa·s.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/FlowCurves.h"
#include "laws/CrossWlfLaw.h"
#include "laws/Units.h"

namespace vellmar {
namespace {

constexpr double kPascalSecondsPerGf = 98.0665;  //!< [Pa·s per gf·s/cm²]

//! The Sutterby viscosity [gf·s/cm²] of the window's default fields (η0 1.47, A 0.24,
//! B 0.0156 s, AA 13740 K, BB -24.86) at 1e-2, 1, 1e2 and 1e4 1/s.
struct HandRow {
    double temperature;               // [℃]
    std::array<double, 4> viscosity;  // [gf·s/cm²]
};
const HandRow kSutterby280 = {
    280.0, {1.4499880969550882, 1.4499743665093152, 1.3703568239044779, 0.6582452385036981}};
const HandRow kSutterby300 = {
    300.0, {0.6091565352571202, 0.6091555171094017, 0.6003153037359802, 0.3273696402395968}};
const HandRow kSutterby250 = {
    250.0, {6.030156118258289, 6.029169997612232, 4.837776691410985, 2.0509506115816634}};

FlowCurveCase CaseOf(const CaseEntry& entry) {
    auto c = FlowCurveCaseOf(entry);
    if (const auto* why = std::get_if<std::string>(&c)) {
        ADD_FAILURE() << "no flow-curve case: " << *why;
        return {};
    }
    return std::get<FlowCurveCase>(c);
}

//! The curve's viscosity at the sample nearest `rate` (the decade points of the default
//! span are sampled within round-off of the decade).
double ViscosityNear(const FlowCurve& curve, double rate) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < curve.shearRate.size(); ++i) {
        if (std::fabs(std::log(curve.shearRate[i] / rate)) <
            std::fabs(std::log(curve.shearRate[best] / rate))) {
            best = i;
        }
    }
    EXPECT_NEAR(curve.shearRate[best] / rate, 1.0, 1e-13) << "no sample at " << rate;
    return curve.viscosity[best];
}

void ExpectCurve(const FlowCurve& curve, const HandRow& hand, double scale, const char* what) {
    const double rates[4] = {1e-2, 1.0, 1e2, 1e4};
    for (int i = 0; i < 4; ++i) {
        const double expected = hand.viscosity[i] * scale;
        EXPECT_NEAR(ViscosityNear(curve, rates[i]), expected, 1e-12 * expected)
            << what << " at " << rates[i] << " 1/s";
    }
}

TEST(FlowCurves, SutterbyFieldsAtInletAndWallTemperaturesInEachUnitSystem) {
    const FlowCurveCase c = CaseOf(DefaultCaseEntry());
    struct Row {
        UnitSystem units;
        double scale;  // viscosity shown per gf·s/cm²
        std::string viscosityUnit;
        std::string inletName;
        std::string wallName;
    };
    const std::vector<Row> rows = {
        {UnitSystem::Cgs, 1.0, "gf·s/cm²", "inlet, 280 ℃", "wall, 300 ℃"},
        {UnitSystem::Si, kPascalSecondsPerGf, "Pa·s", "inlet, 280 ℃", "wall, 300 ℃"},
        {UnitSystem::Plant, kPascalSecondsPerGf, "Pa·s", "inlet, 280 ℃", "wall, 300 ℃"},
    };
    for (const Row& row : rows) {
        const FlowCurves curves = FlowCurvesOf(c, DefaultShearRateSpan, row.units);
        EXPECT_EQ(curves.viscosityUnit, row.viscosityUnit);
        EXPECT_EQ(curves.shearRateUnit, "1/s");
        ASSERT_EQ(curves.curves.size(), 2u);
        EXPECT_EQ(curves.curves[0].name, row.inletName);
        EXPECT_EQ(curves.curves[1].name, row.wallName);
        // Six decades, sixteen points each, both ends.
        for (const FlowCurve& curve : curves.curves) {
            ASSERT_EQ(curve.shearRate.size(), 97u);
            EXPECT_EQ(curve.shearRate.front(), 1e-2);
            EXPECT_EQ(curve.shearRate.back(), 1e4);
            for (std::size_t i = 1; i < curve.shearRate.size(); ++i) {
                EXPECT_NEAR(curve.shearRate[i] / curve.shearRate[i - 1], std::pow(10.0, 1.0 / 16),
                            1e-12);
            }
        }
        ExpectCurve(curves.curves[0], kSutterby280, row.scale, row.inletName.c_str());
        ExpectCurve(curves.curves[1], kSutterby300, row.scale, row.wallName.c_str());
        EXPECT_TRUE(curves.notes.empty());
    }
}

TEST(FlowCurves, FollowTheTypedTemperaturesInTheirUnits) {
    struct Row {
        std::string inlet, inletUnit, wall, wallUnit;
        std::vector<const HandRow*> expected;  // inlet's curve, then the wall's
        std::vector<std::string> names;
    };
    const std::vector<Row> rows = {
        // 573.15 K is 300 ℃: the same wall curve as typed in ℃.
        {"280",
         "℃",
         "573.15",
         "K",
         {&kSutterby280, &kSutterby300},
         {"inlet, 280 ℃", "wall, 300 ℃"}},
        // A cooler wall moves the wall's curve up, the inlet's stays.
        {"280", "℃", "250", "℃", {&kSutterby280, &kSutterby250}, {"inlet, 280 ℃", "wall, 250 ℃"}},
        // One temperature: one curve.
        {"300", "℃", "300", "℃", {&kSutterby300}, {"inlet and wall, 300 ℃"}},
    };
    for (const Row& row : rows) {
        CaseEntry entry = DefaultCaseEntry();
        entry[EntryField::InletTemperature] = {row.inlet, row.inletUnit};
        entry[EntryField::WallTemperature] = {row.wall, row.wallUnit};
        const FlowCurves curves =
            FlowCurvesOf(CaseOf(entry), DefaultShearRateSpan, UnitSystem::Cgs);
        ASSERT_EQ(curves.curves.size(), row.expected.size()) << row.wall;
        for (std::size_t k = 0; k < row.expected.size(); ++k) {
            EXPECT_EQ(curves.curves[k].name, row.names[k]);
            ExpectCurve(curves.curves[k], *row.expected[k], 1.0, row.names[k].c_str());
        }
    }
}

TEST(FlowCurves, AWrongFieldItNeedsIsNamedAndOthersDoNotMatter) {
    struct Row {
        EntryField field;
        std::string text;
        std::string message;  // empty: the curves can be drawn
    };
    const std::vector<Row> rows = {
        {EntryField::WallTemperature, "hot", "the wall temperature is wrong"},
        {EntryField::InletTemperature, "-5", "the inlet temperature is wrong"},
        {EntryField::SutterbyA, "1.5", "the material field A is wrong"},
        {EntryField::Eta0, "", "the material field eta0 is wrong"},
        // The tube has nothing to do with the material's flow curves.
        {EntryField::TubeLength, "-1", ""},
    };
    for (const Row& row : rows) {
        CaseEntry entry = DefaultCaseEntry();
        entry[row.field].text = row.text;
        const auto c = FlowCurveCaseOf(entry);
        if (row.message.empty()) {
            EXPECT_TRUE(std::holds_alternative<FlowCurveCase>(c)) << row.text;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(c)) << row.text;
            EXPECT_EQ(std::get<std::string>(c), row.message);
        }
    }
}

//! The Cross-WLF polypropylene of the examples (n 0.3935, τ* 64569 Pa, D1 3.76e15 Pa·s,
//! D2 153.15 K, D3 0, A1 33.21, A2 51.6 K), stated valid from 200 to 280 ℃ and from 1 to
//! 1e4 1/s.
CaseEntry CrossWlfEntry(const std::string& inlet, const std::string& wall) {
    auto material = std::make_shared<Material>();
    constexpr double gf = units::kGfPerCm2PerPascal;
    material->law =
        std::make_unique<CrossWlfLaw>(0.3935, 64569.0 * gf, 3.76e15 * gf, 153.15, 0.0, 33.21, 51.6);
    material->temperatureRange = ValueRange{200.0, 280.0};
    material->shearRateRange = ValueRange{1.0, 1e4};
    CaseEntry entry = DefaultCaseEntry();
    entry.materialSource = MaterialSource::File;
    entry.material = material;
    entry[EntryField::InletTemperature].text = inlet;
    entry[EntryField::WallTemperature].text = wall;
    // The five fields are not read for a material of a file.
    entry[EntryField::Eta0].text = "not read";
    return entry;
}

TEST(FlowCurves, AMaterialsOwnLawWithItsValidRanges) {
    const FlowCurveCase c = CaseOf(CrossWlfEntry("230", "250"));
    const FlowCurves si = FlowCurvesOf(c, {1.0, 1e4}, UnitSystem::Si);
    ASSERT_EQ(si.curves.size(), 2u);
    struct Row {
        double rate;          // [1/s]
        double at230, at250;  // [Pa·s]
    };
    const std::vector<Row> rows = {
        {1.0, 937.150243043436, 772.0601191812041},
        {100.0, 437.6241968716298, 382.522990044927},
        {1e4, 45.09450252622342, 41.401097400246876},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(ViscosityNear(si.curves[0], row.rate), row.at230, 1e-11 * row.at230);
        EXPECT_NEAR(ViscosityNear(si.curves[1], row.rate), row.at250, 1e-11 * row.at250);
    }
    ASSERT_TRUE(si.validShearRates);
    EXPECT_EQ(si.validShearRates->low, 1.0);
    EXPECT_EQ(si.validShearRates->high, 1e4);
    EXPECT_FALSE(si.curves[0].outsideValidTemperatures);
    EXPECT_TRUE(si.notes.empty());

    // A wall hotter than the stated range is marked and said; a span beyond the stated
    // shear rates is said too.
    const FlowCurves hot =
        FlowCurvesOf(CaseOf(CrossWlfEntry("230", "300")), DefaultShearRateSpan, UnitSystem::Cgs);
    ASSERT_EQ(hot.curves.size(), 2u);
    EXPECT_FALSE(hot.curves[0].outsideValidTemperatures);
    EXPECT_TRUE(hot.curves[1].outsideValidTemperatures);
    ASSERT_EQ(hot.notes.size(), 2u);
    EXPECT_EQ(hot.notes[0],
              "The wall temperature 300 ℃ lies outside the material's valid temperatures 200 "
              "to 280 ℃.");
    EXPECT_EQ(hot.notes[1],
              "Outside the shaded band of shear rates the material is not stated valid.");
    // In gram-force units: 45.0945... Pa·s at 230 ℃ and 1e4 1/s.
    EXPECT_NEAR(ViscosityNear(hot.curves[0], 1e4), 0.45983595342164163, 1e-11);
}

TEST(FlowCurves, SpanOfASolvedTube) {
    const auto result = [](std::vector<double> rates) {
        CaseResult r;
        DesignQuantities design;
        for (const double rate : rates) {
            StationQuantities s;
            s.wallShearRate = rate;
            design.stations.push_back(s);
        }
        r.design = design;
        return r;
    };
    struct Row {
        std::vector<double> rates;  // wall shear rate per station [1/s]
        double low, high;           // [1/s]
    };
    const std::vector<Row> rows = {
        // A hundredth of the smallest, ten times the largest, wherever they lie.
        {{50.0, 80.0, 20.0}, 0.2, 800.0},
        {{300.0}, 3.0, 3000.0},
        // A station without a shear rate (the inlet of a plug) does not count.
        {{0.0, 40.0, 60.0}, 0.4, 600.0},
        {{0.0, 0.0}, 1e-2, 1e4},
        {{}, 1e-2, 1e4},
    };
    for (const Row& row : rows) {
        const ShearRateSpan span = ShearRateSpanOf(result(row.rates));
        EXPECT_DOUBLE_EQ(span.low, row.low);
        EXPECT_DOUBLE_EQ(span.high, row.high);
    }
    const ShearRateSpan none = ShearRateSpanOf(CaseResult{});
    EXPECT_EQ(none.low, 1e-2);
    EXPECT_EQ(none.high, 1e4);
}

}  // namespace
}  // namespace vellmar
