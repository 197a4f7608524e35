#pragma once
// Reading a JSON summary back with Python's own json module (summary_check.py), and what
// every summary must hold.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report/ResultReader.h"

namespace vellmar::test {

//! A JSON file as summary_check.py prints it: every scalar as `path=value`, in order.
struct Flattened {
    int status = -1;  //!< the checker's exit status: 0 when the file is valid JSON
    std::string text;
    std::vector<std::string> paths;
    std::vector<std::string> values;

    //! The value at `path` as written by Python (strings with their quotes).
    std::string operator[](const std::string& path) const {
        const auto at = std::find(paths.begin(), paths.end(), path);
        return at == paths.end() ? "(absent)"
                                 : values[static_cast<std::size_t>(at - paths.begin())];
    }
    double Number(const std::string& path) const {
        const std::string text = (*this)[path];
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        EXPECT_TRUE(!text.empty() && *end == '\0') << path << " = " << text;
        return value;
    }
};

inline Flattened ReadSummary(const std::string& path) {
    const std::string command =
        std::string("'") + VELLMAR_PYTHON + "' '" + VELLMAR_SUMMARY_CHECK + "' '" + path + "' 2>&1";
    Flattened flat;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return flat;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        flat.text.append(buffer, n);
    }
    const int wstatus = pclose(pipe);
    flat.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    for (std::size_t start = 0, end; (end = flat.text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = flat.text.substr(start, end - start);
        const std::size_t equals = line.find('=');
        flat.paths.push_back(line.substr(0, equals));
        flat.values.push_back(equals == std::string::npos ? "" : line.substr(equals + 1));
    }
    return flat;
}

//! Half a unit of the last digit the result file prints for `value` with `decimals`
//! decimals; it keeps at most five significant digits (34226.2 is printed as 34226).
inline double PrintedHalfUnit(double value, int decimals) {
    const double magnitude = std::fabs(value);
    const int integerDigits =
        magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    return 0.5 * std::pow(10.0, std::max(-decimals, integerDigits - 5));
}

inline const std::vector<std::string> kInputKeys = {"tube_diameter",
                                                    "tube_length",
                                                    "flow_rate",
                                                    "layers",
                                                    "length_divisions",
                                                    "eta0",
                                                    "sutterby_a",
                                                    "sutterby_b",
                                                    "shift_aa",
                                                    "shift_bb",
                                                    "density",
                                                    "specific_heat",
                                                    "thermal_conductivity",
                                                    "wall_temperature",
                                                    "initial_temperature",
                                                    "output"};

//! The keys of one entry of "stations", in order.
inline const std::vector<std::string> kStationKeys = {"z",
                                                      "pressure_drop",
                                                      "bulk_temperature",
                                                      "wall_shear_stress",
                                                      "wall_shear_rate",
                                                      "max_temperature",
                                                      "max_temperature_r",
                                                      "wall_heat_flux",
                                                      "wall_heat",
                                                      "dissipation"};

//! The entries of the residence-time table: t_min to 100 t_min, 20 per decade.
inline constexpr int kDistributionPoints = 41;

//! What a summary's "law" holds for the Sutterby law of the five material fields.
inline const std::vector<std::string> kSutterbyLawPaths = {
    "law.name",          "law.parameters.eta0", "law.parameters.A", "law.parameters.B",
    "law.parameters.AA", "law.parameters.BB",   "law.units.eta0",   "law.units.A",
    "law.units.B",       "law.units.AA",        "law.units.BB"};

//! The input keys of the five material fields, which a run of a law from elsewhere leaves
//! out.
inline bool IsMaterialInput(const std::string& key) {
    return key == "eta0" || key == "sutterby_a" || key == "sutterby_b" || key == "shift_aa" ||
           key == "shift_bb";
}

//! The paths a summary of `nodes` profile nodes and `stations` output stations holds, in
//! order; `errors` for the accurate solution's estimates; `brinkman` when the wall is not
//! at the inlet temperature; `lawPaths` those of "law"; `materialInputs` when the inputs
//! hold the five material fields.
inline std::vector<std::string> SummaryPaths(
    int nodes, int stations, bool errors, bool brinkman = true,
    const std::vector<std::string>& lawPaths = kSutterbyLawPaths, bool materialInputs = true,
    int warnings = 0) {
    std::vector<std::string> paths = {"solution"};
    for (const std::string& key : kInputKeys) {
        if (key != "layers" && key != "length_divisions" && key != "output") {
            paths.push_back("units." + key);
        }
    }
    if (errors) {
        paths.push_back("units.tolerance");
    }
    for (const char* key : {"r",
                            "pressure_drop",
                            "bulk_temperature",
                            "temperature",
                            "velocity",
                            "z",
                            "wall_shear_stress",
                            "wall_shear_rate",
                            "max_temperature",
                            "max_temperature_r",
                            "wall_heat_flux",
                            "wall_heat",
                            "dissipation",
                            "max_temperature_z",
                            "energy_balance_error",
                            "model_energy_balance_error",
                            "profile_reshaping_heat",
                            "min_residence_time",
                            "mean_residence_time",
                            "t",
                            "F",
                            "reynolds",
                            "peclet",
                            "graetz",
                            "brinkman",
                            "nahme"}) {
        paths.push_back(std::string("units.") + key);
    }
    for (const std::string& key : kInputKeys) {
        if (materialInputs || !IsMaterialInput(key)) {
            paths.push_back("inputs." + key);
        }
    }
    if (errors) {
        paths.push_back("inputs.tolerance");
    }
    paths.push_back("exit.pressure_drop");
    if (errors) {
        paths.push_back("exit.pressure_drop_error");
    }
    paths.push_back("exit.bulk_temperature");
    if (errors) {
        paths.push_back("exit.bulk_temperature_error");
    }
    for (int i = 0; i < nodes; ++i) {
        const std::string node = "exit.profile[" + std::to_string(i) + "].";
        paths.push_back(node + "r");
        paths.push_back(node + "temperature");
        if (errors) {
            paths.push_back(node + "temperature_error");
        }
        paths.push_back(node + "velocity");
        if (errors) {
            paths.push_back(node + "velocity_error");
        }
    }
    paths.insert(paths.end(), lawPaths.begin(), lawPaths.end());
    for (int j = 0; j < stations; ++j) {
        for (const std::string& key : kStationKeys) {
            paths.push_back("stations[" + std::to_string(j) + "]." + key);
        }
    }
    for (const char* key :
         {"max_temperature", "max_temperature_z", "max_temperature_r", "energy_balance_error",
          "model_energy_balance_error", "profile_reshaping_heat", "min_residence_time",
          "mean_residence_time"}) {
        paths.push_back(std::string("design.") + key);
    }
    for (int k = 0; k < kDistributionPoints; ++k) {
        const std::string point = "design.residence_time_distribution[" + std::to_string(k) + "].";
        paths.push_back(point + "t");
        paths.push_back(point + "F");
    }
    for (const char* key : {"reynolds", "peclet", "graetz", "brinkman", "nahme"}) {
        if (brinkman || std::string(key) != "brinkman") {
            paths.push_back(std::string("design.") + key);
        }
    }
    // An empty list of warnings has no scalar to print.
    for (int k = 0; k < warnings; ++k) {
        paths.push_back("warnings[" + std::to_string(k) + "]");
    }
    return paths;
}

//! The summary's outlet numbers against the result file's, to the file's printed
//! precision (one decimal for temperatures and pressures, two for velocities), for a
//! tube of 0.4 cm diameter in 4 layers.
inline void ExpectSummaryMatchesFile(const Flattened& summary, const ResultData& file) {
    ASSERT_EQ(file.Inputs.TubeDiameter, 0.4);
    ASSERT_EQ(file.Inputs.NumLayers, 4);
    ASSERT_EQ(file.ExitProfile.size(), 5u);
    const double drop = file.Stations.back().PressureDrop;
    EXPECT_NEAR(summary.Number("exit.pressure_drop"), drop, PrintedHalfUnit(drop, 1));
    EXPECT_NEAR(summary.Number("exit.bulk_temperature"), file.ExitMeanTemp,
                PrintedHalfUnit(file.ExitMeanTemp, 1));
    for (const ExitRow& row : file.ExitProfile) {
        SCOPED_TRACE(row.Node);
        const std::string node = "exit.profile[" + std::to_string(row.Node - 1) + "].";
        EXPECT_NEAR(summary.Number(node + "r"), 0.05 * (row.Node - 1), 1e-15);
        EXPECT_NEAR(summary.Number(node + "temperature"), row.Temp, PrintedHalfUnit(row.Temp, 1));
        EXPECT_NEAR(summary.Number(node + "velocity"), row.Velocity,
                    PrintedHalfUnit(row.Velocity, 2));
    }
}

}  // namespace vellmar::test
