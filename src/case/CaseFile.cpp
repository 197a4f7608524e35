/*
 * Turns a case file's TOML text into a CaseFile whose fields are held as texts, each with the line
 * it came from. ReadCaseFile loads the file, ParseCaseFile builds the TOML tree, and a CaseReader
 * walks it: first the keys, then the plain fields, then flow, material, solution, sections and
 * summary. The flow and material steps look at what the field loop stored, so that order matters.
 * kFields ties each key to its index, and the index constants below it depend on the row order.
 * Refusals made here leave as a CaseError naming file, line and key.
 */
#include "case/CaseFile.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "case/FieldText.h"
#include "case/SectionReader.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "kernels/Convert.h"
#include "material/MaterialLibrary.h"
#include "material/MaterialTable.h"
#include "units/QuantityParse.h"

namespace vellmar {

namespace {

// A case file is a page of text; anything far larger is no case file, and is refused
// before it fills the memory.
constexpr std::size_t kMaxCaseFileBytes = 1u << 20;

enum class ValueKind { Real, Count, Path };

struct FieldKey {
    std::string_view key;
    ValueKind kind;
    Quantity quantity;  // of a real value
};

// The window's fields in their order, with the JSON summary's names for them.
constexpr std::array<FieldKey, CaseFieldCount> kFields = {{
    {"tube_diameter", ValueKind::Real, Quantity::Length},
    {"tube_length", ValueKind::Real, Quantity::Length},
    {"flow_rate", ValueKind::Real, Quantity::VolumeFlowRate},
    {"layers", ValueKind::Count, Quantity::Dimensionless},
    {"length_divisions", ValueKind::Count, Quantity::Dimensionless},
    {"eta0", ValueKind::Real, Quantity::Viscosity},
    {"sutterby_a", ValueKind::Real, Quantity::Dimensionless},
    {"sutterby_b", ValueKind::Real, Quantity::Time},
    {"shift_aa", ValueKind::Real, Quantity::TemperatureDifference},
    {"shift_bb", ValueKind::Real, Quantity::Dimensionless},
    {"density", ValueKind::Real, Quantity::Density},
    {"specific_heat", ValueKind::Real, Quantity::SpecificHeat},
    {"thermal_conductivity", ValueKind::Real, Quantity::ThermalConductivity},
    {"wall_temperature", ValueKind::Real, Quantity::Temperature},
    {"initial_temperature", ValueKind::Real, Quantity::Temperature},
    {"output", ValueKind::Path, Quantity::Dimensionless},
}};
// These index kFields and CaseFile::field alike, counted from zero: tube_diameter is 0, so
// flow_rate is 2 and density 10. Moving or inserting a row means changing them too, or ReadFlow
// and ReadMaterial would act on the wrong field.
constexpr int kFlowRate = 2;
constexpr int kFirstMaterialField = 5;  // eta0 to shift_bb
constexpr int kLastMaterialField = 9;
constexpr int kDensity = 10;

// The keys beside the fields'.
constexpr std::string_view kRunKeys[] = {"mass_flow_rate", "solution", "tolerance",
                                         "material",       "summary",  "section"};

int LineOf(const toml::node& node) {
    return static_cast<int>(node.source().begin.line);
}

std::string KeyList() {
    std::string keys;
    for (const FieldKey& field : kFields) {
        keys += (keys.empty() ? "" : ", ") + std::string(field.key);
    }
    for (const std::string_view key : kRunKeys) {
        keys += ", " + std::string(key);
    }
    return keys;
}

// Holds references to the file name and the root table, so both must outlive it; ParseCaseFile
// meets this by using a temporary within one statement.
class CaseReader {
  public:
    CaseReader(const std::string& file, const toml::table& root, char separator)
        : file_(file), root_(root), separator_(separator) {}

    CaseFile Read() {
        CaseFile result;
        result.file = file_;
        // Unknown keys are refused before any value is read, so a misspelt key is reported ahead
        // of a bad value elsewhere in the file.
        CheckKeys();
        // Absent keys leave their field unset. This loop has to run before ReadFlow, which takes
        // the density's text from it, and before ReadMaterial, which looks for material fields
        // that are set.
        for (int f = 0; f < CaseFieldCount; ++f) {
            if (const toml::node* node = root_.get(kFields[f].key)) {
                result.field[f] = Field(kFields[f], *node);
            }
        }
        ReadFlow(result);
        ReadMaterial(result);
        ReadSolution(result);
        ReadSections(result);
        if (const toml::node* node = root_.get("summary")) {
            result.summary =
                CaseText{Path(*node, "summary", "the JSON summary's file name"), LineOf(*node)};
            if (result.summary->text.empty()) {
                Fail(LineOf(*node), "summary", "needs a file name");
            }
        }
        return result;
    }

  private:
    // Must not return: callers go on to use the value they have just tested, such as a node
    // pointer, and QuantityText ends on a Fail without a return value.
    [[noreturn]] void Fail(int line, std::string_view key, const std::string& what) const {
        throw CaseError(file_, line, std::string(key), what);
    }

    void CheckKeys() const {
        for (auto&& [key, node] : root_) {
            bool known = false;
            for (const FieldKey& field : kFields) {
                known = known || key.str() == field.key;
            }
            for (const std::string_view run : kRunKeys) {
                known = known || key.str() == run;
            }
            if (!known) {
                Fail(static_cast<int>(key.source().begin.line), key.str(),
                     "is not a key of a case file; its keys are " + KeyList());
            }
        }
    }

    CaseText Field(const FieldKey& field, const toml::node& node) const {
        const int line = LineOf(node);
        switch (field.kind) {
            case ValueKind::Count:
                return {Count(node, field.key), line};
            case ValueKind::Path:
                return {Path(node, field.key, "the result file's name"), line};
            case ValueKind::Real:
                break;
        }
        if (const auto* text = node.as_string()) {
            if (field.quantity == Quantity::VolumeFlowRate) {
                // A flow rate written by mass is read as mass_flow_rate is; see ReadFlow.
                return {text->get(), line};
            }
            return {QuantityText(text->get(), field, line), line};
        }
        // A bare number counts as being in the model's own unit. It is turned back into text with
        // the caller's separator, so that it is stored in the same form as the other fields.
        return {FieldTextOf(Number(node, field.key, QuantityUnitHint(field.quantity)), separator_),
                line};
    }

    static std::string QuantityUnitHint(Quantity quantity) {
        return "a number in " + std::string(InternalUnit(quantity)) + " or a text with its unit (" +
               std::string(AcceptedUnits(quantity)) + ")";
    }

    std::string QuantityText(const std::string& text, const FieldKey& field, int line) const {
        try {
            return FieldTextOfQuantity(text, field.quantity, separator_);
        } catch (const UnitError& error) {
            Fail(line, field.key, error.what());
        }
    }

    double Number(const toml::node& node, std::string_view key, const std::string& hint) const {
        double value = 0.0;
        if (const auto* real = node.as_floating_point()) {
            value = real->get();
        } else if (const auto* integer = node.as_integer()) {
            value = static_cast<double>(integer->get());
        } else {
            Fail(LineOf(node), key, "must be " + hint);
        }
        // TOML has inf and nan as floats, so they arrive here as ordinary values and have to be
        // turned away by hand.
        if (!std::isfinite(value)) {
            Fail(LineOf(node), key, "must be a finite number");
        }
        return value;
    }

    // A float is refused even when whole: 20 passes, 20.0 does not. Only the 32-bit range is
    // tested here, not the limits a particular count has to meet.
    std::string Count(const toml::node& node, std::string_view key) const {
        const auto* integer = node.as_integer();
        if (integer == nullptr) {
            Fail(LineOf(node), key, "must be a whole number, written without a decimal point");
        }
        // TOML integers have 64 bits while the case's counts have 32, so 2147483648 fails here
        // instead of being cut short later.
        const std::int64_t value = integer->get();
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            Fail(LineOf(node), key,
                 std::to_string(value) + " is beyond the range of a count, " +
                     std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
                     std::to_string(std::numeric_limits<std::int32_t>::max()));
        }
        return std::to_string(value);
    }

    std::string Path(const toml::node& node, std::string_view key, const std::string& what) const {
        const auto* text = node.as_string();
        if (text == nullptr) {
            Fail(LineOf(node), key, "must be " + what + " in double quotes");
        }
        return text->get();
    }

    // A flow rate by volume (flow_rate) or by mass (mass_flow_rate, or flow_rate written
    // with a unit of mass), the mass converted with the file's density.
    void ReadFlow(CaseFile& result) const {
        const toml::node* volume = root_.get("flow_rate");
        const toml::node* mass = root_.get("mass_flow_rate");
        if (volume != nullptr && mass != nullptr) {
            Fail(std::max(LineOf(*volume), LineOf(*mass)), "mass_flow_rate",
                 "cannot be given with flow_rate (line " +
                     std::to_string(std::min(LineOf(*volume), LineOf(*mass))) +
                     "): the flow is given once, by volume or by mass");
        }
        const toml::node* node = mass != nullptr ? mass : volume;
        const std::string_view key = mass != nullptr ? "mass_flow_rate" : "flow_rate";
        if (node == nullptr) {
            return;
        }
        const int line = LineOf(*node);
        FlowRate flow;
        if (const auto* text = node->as_string()) {
            try {
                if (mass != nullptr) {
                    // Under mass_flow_rate the unit must be one of mass, whereas a flow_rate text
                    // may carry either kind and ParseFlowRate tells which.
                    flow = {Quantity::MassFlowRate,
                            ParseQuantity(text->get(), Quantity::MassFlowRate, '.')};
                } else {
                    flow = ParseFlowRate(text->get(), '.');
                }
            } catch (const UnitError& error) {
                Fail(line, key, error.what());
            }
        } else {
            const vellmar::Quantity kind =
                mass != nullptr ? Quantity::MassFlowRate : Quantity::VolumeFlowRate;
            flow = {kind, Number(*node, key, QuantityUnitHint(kind))};
        }
        // Both routes end by replacing field[kFlowRate], which until now held the raw text for a
        // flow_rate written with a unit. For a mass flow, the volume is the mass divided by the
        // density: 1.5 g/s at 0.75 g/cm³ gives 2 cm³/s.
        if (flow.kind == Quantity::MassFlowRate) {
            const toml::node* density = root_.get("density");
            if (density == nullptr) {
                Fail(line, key,
                     "a flow rate by mass needs the melt's density: add density to the case");
            }
            // The dereference holds because the field loop has already filled the density whenever
            // the key exists. Using that text rather than the node means a density written with a
            // unit is already converted.
            const std::optional<double> rho = TextToDensity(*result.field[kDensity]);
            double volumeFlow = 0.0;
            try {
                volumeFlow = VolumeFlowRateOf(flow, rho);
            } catch (const UnitError& error) {
                // The flow has been parsed by now, so a failure of the conversion is put down to
                // the density and its line.
                Fail(LineOf(*density), "density", error.what());
            }
            result.massFlowRate = flow.value;
            result.field[kFlowRate] = CaseText{FieldTextOf(volumeFlow, separator_), line};
        } else {
            result.field[kFlowRate] = CaseText{FieldTextOf(flow.value, separator_), line};
        }
    }

    // Field texts were written with separator_, so they must be read back with it.
    std::optional<double> TextToDensity(const CaseText& density) const {
        return TextToDouble(density.text, separator_);
    }

    // A relative name joined to the case file's directory, spelled without "dir/.." where
    // that spelling names the same file (it does not through a link to a directory).
    std::string MaterialPath(const std::string& name) const {
        namespace fs = std::filesystem;
        // A bare name is a library material, as --material takes it; a name the library
        // does not hold is a file beside the case file.
        if (IsLibraryName(name)) {
            // The folders are tried in the order given and the first one holding the file wins.
            // The error_code form keeps a folder that cannot be examined from throwing, so the
            // search goes on.
            for (const std::string& folder : MaterialLibraryFolders()) {
                const fs::path candidate = fs::path(folder) / (name + ".toml");
                std::error_code ec;
                if (fs::is_regular_file(candidate, ec)) {
                    return candidate.string();
                }
            }
        }
        const fs::path base = fs::path(file_).parent_path();
        // A case file named without a directory has an empty parent path, and the name then
        // already counts from the current directory.
        if (base.empty() || fs::path(name).is_absolute()) {
            return name;
        }
        // For cases/run.toml and ../materials/pp.toml, joined is cases/../materials/pp.toml and
        // normal is materials/pp.toml. If cases is a link to a directory, its .. can lead
        // elsewhere, so joined is kept unless SameFile finds both to be one file.
        const std::string joined = (base / name).string();
        const std::string normal = (base / name).lexically_normal().string();
        return !normal.empty() && normal != "." && SameFile(normal, joined) ? normal : joined;
    }

    // Accepts a file name or an inline table. materialLine is set in both cases, but only one of
    // materialPath and material; a named file is only located here, not read.
    void ReadMaterial(CaseFile& result) const {
        const toml::node* node = root_.get("material");
        if (node == nullptr) {
            return;
        }
        const int line = LineOf(*node);
        result.materialLine = line;
        // The five fields from eta0 to shift_bb and a material exclude each other. The error
        // points at the field and mentions the material's line.
        for (int f = kFirstMaterialField; f <= kLastMaterialField; ++f) {
            if (result.field[f]) {
                Fail(result.field[f]->line, kFields[f].key,
                     "cannot be given with material (line " + std::to_string(line) +
                         "): the material gives the viscosity law's parameters");
            }
        }
        if (const auto* text = node->as_string()) {
            if (text->get().empty()) {
                Fail(line, "material", "needs a material file's name");
            }
            // A material file travels with its case: a relative name is read from the case
            // file's directory, wherever the run is started.
            result.materialPath = CaseText{MaterialPath(text->get()), line};
            return;
        }
        const auto* table = node->as_table();
        if (table == nullptr) {
            Fail(line, "material",
                 "must be a material file's name in double quotes or a [material] table");
        }
        try {
            result.material = ReadMaterialTable(*table, file_, "material.");
            // Messages about the run name the table, not the case file: a case saved under
            // another name runs to the same words.
            result.material->file = "[material]";
        } catch (const MaterialError& error) {
            const std::string prefix = error.File() + ":" + std::to_string(error.Line()) +
                                       ": key \"" + error.Key() + "\": ";
            // Fail puts file, line and key in front itself, so the same prefix is cut from the
            // material's message, which would otherwise show it twice. A message that begins
            // differently is passed on whole.
            const std::string message = error.what();
            Fail(error.Line(), error.Key(),
                 message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size())
                                                                : message);
        }
    }

    void ReadSolution(CaseFile& result) const {
        if (const toml::node* node = root_.get("solution")) {
            const auto* text = node->as_string();
            if (text == nullptr || (text->get() != "standard" && text->get() != "accurate")) {
                Fail(LineOf(*node), "solution", "must be \"standard\" or \"accurate\"");
            }
            result.accurate = text->get() == "accurate";
        }
        if (const toml::node* node = root_.get("tolerance")) {
            const int line = LineOf(*node);
            // An unset solution counts as standard here, so a tolerance alone is refused. The
            // solution key must therefore be read first, wherever it stands in the file.
            if (!result.accurate.value_or(false)) {
                Fail(line, "tolerance",
                     "needs solution = \"accurate\": the standard solution's accuracy is set by "
                     "its grid alone");
            }
            // tolerance is not among kFields, so it gets a FieldKey of its own, which lets
            // QuantityText name the key and treat the value as dimensionless.
            static constexpr FieldKey kTolerance{"tolerance", ValueKind::Real,
                                                 Quantity::Dimensionless};
            result.tolerance =
                node->as_string() != nullptr
                    ? CaseText{QuantityText(node->as_string()->get(), kTolerance, line), line}
                    : CaseText{FieldTextOf(Number(*node, "tolerance", "a number"), separator_),
                               line};
        }
    }

    void ReadSections(CaseFile& result) const {
        const toml::node* node = root_.get("section");
        if (node == nullptr) {
            return;
        }
        const int line = LineOf(*node);
        const auto* array = node->as_array();
        // An empty array is refused like a value of the wrong type, so a result with sectionLine
        // set has at least one section.
        if (array == nullptr || array->empty()) {
            Fail(line, "section", "must be an array of tables, each written [[section]]");
        }
        result.sectionLine = line;
        // The path replaces the one tube and its wall.
        for (const std::string_view key : {"tube_diameter", "tube_length", "wall_temperature"}) {
            if (const toml::node* tube = root_.get(key)) {
                Fail(LineOf(*tube), key,
                     "cannot be given with [[section]] (line " + std::to_string(line) +
                         "): the sections give the flow path's bores, lengths and walls");
            }
        }
        // Sections are numbered from 1 in messages, in the file's order, so the first one's keys
        // begin with "section[1].".
        int index = 0;
        for (const toml::node& entry : *array) {
            ++index;
            const auto* table = entry.as_table();
            if (table == nullptr) {
                Fail(LineOf(entry), "section", "must be a table, written [[section]]");
            }
            result.sections.push_back(ReadSection(*table, index, LineOf(entry)));
        }
    }

    PathSection ReadSection(const toml::table& table, int index, int line) const {
        std::vector<SectionKeyValue> entries;
        for (auto&& [key, node] : table) {
            SectionKeyValue entry;
            entry.key = std::string(key.str());
            entry.line = LineOf(node);
            if (const auto* text = node.as_string()) {
                entry.kind = SectionKeyValue::Kind::Text;
                entry.text = text->get();
            } else if (const auto* real = node.as_floating_point()) {
                entry.kind = SectionKeyValue::Kind::Number;
                entry.number = real->get();
            } else if (const auto* integer = node.as_integer()) {
                entry.kind = SectionKeyValue::Kind::Number;
                entry.number = static_cast<double>(integer->get());
            }
            // A value of another type, such as a boolean, is passed on too, with its key and line
            // but the kind left at its default.
            entries.push_back(std::move(entry));
        }
        return ReadPathSection(entries, "section[" + std::to_string(index) + "].", line,
                               [&](int at, const std::string& key, const std::string& what, bool) {
                                   Fail(at, key, what);
                               });
    }

    const std::string& file_;
    const toml::table& root_;
    char separator_;
};

}  // namespace

CaseError::CaseError(std::string file, int line, std::string key, const std::string& what)
    : VellmarError(file + ":" + std::to_string(line) + ": key \"" + key + "\": " + what),
      file_(std::move(file)),
      line_(line),
      key_(std::move(key)) {}

// The array is filled once, on the first call, and the reference stays valid for the rest of the
// program. Its views point at the literals in kFields, so no text is copied.
const std::array<std::string_view, CaseFieldCount>& CaseFieldKeys() {
    static const std::array<std::string_view, CaseFieldCount> keys = [] {
        std::array<std::string_view, CaseFieldCount> k;
        for (int f = 0; f < CaseFieldCount; ++f) {
            k[f] = kFields[f].key;
        }
        return k;
    }();
    return keys;
}

CaseFile ParseCaseFile(std::string_view text, const std::string& file, char separator) {
    toml::table root;
    try {
        root = toml::parse(text, file);
    } catch (const toml::parse_error& error) {
        // The line comes from the parser's own error, since there is no node to ask yet, and the
        // key stays empty.
        throw CaseError(file, static_cast<int>(error.source().begin.line), "",
                        "not a TOML file: " + std::string(error.description()));
    }
    return CaseReader(file, root, separator).Read();
}

CaseFile ReadCaseFile(const std::string& path, char separator) {
    std::string text;
    try {
        text = ReadInputFile(path, kMaxCaseFileBytes);
    } catch (const InputFileError& error) {
        // The reason goes behind the file's place.
        throw CaseError(path, 0, "", error.Reason());
    }
    return ParseCaseFile(text, path, separator);
}

}  // namespace vellmar
