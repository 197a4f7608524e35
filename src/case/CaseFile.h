#pragma once
// Case files: a whole run in one TOML document.
//
//     tube_diameter = "4 mm"            # a number in the result file's unit, or a text
//     tube_length = 4.0                 # with its unit ("4 mm", "20 kg/h", "523.15 K")
//     mass_flow_rate = "20 kg/h"        # or flow_rate [cm3/s]; a mass needs density
//     layers = 20                       # the two counts: whole numbers
//     length_divisions = 50
//     density = "0.75 g/cm3"
//     specific_heat = "2000 J/(kg.K)"
//     thermal_conductivity = "0.18 W/(m.K)"
//     wall_temperature = "240 degC"
//     initial_temperature = "230 degC"
//     output = "die.txt"                # the result file, relative to the current directory
//     summary = "die.json"              # optional: the JSON summary, likewise
//     solution = "accurate"             # optional: "standard" (the default) or "accurate"
//     tolerance = 1e-6                  # optional, with solution = "accurate"
//     material = "pp.toml"              # a material file, relative to the case file's
//                                       # directory; or a [material] table in the material
//                                       # file's own format; or the five keys eta0,
//                                       # sutterby_a, sutterby_b, shift_aa, shift_bb
//     [[section]]                       # optional: a flow path of sections in series, in
//     length = "40 mm"                  # place of tube_diameter, tube_length and
//     diameter = "6 mm"                 # wall_temperature (accurate solution; see
//     wall = "temperature"              # solver/FlowPath.h): diameter, or diameter_in
//     wall_temperature = "240 degC"     # and diameter_out for a taper; wall "temperature",
//                                       # "adiabatic", "heat_flux" (heat_flux, into the
//                                       # melt) or "heat_transfer"
//                                       # (heat_transfer_coefficient, ambient_temperature);
//                                       # optional entry_loss, a pressure lost at the
//                                       # section's entry ("0.5 bar")
//
// The keys are those of the JSON summary's "inputs"; a key left out keeps the field's
// default. Every value is converted once, here, into the text of its input field, so that
// the run reads it through the window's own conversion and checks.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "kernels/Error.h"
#include "material/Material.h"
#include "solver/FlowPath.h"

namespace vellmar {

//! A case file that cannot be read or used. The message reads "FILE:LINE: key "KEY": what
//! is wrong"; a file that cannot be read at all has line 0 and no key.
class CaseError : public VellmarError {
  public:
    CaseError(std::string file, int line, std::string key, const std::string& what);

    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    const std::string& Key() const { return key_; }

  private:
    std::string file_;
    int line_;
    std::string key_;
};

//! The number of input fields a case gives, in the window's order (tube diameter to the
//! result file's name; see app/RunInputs.h).
inline constexpr int CaseFieldCount = 16;

//! The key of each field, in the window's order.
const std::array<std::string_view, CaseFieldCount>& CaseFieldKeys();

//! One value of a case file and the line it stands on.
struct CaseText {
    std::string text;
    int line = 0;
};

//! What a case file gives; everything it leaves out is empty.
struct CaseFile {
    std::string file;                                           //!< as named by the caller
    std::array<std::optional<CaseText>, CaseFieldCount> field;  //!< the fields' texts
    //! A flow given by mass [g/s]: the flow rate's field holds it converted with the file's
    //! density, and a run given another density converts it again.
    std::optional<double> massFlowRate;
    std::optional<CaseText> materialPath;  //!< resolved against the case file's directory
    std::optional<Material> material;      //!< an embedded [material] table
    int materialLine = 0;
    std::optional<bool> accurate;       //!< solution: "accurate" (true) or "standard"
    std::optional<CaseText> tolerance;  //!< as a field text of its number
    std::optional<CaseText> summary;    //!< the JSON summary's file name
    //! The flow path of [[section]] tables, entry first; empty for a case of one tube.
    FlowPath sections;
    int sectionLine = 0;  //!< the first [[section]]'s line
};

//! Reads a case from the text of a file; `file` names it in the messages and is the base of
//! a relative material path. Numbers become field texts written with `separator`.
CaseFile ParseCaseFile(std::string_view text, const std::string& file, char separator = '.');

//! Reads the case file at `path` (a regular file of at most 1 MiB, see files/InputFile.h).
CaseFile ReadCaseFile(const std::string& path, char separator = '.');

}  // namespace vellmar
