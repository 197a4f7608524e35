#pragma once
// vellmar-materials: the material library at the command line.
//
//     vellmar-materials              list the library: name, law, ranges, source
//     vellmar-materials list         the same
//     vellmar-materials show NAME    the material's file as it stands, with its place
//     vellmar-materials --help | --version
//
// Where the library is found is MaterialLibrary.h's rule (VELLMAR_MATERIALS, the installed
// share/vellmar/materials, the source tree's materials/).

#include <iosfwd>
#include <span>
#include <string_view>

namespace vellmar {

//! Runs the command on the arguments after the program name; returns the exit status: 0,
//! 1 for a material that is not there or does not read, 64 for a usage error.
int RunMaterialsCommand(std::span<const std::string_view> args, std::ostream& out,
                        std::ostream& err);

}  // namespace vellmar
