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

enum class MaterialSource { Fields, File };

struct CaseEntry {
    std::array<EntryText, EntryFieldCount> field;
    //! Fields: the five Sutterby fields are the law. File: `material`, read from
    //! `materialFile`, is the law and the five fields are not read.
    MaterialSource materialSource = MaterialSource::Fields;
    std::shared_ptr<const Material> material;
    std::string materialFile;
    SolutionKind solution = SolutionKind::Accurate;

    EntryText& operator[](EntryField f) { return field[static_cast<int>(f)]; }
    const EntryText& operator[](EntryField f) const { return field[static_cast<int>(f)]; }
};

//! The window's default case in the internal units, solved accurately with the accurate
//! solution's default tolerance.
CaseEntry DefaultCaseEntry();

//! The case a case file gives, every value in its internal unit (a flow the file gives by
//! mass in g/s); fields it leaves out keep their defaults. Reads the material file it names
//! (MaterialError on a fault). A case file of a flow path is refused (CaseError naming its
//! first [[section]]): an entry holds one tube.
CaseEntry CaseEntryOf(const CaseFile& file);

//! Whether the form reads `field` for `entry`: not the five Sutterby fields when a file
//! gives the material, nor the tolerance of a standard solution.
bool EntryFieldUsed(const CaseEntry& entry, EntryField field);

//! What is wrong with `field` of `entry`, as a sentence without the field's name ("not a
//! number", "must be greater than 0 mm", "is out of its physical range 0 <= A < 1");
//! nothing when it is right or not used. The flow rate given by mass is checked with the
//! density field's value, and refused while that is wrong.
std::optional<std::string> CheckEntryField(const CaseEntry& entry, EntryField field,
                                           char separator = '.');

//! The case of `entry` when every used field is right: the field texts go through the
//! conversion of vellmar-run's options (app/QuantityOptions.h) and the window's own; a
//! flow given by mass keeps its mass flow rate. Nothing when any used field is wrong.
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
