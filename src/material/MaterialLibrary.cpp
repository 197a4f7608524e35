/*
 * Finds material files on disk by bare name and reads them. One function gives the ordered
 * folders, worked out anew from the environment and the file system at each call, so nothing is
 * cached here. Listing and lookup both walk that order and let the earlier folder win. Lookup asks
 * only whether a file exists, whereas listing parses the files it finds; a lookup that finds
 * nothing runs the listing to tell the user which names would work.
 */
#include "material/MaterialLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "material/MaterialFile.h"

namespace vellmar {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".toml";

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

bool IsLibraryName(const std::string& text) {
    const std::string suffix = kSuffix;
    // The size test comes first because for a text shorter than five characters the subtraction
    // would wrap to a huge position and compare would throw.
    const bool toml = text.size() >= suffix.size() &&
                      text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    return !text.empty() && text.find('/') == std::string::npos &&
           text.find('\\') == std::string::npos && !toml && text != "." && text != "..";
}

std::vector<std::string> MaterialLibraryFolders() {
    std::vector<std::string> folders;
    if (const char* variable = std::getenv("VELLMAR_MATERIALS"); variable && *variable) {
        // The user's choice replaces the shipped library: a test or a site library.
        folders.emplace_back(variable);
        return folders;
    }
    std::error_code ec;
    // A Linux link to the running binary. Where it can't be read, ec is set and this folder is
    // left out.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up from the binary: /opt/v/bin/prog gives /opt/v, hence
        // /opt/v/share/vellmar/materials.
        const fs::path installed = program.parent_path().parent_path() / "share/vellmar/materials";
        if (IsFolder(installed)) {
            folders.push_back(installed.string());
        }
    }
#ifdef VELLMAR_SOURCE_MATERIALS_DIR
    if (IsFolder(VELLMAR_SOURCE_MATERIALS_DIR)) {
        folders.emplace_back(VELLMAR_SOURCE_MATERIALS_DIR);
    }
#endif
    return folders;
}

std::vector<LibraryMaterial> ListMaterialLibrary(std::vector<std::string>* faults) {
    std::map<std::string, LibraryMaterial> found;
    for (const std::string& folder : MaterialLibraryFolders()) {
        std::error_code ec;
        std::vector<fs::path> files;
        // With ec, a folder that can't be opened yields the end iterator, so the loop body never
        // runs for it.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().extension() == kSuffix) {
                files.push_back(entry.path());
            }
        }
        for (const fs::path& file : files) {
            const std::string name = file.stem().string();
            if (found.count(name) != 0) {
                continue;
            }
            try {
                found.emplace(
                    name, LibraryMaterial{name, file.string(), ReadMaterialFile(file.string())});
            } catch (const VellmarError& e) {
                if (faults != nullptr) {
                    faults->push_back(e.what());
                }
            }
        }
    }
    std::vector<LibraryMaterial> list;
    // The map's key order makes the list alphabetical; the materials are moved out, as the map is
    // dropped afterwards.
    for (auto& [name, material] : found) {
        list.push_back(std::move(material));
    }
    return list;
}

std::string ResolveMaterialPath(const std::string& text) {
    if (!IsLibraryName(text)) {
        return text;
    }
    const std::vector<std::string> folders = MaterialLibraryFolders();
    for (const std::string& folder : folders) {
        const fs::path candidate = fs::path(folder) / (text + kSuffix);
        std::error_code ec;
        if (fs::exists(candidate, ec)) {
            return candidate.string();
        }
    }
    std::error_code ec;
    // A relative text is looked up in the current directory, and only after the library, so a
    // library material hides a local file of that name.
    if (fs::exists(text, ec)) {
        return text;
    }
    std::string names;
    for (const LibraryMaterial& m : ListMaterialLibrary()) {
        names += (names.empty() ? "" : ", ") + m.name;
    }
    std::string where;
    for (const std::string& folder : folders) {
        where += (where.empty() ? "" : ", ") + folder;
    }
    throw MaterialError(text, 0, "",
                        "is neither a material of the library nor a file; the library (" +
                            (where.empty() ? std::string("no folder found") : where) + ") holds " +
                            (names.empty() ? std::string("no materials") : names));
}

Material ReadNamedMaterial(const std::string& text) {
    return ReadMaterialFile(ResolveMaterialPath(text));
}

}  // namespace vellmar
