#pragma once
// Material files: reading and writing.
//
// The format, a TOML document:
//
//     name = "Polypropylene"              # optional
//     source = "datasheet ..."            # optional
//     law = "cross-wlf"                   # sutterby | cross-wlf | carreau-yasuda | power-law
//     units = "SI"                        # SI (Pa·s, Pa, K, s) or cgs (gf·s/cm², gf/cm², K, s)
//     n = 0.3935                          # the law's parameters, all of them, at top level
//     ...
//     [shift]                             # carreau-yasuda (required), power-law (optional)
//     kind = "arrhenius"                  # with E_over_R [K] and T_ref [K]
//                                         # or "wlf" with C1 [-], C2 [K] and T_ref [K]
//     [range]                             # optional: where the parameters are valid
//     temperature = [473.15, 553.15]      # [K]
//     shear_rate = [1.0, 1.0e4]           # [1/s]
//     [uncertainty]                       # optional: the covariance of fitted parameters
//     parameters = ["n", "tau_star"]      # the law's keys; a shift's as "shift.E_over_R"
//     logarithmic = ["tau_star"]          # optional: those normal in their logarithms
//     covariance = [[...], [...]]         # in the file's units (see MaterialUncertainty.h)
//
// The keys of each law:
//     sutterby        eta0, A, B, AA, BB (the window's meanings; AA in K on T + 273)
//     cross-wlf       n, tau_star, D1, D2, D3, A1, A2
//     carreau-yasuda  eta0, eta_inf, lambda, a, n, and [shift]
//     power-law       K, n, shear_rate_cutoff, and optionally [shift]
//
// Temperatures in the file are absolute [K] in both unit systems; the Material holds its
// ranges in ℃.

#include <string>
#include <string_view>

#include "kernels/Error.h"
#include "material/Material.h"

namespace vellmar {

//! A material file that cannot be read or does not describe a material. The message
//! reads "FILE:LINE: key "KEY": what is wrong".
class MaterialError : public VellmarError {
  public:
    MaterialError(std::string file, int line, std::string key, const std::string& what);

    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    const std::string& Key() const { return key_; }

  private:
    std::string file_;
    int line_;
    std::string key_;
};

//! Reads and checks the material file at `path`; MaterialError on any fault. Only a regular
//! file of at most 1 MiB is read: a directory, a pipe or a device is refused at once, with
//! line 0 and the reason ("cannot be opened for reading (No such file or directory)").
Material ReadMaterialFile(const std::string& path);

//! Reads a material from the text of a file; `file` names it in the messages. Every value
//! is checked in the cgs units the laws compute in: within its physical range, a normal
//! double after its conversion, and with the law's products at its characteristic shear
//! rate (and its shift's at high temperatures) normal doubles too.
Material ParseMaterial(std::string_view text, const std::string& file);

//! The material as the text of a material file in cgs units, its values written so that
//! reading them gives back the same doubles. `comment` (any number of lines) goes at the
//! top, each line behind "# ".
std::string MaterialFileText(const Material& material, std::string_view comment = {});

//! Writes MaterialFileText to `path`, replacing it whole (see files/OutputFile.h): a failure
//! (OutputFileError, a FileError) leaves an earlier file as it was.
void WriteMaterialFile(const std::string& path, const Material& material,
                       std::string_view comment = {});

}  // namespace vellmar
