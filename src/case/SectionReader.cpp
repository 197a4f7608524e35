/*
 * Builds one PathSection from a list of keys and values, and refuses whatever does not fit.
 * ReadPathSection first turns away unknown keys, then reads the length, the diameters, the wall
 * with the keys it needs, and the entry loss. SectionKeyReader does the lookups and conversions
 * for it and sends each refusal through the caller's callback, which has to throw. The first fault
 * found therefore ends the reading, and a section is returned only when every check has passed.
 */
#include "case/SectionReader.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "units/QuantityParse.h"

namespace vellmar {

namespace {

std::string UnitHint(Quantity quantity) {
    return "a number in " + std::string(InternalUnit(quantity)) + " or a text with its unit (" +
           std::string(AcceptedUnits(quantity)) + ")";
}

// Looks up and converts the values of one section. It keeps references to the entries, the prefix
// and the callback, so it must not outlive the call that made it.
class SectionKeyReader {
  public:
    SectionKeyReader(const std::vector<SectionKeyValue>& entries, const std::string& prefix,
                     int line, const SectionFailure& fail)
        : entries_(entries), prefix_(prefix), line_(line), fail_(fail) {}

    [[noreturn]] void Fail(int line, std::string_view key, const std::string& what,
                           bool type = false) const {
        fail_(line, prefix_ + std::string(key), what, type);
        // Reached only if the callback returns. Returning from a [[noreturn]] function would be
        // undefined behaviour, so this throws instead.
        throw std::logic_error("a section's refusal returned");
    }

    const SectionKeyValue* Find(std::string_view key) const {
        for (const SectionKeyValue& entry : entries_) {
            if (entry.key == key) {
                return &entry;
            }
        }
        return nullptr;
    }

    // A key that was not given has no line of its own, so the message points to the section's
    // line.
    int LineOf(std::string_view key) const {
        const SectionKeyValue* entry = Find(key);
        return entry != nullptr ? entry->line : line_;
    }

    int Line() const { return line_; }

    // An absent key gives nullopt and is no fault here; the caller decides whether it is needed. A
    // text is converted from its unit, while a number is taken as already in the internal unit.
    std::optional<double> Value(std::string_view key, Quantity quantity) const {
        const SectionKeyValue* entry = Find(key);
        if (entry == nullptr) {
            return std::nullopt;
        }
        if (entry->kind == SectionKeyValue::Kind::Text) {
            try {
                return ParseQuantity(entry->text, quantity, '.');
            } catch (const UnitError& error) {
                // A UnitError knows neither key nor line, so it is reported again through Fail,
                // which adds both.
                Fail(entry->line, key, error.what());
            }
        }
        if (entry->kind == SectionKeyValue::Kind::Number) {
            if (!std::isfinite(entry->number)) {
                Fail(entry->line, key, "must be a finite number");
            }
            return entry->number;
        }
        Fail(entry->line, key, "must be " + UnitHint(quantity), true);
    }

    // Takes the value already read, so an empty one means that the key is missing. The negated
    // comparison refuses NaN as well as 0 and negative values.
    double Positive(std::string_view key, std::optional<double> v) const {
        if (!v) {
            Fail(line_, key, "is missing: a section needs it");
        }
        if (!(*v > 0.0)) {
            Fail(LineOf(key), key, "must be greater than 0");
        }
        return *v;
    }

  private:
    const std::vector<SectionKeyValue>& entries_;
    const std::string& prefix_;
    int line_;
    const SectionFailure& fail_;
};

}  // namespace

// Both the check for unknown keys and the list in its message use this one list, so a new key has
// to be added here to be accepted.
const std::vector<std::string_view>& SectionKeys() {
    static const std::vector<std::string_view> keys = {"length",
                                                       "diameter",
                                                       "diameter_in",
                                                       "diameter_out",
                                                       "wall",
                                                       "wall_temperature",
                                                       "heat_flux",
                                                       "heat_transfer_coefficient",
                                                       "ambient_temperature",
                                                       "entry_loss"};
    return keys;
}

PathSection ReadPathSection(const std::vector<SectionKeyValue>& entries, const std::string& prefix,
                            int line, const SectionFailure& fail) {
    const SectionKeyReader r(entries, prefix, line, fail);
    std::string known;
    for (const std::string_view key : SectionKeys()) {
        known += (known.empty() ? "" : ", ") + std::string(key);
    }
    // Done before any value is read, so that a misspelt "lenght" is reported as an unknown key and
    // not as a missing length.
    for (const SectionKeyValue& entry : entries) {
        const std::vector<std::string_view>& keys = SectionKeys();
        if (std::find(keys.begin(), keys.end(), entry.key) == keys.end()) {
            r.Fail(entry.line, entry.key, "is not a key of a section; its keys are " + known);
        }
    }
    PathSection s;
    s.length = r.Positive("length", r.Value("length", Quantity::Length));
    const std::optional<double> diameter = r.Value("diameter", Quantity::Length);
    const std::optional<double> in = r.Value("diameter_in", Quantity::Length);
    const std::optional<double> out = r.Value("diameter_out", Quantity::Length);
    // The message names diameter_in when both taper keys stand beside diameter, and gives the line
    // of diameter as well.
    if (diameter && (in || out)) {
        const std::string_view key = in ? "diameter_in" : "diameter_out";
        r.Fail(r.LineOf(key), key,
               "cannot be given with diameter (line " + std::to_string(r.LineOf("diameter")) +
                   "): a straight section has one diameter, a taper diameter_in and "
                   "diameter_out");
    }
    if (diameter) {
        // A straight section is stored as a taper with equal ends.
        s.diameterIn = s.diameterOut = r.Positive("diameter", diameter);
    } else {
        if (!in && !out) {
            r.Fail(line, "diameter",
                   "is missing: a section needs diameter, or diameter_in and diameter_out");
        }
        // When only one end of a taper is given, Positive refuses the other as missing.
        s.diameterIn = r.Positive("diameter_in", in);
        s.diameterOut = r.Positive("diameter_out", out);
    }
    // A section without a wall key counts as "temperature", and so still needs wall_temperature.
    std::string wall = "temperature";
    if (const SectionKeyValue* entry = r.Find("wall")) {
        if (entry->kind != SectionKeyValue::Kind::Text) {
            r.Fail(entry->line, "wall",
                   "must be \"temperature\", \"adiabatic\", \"heat_flux\" or \"heat_transfer\"",
                   true);
        }
        wall = entry->text;
    }
    // The keys each wall needs; the others are refused, so that a value given for another
    // wall is not silently left unused.
    struct WallKeys {
        std::string_view name;
        WallKind kind;
        std::vector<std::string_view> keys;
    };
    const WallKeys walls[] = {
        {"temperature", WallKind::Temperature, {"wall_temperature"}},
        {"adiabatic", WallKind::Adiabatic, {}},
        {"heat_flux", WallKind::HeatFlux, {"heat_flux"}},
        {"heat_transfer",
         WallKind::HeatTransfer,
         {"heat_transfer_coefficient", "ambient_temperature"}},
    };
    const WallKeys* chosen = nullptr;
    for (const WallKeys& w : walls) {
        if (w.name == wall) {
            chosen = &w;
        }
    }
    if (chosen == nullptr) {
        r.Fail(r.LineOf("wall"), "wall",
               "\"" + wall +
                   "\" is not a wall; a wall is \"temperature\", \"adiabatic\", "
                   "\"heat_flux\" or \"heat_transfer\"");
    }
    s.wall.kind = chosen->kind;
    // Goes through every key that belongs to some wall. With wall = "heat_flux", a missing
    // heat_flux is refused, and so is a wall_temperature that was given. "adiabatic" needs none of
    // the four, so any of them is refused.
    for (const std::string_view key :
         {"wall_temperature", "heat_flux", "heat_transfer_coefficient", "ambient_temperature"}) {
        const bool needed =
            std::find(chosen->keys.begin(), chosen->keys.end(), key) != chosen->keys.end();
        const bool given = r.Find(key) != nullptr;
        if (needed && !given) {
            // There is no line for the missing key, so the wall's line is named, or the section's
            // when the wall was left out too.
            r.Fail(r.LineOf("wall"), key, "is missing: wall = \"" + wall + "\" needs it");
        }
        if (!needed && given) {
            r.Fail(r.LineOf(key), key, "is not used by wall = \"" + wall + "\"");
        }
    }
    // After the loop above, only the chosen wall's values can be present; the other fields of the
    // wall keep their defaults.
    if (const auto t = r.Value("wall_temperature", Quantity::Temperature)) {
        s.wall.temperature = *t;
    }
    if (const auto q = r.Value("heat_flux", Quantity::HeatFlux)) {
        s.wall.heatFlux = *q;
    }
    if (const auto h = r.Value("heat_transfer_coefficient", Quantity::HeatTransferCoefficient)) {
        // Unlike the length and diameters, a coefficient of exactly 0 is accepted; a negative one
        // is refused.
        if (!(*h >= 0.0)) {
            r.Fail(r.LineOf("heat_transfer_coefficient"), "heat_transfer_coefficient",
                   "must be 0 or more");
        }
        s.wall.transferCoefficient = *h;
    }
    if (const auto t = r.Value("ambient_temperature", Quantity::Temperature)) {
        s.wall.ambientTemperature = *t;
    }
    if (const auto loss = r.Value("entry_loss", Quantity::Pressure)) {
        // A loss the user knows of (a contraction's, an entrance's): a gain of pressure at an
        // entry would be no loss.
        if (!(*loss >= 0.0)) {
            r.Fail(r.LineOf("entry_loss"), "entry_loss", "must be 0 or more");
        }
        s.entryLoss = *loss;
    }
    return s;
}

}  // namespace vellmar
