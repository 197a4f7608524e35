/*
 * Converts between quantities written with units and the internal units. Text is split into a
 * number and a unit, the unit is parsed into a dimension and a factor, and Convert checks the
 * dimension before scaling; FromInternal goes the opposite way with the same checks. A bare number
 * skips the unit steps altogether. Refusals are thrown as UnitError with the offending text
 * quoted. Flow rates keep their kind, mass or volume, until a density turns them into a volumetric
 * rate.
 */
#include "units/QuantityParse.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <string>

#include "kernels/Convert.h"
#include "kernels/FloatFault.h"
#include "units/QuantityFormat.h"
#include "units/QuantityTable.h"
#include "units/UnitExpression.h"

namespace vellmar {

namespace {

using units::Dimension;
using units::Factor;
using units::ParsedUnit;
using units::Quoted;

// Sizes an array indexed by the enumerators' values, which run without gaps from 0 for
// Dimensionless to 16 for HeatTransferCoefficient.
constexpr std::size_t kQuantityCount = 17;
static_assert(static_cast<std::size_t>(Quantity::HeatTransferCoefficient) + 1 == kQuantityCount,
              "every kind of quantity has its internal unit");

//! The internal unit of each quantity, parsed once from the table's text.
const ParsedUnit& InternalOf(Quantity quantity) {
    // Filled on the first call, which the language makes safe between threads. Entries are placed
    // by enumerator value, so the table's order does not matter here.
    static const std::array<ParsedUnit, kQuantityCount> parsed = [] {
        std::array<ParsedUnit, kQuantityCount> units{};
        for (const units::QuantityInfo& info : units::AllQuantities()) {
            units.at(static_cast<std::size_t>(info.quantity)) = units::ParseUnit(info.internalUnit);
        }
        return units;
    }();
    return parsed.at(static_cast<std::size_t>(quantity));
}

//! What a dimension is, for a message: "a unit of pressure (M L^-1 T^-2)".
std::string Described(const Dimension& dimension) {
    if (dimension == Dimension{}) {
        return "a pure number";
    }
    std::string_view name;
    // The first entry with the dimension gives the name. Temperature stands before
    // TemperatureDifference in the table and shares its dimension, so a kelvin is described as a
    // unit of temperature.
    for (const units::QuantityInfo& info : units::AllQuantities()) {
        if (InternalOf(info.quantity).dimension == dimension) {
            name = info.name;
            break;
        }
    }
    // Names for dimensions that no quantity of the table has, used when the search above found
    // nothing. The first three exponents are those of mass, length and time: force is 1, 1, −2.
    static constexpr struct {
        Dimension dimension;
        std::string_view name;
    } kOthers[] = {
        {{{1, 0, 0, 0}}, "mass"},   {{{0, 2, 0, 0}}, "area"},    {{{0, 3, 0, 0}}, "volume"},
        {{{1, 1, -2, 0}}, "force"}, {{{1, 2, -2, 0}}, "energy"},
    };
    for (const auto& other : kOthers) {
        if (name.empty() && other.dimension == dimension) {
            name = other.name;
        }
    }
    const std::string formula = units::Formula(dimension);
    if (name.empty()) {
        return "of dimension " + formula;
    }
    return "a unit of " + std::string(name) + " (" + formula + ")";
}

// Completes the "not of ..." half of a dimension message, whose first half comes from Described.
std::string Expected(Quantity quantity) {
    return std::string(QuantityName(quantity)) + " (" +
           units::Formula(InternalOf(quantity).dimension) + ")";
}

//! The unit `unit` of `text`, with the parser's message completed: the text, and for a
//! unit that cannot be read, the units `accepted`.
ParsedUnit ParseUnitOf(std::string_view text, std::string_view unit, const std::string& accepted) {
    try {
        return units::ParseUnit(unit);
    } catch (const UnitError& e) {
        // The message is rebuilt but the kind is kept, so a caller can still tell the errors
        // apart. The accepted units are listed just for text that could not be read as a unit.
        std::string message = Quoted(text) + ": " + e.what();
        if (e.kind() == UnitErrorKind::UnknownUnit || e.kind() == UnitErrorKind::Syntax) {
            message += "; " + accepted;
        }
        throw UnitError(e.kind(), message);
    }
}

std::string AcceptedText(Quantity quantity) {
    return "a " + std::string(QuantityName(quantity)) + " takes " +
           std::string(AcceptedUnits(quantity));
}

std::string FlowAccepted() {
    return AcceptedText(Quantity::VolumeFlowRate) + ", or with the melt's density " +
           std::string(AcceptedUnits(Quantity::MassFlowRate));
}

//! The end of the number at the start of `text`, by the shape of the input fields'
//! numbers (sign, digits, separator, digits, exponent); TextToExtended then decides
//! whether it is one.
std::size_t NumberEnd(std::string_view text, char separator) {
    // The bounds test comes first, so the scans below may run up to the end of the text.
    const auto digit = [&](std::size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    while (digit(i)) {
        ++i;
    }
    if (i < text.size() && text[i] == separator) {
        ++i;
        while (digit(i)) {
            ++i;
        }
    }
    // An e belongs to the number only if a digit follows it, after an optional sign; otherwise it
    // is left to start the unit. In "1.5e+05 Pa" the mantissa ends at 3, j passes the sign to 5,
    // and the end is 7. In "3em" the end stays at 1.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (digit(j)) {
            i = j;
            while (digit(i)) {
                ++i;
            }
        }
    }
    return i;
}

// The unit is a view into the caller's text and must not outlive it.
struct Split {
    long double number = 0.0L;
    std::string_view unit;  // empty for a bare number
};

Split SplitNumber(std::string_view text, char separator) {
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') {
        ++begin;
    }
    const std::size_t length = NumberEnd(text.substr(begin), separator);
    // Empty or blank text reaches the first message, and "mm" the second.
    if (length == 0) {
        throw UnitError(
            UnitErrorKind::Number,
            Quoted(text) + (begin == text.size() ? ": no number" : ": no number before the unit"));
    }
    const std::string_view numberText = text.substr(begin, length);
    const std::optional<long double> number = TextToExtended(numberText, separator);
    if (!number) {
        throw UnitError(UnitErrorKind::Number, Quoted(text) + ": " + Quoted(numberText) +
                                                   " is not a number that a double can hold");
    }
    // Blanks are trimmed at both ends but kept inside, since "Pa s" is an accepted spelling. "4 "
    // ends up with an empty unit and counts as a bare number.
    std::string_view unit = text.substr(begin + length);
    while (!unit.empty() && unit.front() == ' ') {
        unit.remove_prefix(1);
    }
    while (!unit.empty() && unit.back() == ' ') {
        unit.remove_suffix(1);
    }
    return {*number, unit};
}

//! `value` in `unit` as a `quantity` in its internal unit; `text` for messages.
double Convert(std::string_view text, long double value, const ParsedUnit& unit,
               std::string_view unitText, Quantity quantity) {
    const ParsedUnit& internal = InternalOf(quantity);
    // Must come before any scaling, as the factors alone would turn seconds into centimetres
    // without complaint.
    if (unit.dimension != internal.dimension) {
        throw UnitError(UnitErrorKind::Dimension, Quoted(text) + ": " + Quoted(unitText) + " is " +
                                                      Described(unit.dimension) + ", not of " +
                                                      Expected(quantity));
    }
    long double result = 0.0L;
    // A temperature needs the offset of its scale as well as a factor, which a compound unit
    // cannot supply. K reads 273.15 at 0 ℃, so 523.15 K gives 250. °F reads 32 there and its
    // degree is 5/9 ℃, so 482 °F gives (482 − 32) × 5/9 = 250.
    if (quantity == Quantity::Temperature) {
        if (unit.scale == nullptr) {
            throw UnitError(UnitErrorKind::Syntax,
                            Quoted(text) +
                                ": a temperature takes one unit of temperature "
                                "alone, " +
                                std::string(AcceptedUnits(quantity)));
        }
        // (t − the unit's reading at 0 ℃) × the size of its degree: ℃.
        result = units::Apply(value - units::Apply(1.0L, unit.scale->zero), unit.factor);
    } else {
        // The two factors are divided first and the value scaled once by the quotient: for 4 mm
        // that is 0.1/1, giving 0.4 cm.
        result = units::Apply(value, unit.factor / internal.factor);
    }
    // Written as a negated comparison so that NaN, for which every ordering test is false, is
    // refused along with infinity.
    if (!(std::fabs(result) <= static_cast<long double>(DBL_MAX))) {
        throw UnitError(UnitErrorKind::Range, Quoted(text) + ": beyond the range of a double in " +
                                                  std::string(InternalUnit(quantity)));
    }
    return static_cast<double>(result);
}

}  // namespace

std::string_view QuantityName(Quantity quantity) {
    return units::InfoOf(quantity).name;
}

std::string_view AcceptedUnits(Quantity quantity) {
    return units::InfoOf(quantity).accepted;
}

std::string_view InternalUnit(Quantity quantity) {
    return units::InfoOf(quantity).internalUnit;
}

double ParseQuantity(std::string_view text, Quantity quantity, char separator) {
    FloatFaultScope scope;
    const Split split = SplitNumber(text, separator);
    // No dimension check or temperature shift applies to a bare number: "250" as a temperature is
    // 250 ℃.
    if (split.unit.empty()) {
        return static_cast<double>(split.number);  // as TextToDouble reads it
    }
    const ParsedUnit unit = ParseUnitOf(text, split.unit, AcceptedText(quantity));
    return Convert(text, split.number, unit, split.unit, quantity);
}

double ToInternal(double value, std::string_view unit, Quantity quantity) {
    // Returned untouched, even if infinite or NaN; with a unit, Convert refuses both.
    if (unit.empty()) {
        return value;
    }
    FloatFaultScope scope;
    // The unit stands in for the whole text as well, so messages quote the unit and not the value.
    const ParsedUnit parsed = ParseUnitOf(unit, unit, AcceptedText(quantity));
    return Convert(unit, value, parsed, unit, quantity);
}

double FromInternal(double internal, Quantity quantity, std::string_view unit) {
    FloatFaultScope scope;
    const ParsedUnit parsed = ParseUnitOf(unit, unit, AcceptedText(quantity));
    const ParsedUnit& own = InternalOf(quantity);
    // The same two refusals as in Convert, worded without a number because there is no input text
    // to quote.
    if (parsed.dimension != own.dimension) {
        throw UnitError(
            UnitErrorKind::Dimension,
            Quoted(unit) + " is " + Described(parsed.dimension) + ", not of " + Expected(quantity));
    }
    long double result = 0.0L;
    if (quantity == Quantity::Temperature) {
        if (parsed.scale == nullptr) {
            throw UnitError(UnitErrorKind::Syntax,
                            Quoted(unit) + ": a temperature takes one unit of temperature alone, " +
                                std::string(AcceptedUnits(quantity)));
        }
        // t / the size of the unit's degree + the unit's reading at 0 ℃; a zero offset is
        // not added, so that −0 ℃ keeps its sign as every other value does.
        result = units::Apply(internal, Factor{} / parsed.factor);
        if (parsed.scale->zero.numerator != 0.0L) {
            result += units::Apply(1.0L, parsed.scale->zero);
        }
    } else {
        // The quotient is the inverse of the one in Convert: 0.4 cm in mm is scaled by 1/0.1 to 4.
        result = units::Apply(internal, own.factor / parsed.factor);
    }
    // Unlike Convert, this does not throw for a value out of range. NaN passes through, and an
    // overflow becomes infinity with the sign of the result.
    if (!(std::fabs(result) <= static_cast<long double>(DBL_MAX))) {
        return std::isnan(result) ? static_cast<double>(result)
                                  : std::copysign(HUGE_VAL, static_cast<double>(result));
    }
    return static_cast<double>(result);
}

FlowRate ParseFlowRate(std::string_view text, char separator) {
    FloatFaultScope scope;
    const Split split = SplitNumber(text, separator);
    if (split.unit.empty()) {
        return {Quantity::VolumeFlowRate, static_cast<double>(split.number)};
    }
    const ParsedUnit unit = ParseUnitOf(text, split.unit, FlowAccepted());
    // The unit's dimension decides the kind. Volume per time and mass per time differ, so at most
    // one matches: "20 kg/h" gives MassFlowRate with about 5.56 g/s, while "bar" matches neither
    // and falls to the error below.
    for (const Quantity kind : {Quantity::VolumeFlowRate, Quantity::MassFlowRate}) {
        if (unit.dimension == InternalOf(kind).dimension) {
            return {kind, Convert(text, split.number, unit, split.unit, kind)};
        }
    }
    throw UnitError(UnitErrorKind::Dimension, Quoted(text) + ": " + Quoted(split.unit) + " is " +
                                                  Described(unit.dimension) + ", not of " +
                                                  Expected(Quantity::VolumeFlowRate) + " or " +
                                                  Expected(Quantity::MassFlowRate));
}

namespace {

// Taking an optional lets one check serve callers with a plain double and those whose density may
// be missing, each case with its own message.
void CheckDensity(std::optional<double> density) {
    if (!density) {
        throw UnitError(UnitErrorKind::Density,
                        "a mass flow rate needs the melt's density to give the volumetric flow "
                        "rate, and none is known");
    }
    // The negation also refuses NaN; zero would otherwise make the division in
    // VolumeFlowRateOfMass infinite.
    if (!(std::isfinite(*density) && *density > 0.0)) {
        throw UnitError(UnitErrorKind::Density,
                        "a mass flow rate needs a positive density to give the volumetric flow "
                        "rate; the density is " +
                            FormatNumber(*density, 6) + " g/cm3");
    }
}

}  // namespace

double VolumeFlowRateOfMass(double massFlowRate, double density) {
    CheckDensity(density);
    return massFlowRate / density;
}

double MassFlowRateOfVolume(double volumeFlowRate, double density) {
    CheckDensity(density);
    return volumeFlowRate * density;
}

double VolumeFlowRateOf(const FlowRate& flow, std::optional<double> density) {
    // A volumetric rate is returned without looking at the density, so none need be known for it.
    if (flow.kind == Quantity::VolumeFlowRate) {
        return flow.value;
    }
    // Has to precede the dereference below, which is undefined for an empty optional. With 0.8
    // g/cm³, a flow of 20 g/s becomes 25 cm³/s.
    CheckDensity(density);
    return VolumeFlowRateOfMass(flow.value, *density);
}

}  // namespace vellmar
