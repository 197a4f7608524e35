/*
 * Turns the inputs of one run into the text of a case file. CaseFileText writes line by line into
 * one stream: first the plain key lines, then a [[section]] table per section of a flow path, last
 * an embedded [material] table. That order matters, because in TOML a plain key after a table
 * header belongs to that table. PathFromCase rewrites the material file's name for the place the
 * case will be saved, and EmbeddedMaterial moves a material file's text under [material].
 */
#include "case/CaseFileText.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "files/OutputFile.h"
#include "files/TomlText.h"
#include "kernels/Error.h"
#include "material/MaterialFile.h"
#include "units/QuantityParse.h"

namespace vellmar {

namespace {

// `path`, a file the run opened from the current directory, as a case file at `casePath`
// names it (see ParseCaseFile): as it is when it is absolute or the case file lies in the
// current directory, else relative to the case file's directory, or absolute when no
// relative name reaches the same file.
std::string PathFromCase(const std::string& path, const std::string& casePath) {
    namespace fs = std::filesystem;
    // The parent of a bare name such as "run.toml" is empty: the case lies in the current
    // directory, where `path` already resolves.
    const fs::path base = fs::path(casePath).parent_path();
    if (fs::path(path).is_absolute() || base.empty()) {
        return path;
    }
    std::error_code ec;
    const fs::path target = fs::absolute(path, ec).lexically_normal();
    const fs::path from = fs::absolute(base, ec).lexically_normal();
    // For a case in cases/ and a material in lib/pp.toml this gives ../lib/pp.toml. It is worked
    // out on the names alone, so a symbolic link in the directories can make ".." lead elsewhere;
    // hence the SameFile check before the relative name is used.
    const fs::path relative = target.lexically_proximate(from);
    if (!ec && !relative.empty() && SameFile((base / relative).string(), path)) {
        return relative.string();
    }
    return target.string();
}

// A material file's text as a [material] table: its tables become [material.NAME].
std::string EmbeddedMaterial(const Material& material) {
    const std::string text = MaterialFileText(material);
    std::string table = "\n[material]\n";
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a final newline find gives npos, which min cuts to the text's size, so the last
        // line is still copied and the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        // A header [NAME] becomes [material.NAME]; substr(1) drops the old bracket. Keys above the
        // first header fall directly under [material].
        if (!line.empty() && line.front() == '[') {
            table += "[material." + line.substr(1) + '\n';
        } else {
            table += line + '\n';
        }
        start = end + 1;
    }
    return table;
}

}  // namespace

std::string CaseFileText(const SavedCase& saved, const std::string& casePath) {
    if (saved.params == nullptr) {
        throw VellmarError("a saved case needs the run's inputs");
    }
    const RunParameters& p = *saved.params;
    std::ostringstream out;
    out << "# A case of vellmar-run, in the result file's units.\n";
    // The number is written bare, which the reader takes to be in the internal unit; the unit
    // follows only as a TOML comment.
    const auto real = [&out](const char* key, double value, Quantity quantity) {
        out << key << " = " << TomlFloat(value) << "  # [" << InternalUnit(quantity) << "]\n";
    };
    // With a flow path, the tube's diameter, length and wall temperature are left out, since the
    // sections carry their own.
    const bool path = saved.sections != nullptr && !saved.sections->empty();
    if (!path) {
        real("tube_diameter", p.TubeDiameter, Quantity::Length);
        real("tube_length", p.TubeLength, Quantity::Length);
    }
    real("flow_rate", p.FlowRate, Quantity::VolumeFlowRate);
    out << "layers = " << p.NumLayers << '\n';
    out << "length_divisions = " << p.NumLengthDivisions << '\n';
    // One source of the material is written: the file's name if there is one, else the embedded
    // material at the end, else the five keys here.
    if (saved.materialPath) {
        out << "material = " << TomlString(PathFromCase(*saved.materialPath, casePath))
            << "  # relative to this file's directory\n";
    } else if (saved.material == nullptr) {
        real("eta0", p.Eta0, Quantity::Viscosity);
        real("sutterby_a", p.SutterbyA, Quantity::Dimensionless);
        real("sutterby_b", p.SutterbyB, Quantity::Time);
        real("shift_aa", p.ShiftAA, Quantity::TemperatureDifference);
        real("shift_bb", p.ShiftBB, Quantity::Dimensionless);
    }
    real("density", p.Density, Quantity::Density);
    real("specific_heat", p.SpecificHeat, Quantity::SpecificHeat);
    real("thermal_conductivity", p.ThermalConductivity, Quantity::ThermalConductivity);
    if (!path) {
        real("wall_temperature", p.WallTemperature, Quantity::Temperature);
    }
    real("initial_temperature", p.InitialTemperature, Quantity::Temperature);
    out << "output = " << TomlString(p.SaveFileName) << '\n';
    if (saved.summary) {
        out << "summary = " << TomlString(*saved.summary) << '\n';
    }
    out << "solution = " << (saved.accurate ? "\"accurate\"" : "\"standard\"") << '\n';
    if (saved.accurate && saved.tolerance) {
        real("tolerance", *saved.tolerance, Quantity::Dimensionless);
    }
    if (path) {
        for (const PathSection& s : *saved.sections) {
            out << "\n[[section]]\n";
            real("length", s.length, Quantity::Length);
            if (s.Tapered()) {
                real("diameter_in", s.diameterIn, Quantity::Length);
                real("diameter_out", s.diameterOut, Quantity::Length);
            } else {
                real("diameter", s.diameterIn, Quantity::Length);
            }
            out << "wall = " << TomlString(std::string(WallKindName(s.wall.kind))) << '\n';
            // Only the keys of the section's own wall are written, because ReadPathSection refuses
            // a key its wall does not use.
            switch (s.wall.kind) {
                case WallKind::Temperature:
                    real("wall_temperature", s.wall.temperature, Quantity::Temperature);
                    break;
                case WallKind::Adiabatic:
                    break;
                case WallKind::HeatFlux:
                    real("heat_flux", s.wall.heatFlux, Quantity::HeatFlux);
                    break;
                case WallKind::HeatTransfer:
                    real("heat_transfer_coefficient", s.wall.transferCoefficient,
                         Quantity::HeatTransferCoefficient);
                    real("ambient_temperature", s.wall.ambientTemperature, Quantity::Temperature);
                    break;
            }
            if (s.entryLoss != 0.0) {
                real("entry_loss", s.entryLoss, Quantity::Pressure);
            }
        }
    }
    // Comes last: the [material] header ends the last [[section]], and no plain key may follow it.
    if (saved.material != nullptr && !saved.materialPath) {
        out << EmbeddedMaterial(*saved.material);
    }
    return out.str();
}

}  // namespace vellmar
