#include "case/CaseFileText.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "files/OutputFile.h"
#include "kernels/Error.h"
#include "material/MaterialFile.h"
#include "units/QuantityParse.h"

namespace vellmar {

namespace {

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// The shortest text that a correctly rounded parse gives back as the same double, always
// as a TOML float.
std::string FloatText(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, written.ptr);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// `path`, a file the run opened from the current directory, as a case file at `casePath`
// names it (see ParseCaseFile): as it is when it is absolute or the case file lies in the
// current directory, else relative to the case file's directory, or absolute when no
// relative name reaches the same file.
std::string PathFromCase(const std::string& path, const std::string& casePath) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(casePath).parent_path();
    if (fs::path(path).is_absolute() || base.empty()) {
        return path;
    }
    std::error_code ec;
    const fs::path target = fs::absolute(path, ec).lexically_normal();
    const fs::path from = fs::absolute(base, ec).lexically_normal();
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
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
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
    const auto real = [&out](const char* key, double value, Quantity quantity) {
        out << key << " = " << FloatText(value) << "  # [" << InternalUnit(quantity) << "]\n";
    };
    real("tube_diameter", p.TubeDiameter, Quantity::Length);
    real("tube_length", p.TubeLength, Quantity::Length);
    real("flow_rate", p.FlowRate, Quantity::VolumeFlowRate);
    out << "layers = " << p.NumLayers << '\n';
    out << "length_divisions = " << p.NumLengthDivisions << '\n';
    if (saved.materialPath) {
        out << "material = " << Quoted(PathFromCase(*saved.materialPath, casePath))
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
    real("wall_temperature", p.WallTemperature, Quantity::Temperature);
    real("initial_temperature", p.InitialTemperature, Quantity::Temperature);
    out << "output = " << Quoted(p.SaveFileName) << '\n';
    if (saved.summary) {
        out << "summary = " << Quoted(*saved.summary) << '\n';
    }
    out << "solution = " << (saved.accurate ? "\"accurate\"" : "\"standard\"") << '\n';
    if (saved.accurate && saved.tolerance) {
        real("tolerance", *saved.tolerance, Quantity::Dimensionless);
    }
    if (saved.material != nullptr && !saved.materialPath) {
        out << EmbeddedMaterial(*saved.material);
    }
    return out.str();
}

}  // namespace vellmar
