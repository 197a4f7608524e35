/*
 * Turns a run's parameters into the head of its result file: fixed-width labelled lines, optional
 * law and flow path lines, two empty lines and the table's headings, built as one string with CR
 * LF line ends. InputSummaryText sets the order and takes the variable parts from LawLines and
 * FlowPathLines, which return lines without line ends. The inputs printed on the standard lines
 * are rounded through kPrintedInputs, while law and path values go through ExactText and keep
 * every digit. The labels and their order must match what the result reader expects, so both sides
 * have to change together.
 */
#include "report/InputSummary.h"

#include <charconv>
#include <string>
#include <string_view>

#include "kernels/Error.h"
#include "report/FixedText.h"
#include "report/TextFile.h"

namespace vellmar {

namespace {

// The file is written in Shift_JIS: "℃" is the bytes \x81\x8E and "η" the bytes \x83\xC5.
// Each label is 42 bytes: the unit ends at byte 38, "=" stands at byte 40 and the value
// starts at byte 43.
constexpr std::string_view kDiameterLabel = "Tube Diameter                     (cm) =  ";
constexpr std::string_view kLengthLabel = "Tube Length                       (cm) =  ";
constexpr std::string_view kFlowRateLabel = "Flow Rate                     (cm3/s.) =  ";
constexpr std::string_view kLayersLabel = "Number of Layers                       =  ";
constexpr std::string_view kDivisionsLabel = "Number of Height Division              =  ";
// The "o" can follow the escape directly because it is not a hexadecimal digit; a letter from a to
// f there would be taken into the escape and change the byte.
constexpr std::string_view kEta0Label = "Suttery Model Para. (\x83\xC5o)              =  ";
constexpr std::string_view kSutterbyALabel = "Suttery Model Para. (A)                =  ";
constexpr std::string_view kSutterbyBLabel = "Suttery Model Para. (B)                =  ";
constexpr std::string_view kShiftAALabel = "Shift Factor Para. (AA)                =  ";
constexpr std::string_view kShiftBBLabel = "Shift Factor Para. (BB)                =  ";
constexpr std::string_view kDensityLabel = "Density                        (g/cm3) =  ";
constexpr std::string_view kSpecificHeatLabel = "Specific Heat               (cal/g.\x81\x8E) =  ";
constexpr std::string_view kConductivityLabel = "Thermal Conductivity     (cal/s.cm.\x81\x8E) =  ";
constexpr std::string_view kWallTemperatureLabel =
    "Wall Temperature                  (\x81\x8E) =  ";
constexpr std::string_view kInitialTemperatureLabel =
    "Initial Temperature               (\x81\x8E) =  ";

// Column headings of the station table that the tables writer appends below.
constexpr std::string_view kHeading =
    "   Z    T0    T25   T50   T75   T100   V0    V25   V50   V75   V100 PRESS DROP";
constexpr std::string_view kHeadingUnits =
    " (cm)  (\x81\x8E)                          (cm/s)                          (gf/cm2)";

// Evaluated at compile time, so a label edited to the wrong width stops the build instead of
// shifting a column. The size is tested first because substr(38) on a text shorter than 38 bytes
// would throw.
constexpr bool AllLabelsAre42Bytes() {
    for (std::string_view label :
         {kDiameterLabel, kLengthLabel, kFlowRateLabel, kLayersLabel, kDivisionsLabel, kEta0Label,
          kSutterbyALabel, kSutterbyBLabel, kShiftAALabel, kShiftBBLabel, kDensityLabel,
          kSpecificHeatLabel, kConductivityLabel, kWallTemperatureLabel,
          kInitialTemperatureLabel}) {
        if (label.size() != 42 || label.substr(38) != " =  ") {
            return false;
        }
    }
    return true;
}
static_assert(AllLabelsAre42Bytes());
// The sizes count bytes, so the "℃" in the units line counts as two.
static_assert(kHeading.size() == 78 && kHeadingUnits.size() == 77);

constexpr std::string_view kLawLabel = "Viscosity Law                          =  ";
static_assert(kLawLabel.size() == 42);

// The shortest text that reads back as `value`, in the file's number style: the locale's
// separator, "E" for the exponent, no plus signs.
std::string ExactText(double value, char separator) {
    // 40 bytes hold the longest shortest-form double, which has 24 characters
    // ("-2.2250738585072014e-308"), so the error code of to_chars needs no test.
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text;
    // With a comma as separator, "1.5e+20" becomes "1,5E20" and "1e-05" becomes "1E-05": the plus
    // is dropped and a minus is kept.
    for (const char* c = buffer; c != written.ptr; ++c) {
        if (*c == '.') {
            text += separator;
        } else if (*c == 'e') {
            text += 'E';
        } else if (*c != '+') {
            text += *c;
        }
    }
    return text;
}

}  // namespace

std::vector<std::string> LawLines(const ViscosityLaw& law, char separator) {
    std::vector<std::string> lines{std::string(kLawLabel) + law.Name()};
    for (const LawParameter& parameter : law.Parameters()) {
        const std::string name = "Law Para. (" + parameter.name + ")";
        // A unit of "-" means dimensionless and is left out of the label; the reader puts "-" back
        // when it finds no unit.
        const std::string unit = parameter.unit == "-" ? "" : "(" + parameter.unit + ")";
        // The 1 reserves a blank between name and unit. It is counted even without a unit, so a
        // name part alone may take up to 37 bytes.
        if (name.size() + 1 + unit.size() > 38) {
            throw VellmarError("The parameter \"" + parameter.name + "\" [" + parameter.unit +
                               "] does not fit the result file's label");
        }
        std::string line = name;
        // The padding goes between name and unit so that the unit ends at byte 38: "Law Para.
        // (tau_star)" has 20 bytes and "(gf/cm2)" has 8, which leaves 10 blanks.
        line.append(38 - name.size() - unit.size(), ' ');
        line += unit;
        line += " =  ";
        line += ExactText(parameter.value, separator);
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

// "LABEL (UNIT) =  " with "=" at byte 40, as the other labels.
std::string Labelled(const std::string& label, std::string_view unit) {
    std::string line = label;
    const std::size_t width = 38;
    const std::size_t used = label.size() + unit.size();
    line.append(used < width ? width - used : 1, ' ');
    line += unit;
    line += " =  ";
    return line;
}

}  // namespace

// Each section gives three lines, for length, diameters and wall, and a fourth when it has an
// entry loss. Sections are numbered from 1, and the reader checks these numbers against its own
// count.
std::vector<std::string> FlowPathLines(const FlowPath& path, char separator) {
    std::vector<std::string> lines;
    lines.push_back(Labelled("Flow Path Sections", "") + std::to_string(path.size()));
    for (std::size_t k = 0; k < path.size(); ++k) {
        const PathSection& s = path[k];
        const std::string name = "Section (" + std::to_string(k + 1) + ")";
        lines.push_back(Labelled(name + " Length", "(cm)") + ExactText(s.length, separator));
        // Both diameters share one value, parted by a blank, so a comma used as decimal separator
        // cannot be mistaken for the gap between them.
        std::string diameters = ExactText(s.diameterIn, separator);
        diameters.push_back(' ');
        diameters.append(ExactText(s.diameterOut, separator));
        lines.push_back(Labelled(name + " Diameter In/Out", "(cm)") + diameters);
        std::string wall(WallKindName(s.wall.kind));
        const auto add = [&](double value) {
            wall.push_back(' ');
            wall.append(ExactText(value, separator));
        };
        // How many numbers follow the kind, and in which order, is a contract with the reader,
        // which counts them for each kind: for heat transfer first the coefficient, then the
        // ambient temperature.
        switch (s.wall.kind) {
            case WallKind::Temperature:
                add(s.wall.temperature);
                break;
            case WallKind::Adiabatic:
                break;
            case WallKind::HeatFlux:
                add(s.wall.heatFlux);
                break;
            case WallKind::HeatTransfer:
                add(s.wall.transferCoefficient);
                add(s.wall.ambientTemperature);
                break;
        }
        lines.push_back(Labelled(name + " Wall", "") + wall);
        // A zero loss prints no line. The reader looks ahead for this line and goes on without it.
        if (s.entryLoss != 0.0) {
            lines.push_back(Labelled(name + " Entry Loss", "(gf/cm2)") +
                            ExactText(s.entryLoss, separator));
        }
    }
    return lines;
}

std::string InputSummaryText(const RunParameters& params, char separator, const ViscosityLaw* law,
                             const FlowPath* path) {
    std::string text;
    const auto endLine = [&] { text += "\r\n"; };
    const auto line = [&](std::string_view label, const std::string& value) {
        text += label;
        text += value;
        endLine();
    };
    // Finds the digits by comparing member pointers, so that this text and other users of
    // kPrintedInputs round alike. A real field printed here without an entry in that table throws.
    const auto fixed = [&](double RunParameters::*value) {
        for (const PrintedInput& input : kPrintedInputs) {
            if (input.value == value) {
                return FixedText(params.*value, input.precision, input.decimals, separator);
            }
        }
        throw VellmarError("An input the result file does not print");
    };
    line(kDiameterLabel, fixed(&RunParameters::TubeDiameter));
    line(kLengthLabel, fixed(&RunParameters::TubeLength));
    line(kFlowRateLabel, fixed(&RunParameters::FlowRate));
    // The two counts are whole numbers and have no entry in kPrintedInputs, so they bypass
    // `fixed`.
    line(kLayersLabel, std::to_string(params.NumLayers));
    line(kDivisionsLabel, std::to_string(params.NumLengthDivisions));
    if (law == nullptr) {
        line(kEta0Label, fixed(&RunParameters::Eta0));
        line(kSutterbyALabel, fixed(&RunParameters::SutterbyA));
        line(kSutterbyBLabel, fixed(&RunParameters::SutterbyB));
        line(kShiftAALabel, fixed(&RunParameters::ShiftAA));
        line(kShiftBBLabel, fixed(&RunParameters::ShiftBB));
    } else {
        // LawLines returns complete lines, so each is passed as the label with an empty value to
        // gain its line end.
        for (const std::string& lawLine : LawLines(*law, separator)) {
            line(lawLine, "");
        }
    }
    line(kDensityLabel, fixed(&RunParameters::Density));
    line(kSpecificHeatLabel, fixed(&RunParameters::SpecificHeat));
    line(kConductivityLabel, fixed(&RunParameters::ThermalConductivity));
    line(kWallTemperatureLabel, fixed(&RunParameters::WallTemperature));
    line(kInitialTemperatureLabel, fixed(&RunParameters::InitialTemperature));
    if (path != nullptr) {
        for (const std::string& pathLine : FlowPathLines(*path, separator)) {
            line(pathLine, "");
        }
    }
    // The reader demands exactly two empty lines here, with or without a flow path above them.
    endLine();
    endLine();
    line(kHeading, "");
    line(kHeadingUnits, "");
    return text;
}

// Passes no flow path on, so the text written here has no section lines.
bool WriteInputSummary(const RunParameters& params, char separator, const ViscosityLaw* law) {
    // Made before the file is opened, so that a law that cannot be written leaves no file.
    const std::string text = InputSummaryText(params, separator, law);
    TextFile file;
    if (!file.Open(params.SaveFileName, TextFile::Mode::Truncate)) {
        return false;
    }
    file.Write(text);
    file.Close();
    return true;
}

}  // namespace vellmar
