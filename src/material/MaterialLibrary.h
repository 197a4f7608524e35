#pragma once
// The material library: published parameter sets shipped with the program, each a material
// file NAME.toml, found by its bare name.
//
// Where the library is: the folder that the environment variable VELLMAR_MATERIALS names,
// when it is set and not empty; otherwise the installed folder share/vellmar/materials
// beside the program's bin folder (found from the running program's own path), and, for a
// program run from its build tree, the source tree's materials/ folder. The first folder
// that holds NAME.toml gives it.

#include <string>
#include <vector>

#include "material/Material.h"

namespace vellmar {

//! Whether `text` names a library material rather than a file: it holds no '/' (nor '\')
//! and does not end in ".toml".
bool IsLibraryName(const std::string& text);

//! The folders searched, in order; only those that exist.
std::vector<std::string> MaterialLibraryFolders();

//! The file a --material argument means: for a library name the library's NAME.toml, if
//! one is there, else `text` itself (a file of that name); anything else is a file name
//! as it stands. A library name that is neither in the library nor a file: MaterialError
//! with line 0 naming the folders searched and the library's names.
std::string ResolveMaterialPath(const std::string& text);

//! Reads the material that ResolveMaterialPath finds.
Material ReadNamedMaterial(const std::string& text);

struct LibraryMaterial {
    std::string name;  //!< the file's name without ".toml": what --material takes
    std::string path;  //!< the file read
    Material material;
};

//! Every material of the library, by name in alphabetical order (a name in an earlier folder
//! hides the same name in a later one). A file that does not read is skipped when
//! `faults` is null, else its message is appended there.
std::vector<LibraryMaterial> ListMaterialLibrary(std::vector<std::string>* faults = nullptr);

}  // namespace vellmar
