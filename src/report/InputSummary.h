#pragma once
// The head of the result file: one line per numeric input and the table's column headings.

#include <string>
#include <vector>

#include "laws/ViscosityLaw.h"
#include "solver/FlowPath.h"
#include "solver/RunParameters.h"

namespace vellmar {

//! How the input block prints one real input: its key in a run summary's "inputs", where
//! RunParameters keeps it, and its text of at most `precision` significant digits and
//! `decimals` decimals (see FixedText). Readers that compare another record of a run with
//! a result file compare at these digits.
struct PrintedInput {
    const char* key;
    double RunParameters::*value;
    int precision;
    int decimals;
    bool material;  //!< one of the five Sutterby fields, printed only for that law
};

//! The real inputs of the block in the order of its lines.
inline constexpr PrintedInput kPrintedInputs[] = {
    {"tube_diameter", &RunParameters::TubeDiameter, 5, 2, false},
    {"tube_length", &RunParameters::TubeLength, 6, 2, false},
    {"flow_rate", &RunParameters::FlowRate, 8, 3, false},
    {"eta0", &RunParameters::Eta0, 8, 3, true},
    {"sutterby_a", &RunParameters::SutterbyA, 8, 4, true},
    {"sutterby_b", &RunParameters::SutterbyB, 9, 5, true},
    {"shift_aa", &RunParameters::ShiftAA, 8, 1, true},
    {"shift_bb", &RunParameters::ShiftBB, 8, 3, true},
    {"density", &RunParameters::Density, 5, 3, false},
    {"specific_heat", &RunParameters::SpecificHeat, 5, 3, false},
    {"thermal_conductivity", &RunParameters::ThermalConductivity, 8, 6, false},
    {"wall_temperature", &RunParameters::WallTemperature, 5, 1, false},
    {"initial_temperature", &RunParameters::InitialTemperature, 5, 1, false},
};

//! The head of the result file of a run with `params`, from its first line to the two
//! heading lines and their line ends, as WriteInputSummary writes it. `law` as there;
//! throws VellmarError for a law whose labels do not fit (see LawLines).
//! A flow path `path` of more than one tube (see IsMoreThanOneTube) is named after the
//! inputs, before the two empty lines: "Flow Path Sections = N", then per section k
//! "Section (k) Length (cm) = L", "Section (k) Diameter In/Out (cm) = Din Dout" and
//! "Section (k) Wall = KIND [VALUES]" (temperature Tw [℃]; adiabatic; heat_flux q
//! [cal/(cm2.s)]; heat_transfer h [cal/(cm2.s.℃)] T∞ [℃]), and for a section with a
//! loss at its entry "Section (k) Entry Loss (gf/cm2) = Δp"; the lines above it give the
//! path's tube (its entry diameter, its whole length).
std::string InputSummaryText(const RunParameters& params, char separator = '.',
                             const ViscosityLaw* law = nullptr, const FlowPath* path = nullptr);

//! The lines naming `path` in the input block, without line ends.
std::vector<std::string> FlowPathLines(const FlowPath& path, char separator = '.');

//! Creates or truncates params.SaveFileName and writes the input summary and the two
//! heading lines. Returns false, writing nothing, when the file cannot be opened; an input
//! or output error afterwards throws FileError (the file is closed either way).
//!
//! `law` is the viscosity law of a run that does not use the Sutterby law of the five
//! material fields (a material file's Cross-WLF law, say): in place of the five lines of
//! `Eta0` .. `ShiftBB`, the block then holds the law's name and one line per parameter
//! (see LawLines), and the other lines stay as they are. Without it the block is the
//! window's, byte for byte.
bool WriteInputSummary(const RunParameters& params, char separator = '.',
                       const ViscosityLaw* law = nullptr);

//! The lines that stand for `law` in the input summary, without their line ends: first
//!     "Viscosity Law                          =  cross-wlf"
//! then one line per parameter in the law's order, labelled like the other lines (the
//! name in "Law Para. (...)", the unit in parentheses ending at byte 38, "=" at byte 40,
//! the value from byte 43), e.g.
//!     "Law Para. (tau_star)          (gf/cm2) =  658.41531...".
//! A value is the shortest text that reads back as the very same double, with `separator`
//! and an exponent written "E-05" where one is needed. Throws VellmarError for a name and
//! unit that do not fit the 38 bytes.
std::vector<std::string> LawLines(const ViscosityLaw& law, char separator = '.');

}  // namespace vellmar
