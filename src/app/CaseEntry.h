#pragma once
// A case as a form holds it while the user types: each input a text in a unit the user
// picked ("4" in mm, "20" in kg/h), a material by its five Sutterby fields or from a file,
// and the solution. Checked field by field, so that a form can put each message beside the
// field that is wrong, and turned into a Case through the same conversion as vellmar-run's
// options, so that the same values give the same doubles, the same run and the same
// numbers.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/RunInputs.h"
#include "case/Case.h"
#include "case/CaseFile.h"
#include "material/Material.h"
#include "solver/FlowPath.h"
#include "units/Quantity.h"

namespace vellmar {

//! The inputs a form edits: the window's first fifteen fields in their order (tube diameter
//! to inlet temperature), then the accurate solution's tolerance.
enum class EntryField {
    TubeDiameter,
    TubeLength,
    FlowRate,
    Layers,
    LengthDivisions,
    Eta0,
    SutterbyA,
    SutterbyB,
    ShiftAA,
    ShiftBB,
    Density,
    SpecificHeat,
    ThermalConductivity,
    WallTemperature,
    InletTemperature,
    Tolerance
};
inline constexpr int EntryFieldCount = 16;

//! What a form shows of a field: its key (as a case file names it), its label, the kind of
//! quantity it holds (none for the two counts) and what it means.
struct EntryFieldInfo {
    std::string_view key;      //!< "tube_diameter"
    std::string_view label;    //!< "Tube diameter"
    std::string_view meaning;  //!< one sentence for a tooltip
    std::optional<Quantity> quantity;
};

const EntryFieldInfo& InfoOf(EntryField field);

//! The units a field may be typed in, the internal unit first, then those of the SI and
//! plant unit systems (each once). The flow rate takes volumetric and mass flow rates; a
//! temperature also takes K. Empty for a field without a unit.
std::vector<std::string> EntryUnits(EntryField field);

//! The unit `system` prints the field's quantity in (for the flow rate in the plant
//! system, kg/h); empty for a field without a unit.
std::string EntryUnitOf(EntryField field, UnitSystem system);

//! One field's text and the unit it is written in (empty for a field without a unit).
struct EntryText {
    std::string text;
    std::string unit;
};

//! The inputs of one section of a flow path, as a form edits them (see solver/FlowPath.h).
enum class SectionField {
    Length,
    DiameterIn,   //!< the bore, or the taper's entry diameter
    DiameterOut,  //!< the taper's exit diameter; blank for a straight bore
    WallTemperature,
    HeatFlux,
    HeatTransferCoefficient,
    AmbientTemperature,
    EntryLoss  //!< a pressure lost at the section's entry; blank or 0 for none
};
inline constexpr int SectionFieldCount = 8;

//! What a form shows of a section's input: its key in a case file's [[section]] table, its
//! label, what it means and its quantity.
struct SectionFieldInfo {
    std::string_view key;    //!< "diameter_in"
    std::string_view label;  //!< "Entry diameter"
    std::string_view meaning;
    Quantity quantity;
};

const SectionFieldInfo& InfoOf(SectionField field);

//! The units a section's input may be typed in, the internal unit first (as EntryUnits).
std::vector<std::string> SectionUnits(SectionField field);

//! One section of a flow path: each input a text in a unit, and the kind of its wall.
//! A value the wall does not need keeps its text, unused, so that switching the wall back
//! finds it again.
struct SectionEntry {
    std::array<EntryText, SectionFieldCount> field;
    WallKind wall = WallKind::Temperature;

    EntryText& operator[](SectionField f) { return field[static_cast<int>(f)]; }
    const EntryText& operator[](SectionField f) const { return field[static_cast<int>(f)]; }
};

enum class MaterialSource { Fields, File };

struct CaseEntry {
    std::array<EntryText, EntryFieldCount> field;
    //! Fields: the five Sutterby fields are the law. File: `material`, read from
    //! `materialFile`, is the law and the five fields are not read.
    MaterialSource materialSource = MaterialSource::Fields;
    std::shared_ptr<const Material> material;
    std::string materialFile;
    SolutionKind solution = SolutionKind::Accurate;
    //! The flow path, entry first; empty for the one tube of the tube and wall fields. A
    //! path replaces the tube's diameter and length and the wall temperature.
    std::vector<SectionEntry> sections;

    EntryText& operator[](EntryField f) { return field[static_cast<int>(f)]; }
    const EntryText& operator[](EntryField f) const { return field[static_cast<int>(f)]; }
};

//! The window's default case in the internal units, solved accurately with the accurate
//! solution's default tolerance.
CaseEntry DefaultCaseEntry();

//! The case a case file gives, every value in its internal unit (a flow the file gives by
//! mass in g/s); fields it leaves out keep their defaults. Reads the material file it names
//! (MaterialError on a fault). The sections of a flow path come as the doubles the file
//! gives, each in its internal unit; a straight section's exit diameter is blank.
CaseEntry CaseEntryOf(const CaseFile& file);

//! Whether the form reads `field` for `entry`: not the five Sutterby fields when a file
//! gives the material, nor the tolerance of a standard solution, nor the tube's diameter,
//! length and wall temperature when the sections of a flow path give them.
bool EntryFieldUsed(const CaseEntry& entry, EntryField field);

//! Whether `section` reads `field`: the values its wall needs, besides the length, the
//! diameters and the entry loss, which every wall has.
bool SectionFieldUsed(const SectionEntry& section, SectionField field);

//! The key that names `field` of section `index` (0 for the entry's) in a message, as a
//! case file's reader names it: "section[2].length"; a straight bore is "diameter".
std::string SectionFieldKey(const SectionEntry& section, int index, SectionField field);

//! What is wrong with `field` of `section`, as a sentence without its name ("not a
//! number", "must be greater than 0"); nothing when it is right or not used.
std::optional<std::string> CheckSectionField(const SectionEntry& section, SectionField field,
                                             char separator = '.');

//! What is wrong with the flow path of `entry` as a whole (a path with the standard
//! solution); nothing for a right path or none.
std::optional<std::string> CheckEntryPath(const CaseEntry& entry);

//! `text`, the value of a section's `field` in unit `from`, rewritten in unit `to` (as
//! TextInUnit); nothing when the text is no number in `from`.
std::optional<std::string> SectionTextInUnit(SectionField field, const std::string& text,
                                             const std::string& from, const std::string& to,
                                             char separator = '.');

//! What is wrong with `field` of `entry`, as a sentence without the field's name ("not a
//! number", "must be greater than 0 mm", "is out of its physical range 0 <= A < 1");
//! nothing when it is right or not used. The flow rate given by mass is checked with the
//! density field's value, and refused while that is wrong.
std::optional<std::string> CheckEntryField(const CaseEntry& entry, EntryField field,
                                           char separator = '.');

//! The case of `entry` when every used field is right: the field texts go through the
//! conversion of vellmar-run's options (app/QuantityOptions.h) and the window's own; a
//! flow given by mass keeps its mass flow rate; the sections of a flow path become the
//! case's. Nothing when any used field or section is wrong.
std::optional<Case> CaseOfEntry(const CaseEntry& entry, char separator = '.');

//! `text`, the value of `field` in unit `from`, rewritten in unit `to`: the shortest text
//! (up to 15 significant digits) of the same quantity. A flow rate between volume and mass
//! converts with `density` [g/cm³]. Nothing when the text is no number in `from` or no
//! density is known for the conversion; the caller keeps the text as it is.
std::optional<std::string> TextInUnit(EntryField field, const std::string& text,
                                      const std::string& from, const std::string& to,
                                      std::optional<double> density, char separator = '.');

//! `entry` with the decimal separator `from` of every field's number written `to`: a case
//! as a file gives it (full stops) as a form shows it in the user's locale, and back.
CaseEntry EntryWithSeparator(const CaseEntry& entry, char from, char to);

//! The density field's value [g/cm³] when it is right.
std::optional<double> EntryDensity(const CaseEntry& entry, char separator = '.');

//! The value of `field` in its internal unit (the window's: ℃, gf·s/cm², s, K, ...) when
//! it is right and used; nothing otherwise. A flow rate gives its volumetric rate [cm³/s].
std::optional<double> EntryValue(const CaseEntry& entry, EntryField field, char separator = '.');

}  // namespace vellmar
