#pragma once
// A material given as a table inside another TOML document (a case file's [material]),
// read with the keys and checks of a material file's root.

#include <toml++/toml.h>

#include <string>

#include "material/Material.h"
#include "material/MaterialFile.h"

namespace vellmar {

//! Reads `table` as a material file's root; MaterialError on any fault, naming `file`, the
//! line in it and the key behind `keyPrefix` ("material.eta0"). A key missing from the
//! table is blamed on the table's own line (its header).
Material ReadMaterialTable(const toml::table& table, const std::string& file,
                           const std::string& keyPrefix);

}  // namespace vellmar
