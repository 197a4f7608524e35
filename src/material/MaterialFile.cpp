/*
 * Turns the TOML text of a material into a Material with a ready law object, and writes a Material
 * as TOML text in cgs units. The public readers all end in MaterialReader::Read, which picks a row
 * from a table of laws; the row decides which keys are allowed, how they convert and what limits
 * hold. The order is fixed: units before values, values before the law, the law before its
 * uncertainty. The reader notes the line and conversion factor of each parameter on the way, and
 * later checks look them up. Faults in the text are thrown as MaterialError.
 */
#include "material/MaterialFile.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "files/TomlText.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/CrossWlfLaw.h"
#include "laws/ParameterLimits.h"
#include "laws/PowerLaw.h"
#include "laws/ShiftedLaw.h"
#include "laws/SutterbyLaw.h"
#include "laws/Units.h"
#include "material/MaterialTable.h"
#include "material/MaterialUncertainty.h"

namespace vellmar {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A material file is at most a page or two of text; anything far larger is no material file,
// and is refused before it fills the memory.
constexpr std::size_t kMaxMaterialFileBytes = 1u << 20;

// What a value measures decides how an SI value is converted; temperatures are in K and
// times in s in both systems.
enum class Quantity {
    Plain,                 // [-], [K], [s], [1/s]
    Stress,                // Pa → gf/cm²
    Viscosity,             // Pa·s → gf·s/cm²
    Consistency,           // Pa·sⁿ → gf·sⁿ/cm²
    TemperaturePerStress,  // K/Pa → K·cm²/gf
    Density,               // kg/m³ → g/cm³
    SpecificHeat,          // J/(kg·K) → cal/(g·℃)
    Conductivity           // W/(m·K) → cal/(cm·s·℃)
};

// The model's calorie [J]: 42723 gf·cm of mechanical work, 42723 × 980.665 erg.
constexpr double kJoulePerCalorie = 42723.0 * 980.665e-7;

// The result multiplies an SI value: 1000 Pa·s times 10 / 980.665 is 10.1972 gf·s/cm². A quantity
// added to the enumeration without a case here is taken over unconverted, as Plain is.
double SiFactor(Quantity quantity) {
    switch (quantity) {
        case Quantity::Stress:
        case Quantity::Viscosity:
        // One factor serves every exponent n, because the time unit is the second in both systems
        // and only the stress part of Pa·sⁿ changes.
        case Quantity::Consistency:
            return units::kGfPerCm2PerPascal;
        // The stress stands in the denominator, so the stress factor is inverted: 1 K/Pa is
        // 98.0665 K·cm²/gf.
        case Quantity::TemperaturePerStress:
            return 1.0 / units::kGfPerCm2PerPascal;
        case Quantity::Density:
            return 1e-3;  // 1 kg/m³ = 1e-3 g/cm³
        // With the calorie at 4.18970 J, 2000 J/(kg·K) is 2 J/(g·K) and becomes 0.4774 cal/(g·℃).
        case Quantity::SpecificHeat:
            return 1e-3 / kJoulePerCalorie;  // 1 J/(kg·K) = 1e-3 J/(g·K)
        // For example 0.2 W/(m·K) is 0.002 J/(cm·s·K) and becomes 4.774e-4 cal/(cm·s·℃).
        case Quantity::Conductivity:
            return 1e-2 / kJoulePerCalorie;  // 1 W/(m·K) = 1e-2 J/(cm·s·K)
        case Quantity::Plain:
            break;
    }
    return 1.0;
}

//! The unit a converted value is held in, for messages.
const char* CgsUnit(Quantity quantity) {
    // Each text starts with a blank, because Parameter appends it straight to the number; Plain
    // has no unit and gives an empty text.
    switch (quantity) {
        case Quantity::Stress:
            return " gf/cm2";
        case Quantity::Viscosity:
            return " gf.s/cm2";
        case Quantity::Consistency:
            return " gf.s^n/cm2";
        case Quantity::TemperaturePerStress:
            return " K.cm2/gf";
        case Quantity::Density:
            return " g/cm3";
        case Quantity::SpecificHeat:
            return " cal/(g.degC)";
        case Quantity::Conductivity:
            return " cal/(cm.s.degC)";
        case Quantity::Plain:
            break;
    }
    return "";
}

//! Whether `value` is a double the laws can compute with: finite, and zero or of at least
//! the smallest normal magnitude. A subnormal value has lost its precision and turns into
//! 0 or infinity in the first product or quotient.
bool Representable(double value) {
    // Zero passes here because some parameters may be 0, and it is their limits that decide.
    // CheckProduct, where a zero means underflow, excludes it separately. DBL_MIN is about
    // 2.2e-308.
    return std::isfinite(value) && (value == 0.0 || std::fabs(value) >= DBL_MIN);
}

using limits::kIndex;
using limits::kNonNegative;
using limits::kPositive;
using limits::kPositiveIndex;
// Not constexpr, unlike its neighbours, since its value comes from a function call.
const Limits kWlfConstant = limits::WlfConstant();
//! 1 ≤ α: at 1 the Ellis curve is Newtonian (η0/2), above it the curve thins towards the
//! slope 1/α − 1 at high stresses.
constexpr Limits kEllisExponent{1.0, true, limits::kInf, false};

// One key that a law or shift reads. The key is both the TOML key and, for a law, the name under
// which BuildLaw finds the value, so the two must be spelled alike. The limits apply to the value
// after conversion into cgs.
struct ParameterSpec {
    const char* key;
    Quantity quantity;
    Limits limits;
};

// One law as the file names it. The parameter list drives the reading, the check for unknown keys
// and the list of keys in messages. The shift member says whether a [shift] table is refused,
// demanded or left to the file.
struct LawSpec {
    const char* name;
    std::vector<ParameterSpec> parameters;
    enum class ShiftTable { None, Required, Optional } shift;
};

//! The Sutterby law's parameters with the ranges every reader of them shares.
std::vector<ParameterSpec> SutterbyParameters() {
    // Matched by position with SutterbyLimits: the first entry there has to be the viscosity eta0,
    // the others take no conversion. The loop runs over SutterbyLimits, so this array needs an
    // entry for each of its elements.
    const Quantity quantities[] = {Quantity::Viscosity, Quantity::Plain, Quantity::Plain,
                                   Quantity::Plain, Quantity::Plain};
    std::vector<ParameterSpec> parameters;
    for (std::size_t k = 0; k < SutterbyLimits().size(); ++k) {
        parameters.push_back({SutterbyLimits()[k].key, quantities[k], SutterbyLimits()[k].limits});
    }
    return parameters;
}

const std::vector<LawSpec>& LawSpecs() {
    // Built once, on the first call, and never changed, so the pointers that Read keeps to its
    // rows stay valid. A new law also needs a branch in BuildLaw and in CheckProducts: both treat
    // a name they do not know as the power law, and BuildLaw would then read absent keys as 0.
    static const std::vector<LawSpec> specs{
        {"sutterby", SutterbyParameters(), LawSpec::ShiftTable::None},
        {"cross-wlf",
         {{"n", Quantity::Plain, kIndex},
          {"tau_star", Quantity::Stress, kPositive},
          {"D1", Quantity::Viscosity, kPositive},
          {"D2", Quantity::Plain, kPositive},
          {"D3", Quantity::TemperaturePerStress, kNonNegative},
          {"A1", Quantity::Plain, kWlfConstant},
          {"A2", Quantity::Plain, kPositive}},
         LawSpec::ShiftTable::None},
        {"carreau-yasuda",
         {{"eta0", Quantity::Viscosity, kPositive},
          {"eta_inf", Quantity::Viscosity, kNonNegative},
          {"lambda", Quantity::Plain, kNonNegative},
          {"a", Quantity::Plain, kPositive},
          {"n", Quantity::Plain, kIndex}},
         LawSpec::ShiftTable::Required},
        {"power-law",
         {{"K", Quantity::Consistency, kPositive},
          {"n", Quantity::Plain, kPositiveIndex},
          {"shear_rate_cutoff", Quantity::Plain, kPositive}},
         LawSpec::ShiftTable::Optional},
        {"cross",
         {{"eta0", Quantity::Viscosity, kPositive},
          {"tau_star", Quantity::Stress, kPositive},
          {"n", Quantity::Plain, kIndex}},
         LawSpec::ShiftTable::Optional},
        {"carreau",
         {{"eta0", Quantity::Viscosity, kPositive},
          {"eta_inf", Quantity::Viscosity, kNonNegative},
          {"lambda", Quantity::Plain, kNonNegative},
          {"n", Quantity::Plain, kIndex}},
         LawSpec::ShiftTable::Optional},
        {"ellis",
         {{"eta0", Quantity::Viscosity, kPositive},
          {"tau_half", Quantity::Stress, kPositive},
          {"alpha", Quantity::Plain, kEllisExponent}},
         LawSpec::ShiftTable::Optional},
    };
    return specs;
}

//! The Sutterby flow curve alone, for a Sutterby material whose shift is a [shift] table
//! rather than its own AA and BB.
const LawSpec& SutterbyCurveSpec() {
    // Takes the first three Sutterby parameters by position, which must be eta0, A and B, the
    // names BuildLaw looks up. With AA and BB left out, CheckRootKeys refuses them beside a
    // [shift] table, so that a file cannot give two shifts at once.
    static const LawSpec spec{
        "sutterby",
        {SutterbyParameters()[0], SutterbyParameters()[1], SutterbyParameters()[2]},
        LawSpec::ShiftTable::Required};
    return spec;
}

// Gives the names in table order, quoted and separated by commas, such as "sutterby", "cross-wlf",
// for the messages about a missing or unknown law.
std::string LawNames() {
    std::string names;
    for (const LawSpec& spec : LawSpecs()) {
        names += (names.empty() ? "\"" : ", \"") + std::string(spec.name) + "\"";
    }
    return names;
}

std::string NumberText(double value) {
    return ShortestNumberText(value);
}

int LineOf(const toml::node& node) {
    return static_cast<int>(node.source().begin.line);
}

// Reads one file's root table into a Material; every fault names the file, line and key.
class MaterialReader {
  public:
    //! `prefix` goes before every key a message names, and `missingLine` is the line blamed
    //! for a key missing from the table: 1 for a file's root, the header of a table
    //! embedded in another document.
    MaterialReader(const std::string& file, const toml::table& root, std::string prefix = {},
                   int missingLine = 1)
        : file_(file), root_(root), prefix_(std::move(prefix)), missingLine_(missingLine) {}

    // Reads the whole table and stops at the first fault, which is thrown. The steps depend on
    // each other through si_, lines_ and factors_, so their order matters. A reader serves for one
    // table only, since these fields are not reset.
    Material Read() {
        Material material;
        material.file = file_;
        const std::string lawName =
            Text(root_, "law", missingLine_, "name the law, one of " + LawNames());
        // The key is present and a text at this point, because Text throws otherwise, so the node
        // can be dereferenced.
        const int lawLine = LineOf(*root_.get("law"));
        const LawSpec* spec = nullptr;
        for (const LawSpec& candidate : LawSpecs()) {
            if (lawName == candidate.name) {
                spec = &candidate;
            }
        }
        if (spec == nullptr) {
            Fail(lawLine, "law", "law \"" + lawName + "\" is unknown; the laws are " + LawNames());
        }
        // One law name stands for two forms: with a [shift] table the curve of three parameters,
        // without it the law of five with its own shift. The choice has to come before
        // CheckRootKeys, which judges the keys by the chosen form.
        if (lawName == "sutterby" && root_.get("shift") != nullptr) {
            spec = &SutterbyCurveSpec();
        }
        // Must come before the first call of Parameter: si_ starts as false, and SI values read
        // earlier would be taken for cgs.
        ReadUnits(material);
        // Runs before the values are read, so that a misspelt key is reported at its own line as
        // unknown and not as a missing parameter at the line of the law.
        CheckRootKeys(*spec);
        if (const toml::node* name = root_.get("name")) {
            material.name = Text(root_, "name", LineOf(*name), {});
        }
        if (const toml::node* source = root_.get("source")) {
            material.source = Text(root_, "source", LineOf(*source), {});
        }

        std::map<std::string, double> values;
        // Each parameter in the list is required; one that is absent is blamed on the line that
        // names the law.
        for (const ParameterSpec& parameter : spec->parameters) {
            values[parameter.key] = Parameter(root_, "", parameter, lawLine, spec->name);
        }
        TemperatureShift shift;
        const toml::node* shiftNode = root_.get("shift");
        if (spec->shift == LawSpec::ShiftTable::Required && shiftNode == nullptr) {
            Fail(lawLine, "shift",
                 "a " + std::string(spec->name) +
                     " material needs a [shift] table with its kind, " + ShiftKindNames());
        }
        // A [shift] table gets here only for a law that takes one, since CheckRootKeys has refused
        // it for the others. Without a table the shift keeps its default, no dependence on
        // temperature.
        if (shiftNode != nullptr) {
            shift = ReadShift(*shiftNode);
        }
        // Building checks how the values fit together, such as eta_inf below eta0. Only then can
        // CheckProducts evaluate the finished law.
        material.law = BuildLaw(*spec, values, shift, lawLine);
        CheckProducts(*spec, *material.law, values, shift);
        if (const toml::node* range = root_.get("range")) {
            ReadRanges(*range, material);
        }
        if (const toml::node* thermal = root_.get("thermal")) {
            ReadThermal(*thermal, material);
        }
        // Comes after the law and the shift, because it compares the listed keys with material.law
        // and looks up the factors that reading the parameters has stored.
        if (const toml::node* uncertainty = root_.get("uncertainty")) {
            ReadUncertainty(*uncertainty, material);
        }
        return material;
    }

  private:
    [[noreturn]] void Fail(int line, const std::string& key, const std::string& what) const {
        throw MaterialError(file_, line, prefix_ + key, what);
    }

    // Returns the text under the key, or throws if it is absent or of another type. The
    // missingLine and hint arguments matter only for an absent key, so callers that have already
    // found the node pass an empty hint.
    std::string Text(const toml::table& table, const std::string& key, int missingLine,
                     const std::string& hint) const {
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            Fail(missingLine, key, "is missing: " + hint);
        }
        const auto* text = node->as_string();
        if (text == nullptr) {
            Fail(LineOf(*node), key, "must be a text in double quotes");
        }
        return text->get();
    }

    void ReadUnits(Material& material) {
        const toml::node* node = root_.get("units");
        if (node == nullptr) {
            Fail(missingLine_, "units",
                 "is missing: name the unit system, units = \"SI\" or units = \"cgs\"");
        }
        // The node exists, so this call can only fail on a value that is not a text, and the empty
        // hint is never shown.
        const std::string units = Text(root_, "units", missingLine_, {});
        if (units == "SI" || units == "cgs") {
            material.units = units;
            si_ = units == "SI";
            return;
        }
        Fail(LineOf(*node), "units",
             "unit system \"" + units +
                 "\" is not one of \"SI\" (Pa.s, Pa, K, s) or \"cgs\" "
                 "(gf.s/cm2, gf/cm2, K, s)");
    }

    // Goes through what the file contains, not through what the law needs; missing keys are found
    // later, by Parameter. Tables such as [range] are checked here by name only, and their own
    // readers check what is inside.
    void CheckRootKeys(const LawSpec& spec) const {
        for (auto&& [key, node] : root_) {
            const std::string name(key.str());
            bool known = name == "law" || name == "units" || name == "name" || name == "source" ||
                         name == "range" || name == "thermal" || name == "uncertainty" ||
                         (name == "shift" && spec.shift != LawSpec::ShiftTable::None);
            for (const ParameterSpec& parameter : spec.parameters) {
                known = known || name == parameter.key;
            }
            if (!known) {
                std::string keys;
                for (const ParameterSpec& parameter : spec.parameters) {
                    keys += (keys.empty() ? "" : ", ") + std::string(parameter.key);
                }
                if (spec.shift != LawSpec::ShiftTable::None) {
                    keys += ", [shift]";
                }
                Fail(static_cast<int>(key.source().begin.line), name,
                     "is not a key of a " + std::string(spec.name) + " material; its keys are " +
                         keys + " (and name, source, [range], [thermal])");
            }
        }
    }

    // A number (a TOML float or integer) converted to cgs and within its limits there. The
    // limits are checked on the converted value, the value the laws compute with; the
    // message shows the value as written.
    double Parameter(const toml::table& table, const std::string& prefix,
                     const ParameterSpec& parameter, int missingLine, const std::string& owner) {
        const std::string key = prefix + parameter.key;
        const toml::node* node = table.get(parameter.key);
        if (node == nullptr) {
            Fail(missingLine, key, "is missing: a " + owner + " needs " + parameter.key);
        }
        const int line = LineOf(*node);
        // Noted before any check, under the key with its table prefix, as in "shift.T_ref".
        // RefusePressureTerm and CheckProduct take the line from here, so they may only blame keys
        // that have passed through this function.
        lines_[key] = line;
        const double written = Number(*node, key);
        const double factor = si_ ? SiFactor(parameter.quantity) : 1.0;
        // Kept under the same full key for Factor, which ReadUncertainty calls.
        factors_[key] = factor;
        // Both numbers have to be checked: 1e-306 Pa·s is a normal double as written, but times
        // 0.0101972 it is 1.02e-308 gf·s/cm², below the smallest normal double, and is refused.
        const double value = written * factor;
        // A value the conversion turned to 0 has underflowed as surely as a subnormal one.
        if (!Representable(written) || !Representable(value) ||
            (value == 0.0) != (written == 0.0)) {
            // Names the converted value only if there was a conversion. The factor is exactly 1.0
            // for cgs files and plain quantities, so the comparison needs no tolerance.
            const std::string converted = factor == 1.0 ? std::string()
                                                        : " converts to " + NumberText(value) +
                                                              CgsUnit(parameter.quantity) + " and";
            Fail(line, key,
                 NumberText(written) + converted +
                     (std::isfinite(value)
                          ? " is below the smallest normal double, " + NumberText(DBL_MIN)
                          : std::string(" is beyond the largest double")) +
                     ": too " + (std::isfinite(value) ? "small" : "large") +
                     " to compute the law with");
        }
        if (!Within(value, parameter.limits)) {
            Fail(line, key,
                 NumberText(written) + " is out of its physical range " +
                     LimitsText(parameter.key, parameter.limits));
        }
        return value;
    }

    // Accepts a TOML integer as well, so that n = 1 works like n = 1.0. TOML also has literals for
    // infinity and NaN, which are floats to the parser and are refused here, before the arithmetic
    // and the comparisons of the callers.
    double Number(const toml::node& node, const std::string& key) const {
        double value = 0.0;
        if (const auto* real = node.as_floating_point()) {
            value = real->get();
        } else if (const auto* integer = node.as_integer()) {
            value = static_cast<double>(integer->get());
        } else {
            Fail(LineOf(node), key, "must be a number");
        }
        if (!std::isfinite(value)) {
            Fail(LineOf(node), key, "must be a finite number");
        }
        return value;
    }

    // Selects the parameter list by kind, refuses keys outside it, reads the values and calls the
    // matching factory. The list is filled before the loop over the keys, because that loop uses
    // it both to judge a key and to name the allowed ones.
    TemperatureShift ReadShift(const toml::node& node) {
        const auto* table = node.as_table();
        if (table == nullptr) {
            Fail(LineOf(node), "shift", "must be a table: [shift] with its kind and parameters");
        }
        const int line = LineOf(node);
        const std::string kind = Text(*table, "kind", line, ShiftKindNames());
        std::vector<ParameterSpec> parameters;
        if (kind == "arrhenius") {
            parameters = {{"E_over_R", Quantity::Plain, kNonNegative},
                          {"T_ref", Quantity::Plain, kPositive}};
        } else if (kind == "wlf") {
            parameters = {{"C1", Quantity::Plain, kWlfConstant},
                          {"C2", Quantity::Plain, kPositive},
                          {"T_ref", Quantity::Plain, kPositive}};
        } else if (kind == "exponential") {
            parameters = {{"beta", Quantity::Plain, kNonNegative},
                          {"T_ref", Quantity::Plain, kPositive}};
        } else if (kind == "sutterby") {
            parameters = {{"AA", Quantity::Plain, kNonNegative},
                          {"BB", Quantity::Plain, limits::Exponent()}};
        } else if (kind == "cross-wlf") {
            parameters = {{"D2", Quantity::Plain, kPositive},
                          {"A1", Quantity::Plain, kWlfConstant},
                          {"A2", Quantity::Plain, kPositive}};
        } else if (kind != "none") {
            // Reached only by a kind that is none of the known names. The kind "none" passes with
            // an empty list, so that any other key beside it is refused.
            Fail(LineOf(*table->get("kind")), "shift.kind",
                 "shift \"" + kind + "\" is unknown; the shifts are " + ShiftKindNames(false));
        }
        for (auto&& [key, value] : *table) {
            const std::string name(key.str());
            // D3 is let through for a Cross–WLF shift without being in the list: the list holds
            // required keys, and D3 may be left out.
            bool known = name == "kind" || (kind == "cross-wlf" && name == "D3");
            std::string keys;
            for (const ParameterSpec& parameter : parameters) {
                known = known || name == parameter.key;
                keys += ", " + std::string(parameter.key);
            }
            if (!known) {
                Fail(static_cast<int>(key.source().begin.line), "shift." + name,
                     "is not a key of a " + kind + " shift; its keys are kind" + keys);
            }
        }
        std::vector<double> values;
        // Values are collected in list order and passed on by position, so the order of each list
        // above must be that of the factory's arguments: D2, A1, A2 for CrossWlf, but C1, C2,
        // T_ref for Wlf.
        for (const ParameterSpec& parameter : parameters) {
            values.push_back(Parameter(*table, "shift.", parameter, line, kind + " shift"));
        }
        if (kind == "cross-wlf") {
            if (table->get("D3") != nullptr) {
                // Read through Parameter even though only 0 is accepted, because that checks the
                // type and notes the line which RefusePressureTerm needs for its message.
                const double d3 = Parameter(*table, "shift.",
                                            {"D3", Quantity::TemperaturePerStress, kNonNegative},
                                            line, kind + " shift");
                RefusePressureTerm(d3, "shift.D3");
            }
        }
        if (kind == "arrhenius") {
            return TemperatureShift::Arrhenius(values[0], values[1]);
        }
        if (kind == "wlf") {
            return TemperatureShift::Wlf(values[0], values[1], values[2]);
        }
        if (kind == "exponential") {
            return TemperatureShift::Exponential(values[0], values[1]);
        }
        if (kind == "sutterby") {
            return TemperatureShift::Sutterby(values[0], values[1]);
        }
        if (kind == "cross-wlf") {
            return TemperatureShift::CrossWlf(values[0], values[1], values[2]);
        }
        // Only the kind "none" gets here, and the default shift leaves the flow curve independent
        // of temperature.
        return {};
    }

    // The tube-flow model carries no absolute pressure, so a Cross–WLF pressure term would be
    // silently evaluated at p = 0; a set that has one is refused instead.
    void RefusePressureTerm(double d3, const std::string& key) const {
        // An exact comparison with 0 is enough: Parameter refuses a value that is not zero as
        // written but becomes zero on conversion. The line lookup needs the key to have been read
        // through Parameter.
        if (d3 != 0.0) {
            Fail(lines_.at(key), key,
                 "pressure dependence D3 = " + NumberText(d3) +
                     " K.cm2/gf is not supported: the tube-flow model has no absolute pressure; "
                     "give D3 = 0 (or leave it out of the [shift] table)");
        }
    }

    static std::string ShiftKindNames(bool withKey = true) {
        const char* kinds[] = {"none", "arrhenius", "wlf", "exponential", "sutterby", "cross-wlf"};
        std::string names = withKey ? "kind = one of " : "";
        // With the key the text serves as the hint for a missing kind; without it, it continues
        // the sentence about an unknown one. Comparing pointers finds the first name, since k is a
        // copy of the array's element.
        for (const char* k : kinds) {
            names += std::string(k == kinds[0] ? "" : ", ") + "\"" + k + "\"";
        }
        return names;
    }

    // Creates the law object from the converted values. The map is not const because operator[] is
    // used, which inserts 0 for a name it does not hold; a key misspelt here would therefore give
    // a zero parameter and no error.
    std::unique_ptr<ViscosityLaw> BuildLaw(const LawSpec& spec, std::map<std::string, double>& v,
                                           const TemperatureShift& shift, int lawLine) const {
        const std::string name = spec.name;
        // Has to stand before the plain Sutterby branch, which tests the name alone. This form has
        // no AA and BB in the map, and the other branch would read them as 0.
        if (name == "sutterby" && spec.shift == LawSpec::ShiftTable::Required) {
            return std::make_unique<ShiftedLaw>(
                std::make_unique<SutterbyCurve>(v["eta0"], v["A"], v["B"]), shift);
        }
        if (name == "sutterby") {
            return std::make_unique<SutterbyLaw>(v["eta0"], v["A"], v["B"], v["AA"], v["BB"]);
        }
        if (name == "cross") {
            return std::make_unique<ShiftedLaw>(
                std::make_unique<CrossCurve>(v["eta0"], v["tau_star"], v["n"]), shift);
        }
        if (name == "ellis") {
            return std::make_unique<ShiftedLaw>(
                std::make_unique<EllisCurve>(v["eta0"], v["tau_half"], v["alpha"]), shift);
        }
        if (name == "carreau") {
            // Limits look at one value at a time, so the relation between two values is checked
            // here. Equal viscosities are refused as well. The node for the message exists,
            // because eta_inf is a required key of this law.
            if (!(v["eta_inf"] < v["eta0"])) {
                Fail(LineOf(*root_.get("eta_inf")), "eta_inf",
                     "must be below eta0: the law thins from eta0 towards eta_inf");
            }
            // The Carreau law is the Carreau–Yasuda law with a = 2.
            return std::make_unique<CarreauYasudaLaw>(v["eta0"], v["eta_inf"], v["lambda"], 2.0,
                                                      v["n"], shift);
        }
        if (name == "cross-wlf") {
            // Past this call D3 is 0, so the law is built without a pressure term. D3 is a
            // required key of this law, unlike in a [shift] table, so its line is known.
            RefusePressureTerm(v["D3"], "D3");
            return std::make_unique<CrossWlfLaw>(v["n"], v["tau_star"], v["D1"], v["D2"], v["D3"],
                                                 v["A1"], v["A2"]);
        }
        if (name == "carreau-yasuda") {
            if (!(v["eta_inf"] < v["eta0"])) {
                Fail(LineOf(*root_.get("eta_inf")), "eta_inf",
                     "must be below eta0: the law thins from eta0 towards eta_inf");
            }
            return std::make_unique<CarreauYasudaLaw>(v["eta0"], v["eta_inf"], v["lambda"], v["a"],
                                                      v["n"], shift);
        }
        (void)lawLine;
        // The power law has no test of its own name: it is whatever remains after the branches
        // above.
        return std::make_unique<PowerLaw>(v["K"], v["n"], v["shear_rate_cutoff"], shift);
    }

    // Each value may be a normal double and the law still not computable: a product of two
    // values (a rate τ*/D1, a viscous heating η·γ²) can underflow or overflow. The law is
    // evaluated at its own characteristic shear rate, where viscosity, stress and heating
    // are of their typical size, and the shift at high temperatures, where it is smallest;
    // each must be a normal double. `key` is the value the message blames.
    void CheckProducts(const LawSpec& spec, const ViscosityLaw& law,
                       std::map<std::string, double>& v, const TemperatureShift& shift) const {
        // Chooses for each law the rate at which its curve bends and the parameters to blame. For
        // the Cross law with tau_star = 0.3 gf/cm² and eta0 = 10 gf·s/cm² the rate is 0.03 1/s.
        const std::string name = spec.name;
        if (name == "sutterby") {
            CheckRate(law, "B", "1/B", 1.0 / v["B"], "eta0");
        } else if (name == "cross-wlf") {
            CheckRate(law, "tau_star", "tau_star/D1", v["tau_star"] / v["D1"], "D1");
        } else if (name == "cross") {
            CheckRate(law, "tau_star", "tau_star/eta0", v["tau_star"] / v["eta0"], "eta0");
        } else if (name == "ellis") {
            CheckRate(law, "tau_half", "tau_half/eta0", v["tau_half"] / v["eta0"], "eta0");
        } else if (name == "carreau-yasuda" || name == "carreau") {
            // λ = 0 is a Newtonian fluid of viscosity η0, which has no rate of its own.
            if (v["lambda"] > 0.0) {
                CheckRate(law, "lambda", "1/lambda", 1.0 / v["lambda"], "eta0");
            }
        } else {
            CheckRate(law, "shear_rate_cutoff", "shear_rate_cutoff", v["shear_rate_cutoff"], "K");
        }
        if (shift.kind() == TemperatureShift::Kind::Arrhenius) {
            // ln aT = E/R (1/T - 1/Tref) falls towards -E/R / Tref as T grows.
            CheckProduct("shift.E_over_R", "the shift factor's limit at high temperatures",
                         "exp(-E_over_R/T_ref)", "", std::exp(-shift.EOverR() / shift.TRef()));
        }
    }

    // The rate's faults are blamed on `key`, the faults of the law's values there on
    // `viscosityKey`, the parameter that sets the law's scale of viscosity.
    void CheckRate(const ViscosityLaw& law, const std::string& key, const std::string& formula,
                   double rate, const std::string& viscosityKey) const {
        // Puts brackets round a quotient so that the power applies to all of it: "tau_star/D1"
        // becomes "(tau_star/D1)^2", while "shear_rate_cutoff" stays as it is.
        const std::string g =
            formula.find('/') == std::string::npos ? formula : "(" + formula + ")";
        // The checks go from the simple to the composed product, and the first failure throws, so
        // the message names the earliest cause. A rate of 1e200 passes this one and fails the
        // next, where its square overflows.
        CheckProduct(key, "the law's characteristic shear rate", formula, " 1/s", rate);
        // The viscous heating η·γ² takes the rate's square.
        CheckProduct(key, "the square of its characteristic shear rate", g + "^2", " 1/s2",
                     rate * rate);
        // Evaluated only after the rate and its square have proved to be normal doubles, so a
        // fault found from here on is put down to the viscosity parameter.
        const double viscosity = law.ReferenceViscosity(rate);
        CheckProduct(viscosityKey, "the viscosity at the law's characteristic shear rate",
                     "eta(" + formula + ")", " gf.s/cm2", viscosity);
        CheckProduct(viscosityKey, "the stress there", "eta*" + g, " gf/cm2", viscosity * rate);
        CheckProduct(viscosityKey, "the viscous heating there", "eta*" + g + "^2", " gf/(cm2.s)",
                     viscosity * rate * rate);
    }

    void CheckProduct(const std::string& key, const std::string& what, const std::string& formula,
                      const char* unit, double value) const {
        // Unlike a parameter as written, a product may not be 0: its factors were meant to give a
        // value, so a zero is reported as an underflow.
        if (Representable(value) && value != 0.0) {
            return;
        }
        // Written as a negation so that NaN counts as too large, along with both infinities.
        const bool large = !(std::fabs(value) < kInf);
        Fail(lines_.at(key), key,
             what + ", " + formula + " = " + NumberText(value) + unit + ", " +
                 (large ? "overflows" : "underflows") + " a double: the value is too " +
                 (large ? "large" : "small") + " to compute the law with");
    }

    // [thermal]: the melt's density, specific heat and conductivity, each optional and each
    // with the text of its source ("density_source", ...).
    void ReadThermal(const toml::node& node, Material& material) {
        const auto* table = node.as_table();
        if (table == nullptr) {
            Fail(LineOf(node), "thermal",
                 "must be a table: [thermal] with density, specific_heat and conductivity");
        }
        // Ties a key to its conversion and to the member of the material it fills, so that one
        // loop treats all the properties. The pointers go into the caller's material, which
        // outlives this table.
        struct Property {
            const char* key;
            Quantity quantity;
            std::optional<ThermalProperty>* into;
        };
        const Property properties[] = {
            {"density", Quantity::Density, &material.thermal.density},
            {"specific_heat", Quantity::SpecificHeat, &material.thermal.specificHeat},
            {"conductivity", Quantity::Conductivity, &material.thermal.conductivity}};
        for (auto&& [key, value] : *table) {
            // Checking the keys first means that a misspelt property is reported by its own name;
            // since each property is optional, it would otherwise go unnoticed.
            const std::string name(key.str());
            bool known = false;
            for (const Property& p : properties) {
                known = known || name == p.key || name == std::string(p.key) + "_source";
            }
            if (!known) {
                Fail(static_cast<int>(key.source().begin.line), "thermal." + name,
                     "is not a key of [thermal]; its keys are density, specific_heat and "
                     "conductivity, each with its _source");
            }
        }
        for (const Property& p : properties) {
            const std::string sourceKey = std::string(p.key) + "_source";
            if (table->get(p.key) == nullptr) {
                // A source without its value is refused rather than dropped, since it most likely
                // means that the value was forgotten or misspelt.
                if (const toml::node* orphan = table->get(sourceKey)) {
                    Fail(
                        LineOf(*orphan), "thermal." + sourceKey,
                        std::string("names the source of a ") + p.key + " the table does not give");
                }
                continue;
            }
            ThermalProperty property;
            // The value goes through the same conversion, underflow check and limits as a law
            // parameter, and must be above 0. Its key is present, so the missing line passed here
            // is not used.
            property.value = Parameter(*table, "thermal.", {p.key, p.quantity, kPositive},
                                       LineOf(node), "[thermal] table");
            if (table->get(sourceKey) != nullptr) {
                property.source = Text(*table, sourceKey, LineOf(node), {});
            }
            *p.into = property;
        }
    }

    // Either interval may be left out, and the material's optional then stays empty. Values
    // outside an interval are not judged here; the interval is only stored.
    void ReadRanges(const toml::node& node, Material& material) const {
        const auto* table = node.as_table();
        if (table == nullptr) {
            Fail(LineOf(node), "range", "must be a table: [range] with temperature and shear_rate");
        }
        for (auto&& [key, value] : *table) {
            const std::string name(key.str());
            if (name != "temperature" && name != "shear_rate") {
                Fail(static_cast<int>(key.source().begin.line), "range." + name,
                     "is not a key of [range]; its keys are temperature [K] and shear_rate [1/s]");
            }
            const ValueRange range = Range(value, "range." + name);
            if (name == "temperature") {
                // The file gives kelvin under both unit systems while the material holds ℃: [450,
                // 520] becomes [176.85, 246.85]. Range has checked the bounds in kelvin, so a low
                // end that turns negative here is still valid.
                material.temperatureRange =
                    ValueRange{range.low - units::kZeroCelsius, range.high - units::kZeroCelsius};
            } else {
                // Stored as written, because 1/s is the unit of shear rate in both systems.
                material.shearRateRange = range;
            }
        }
    }

    // [uncertainty]: the covariance of some of the law's parameters in the file's units,
    // converted with them into cgs (see MaterialUncertainty.h).
    void ReadUncertainty(const toml::node& node, Material& material) const {
        // Collects the lists as the file gives them, checking only their types, and then lets
        // UncertaintyFault judge them against the finished law. For this reason material.law must
        // be set before the call.
        const auto* table = node.as_table();
        if (table == nullptr) {
            Fail(LineOf(node), "uncertainty",
                 "must be a table: [uncertainty] with parameters and covariance");
        }
        const int line = LineOf(node);
        for (auto&& [key, value] : *table) {
            const std::string name(key.str());
            if (name != "parameters" && name != "logarithmic" && name != "covariance" &&
                name != "dof" && name != "source") {
                Fail(static_cast<int>(key.source().begin.line), "uncertainty." + name,
                     "is not a key of [uncertainty]; its keys are parameters, logarithmic, "
                     "covariance, dof and source");
            }
        }
        MaterialUncertainty u;
        const toml::node* names = table->get("parameters");
        if (names == nullptr || names->as_array() == nullptr) {
            Fail(names ? LineOf(*names) : line, "uncertainty.parameters",
                 names ? "must be a list of the law's keys in double quotes"
                       : "is missing: list the law's keys the covariance is of");
        }
        // TOML arrays may mix types, so each item is tested on its own and a wrong one is reported
        // at its own line, which helps in a list that spans several lines.
        for (const toml::node& item : *names->as_array()) {
            const auto* text = item.as_string();
            if (text == nullptr) {
                Fail(LineOf(item), "uncertainty.parameters",
                     "must be a list of the law's keys in double quotes");
            }
            u.parameters.push_back(text->get());
        }
        const toml::node* logs = table->get("logarithmic");
        // The list may be absent, and u.logarithmic then stays empty; a present value of another
        // type is still a fault.
        if (logs != nullptr) {
            if (logs->as_array() == nullptr) {
                Fail(LineOf(*logs), "uncertainty.logarithmic",
                     "must be a list of the parameters' keys in double quotes");
            }
            for (const toml::node& item : *logs->as_array()) {
                const auto* text = item.as_string();
                if (text == nullptr) {
                    Fail(LineOf(item), "uncertainty.logarithmic",
                         "must be a list of the parameters' keys in double quotes");
                }
                u.logarithmic.push_back(text->get());
            }
        }
        const toml::node* matrix = table->get("covariance");
        if (matrix == nullptr || matrix->as_array() == nullptr) {
            Fail(matrix ? LineOf(*matrix) : line, "uncertainty.covariance",
                 matrix ? "must be a list of rows, each a list of numbers"
                        : "is missing: give the covariance as a list of rows");
        }
        const int matrixLine = LineOf(*matrix);
        // Rows are taken with whatever length they have. Code further down indexes a row and a
        // column for each listed parameter, so a matrix of another shape has to be refused before
        // that.
        for (const toml::node& row : *matrix->as_array()) {
            const auto* entries = row.as_array();
            if (entries == nullptr) {
                Fail(LineOf(row), "uncertainty.covariance",
                     "must be a list of rows, each a list of numbers");
            }
            std::vector<double> values;
            for (const toml::node& entry : *entries) {
                values.push_back(Number(entry, "uncertainty.covariance"));
            }
            u.covariance.push_back(std::move(values));
        }
        if (const toml::node* dof = table->get("dof")) {
            const auto* integer = dof->as_integer();
            // Takes a TOML integer only, so 10.0 is refused. The upper bound of 1e9 keeps the cast
            // from 64 bits to int within range.
            if (integer == nullptr || integer->get() < 1 || integer->get() > 1000000000) {
                Fail(LineOf(*dof), "uncertainty.dof", "must be a whole number of at least 1");
            }
            u.dof = static_cast<int>(integer->get());
        }
        if (table->get("source") != nullptr) {
            u.source = Text(*table, "source", line, {});
        }
        const std::string fault = UncertaintyFault(u, *material.law);
        if (!fault.empty()) {
            // Splits the fault at its first colon: "covariance: text" becomes the key
            // uncertainty.covariance with the message "text". The offset of 2 skips the colon and
            // the blank after it, so the faults have to keep this form.
            const std::size_t colon = fault.find(':');
            // The start of the fault picks the line: the matrix, the list of logarithmic
            // parameters or, for anything else, the list of parameters.
            const int faultLine = fault.rfind("covariance", 0) == 0    ? matrixLine
                                  : fault.rfind("logarithmic", 0) == 0 ? LineOf(*logs)
                                                                       : LineOf(*names);
            Fail(faultLine, "uncertainty." + fault.substr(0, colon), fault.substr(colon + 2));
        }
        // Into the units the law holds its parameters in.
        for (std::size_t i = 0; i < u.parameters.size(); ++i) {
            for (std::size_t j = 0; j < u.parameters.size(); ++j) {
                u.covariance[i][j] *= Factor(u.parameters[i]) * Factor(u.parameters[j]);
                if (!std::isfinite(u.covariance[i][j])) {
                    Fail(matrixLine, "uncertainty.covariance",
                         "an entry overflows a double on conversion to cgs units");
                }
            }
        }
        material.uncertainty = std::move(u);
    }

    // The factor that converted the parameter `key` into cgs; 1 for a key that the reader
    // took as written (a Sutterby law's own AA and BB).
    double Factor(const std::string& key) const {
        const auto found = factors_.find(key);
        return found == factors_.end() ? 1.0 : found->second;
    }

    // Reads an interval as written, without conversion. Both ends must be finite, the low one
    // above 0 and the high one strictly above it, so [5, 5] is refused.
    ValueRange Range(const toml::node& node, const std::string& key) const {
        const auto* array = node.as_array();
        if (array == nullptr || array->size() != 2) {
            Fail(LineOf(node), key, "must be two numbers [low, high]");
        }
        const ValueRange range{Number(*array->get(0), key), Number(*array->get(1), key)};
        if (!(range.low > 0.0)) {
            Fail(LineOf(node), key, "its low end " + NumberText(range.low) + " must be above 0");
        }
        if (!(range.high > range.low)) {
            Fail(LineOf(node), key,
                 "its high end " + NumberText(range.high) + " must be above its low end " +
                     NumberText(range.low));
        }
        return range;
    }

    // The file name and the table are held by reference and must outlive the reader; the public
    // functions use it within one expression, while both still exist.
    const std::string& file_;
    const toml::table& root_;
    std::string prefix_;
    int missingLine_;
    // Set by ReadUnits and read by Parameter; until then values would pass unconverted.
    bool si_ = false;
    std::map<std::string, int> lines_;       //!< the line of each parameter read, by its key
    std::map<std::string, double> factors_;  //!< each parameter's conversion into cgs
};

}  // namespace

// The message has the form pet.toml:12: key "n": what. The base class is initialised before the
// members, so the text is put together while file and key still hold their values; only then are
// they moved.
MaterialError::MaterialError(std::string file, int line, std::string key, const std::string& what)
    : VellmarError(file + ":" + std::to_string(line) + ": key \"" + key + "\": " + what),
      file_(std::move(file)),
      line_(line),
      key_(std::move(key)) {}

Material ParseMaterial(std::string_view text, const std::string& file) {
    toml::table root;
    try {
        // The parser throws its own exception type, which is translated so that callers meet a
        // single error type, with the line where parsing stopped and an empty key.
        root = toml::parse(text, file);
    } catch (const toml::parse_error& error) {
        throw MaterialError(file, static_cast<int>(error.source().begin.line), "",
                            "not a TOML file: " + std::string(error.description()));
    }
    return MaterialReader(file, root).Read();
}

// Reads a material embedded in a larger document. With the prefix "material." a fault in eta0 is
// reported as material.eta0, and a missing key is blamed on the line where the table starts. The
// prefix affects messages only, not the lookup of keys.
Material ReadMaterialTable(const toml::table& table, const std::string& file,
                           const std::string& keyPrefix) {
    return MaterialReader(file, table, keyPrefix, LineOf(table)).Read();
}

Material ReadMaterialFile(const std::string& path) {
    std::string text;
    try {
        text = ReadInputFile(path, kMaxMaterialFileBytes);
    } catch (const InputFileError& error) {
        // The reason goes behind the file's place.
        throw MaterialError(path, 0, "", error.Reason());
    }
    return ParseMaterial(text, path);
}

// The material must have a law, because its name and parameters are read without a test for null.
// The plain keys are written before the first table header: in TOML a key after a header belongs
// to that table.
std::string MaterialFileText(const Material& material, std::string_view comment) {
    std::ostringstream out;
    std::size_t start = 0;
    while (start < comment.size()) {
        // Puts "# " before each line of the comment, so that none is read as TOML. The minimum
        // turns a failed search into the end of the text: "a\nb" gives two lines, and a newline at
        // the very end adds no empty one.
        const std::size_t end = std::min(comment.find('\n', start), comment.size());
        out << "# " << comment.substr(start, end - start) << '\n';
        start = end + 1;
    }
    if (!material.name.empty()) {
        out << "name = " << TomlString(material.name) << '\n';
    }
    if (!material.source.empty()) {
        out << "source = " << TomlString(material.source) << '\n';
    }
    // For a composed law the file needs the name of the curve inside it; the shift follows as a
    // table of its own.
    const auto* shiftedLaw = dynamic_cast<const ShiftedLaw*>(material.law.get());
    out << "law = "
        << TomlString(shiftedLaw != nullptr ? shiftedLaw->Curve().Name() : material.law->Name())
        << '\n';
    // Fixed, whatever material.units says, because a Material holds converted values: one read
    // from an SI file is written in cgs.
    out << "units = \"cgs\"\n";
    std::vector<LawParameter> shiftParameters;
    // Separates the parameters by their prefix. Those of the shift have to wait until the plain
    // keys are out, since they go below the [shift] header.
    for (const LawParameter& p : material.law->Parameters()) {
        if (p.name.rfind("shift.", 0) == 0) {
            shiftParameters.push_back(p);
        } else {
            out << p.name << " = " << TomlFloat(p.value) << "  # [" << p.unit << "]\n";
        }
    }
    const TemperatureShift* shift = nullptr;
    bool shiftAlways = false;  // a composed law writes even its "none" shift
    if (const auto* cy = dynamic_cast<const CarreauYasudaLaw*>(material.law.get())) {
        shift = &cy->Shift();
    } else if (const auto* power = dynamic_cast<const PowerLaw*>(material.law.get())) {
        shift = &power->Shift();
    } else if (const auto* shifted = dynamic_cast<const ShiftedLaw*>(material.law.get())) {
        shift = &shifted->Shift();
        shiftAlways = true;
    }
    // The "none" shift of a composed law has to be written for the Sutterby curve: without a
    // [shift] table the reader takes the name for the law of five parameters and asks for AA and
    // BB.
    if (shift != nullptr && (shiftAlways || shift->kind() != TemperatureShift::Kind::None)) {
        out << "\n[shift]\nkind = " << TomlString(shift->KindName()) << '\n';
        for (const LawParameter& p : shiftParameters) {
            // Drops the six characters of "shift.", so that shift.T_ref is written as T_ref under
            // the header.
            out << p.name.substr(6) << " = " << TomlFloat(p.value) << "  # [" << p.unit << "]\n";
        }
    }
    // The header appears only if at least one interval follows it.
    if (material.temperatureRange || material.shearRateRange) {
        out << "\n[range]\n";
        if (const auto& t = material.temperatureRange) {
            // Adds back what ReadRanges took off: the file states kelvin even under cgs units, so
            // 176.85 ℃ is written as 450 K.
            out << "temperature = [" << TomlFloat(t->low + units::kZeroCelsius) << ", "
                << TomlFloat(t->high + units::kZeroCelsius) << "]  # [K]\n";
        }
        if (const auto& g = material.shearRateRange) {
            out << "shear_rate = [" << TomlFloat(g->low) << ", " << TomlFloat(g->high)
                << "]  # [1/s]\n";
        }
    }
    const MaterialThermal& thermal = material.thermal;
    if (thermal.density || thermal.specificHeat || thermal.conductivity) {
        out << "\n[thermal]\n";
        // Writes nothing for an absent property, and a source only together with its value, as
        // ReadThermal refuses a source that stands alone. The unit is a TOML comment for the human
        // reader and is not read back.
        const auto write = [&out](const char* key, const std::optional<ThermalProperty>& p,
                                  const char* unit) {
            if (!p) {
                return;
            }
            out << key << " = " << TomlFloat(p->value) << "  # [" << unit << "]\n";
            if (!p->source.empty()) {
                out << key << "_source = " << TomlString(p->source) << '\n';
            }
        };
        write("density", thermal.density, "g/cm3");
        write("specific_heat", thermal.specificHeat, "cal/(g.degC)");
        write("conductivity", thermal.conductivity, "cal/(cm.s.degC)");
    }
    if (material.uncertainty) {
        out << UncertaintyTableText(*material.uncertainty);
    }
    return out.str();
}

void WriteMaterialFile(const std::string& path, const Material& material,
                       std::string_view comment) {
    // The text is complete before the file is opened, so a fault while forming it does not touch
    // the disk.
    const std::string text = MaterialFileText(material, comment);
    // Replaced whole, so that a failed write leaves an earlier material file as it was.
    ReplacedFile file;
    // Commit comes last, after all the text is written; an exception in Open or Write skips it.
    file.Open(path);
    file.Write(text);
    file.Commit();
}

}  // namespace vellmar
