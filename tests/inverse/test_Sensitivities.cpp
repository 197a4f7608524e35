// Sensitivities of the Newtonian tube against the exponents of its closed-form flow, and
// the ranking of the default case's table.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "InverseCases.h"
#include "inverse/Sensitivities.h"

namespace vellmar {
namespace {

const SensitivityRow* RowOf(const SensitivityTable& table, const std::string& name) {
    for (const SensitivityRow& row : table.rows) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

std::size_t ColumnOf(const SensitivityTable& table, InverseOutput output) {
    for (std::size_t k = 0; k < table.outputs.size(); ++k) {
        if (table.outputs[k] == output) {
            return k;
        }
    }
    ADD_FAILURE() << "no column " << OutputKey(output);
    return 0;
}

// The exponents of Hagen–Poiseuille's flow (see InverseCases.h), whose law does not see
// temperature, so that no thermal input moves the flow:
//   ΔP = 8 η0 L Q / (π R⁴)      D: −4, L: +1, Q: +1, η0: +1
//   τw = 4 η0 Q / (π R³)        D: −3, L: 0,  Q: +1, η0: +1
//   γw = 4 Q / (π R³)           D: −3, L: 0,  Q: +1, η0: 0
//   t  = π R² L / (2 Q)         D: +2, L: +1, Q: −1, η0: 0
TEST(Sensitivities, TheNewtonianTubeHasTheClosedFormExponents) {
    const SensitivityTable table = Sensitivities(test::NewtonianCase());
    const struct {
        InverseOutput output;
        std::map<std::string, double> exponents;
    } columns[] = {
        {InverseOutput::PressureDrop,
         {{"tube-diameter", -4.0},
          {"tube-length", 1.0},
          {"flow-rate", 1.0},
          {"eta0", 1.0},
          {"wall-temperature", 0.0},
          {"inlet-temperature", 0.0},
          {"density", 0.0},
          {"specific-heat", 0.0},
          {"thermal-conductivity", 0.0},
          {"B", 0.0}}},
        {InverseOutput::OutletWallShearStress,
         {{"tube-diameter", -3.0}, {"tube-length", 0.0}, {"flow-rate", 1.0}, {"eta0", 1.0}}},
        {InverseOutput::OutletWallShearRate,
         {{"tube-diameter", -3.0}, {"tube-length", 0.0}, {"flow-rate", 1.0}, {"eta0", 0.0}}},
        {InverseOutput::ShortestResidenceTime,
         {{"tube-diameter", 2.0}, {"tube-length", 1.0}, {"flow-rate", -1.0}, {"eta0", 0.0}}},
    };
    for (const auto& column : columns) {
        const std::size_t k = ColumnOf(table, column.output);
        for (const auto& [name, exponent] : column.exponents) {
            SCOPED_TRACE(std::string(OutputKey(column.output)) + " by " + name);
            const SensitivityRow* row = RowOf(table, name);
            ASSERT_NE(row, nullptr);
            ASSERT_TRUE(row->skipped.empty()) << row->skipped;
            EXPECT_NEAR(row->elasticity[k], exponent, 1e-3);
            EXPECT_LT(row->elasticityError[k], 1e-3);
        }
    }
    // A and the shift's AA and BB are 0 here: no percent change moves them.
    for (const char* name : {"A", "AA", "BB"}) {
        SCOPED_TRACE(name);
        const SensitivityRow* row = RowOf(table, name);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->elasticity.empty());
        EXPECT_EQ(row->skipped, "its value is 0, which no percent change moves");
    }
    // Ranked: the diameter's −4 leads.
    EXPECT_EQ(table.rows.front().name, "tube-diameter");
}

// The default case's table is ranked by the largest |elasticity| of each row, and every
// input that moves the answer is in it.
TEST(Sensitivities, TheTableIsRankedByTheLargestElasticity) {
    const SensitivityTable table = Sensitivities(test::DefaultAccurateCase());
    ASSERT_EQ(table.rows.size(), 13u);
    double previous = HUGE_VAL;
    for (const SensitivityRow& row : table.rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.skipped.empty()) << row.skipped;
        double largest = 0.0;
        for (double e : row.elasticity) {
            largest = std::max(largest, std::abs(e));
        }
        EXPECT_LE(largest, previous);
        previous = largest;
    }
    EXPECT_EQ(table.solves, 1 + 2 * 13);
}

}  // namespace
}  // namespace vellmar
