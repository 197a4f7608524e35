#pragma once
// Reading a result file back into numbers: the fifteen inputs of its summary, the station
// table, the exit profile and the exit mean temperature.
//
// The summary is the window's block of fifteen lines, or, for a run of a viscosity law
// other than the Sutterby law of the five material fields, the same block with those five
// lines replaced by a "Viscosity Law = NAME" line and one "Law Para. (NAME) (UNIT) = VALUE"
// line per parameter (see LawLines in InputSummary.h).
//
// The numbers are the file's printed values. Columns are found by splitting on blanks,
// never by position, because a number wider than its five columns pushes the rest of its
// line to the right. Either decimal separator is accepted, as is the scientific form
// ("1.2346E5", "1E5") that the writer falls back on for numbers with too many integer
// digits. The labels may hold any bytes outside ASCII ("℃" and "η" are two Shift_JIS bytes
// each in a file the program wrote), and lines may end in CR LF or LF.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernels/Error.h"
#include "laws/ViscosityLaw.h"
#include "report/ResultTables.h"
#include "solver/FlowPath.h"
#include "solver/RunParameters.h"

namespace vellmar {

//! The file is not a result file, is cut short or cannot be read. The message names the
//! file and, when a line is at fault, the line: "result.txt line 23: expected 12 numbers
//! in a station row (station 4 of 51), found 9".
class ResultFileError : public VellmarError {
  public:
    ResultFileError(const std::string& message, int line) : VellmarError(message), line_(line) {}
    //! The line at fault, counted from 1; 0 when the fault is not in one line.
    int Line() const { return line_; }

  private:
    int line_;
};

//! One row of the station table. The five profile values stand at the reported nodes,
//! axis first, wall last (see ReportedNodes).
struct StationRow {
    double Z = 0.0;                    //!< axial position [cm]
    std::array<double, 5> Temp{};      //!< temperature [℃]
    std::array<double, 5> Velocity{};  //!< axial velocity [cm/s]
    double PressureDrop = 0.0;         //!< pressure drop from the inlet [gf/cm²]
};

//! One row of the exit profile: one radial node of the outlet station.
struct ExitRow {
    int Node = 0;           //!< 1 on the axis .. NumLayers + 1 on the wall
    double Temp = 0.0;      //!< [℃]
    double Velocity = 0.0;  //!< [cm/s]
};

struct ResultData {
    //! The fifteen inputs as printed in the summary; SaveFileName is the path read. A file
    //! of another law than Sutterby has no Eta0 .. ShiftBB lines: they are 0 here.
    RunParameters Inputs;
    //! The viscosity law that produced the run: "sutterby" for the window's block, or the
    //! name on the file's "Viscosity Law" line.
    std::string LawName;
    //! The law's parameters in the file's order, names and units as the file gives them:
    //! for the window's block eta0 [gf.s/cm2], A [-], B [s], AA [K], BB [-] as printed,
    //! otherwise one per "Law Para." line (unit "-" where the label has none).
    std::vector<LawParameter> LawParameters;
    //! Stations[j - 1] is station j: the inlet first, the outlet last;
    //! Inputs.NumLengthDivisions + 1 rows.
    std::vector<StationRow> Stations;
    //! ExitProfile[i - 1] is node i: Inputs.NumLayers + 1 rows.
    std::vector<ExitRow> ExitProfile;
    double ExitMeanTemp = 0.0;  //!< flow-weighted mean temperature at the outlet [℃]
    //! The flow path the input block names after the inputs ("Flow Path Sections = N" and
    //! three lines per section, see report/InputSummary.h); empty for a file of one tube.
    FlowPath Path;
};

//! The names of the station table's profile columns, axis first: "0", "25", "50", "75",
//! "100" (percent of the radius, as the table's heading has them after "T" and "V").
extern const std::array<std::string_view, 5> ReportedColumnNames;

//! Reads the result file at `path`. `name` names the file in messages (the path when
//! empty). Throws ResultFileError.
ResultData ReadResultFile(const std::string& path, std::string_view name = {});

//! Reads a result file's bytes; `name` names the file in messages. Throws ResultFileError.
ResultData ParseResultText(std::string_view text, std::string_view name);

//! One number as the result file writes it: an optional minus sign, digits, optionally a
//! decimal separator ("." or ",") and digits, optionally "E", an optional sign and the
//! exponent's digits. Nothing else (no blanks, no "INF"/"NAN"); out of range gives nothing.
std::optional<double> ParseResultNumber(std::string_view text);

}  // namespace vellmar
