#include "units/UnitTable.h"

#include <cmath>
#include <string>

namespace vellmar::units {

Dimension operator+(const Dimension& a, const Dimension& b) {
    Dimension d;
    for (std::size_t i = 0; i < d.exponent.size(); ++i) {
        d.exponent[i] = a.exponent[i] + b.exponent[i];
    }
    return d;
}

Dimension operator-(const Dimension& a, const Dimension& b) {
    return a + b * -1;
}

Dimension operator*(const Dimension& a, int power) {
    Dimension d;
    for (std::size_t i = 0; i < d.exponent.size(); ++i) {
        d.exponent[i] = a.exponent[i] * power;
    }
    return d;
}

std::string Formula(const Dimension& dimension) {
    static constexpr std::array<std::string_view, 4> kSymbols = {"M", "L", "T", "Θ"};
    std::string text;
    for (std::size_t i = 0; i < kSymbols.size(); ++i) {
        const int e = dimension.exponent[i];
        if (e == 0) {
            continue;
        }
        if (!text.empty()) {
            text += ' ';
        }
        text += kSymbols[i];
        if (e != 1) {
            text += '^';
            text += std::to_string(e);
        }
    }
    return text.empty() ? "1" : text;
}

Factor operator*(const Factor& a, const Factor& b) {
    return {a.numerator * b.numerator, a.denominator * b.denominator, a.exponent10 + b.exponent10};
}

Factor operator/(const Factor& a, const Factor& b) {
    return {a.numerator * b.denominator, a.denominator * b.numerator, a.exponent10 - b.exponent10};
}

Factor Power(const Factor& f, int power) {
    Factor result;
    const Factor base = power >= 0 ? f : Factor{} / f;
    for (int i = 0; i < std::abs(power); ++i) {
        result = result * base;
    }
    return result;
}

bool IsOne(const Factor& f) {
    return f.numerator == f.denominator && f.exponent10 == 0;
}

long double Apply(long double value, const Factor& f) {
    if (IsOne(f)) {
        return value;
    }
    long double scaled = value * f.numerator / f.denominator;
    // Powers of ten up to 10^27 are exact in long double (5^27 < 2^64); a unit's power
    // stays far below that, so the scaling rounds once.
    long double ten = 1.0L;
    for (int i = 0; i < std::abs(f.exponent10); ++i) {
        ten *= 10.0L;
    }
    return f.exponent10 >= 0 ? scaled * ten : scaled / ten;
}

namespace {

constexpr Dimension kMass{{1, 0, 0, 0}};
constexpr Dimension kLength{{0, 1, 0, 0}};
constexpr Dimension kTime{{0, 0, 1, 0}};
constexpr Dimension kTemperature{{0, 0, 0, 1}};
constexpr Dimension kVolume{{0, 3, 0, 0}};
constexpr Dimension kForce{{1, 1, -2, 0}};
constexpr Dimension kPressure{{1, -1, -2, 0}};
constexpr Dimension kViscosity{{1, -1, -1, 0}};
constexpr Dimension kEnergy{{1, 2, -2, 0}};
constexpr Dimension kPower{{1, 2, -3, 0}};
constexpr Dimension kNone{{0, 0, 0, 0}};

// The defining numbers, each an integer times a power of ten, so that every factor below
// is exact until it is applied.
//
// 1 gf = 980.665 dyn: the weight of a gram under standard gravity, 9.80665 m/s².
constexpr Factor kGramForce{980665.0L, 1.0L, -3};  // [dyn]
// 1 lb = 0.45359237 kg = 453.59237 g (the international pound, 1959).
constexpr Factor kPound{45359237.0L, 1.0L, -5};  // [g]
// 1 in = 2.54 cm (the international inch, 1959).
constexpr Factor kInch{254.0L, 1.0L, -2};  // [cm]
// The model's calorie: its energy equation turns mechanical work into heat with the
// mechanical equivalent 42723 gf·cm per cal, so 1 cal = 42723 × 980.665 erg
// = 4.1896950795 J. The International Table calorie (4.1868 J) would make an SI case's
// conduction 0.07 % out of step with the viscous heating the model computes.
constexpr Factor kCalorie{42723.0L * 980665.0L, 1.0L, -3};  // [erg]

// 1 lbf = 1 lb × standard gravity = 453.59237 × 980.665 dyn.
constexpr Factor kPoundForce{45359237.0L * 980665.0L, 1.0L, -8};  // [dyn]
// 1 psi = 1 lbf/in² = 453.59237 × 980.665 / 2.54² dyn/cm².
constexpr Factor kPsi{45359237.0L * 980665.0L, 254.0L * 254.0L, -8 + 4};  // [dyn/cm²]

// The units. Prefixes go only on the metric units that take them in practice; an exact
// symbol is matched before a prefixed one, so "min" is the minute and "mm" the millimetre.
constexpr Atom kAtoms[] = {
    // Length.
    {"m", kLength, {1.0L, 1.0L, 2}, true, {}},  // 1 m = 100 cm
    {"in", kLength, kInch, false, {}},
    {"ft", kLength, {3048.0L, 1.0L, -2}, false, {}},  // 1 ft = 12 in = 30.48 cm
    // Mass.
    {"g", kMass, {}, true, {}},
    {"lb", kMass, kPound, false, {}},
    {"t", kMass, {1.0L, 1.0L, 6}, false, {}},  // 1 t = 1000 kg
    // Time.
    {"s", kTime, {}, true, {}},
    {"min", kTime, {60.0L, 1.0L, 0}, false, {}},  // 1 min = 60 s
    {"h", kTime, {3600.0L, 1.0L, 0}, false, {}},  // 1 h = 3600 s
    // Temperature: a kelvin and a degree Celsius are the same step; a degree Fahrenheit is
    // 5/9 of it. As temperatures: 0 ℃ = 273.15 K = 32 °F.
    {"K", kTemperature, {}, false, TemperatureScale{{27315.0L, 1.0L, -2}}},
    {"degC", kTemperature, {}, false, TemperatureScale{}},
    {"°C", kTemperature, {}, false, TemperatureScale{}},
    {"℃", kTemperature, {}, false, TemperatureScale{}},
    {"degF", kTemperature, {5.0L, 9.0L, 0}, false, TemperatureScale{{32.0L, 1.0L, 0}}},
    {"°F", kTemperature, {5.0L, 9.0L, 0}, false, TemperatureScale{{32.0L, 1.0L, 0}}},
    // Volume.
    {"l", kVolume, {1.0L, 1.0L, 3}, true, {}},  // 1 l = 1000 cm³
    {"L", kVolume, {1.0L, 1.0L, 3}, true, {}},
    {"cc", kVolume, {}, false, {}},  // 1 cc = 1 cm³
    // Force.
    {"dyn", kForce, {}, false, {}},
    {"N", kForce, {1.0L, 1.0L, 5}, true, {}},  // 1 N = 1 kg·m/s² = 10^5 dyn
    {"gf", kForce, kGramForce, true, {}},
    {"lbf", kForce, kPoundForce, false, {}},
    // Pressure.
    {"Pa", kPressure, {1.0L, 1.0L, 1}, true, {}},   // 1 Pa = 1 N/m² = 10 dyn/cm²
    {"bar", kPressure, {1.0L, 1.0L, 6}, true, {}},  // 1 bar = 10^5 Pa
    {"psi", kPressure, kPsi, false, {}},
    {"atm", kPressure, {101325.0L, 1.0L, 1}, false, {}},  // 1 atm = 101325 Pa
    // Viscosity.
    {"P", kViscosity, {}, true, {}},  // 1 P = 1 dyn·s/cm² = 0.1 Pa·s
    // Energy and power.
    {"erg", kEnergy, {}, false, {}},
    {"J", kEnergy, {1.0L, 1.0L, 7}, true, {}},  // 1 J = 10^7 erg
    {"cal", kEnergy, kCalorie, true, {}},
    {"W", kPower, {1.0L, 1.0L, 7}, true, {}},  // 1 W = 1 J/s
    // The number one, as in 1/s.
    {"1", kNone, {}, false, {}},
};

struct Prefix {
    std::string_view symbol;
    int exponent10;
};

constexpr Prefix kPrefixes[] = {
    {"n", -9}, {"µ", -6}, {"μ", -6}, {"u", -6}, {"m", -3},
    {"c", -2}, {"d", -1}, {"k", 3},  {"M", 6},  {"G", 9},
};

const Atom* FindExact(std::string_view symbol) {
    for (const Atom& atom : kAtoms) {
        if (atom.symbol == symbol) {
            return &atom;
        }
    }
    return nullptr;
}

}  // namespace

const Atom* FindAtom(std::string_view symbol, Factor& prefix) {
    prefix = Factor{};
    if (const Atom* atom = FindExact(symbol)) {
        return atom;
    }
    for (const Prefix& p : kPrefixes) {
        if (symbol.size() > p.symbol.size() && symbol.starts_with(p.symbol)) {
            const Atom* atom = FindExact(symbol.substr(p.symbol.size()));
            if (atom != nullptr && atom->prefixable) {
                prefix = Factor{1.0L, 1.0L, p.exponent10};
                return atom;
            }
        }
    }
    return nullptr;
}

}  // namespace vellmar::units
