/*
 * Parses the arguments and either lists the material library as an aligned table or prints one
 * material's file. Results go to out and complaints to err, so the table can be piped without the
 * warnings. Listing reads the whole library before it prints, because the column widths depend on
 * the longest entry. The return values are exit statuses that main passes on.
 */
#include "materialscli/MaterialsCommand.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "files/InputFile.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/PowerLaw.h"
#include "material/MaterialFile.h"
#include "material/MaterialLibrary.h"

namespace vellmar {

namespace {

constexpr const char* kProgram = "vellmar-materials";
constexpr const char* kUsage =
    "Usage: vellmar-materials [list]\n"
    "       vellmar-materials show NAME\n";

// Six significant digits, for reading only: 190 prints as 190 and 1000000 as 1e+06.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string RangeText(const std::optional<ValueRange>& range) {
    return range ? Number(range->low) + " to " + Number(range->high) : std::string("-");
}

//! The law with its shift: "cross-wlf", "sutterby", "carreau-yasuda+wlf", "cross+arrhenius".
std::string LawText(const Material& m) {
    // Only the two laws tested below have their shift appended; any other law is shown by its name
    // alone. The slash replacement runs last, so it covers the shift's name as well.
    std::string name = m.law->Name();
    const TemperatureShift* shift = nullptr;
    if (const auto* cy = dynamic_cast<const CarreauYasudaLaw*>(m.law.get())) {
        shift = &cy->Shift();
    } else if (const auto* power = dynamic_cast<const PowerLaw*>(m.law.get())) {
        shift = &power->Shift();
    }
    if (shift != nullptr) {
        name += '+';
        name += shift->KindName();
    }
    std::replace(name.begin(), name.end(), '/', '+');
    return name;
}

void List(std::ostream& out, std::ostream& err) {
    std::vector<std::string> faults;
    const std::vector<LibraryMaterial> library = ListMaterialLibrary(&faults);
    const std::vector<std::string> folders = MaterialLibraryFolders();
    // The starting widths are the lengths of the four headings, so an empty library still lines
    // up.
    std::size_t nameWidth = 4, lawWidth = 3, tWidth = 18, gWidth = 16;
    for (const LibraryMaterial& m : library) {
        nameWidth = std::max(nameWidth, m.name.size());
        lawWidth = std::max(lawWidth, LawText(m.material).size());
        tWidth = std::max(tWidth, RangeText(m.material.temperatureRange).size());
        gWidth = std::max(gWidth, RangeText(m.material.shearRateRange).size());
    }
    // The maximum keeps resize from cutting a text that is longer than the column.
    const auto pad = [](std::string text, std::size_t width) {
        text.resize(std::max(text.size(), width), ' ');
        return text;
    };
    out << pad("NAME", nameWidth) << "  " << pad("LAW", lawWidth) << "  "
        << pad("TEMPERATURE [degC]", tWidth) << "  " << pad("SHEAR RATE [1/s]", gWidth)
        << "  SOURCE\n";
    for (const LibraryMaterial& m : library) {
        out << pad(m.name, nameWidth) << "  " << pad(LawText(m.material), lawWidth) << "  "
            << pad(RangeText(m.material.temperatureRange), tWidth) << "  "
            << pad(RangeText(m.material.shearRateRange), gWidth) << "  "
            << (m.material.source.empty() ? "-" : m.material.source) << '\n';
    }
    // Neither a missing folder nor a skipped file changes the exit status: the caller returns 0
    // after the list.
    if (folders.empty()) {
        err << kProgram << ": no library folder found (set VELLMAR_MATERIALS)\n";
    }
    for (const std::string& fault : faults) {
        err << kProgram << ": skipped " << fault << '\n';
    }
}

int Show(const std::string& name, std::ostream& out, std::ostream& err) {
    // Paths are refused before lookup, since ResolveMaterialPath would hand them back as plain
    // files. A bare name can still resolve to a file in the current directory.
    if (!IsLibraryName(name)) {
        err << kProgram << ": \"" << name
            << "\" is no library name (a name has no '/' and no .toml)\n";
        return 1;
    }
    try {
        const std::string path = ResolveMaterialPath(name);
        // Read before anything is printed, so a file that fails to parse leaves out empty; the
        // parsed material itself isn't used.
        const Material material = ReadMaterialFile(path);  // refuses a file that is no material
        out << "# " << name << ": " << path << '\n' << ReadInputFile(path, 1u << 20);
    } catch (const VellmarError& e) {
        err << kProgram << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int RunMaterialsCommand(std::span<const std::string_view> args, std::ostream& out,
                        std::ostream& err) {
    // Returns the status as well as printing, so that a caller can report and leave in one
    // statement.
    const auto usage = [&err](const std::string& message) {
        err << kProgram << ": " << message << '\n' << kUsage;
        return 64;
    };
    // The empty case has to be dealt with first, because the tests further down read args[0]
    // without asking.
    if (args.empty() || (args.size() == 1 && args[0] == "list")) {
        List(out, err);
        return 0;
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage
            << "Lists the material library (name, law, valid ranges, source), or shows one\n"
               "material's file. A listed name runs with vellmar-run --material NAME.\n"
               "The library is the folder VELLMAR_MATERIALS names, else the installed\n"
               "share/vellmar/materials (or, from a build tree, the source's materials/).\n";
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << kProgram << " (Vellmar)\n";
        return 0;
    }
    if (args[0] == "show") {
        // Counts the word show itself, so exactly one name must follow.
        if (args.size() != 2) {
            return usage("'show' takes one material name");
        }
        return Show(std::string(args[1]), out, err);
    }
    return usage("unknown command '" + std::string(args[0]) + "'");
}

}  // namespace vellmar
