// The accurate solution on flow curves with a kink, against an independent grid-converged
// solution of the same model (tests/data/kink-reference.toml, written by
// tools/reference/kink_reference.py: a multi-domain Chebyshev collocation with a domain
// boundary on the kink radius, sharing nothing with the solver). A power law with a lower
// shear-rate cut-off has a kink where the stress crosses the cut-off's: the profiles are not
// smooth at that radius, and an error estimate that assumes the smooth convergence of the
// radial grid can fall short of the true error there.
//
// For every case and tolerance, every stored number must lie within its error estimate of
// the reference (allowing for the reference's own, far smaller, uncertainty), and every
// estimate within the tolerance times the number's scale: the outlet pressure drop for
// pressures, the largest of |Tw|, |Tin|, |Tw - Tin| for temperatures, the outlet's largest
// velocity for velocities. The ratio of true error to estimate is printed for every number.
// A smooth law (the window's defaults) is among the cases as a check of the reference.

#include <gtest/gtest.h>

#include <toml++/toml.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "accurate/AccurateSolution.h"
#include "common/DefaultParameters.h"
#include "laws/PowerLaw.h"
#include "laws/SutterbyLaw.h"
#include "laws/TemperatureShift.h"

namespace vellmar {
namespace {

const char* const kReferenceFile = VELLMAR_TEST_DATA_DIR "/kink-reference.toml";

const toml::table& Reference() {
    static const toml::table root = toml::parse_file(kReferenceFile);
    return root;
}

const toml::table* FindCase(const std::string& name) {
    const toml::array* cases = Reference()["case"].as_array();
    if (cases == nullptr)
        return nullptr;
    for (const toml::node& node : *cases) {
        const toml::table* c = node.as_table();
        if (c != nullptr && (*c)["name"].value_or(std::string()) == name)
            return c;
    }
    return nullptr;
}

double Number(const toml::table& t, const char* key) {
    const auto value = t[key].value<double>();
    if (!value)
        throw std::runtime_error(std::string("kink reference: no number ") + key);
    return *value;
}

std::vector<double> Numbers(const toml::table& t, const std::string& key) {
    std::vector<double> out;
    const toml::array* a = t[key].as_array();
    if (a == nullptr)
        throw std::runtime_error("kink reference: no list " + key);
    for (const toml::node& n : *a)
        out.push_back(n.value<double>().value());
    return out;
}

std::unique_ptr<ViscosityLaw> LawOf(const toml::table& c) {
    const toml::table& law = *c["law"].as_table();
    const std::string kind = law["kind"].value_or(std::string());
    if (kind == "power-law") {
        return std::make_unique<PowerLaw>(
            Number(law, "K"), Number(law, "n"), Number(law, "cutoff"),
            TemperatureShift::Arrhenius(Number(law, "E_over_R"), Number(law, "T_ref")));
    }
    if (kind == "sutterby") {
        return std::make_unique<SutterbyLaw>(Number(law, "eta0"), Number(law, "A"),
                                             Number(law, "B"), Number(law, "AA"),
                                             Number(law, "BB"));
    }
    throw std::runtime_error("kink reference: unknown law " + kind);
}

RunParameters ParametersOf(const toml::table& c) {
    RunParameters p = testing::DefaultParameters();
    p.TubeDiameter = Number(c, "D");
    p.TubeLength = Number(c, "L");
    p.FlowRate = Number(c, "Q");
    p.InitialTemperature = Number(c, "Tin");
    p.WallTemperature = Number(c, "Tw");
    p.Density = Number(c, "rho");
    p.SpecificHeat = Number(c, "cp");
    p.ThermalConductivity = Number(c, "k");
    p.NumLengthDivisions = static_cast<int>(Number(c, "stations"));
    p.NumLayers = static_cast<int>(Number(c, "layers"));
    return p;
}

//! One compared number: the solution's value and estimate, the reference and its
//! uncertainty, and the scale its tolerance applies to [all in the number's unit].
struct Compared {
    std::string what;
    double value, estimate, reference, uncertainty, scale;
};

class KinkReference : public ::testing::TestWithParam<std::tuple<const char*, double>> {};

TEST_P(KinkReference, EstimatesBoundTheTrueErrorsWithinTheTolerance) {
    const std::string name = std::get<0>(GetParam());
    const double tolerance = std::get<1>(GetParam());
    const toml::table* c = FindCase(name);
    ASSERT_NE(c, nullptr) << "case " << name << " missing from " << kReferenceFile;
    const RunParameters p = ParametersOf(*c);
    const auto law = LawOf(*c);
    const auto result = std::make_unique<AccurateResult>();
    AccurateOptions options;
    options.tolerance = tolerance;
    SolveAccurate(p, *law, options, *result);
    const StationRecords& r = result->records;
    const int exit = r.StationCount;
    ASSERT_EQ(exit, p.NumLengthDivisions + 1);

    const double pScale = r.StationPressureDrop[exit];
    const double tScale = std::max({std::fabs(p.WallTemperature), std::fabs(p.InitialTemperature),
                                    std::fabs(p.WallTemperature - p.InitialTemperature)});
    const double uScale = r.StationVelocity[exit][1];
    std::vector<Compared> numbers;
    const auto pressure = Numbers(*c, "pressure_drop");
    const auto pressureU = Numbers(*c, "pressure_drop_uncertainty");
    const auto bulk = Numbers(*c, "bulk_temperature");
    const auto bulkU = Numbers(*c, "bulk_temperature_uncertainty");
    ASSERT_EQ(pressure.size(), static_cast<std::size_t>(exit - 1));
    ASSERT_EQ(bulk.size(), static_cast<std::size_t>(exit - 1));
    for (int j = 2; j <= exit; ++j) {
        const std::size_t k = static_cast<std::size_t>(j - 2);
        numbers.push_back({"P(z" + std::to_string(j - 1) + ")", r.StationPressureDrop[j],
                           result->pressureDropError[j - 1], pressure[k], pressureU[k], pScale});
        numbers.push_back({"Tb(z" + std::to_string(j - 1) + ")", r.StationBulkTemp[j],
                           result->bulkTempError[j - 1], bulk[k], bulkU[k], tScale});
    }
    const auto radii = Numbers(*c, "radius_index");
    const auto temp = Numbers(*c, "exit_temperature");
    const auto tempU = Numbers(*c, "exit_temperature_uncertainty");
    const auto vel = Numbers(*c, "exit_velocity");
    const auto velU = Numbers(*c, "exit_velocity_uncertainty");
    for (std::size_t m = 0; m < radii.size(); ++m) {
        const int i = static_cast<int>(radii[m]);
        const std::string at = "(r" + std::to_string(i) + "/" + std::to_string(p.NumLayers) + ")";
        numbers.push_back({"T" + at, r.StationTemp[exit][i + 1], result->exitTempError[i], temp[m],
                           tempU[m], tScale});
        numbers.push_back({"u" + at, r.StationVelocity[exit][i + 1], result->exitVelocityError[i],
                           vel[m], velU[m], uScale});
    }
    ASSERT_EQ(result->sections.size(), 1u);
    numbers.push_back({"Tmax", result->sections[0].maxTemp, result->sections[0].maxTempError,
                       Number(*c, "max_temperature"), Number(*c, "max_temperature_uncertainty"),
                       tScale});

    double worst = 0.0;
    for (const Compared& n : numbers) {
        const double error = std::fabs(n.value - n.reference);
        const double ratio = n.estimate > 0.0
                                 ? error / n.estimate
                                 : (error > 0.0 ? std::numeric_limits<double>::infinity() : 0.0);
        worst = std::max(worst, ratio);
        std::printf(
            "%-14s %-9s tol %.0e: value %.12g ref %.12g error %.2e estimate %.2e "
            "(true/estimate %.3g, estimate/allowance %.3g)\n",
            name.c_str(), n.what.c_str(), tolerance, n.value, n.reference, error, n.estimate, ratio,
            n.estimate / (tolerance * n.scale));
        // The reference's own uncertainty is at least thirty times below the allowance.
        EXPECT_LE(n.uncertainty, tolerance * n.scale / 30.0) << n.what << ": reference too rough";
        EXPECT_LE(error, n.estimate + n.uncertainty)
            << name << " " << n.what << " at tolerance " << tolerance << ": true error " << error
            << " beyond its estimate " << n.estimate;
        EXPECT_LE(n.estimate, tolerance * n.scale)
            << name << " " << n.what << " at tolerance " << tolerance << ": estimate " << n.estimate
            << " misses the tolerance";
    }
    std::printf("%-14s tol %.0e: worst true/estimate %.3g over %zu numbers\n", name.c_str(),
                tolerance, worst, numbers.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, KinkReference,
                         ::testing::Combine(::testing::Values("cutoff-20", "cutoff-0.5",
                                                              "cutoff-leaves", "sutterby-default"),
                                            ::testing::Values(1e-4, 1e-5, 1e-6, 1e-7)),
                         [](const ::testing::TestParamInfo<KinkReference::ParamType>& info) {
                             std::string name = std::get<0>(info.param);
                             for (char& ch : name)
                                 if (ch == '-' || ch == '.')
                                     ch = '_';
                             char tol[16];
                             std::snprintf(tol, sizeof tol, "%.0e", std::get<1>(info.param));
                             std::string t = tol;
                             std::replace(t.begin(), t.end(), '-', 'm');
                             return name + "_tol" + t;
                         });

}  // namespace
}  // namespace vellmar
