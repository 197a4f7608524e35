/*
 * Turns the texts and units a user typed for a case into a checked Case, and a case file that was
 * read back into such texts. A tube field goes through ConvertField, which brings it to text in
 * the internal unit, and is then checked as a number; CaseOfEntry repeats that for each field in
 * use and hands the texts to ConvertRunParameters. Sections take a path of their own:
 * SectionNumber reads them straight to doubles. The units a field offers list its internal unit
 * first, and much of the code relies on that place. The functions share only constant tables, so
 * they need no order of calls.
 */
#include "app/CaseEntry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "accurate/AccurateSolution.h"
#include "app/Convert.h"
#include "app/Locale.h"
#include "app/QuantityOptions.h"
#include "laws/ParameterLimits.h"
#include "material/MaterialFile.h"
#include "solver/StationRecords.h"
#include "units/QuantityFormat.h"
#include "units/QuantityParse.h"

namespace vellmar {

namespace {

// InfoOf indexes this table with the enumerator's own number, so the rows must stand in
// EntryField's order. A row without a quantity (the two counts) or with a dimensionless one gets
// no units from EntryUnits.
constexpr std::array<EntryFieldInfo, EntryFieldCount> kInfo = {{
    {"tube_diameter", "Tube diameter", "The inner diameter of the tube.", Quantity::Length},
    {"tube_length", "Tube length", "The length of the heated tube, inlet to outlet.",
     Quantity::Length},
    {"flow_rate", "Flow rate",
     "The melt's flow through the tube: by volume, or by mass with the density below.",
     Quantity::VolumeFlowRate},
    {"layers", "Layers", "Radial layers of the result file's grid, from 2 to 100.", std::nullopt},
    {"length_divisions", "Length divisions",
     "Axial steps of the result file's grid, from 2 to 1000.", std::nullopt},
    {"eta0", "eta0", "Zero-shear viscosity of the Sutterby law at the reference state.",
     Quantity::Viscosity},
    {"sutterby_a", "A", "Exponent A of the Sutterby law, 0 <= A < 1.", Quantity::Dimensionless},
    {"sutterby_b", "B", "Time constant B of the Sutterby law.", Quantity::Time},
    {"shift_aa", "AA", "Coefficient AA of 1/(T + 273) in the shift factor's exponent.",
     Quantity::TemperatureDifference},
    {"shift_bb", "BB", "Constant BB of the shift factor's exponent.", Quantity::Dimensionless},
    {"density", "Density", "The melt's density at its processing temperature.", Quantity::Density},
    {"specific_heat", "Specific heat", "The melt's specific heat capacity.",
     Quantity::SpecificHeat},
    {"thermal_conductivity", "Thermal conductivity", "The melt's thermal conductivity.",
     Quantity::ThermalConductivity},
    {"wall_temperature", "Wall temperature", "The temperature the tube's wall is held at.",
     Quantity::Temperature},
    {"initial_temperature", "Inlet temperature", "The melt's temperature at the inlet.",
     Quantity::Temperature},
    {"tolerance", "Tolerance",
     "Relative accuracy the accurate solution is asked for, from 1e-09 to 0.01.",
     Quantity::Dimensionless},
}};

// Indexed by SectionField's number, so the rows must follow that enumeration. Each row has a
// quantity, which SectionNumber needs to read a value.
constexpr std::array<SectionFieldInfo, SectionFieldCount> kSectionInfo = {{
    {"length", "Length", "The section's length along the flow.", Quantity::Length},
    {"diameter_in", "Entry diameter", "The bore, or a taper's diameter at its entry.",
     Quantity::Length},
    {"diameter_out", "Exit diameter", "A taper's diameter at its exit; blank for a straight bore.",
     Quantity::Length},
    {"wall_temperature", "Wall temperature", "The temperature the section's wall is held at.",
     Quantity::Temperature},
    {"heat_flux", "Heat flux", "The heat flux through the wall into the melt.", Quantity::HeatFlux},
    {"heat_transfer_coefficient", "h",
     "The heat-transfer coefficient from the wall to the ambient temperature.",
     Quantity::HeatTransferCoefficient},
    {"ambient_temperature", "Ambient temperature",
     "The temperature the wall loses heat to through h.", Quantity::Temperature},
    {"entry_loss", "Entry loss",
     "A pressure lost at the section's entry that the model does not compute (an entrance, "
     "a contraction); blank or 0 for none.",
     Quantity::Pressure},
}};

// The law's five parameters must stay next to each other in EntryField: the range test below, the
// index into SutterbyLimits and the copy of five texts in CaseOfEntry all count from the first
// one.
constexpr int kFirstMaterial = static_cast<int>(EntryField::Eta0);
constexpr int kLastMaterial = static_cast<int>(EntryField::ShiftBB);

bool IsMaterialField(EntryField field) {
    const int f = static_cast<int>(field);
    return f >= kFirstMaterial && f <= kLastMaterial;
}

// The counts are whole numbers without a unit; they skip the quantity conversion and are checked
// by CheckCount instead of CheckValue.
bool IsCount(EntryField field) {
    return field == EntryField::Layers || field == EntryField::LengthDivisions;
}

// A unit already in the list keeps its earlier place, so the internal unit stays in front when
// another system uses the same one. The text "-" is not added as a unit.
void AddOnce(std::vector<std::string>& units, std::string_view unit) {
    if (unit != "-" && std::find(units.begin(), units.end(), unit) == units.end()) {
        units.emplace_back(unit);
    }
}

//! The units of `quantity` a field may be typed in: the internal unit, then those of the SI
//! and plant systems (each once); a temperature also in K.
std::vector<std::string> UnitsOf(Quantity quantity) {
    std::vector<std::string> units;
    // The internal system must come first: InternalUnitOf, SectionNumber and CaseEntryOf take
    // front() as the internal unit.
    for (const UnitSystem system : {UnitSystem::Cgs, UnitSystem::Si, UnitSystem::Plant}) {
        AddOnce(units, UnitText(quantity, system));
    }
    if (quantity == Quantity::Temperature) {
        AddOnce(units, "K");
    }
    return units;
}

// Blank means empty or nothing but spaces and tabs; other white space counts as text.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// The fields that describe the one plain tube. EntryFieldUsed drops them as soon as the entry has
// sections, which bring their own lengths, diameters and walls.
bool IsTubeField(EntryField field) {
    return field == EntryField::TubeDiameter || field == EntryField::TubeLength ||
           field == EntryField::WallTemperature;
}

//! A section's value in its internal unit, or what is wrong with its text: a bare number in
//! the internal unit is read bit for bit, as a case file's number is.
std::optional<double> SectionNumber(const SectionEntry& section, SectionField field, char separator,
                                    std::string* error) {
    const EntryText& given = section[field];
    if (given.text.find_first_not_of(" \t") == std::string::npos) {
        *error = "no value";
        return std::nullopt;
    }
    const Quantity quantity = InfoOf(field).quantity;
    // A bare number is one that reads as a double with nothing after it. Only then does the chosen
    // unit matter; text such as "5 mm" carries its own.
    const bool bare = TextToDouble(given.text, separator).has_value();
    if (bare && (given.unit.empty() || given.unit == SectionUnits(field).front())) {
        return TextToDouble(given.text, separator);
    }
    try {
        // "5" with the chosen unit mm is parsed as "5 mm", while "5 mm" typed with cm chosen is
        // parsed as typed, so a unit in the text wins over the chosen one.
        return ParseQuantity(bare ? given.text + ' ' + given.unit : given.text, quantity,
                             separator);
    } catch (const UnitError& e) {
        *error = e.what();
        return std::nullopt;
    }
}

//! The unit a field's text is written in when the entry gives none: its internal one.
std::string InternalUnitOf(EntryField field) {
    const std::vector<std::string> units = EntryUnits(field);
    // The counts and pure numbers have no units, and front() of an empty vector is undefined,
    // hence the test.
    return units.empty() ? std::string() : units.front();
}

//! The text the quantity conversion reads: the bare number when it is written in the
//! internal unit (read bit for bit as the window reads it), else the number with its unit,
//! or the text as typed when it is no bare number (it may carry a unit of its own).
std::string ComposedText(EntryField field, const EntryText& entry, char separator) {
    // For a temperature, "300" with K chosen becomes "300 K"; "300 K" with ℃ chosen stays as
    // typed, since appending a second unit would spoil it.
    if (entry.unit.empty() || entry.unit == InternalUnitOf(field) ||
        !TextToDouble(entry.text, separator)) {
        return entry.text;
    }
    return entry.text + ' ' + entry.unit;
}

//! The field's text in the window's field, or the message of what is wrong with it.
struct Converted {
    std::string fieldText;
    // Set only for a flow rate given by mass, beside the field text that FieldTextOf makes with
    // the density.
    std::optional<double> massFlowRate;  //!< [g/s]
    std::string error;
};

// Either `error` is filled or `fieldText` is. Range checks are not made here; CheckEntryField does
// them on the result.
Converted ConvertField(const CaseEntry& entry, EntryField field, char separator) {
    Converted out;
    const EntryText& given = entry[field];
    if (given.text.find_first_not_of(" \t") == std::string::npos) {
        out.error = "no value";
        return out;
    }
    // These texts pass through as typed, even when they are no number; CheckEntryField finds that
    // out afterwards.
    if (field == EntryField::Tolerance || IsCount(field)) {
        out.fieldText = given.text;
        return out;
    }
    const std::string composed = ComposedText(field, given, separator);
    std::optional<double> density;
    const bool byMass = field == EntryField::FlowRate && IsMassFlowText(composed, separator);
    if (byMass) {
        // This comes back into ConvertField through EntryValue and CheckEntryField, but for the
        // density field, which never takes this branch, so the recursion ends after one level. A
        // wrong density is thus reported at the flow rate as well.
        density = EntryDensity(entry, separator);
        if (!density) {
            out.error = "a mass flow rate needs the density, which is not right";
            return out;
        }
    }
    std::string error;
    // The cast needs EntryField and InputField to number their common fields alike. The tolerance
    // and the counts have returned before this point.
    const std::optional<std::string> text = FieldTextOf(
        static_cast<InputField>(static_cast<int>(field)), composed, separator, density, &error);
    if (!text) {
        out.error = error;
        return out;
    }
    out.fieldText = *text;
    if (byMass) {
        // The mass flow is read again from the typed text, so the case gets the number as given
        // and not one worked back from the density.
        out.massFlowRate = ParseFlowRate(composed, separator).value;
    }
    return out;
}

std::string RangeText(double low, double high) {
    return "from " + ShortestNumberText(low) + " to " + ShortestNumberText(high);
}

//! The range check of a converted value, in the internal unit.
std::optional<std::string> CheckValue(EntryField field, double value) {
    // The comparisons are written as !(value > limit) so that a NaN, for which every comparison is
    // false, is refused too.
    switch (field) {
        case EntryField::WallTemperature:
        case EntryField::InletTemperature:
            if (!(value > 0.0)) {
                return "must be above 0 ℃";
            }
            return std::nullopt;
        case EntryField::Tolerance:
            if (!(value >= MinimumAccurateTolerance && value <= MaximumAccurateTolerance)) {
                return "must be " + RangeText(MinimumAccurateTolerance, MaximumAccurateTolerance);
            }
            return std::nullopt;
        default:
            break;
    }
    if (IsMaterialField(field)) {
        // The limits are indexed from the first material field, so SutterbyLimits must keep the
        // fields' order: B, two places after eta0, takes entry 2.
        const SutterbyParameterLimits& limits =
            SutterbyLimits()[static_cast<int>(field) - kFirstMaterial];
        if (!Within(value, limits.limits)) {
            return "is out of its physical range " + LimitsText(limits.key, limits.limits);
        }
        return std::nullopt;
    }
    // What remains are sizes, flow rate and the melt's density, specific heat and conductivity,
    // for which zero is refused as well as a negative value.
    if (!(value > 0.0)) {
        return "must be greater than 0";
    }
    return std::nullopt;
}

// Both counts start at 2 and differ only in their upper limit. Text that TextToInteger cannot read
// gets the same message as a number out of range.
std::optional<std::string> CheckCount(EntryField field, const std::string& text) {
    const int high = field == EntryField::Layers ? MaxLayers : MaxLengthDivisions;
    const std::optional<std::int32_t> value = TextToInteger(text);
    if (!value || *value < 2 || *value > high) {
        return "must be a whole number " + RangeText(2, high);
    }
    return std::nullopt;
}

}  // namespace

const EntryFieldInfo& InfoOf(EntryField field) {
    return kInfo[static_cast<int>(field)];
}

// The internal unit comes first. The list is empty for the counts and for pure numbers, so callers
// must test it before taking front().
std::vector<std::string> EntryUnits(EntryField field) {
    std::vector<std::string> units;
    const std::optional<Quantity> quantity = InfoOf(field).quantity;
    if (!quantity || *quantity == Quantity::Dimensionless) {
        return units;
    }
    if (*quantity == Quantity::TemperatureDifference) {
        // The shift's AA multiplies 1/(T + 273): a coefficient in kelvin, whatever the
        // temperatures are written in (a kelvin and a degree Celsius of difference are one).
        return {"K"};
    }
    units = UnitsOf(*quantity);
    // The flow rate also offers the mass units, after the volume ones. Choosing one of them puts
    // it into the composed text, and that is how ConvertField sees that the flow is given by mass.
    if (*quantity == Quantity::VolumeFlowRate) {
        for (const UnitSystem system : {UnitSystem::Cgs, UnitSystem::Si, UnitSystem::Plant}) {
            AddOnce(units, UnitText(Quantity::MassFlowRate, system));
        }
    }
    return units;
}

const SectionFieldInfo& InfoOf(SectionField field) {
    return kSectionInfo[static_cast<int>(field)];
}

std::vector<std::string> SectionUnits(SectionField field) {
    return UnitsOf(InfoOf(field).quantity);
}

// An adiabatic wall uses none of the four wall fields. The switch has no default, so a compiler
// can warn when an enumerator is added; the return below it is for values outside the enumeration.
bool SectionFieldUsed(const SectionEntry& section, SectionField field) {
    switch (field) {
        case SectionField::Length:
        case SectionField::DiameterIn:
        case SectionField::DiameterOut:
        case SectionField::EntryLoss:
            return true;
        case SectionField::WallTemperature:
            return section.wall == WallKind::Temperature;
        case SectionField::HeatFlux:
            return section.wall == WallKind::HeatFlux;
        case SectionField::HeatTransferCoefficient:
        case SectionField::AmbientTemperature:
            return section.wall == WallKind::HeatTransfer;
    }
    return false;
}

// The index counts from 0 and the key from 1: index 0 gives "section[1].diameter" while the exit
// diameter is blank, and "section[1].diameter_in" once a taper's exit is filled in.
std::string SectionFieldKey(const SectionEntry& section, int index, SectionField field) {
    std::string key(InfoOf(field).key);
    if (field == SectionField::DiameterIn &&
        section[SectionField::DiameterOut].text.find_first_not_of(" \t") == std::string::npos) {
        key = "diameter";
    }
    return "section[" + std::to_string(index + 1) + "]." + key;
}

// An empty result means there is nothing to complain of. Fields the wall kind does not use are
// passed over, so text left from another kind of wall does not block the case.
std::optional<std::string> CheckSectionField(const SectionEntry& section, SectionField field,
                                             char separator) {
    if (!SectionFieldUsed(section, field)) {
        return std::nullopt;
    }
    if ((field == SectionField::DiameterOut || field == SectionField::EntryLoss) &&
        IsBlank(section[field].text)) {
        return std::nullopt;  // a straight bore; no loss at the entry
    }
    std::string error;
    const std::optional<double> value = SectionNumber(section, field, separator, &error);
    if (!value) {
        return error;
    }
    // Tested before the ranges because an infinity would pass a test such as > 0, and because the
    // heat flux has no other check.
    if (!std::isfinite(*value)) {
        return "must be finite";
    }
    switch (field) {
        case SectionField::Length:
        case SectionField::DiameterIn:
        case SectionField::DiameterOut:
            if (!(*value > 0.0)) {
                return "must be greater than 0";
            }
            break;
        case SectionField::HeatTransferCoefficient:
        case SectionField::EntryLoss:
            // A gain of pressure at an entry would be no loss.
            if (!(*value >= 0.0)) {
                return "must be 0 or more";
            }
            break;
        case SectionField::WallTemperature:
        case SectionField::AmbientTemperature:
            // A section's temperatures may lie below 0 ℃, unlike the tube's own fields, which
            // CheckValue wants above 0 ℃.
            if (!(*value > -273.15)) {
                return "must be above absolute zero, -273.15 ℃";
            }
            break;
        // Either sign is allowed: the flux counts as positive into the melt, so a negative one
        // cools it.
        case SectionField::HeatFlux:
            break;
    }
    return std::nullopt;
}

// This rule joins two parts of the entry and belongs to no single field, so the field checks do
// not report it; CaseOfEntry asks for it separately.
std::optional<std::string> CheckEntryPath(const CaseEntry& entry) {
    if (!entry.sections.empty() && entry.solution != SolutionKind::Accurate) {
        return "a flow path of sections runs with the accurate solution only: choose the "
               "accurate method";
    }
    return std::nullopt;
}

// The one unit a field is shown in under `system`, where EntryUnits lists all that may be chosen.
// For the flow rate PrintedFlowQuantity decides which quantity's unit that is; AA stays in K under
// every system.
std::string EntryUnitOf(EntryField field, UnitSystem system) {
    const std::optional<Quantity> quantity = InfoOf(field).quantity;
    if (!quantity || *quantity == Quantity::Dimensionless) {
        return {};
    }
    if (field == EntryField::FlowRate) {
        return std::string(UnitText(PrintedFlowQuantity(system, true), system));
    }
    if (*quantity == Quantity::TemperatureDifference) {
        return "K";
    }
    return std::string(UnitText(*quantity, system));
}

CaseEntry DefaultCaseEntry() {
    CaseEntry entry;
    const InputTexts defaults = DefaultInputTexts('.');
    for (int f = 0; f < EntryFieldCount; ++f) {
        const auto field = static_cast<EntryField>(f);
        entry[field].unit = InternalUnitOf(field);
        // The tolerance is not taken from the default input texts; its text comes from the
        // accurate solver's own default below.
        if (field != EntryField::Tolerance) {
            entry[field].text = defaults.text[f];
        }
    }
    entry[EntryField::Tolerance].text = ShortestNumberText(AccurateOptions{}.tolerance);
    return entry;
}

// Starts from the defaults and lays over them what the file gives, so a field missing from the
// file keeps its default text. An exception from ReadMaterialFile is passed on to the caller.
CaseEntry CaseEntryOf(const CaseFile& file) {
    CaseEntry entry = DefaultCaseEntry();
    for (const PathSection& s : file.sections) {
        SectionEntry section;
        const auto set = [&section](SectionField field, double value) {
            section[field] = {ExactFieldText(value), SectionUnits(field).front()};
        };
        // Every field gets its internal unit, also those left blank here, so that a number typed
        // there later already has a unit beside it.
        for (int f = 0; f < SectionFieldCount; ++f) {
            section.field[f].unit = SectionUnits(static_cast<SectionField>(f)).front();
        }
        set(SectionField::Length, s.length);
        set(SectionField::DiameterIn, s.diameterIn);
        // A straight bore leaves the exit diameter blank; SectionFieldKey and CaseOfEntry read a
        // blank there as straight.
        if (s.Tapered()) {
            set(SectionField::DiameterOut, s.diameterOut);
        }
        // No loss is likewise shown as blank, which CaseOfEntry turns back into 0.
        if (s.entryLoss != 0.0) {
            set(SectionField::EntryLoss, s.entryLoss);
        }
        section.wall = s.wall.kind;
        switch (s.wall.kind) {
            case WallKind::Temperature:
                set(SectionField::WallTemperature, s.wall.temperature);
                break;
            case WallKind::Adiabatic:
                break;
            case WallKind::HeatFlux:
                set(SectionField::HeatFlux, s.wall.heatFlux);
                break;
            case WallKind::HeatTransfer:
                set(SectionField::HeatTransferCoefficient, s.wall.transferCoefficient);
                set(SectionField::AmbientTemperature, s.wall.ambientTemperature);
                break;
        }
        entry.sections.push_back(std::move(section));
    }
    // The loop ends at the inlet temperature because the tolerance is kept apart in the file and
    // handled below. The texts are copied as written, beside the internal units set by
    // DefaultCaseEntry.
    for (int f = 0; f <= static_cast<int>(EntryField::InletTemperature); ++f) {
        if (file.field[f]) {
            entry.field[f].text = file.field[f]->text;
        }
    }
    if (file.massFlowRate) {
        // A throughput reads best in the mass unit that writes it shortest ("20 kg/h" rather
        // than "5.5555555555555555 g/s"), as long as that text reads back as the very same
        // number.
        const std::string grams(UnitText(Quantity::MassFlowRate, UnitSystem::Cgs));
        EntryText shown{ExactFieldText(*file.massFlowRate), grams};
        for (const UnitSystem system : {UnitSystem::Si, UnitSystem::Plant}) {
            const std::string unit(UnitText(Quantity::MassFlowRate, system));
            const std::optional<std::string> text =
                TextInUnit(EntryField::FlowRate, shown.text, grams, unit, std::nullopt);
            // Only the number's length counts, not the unit's: "20" has 2 characters against the
            // 18 of "5.5555555555555555". At equal length the text already held stays.
            if (!text || text->size() >= shown.text.size()) {
                continue;
            }
            try {
                // TextInUnit rounds to 15 digits, which can lose a double's last bits, so the text
                // is parsed again and taken only when it gives exactly the file's value.
                const FlowRate back = ParseFlowRate(*text + ' ' + unit);
                if (back.kind == Quantity::MassFlowRate && back.value == *file.massFlowRate) {
                    shown = {*text, unit};
                }
            } catch (const UnitError&) {
            }
        }
        entry[EntryField::FlowRate] = shown;
    }
    // A path to a material file goes before a material written in the case file itself. The latter
    // leaves `materialFile` empty, and CaseOfEntry then names no file in the case.
    if (file.materialPath) {
        entry.materialSource = MaterialSource::File;
        entry.materialFile = file.materialPath->text;
        entry.material = std::make_shared<const Material>(ReadMaterialFile(entry.materialFile));
    } else if (file.material) {
        entry.materialSource = MaterialSource::File;
        entry.material = std::make_shared<const Material>(*file.material);
    }
    entry.solution =
        file.accurate.value_or(false) ? SolutionKind::Accurate : SolutionKind::Standard;
    if (file.tolerance) {
        entry[EntryField::Tolerance].text = file.tolerance->text;
    }
    return entry;
}

// Decides which fields count under the entry's present choices. Checks and conversion skip the
// others, so whatever text they hold does no harm and is still there when the choice is changed
// back.
bool EntryFieldUsed(const CaseEntry& entry, EntryField field) {
    if (IsMaterialField(field)) {
        return entry.materialSource == MaterialSource::Fields;
    }
    if (field == EntryField::Tolerance) {
        return entry.solution == SolutionKind::Accurate;
    }
    if (IsTubeField(field)) {
        return entry.sections.empty();
    }
    return true;
}

// Converts first and checks afterwards, so the limits apply in the internal unit whatever unit was
// typed: a diameter of "5 mm" is tested as 0.5 cm. The result is empty when the field is right or
// not in use.
std::optional<std::string> CheckEntryField(const CaseEntry& entry, EntryField field,
                                           char separator) {
    if (!EntryFieldUsed(entry, field)) {
        return std::nullopt;
    }
    const Converted converted = ConvertField(entry, field, separator);
    if (!converted.error.empty()) {
        return converted.error;
    }
    if (IsCount(field)) {
        return CheckCount(field, converted.fieldText);
    }
    // An unreadable tolerance shows up only here, as ConvertField lets its text through unread.
    const std::optional<double> value = TextToDouble(converted.fieldText, separator);
    if (!value) {
        return "not a number";
    }
    return CheckValue(field, *value);
}

// Fields not in use are rewritten as well, so that none keeps the old separator and fails to read
// once it comes into use.
CaseEntry EntryWithSeparator(const CaseEntry& entry, char from, char to) {
    CaseEntry out = entry;
    for (EntryText& field : out.field) {
        field.text = WithDecimalSeparator(field.text, from, to);
    }
    for (SectionEntry& section : out.sections) {
        for (EntryText& field : section.field) {
            field.text = WithDecimalSeparator(field.text, from, to);
        }
    }
    return out;
}

std::optional<double> EntryDensity(const CaseEntry& entry, char separator) {
    return EntryValue(entry, EntryField::Density, separator);
}

// The value in the internal unit, or nothing when the field is unused or wrong; the two are not
// told apart. For a flow rate given by mass, the mass that ConvertField also returns is dropped.
std::optional<double> EntryValue(const CaseEntry& entry, EntryField field, char separator) {
    if (!EntryFieldUsed(entry, field) || CheckEntryField(entry, field, separator)) {
        return std::nullopt;
    }
    return TextToDouble(ConvertField(entry, field, separator).fieldText, separator);
}

// Gives no case as soon as one check fails, and no reason; the messages come from CheckEntryField,
// CheckSectionField and CheckEntryPath.
std::optional<Case> CaseOfEntry(const CaseEntry& entry, char separator) {
    // Fields not in use keep these default texts, since ConvertRunParameters reads a full set:
    // with sections, for instance, the tube's diameter and length are still the defaults.
    InputTexts texts = DefaultInputTexts(separator);
    std::optional<double> massFlowRate;
    for (int f = 0; f < EntryFieldCount; ++f) {
        const auto field = static_cast<EntryField>(f);
        if (!EntryFieldUsed(entry, field)) {
            continue;
        }
        if (CheckEntryField(entry, field, separator)) {
            return std::nullopt;
        }
        if (field == EntryField::Tolerance) {
            continue;
        }
        const Converted converted = ConvertField(entry, field, separator);
        texts.text[f] = converted.fieldText;
        if (field == EntryField::FlowRate) {
            massFlowRate = converted.massFlowRate;
        }
    }
    if (entry.materialSource == MaterialSource::File) {
        if (!entry.material || !entry.material->law) {
            return std::nullopt;
        }
        // Only a Sutterby material can be written in the five fields. With another law they keep
        // their defaults, and the law itself travels in the case's material.
        if (entry.material->law->Name() == "sutterby") {
            const std::array<std::string, 5> fields =
                SutterbyFieldTexts(*entry.material, separator);
            std::copy(fields.begin(), fields.end(), texts.text.begin() + kFirstMaterial);
        }
    }
    if (CheckEntryPath(entry)) {
        return std::nullopt;
    }
    FlowPath path;
    for (const SectionEntry& section : entry.sections) {
        // All fields of the section are checked before one is read, so the fallback to 0 in
        // `value` below serves for fields not in use.
        for (int f = 0; f < SectionFieldCount; ++f) {
            if (CheckSectionField(section, static_cast<SectionField>(f), separator)) {
                return std::nullopt;
            }
        }
        std::string error;
        const auto value = [&](SectionField field) {
            return SectionFieldUsed(section, field)
                       ? SectionNumber(section, field, separator, &error).value_or(0.0)
                       : 0.0;
        };
        PathSection s;
        s.length = value(SectionField::Length);
        s.diameterIn = value(SectionField::DiameterIn);
        // A blank exit diameter passes the check above, yet `value` would make it 0, so it is
        // caught here and takes the entry diameter.
        s.diameterOut =
            section[SectionField::DiameterOut].text.find_first_not_of(" \t") == std::string::npos
                ? s.diameterIn
                : value(SectionField::DiameterOut);
        s.wall.kind = section.wall;
        s.wall.temperature = value(SectionField::WallTemperature);
        s.wall.heatFlux = value(SectionField::HeatFlux);
        s.wall.transferCoefficient = value(SectionField::HeatTransferCoefficient);
        s.wall.ambientTemperature = value(SectionField::AmbientTemperature);
        s.entryLoss =
            IsBlank(section[SectionField::EntryLoss].text) ? 0.0 : value(SectionField::EntryLoss);
        path.push_back(s);
    }
    RunParameters params;
    // A result that tests true means the texts were refused.
    if (ConvertRunParameters(texts, params, separator)) {
        return std::nullopt;
    }
    Case c = CaseOf(params);
    // The run parameters do not bring the sections, the mass flow, the material or the choice of
    // solution, so these are set on the case afterwards.
    c.sections = std::move(path);
    c.flow.massFlowRate = massFlowRate;
    if (entry.materialSource == MaterialSource::File) {
        c.material.material = entry.material;
        if (!entry.materialFile.empty()) {
            c.material.file = entry.materialFile;
        }
    }
    c.solution.kind = entry.solution;
    if (entry.solution == SolutionKind::Accurate) {
        // The text has a value here: with the accurate solution the tolerance is in use, and the
        // loop above has already checked it.
        c.solution.tolerance = *TextToDouble(entry[EntryField::Tolerance].text, separator);
    }
    return c;
}

// An empty result means the text should stay as it is: the units are equal, the text is no bare
// number, a unit is not known for this quantity or the result is not finite.
std::optional<std::string> SectionTextInUnit(SectionField field, const std::string& text,
                                             const std::string& from, const std::string& to,
                                             char separator) {
    if (from == to || !TextToDouble(text, separator)) {
        return std::nullopt;
    }
    try {
        const Quantity quantity = InfoOf(field).quantity;
        const double value =
            FromInternal(ParseQuantity(text + ' ' + from, quantity, separator), quantity, to);
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        // Fifteen digits keep the noise of binary conversion out of the text, at the price that it
        // need not read back as the very same double.
        return FormatNumber(value, 15, separator);
    } catch (const UnitError&) {
        return std::nullopt;
    }
}

std::optional<std::string> TextInUnit(EntryField field, const std::string& text,
                                      const std::string& from, const std::string& to,
                                      std::optional<double> density, char separator) {
    const std::optional<Quantity> quantity = InfoOf(field).quantity;
    if (!quantity || from == to || !TextToDouble(text, separator)) {
        return std::nullopt;
    }
    try {
        const std::string composed = text + ' ' + from;
        double internal = 0.0;
        Quantity target = *quantity;
        if (field == EntryField::FlowRate) {
            const FlowRate flow = ParseFlowRate(composed, separator);
            // Parsing "1" with the target unit shows whether that unit is a mass or a volume flow,
            // without a list of units here.
            const FlowRate probe = ParseFlowRate("1 " + to, separator);
            target = probe.kind;
            if (flow.kind == target) {
                internal = flow.value;
            } else if (!density) {
                // Between mass and volume there is no conversion without the density; within one
                // kind it is not needed.
                return std::nullopt;
            } else if (target == Quantity::MassFlowRate) {
                // With a density of 0.8 g/cm³, a volume flow of 10 cm³/s becomes 8 g/s, which
                // FromInternal then writes in the target unit.
                internal = MassFlowRateOfVolume(flow.value, *density);
            } else {
                internal = VolumeFlowRateOfMass(flow.value, *density);
            }
        } else {
            internal = ParseQuantity(composed, *quantity, separator);
        }
        const double value = FromInternal(internal, target, to);
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        return FormatNumber(value, 15, separator);
    } catch (const UnitError&) {
        return std::nullopt;
    }
}

}  // namespace vellmar
