/*
 * Parses a result file strictly from top to bottom into a ResultData, and throws ResultFileError
 * at the first line that is out of place. ReadResultFile loads the bytes and hands them to
 * ParseResultText, which runs one reading function per block over a shared LineReader that holds
 * the position and the line number for messages. The input summary has to come first because its
 * two counts say how many station and exit rows follow. Lines and words are views into the loaded
 * text, which must outlive the parsing; what goes into the result is copied.
 */
#include "report/ResultReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "files/InputFile.h"
#include "solver/StationRecords.h"

namespace vellmar {

// The order matches the index used in StationRow's Temp and Velocity, which the CSV header relies
// on as well.
const std::array<std::string_view, 5> ReportedColumnNames = {"0", "25", "50", "75", "100"};

namespace {

// The largest result file (101 nodes, 1001 stations, every number at its widest) is well
// under a megabyte; anything past this is not read, so that a large file chosen by
// mistake neither fills the memory nor keeps the reader busy.
constexpr std::size_t kMaxFileBytes = 8u << 20;

//! The first kMaxFileBytes bytes of the regular file at `path` (fewer if it is shorter or
//! cannot be read).
std::string FileStart(const std::string& path) {
    // The buffer is allocated at the full 8388608 bytes and then cut to what was read. A file that
    // does not open gives a count of 0 and so an empty text.
    std::string text(kMaxFileBytes, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

constexpr int kStationColumns = 12;  // z, five temperatures, five velocities, pressure drop
constexpr int kExitColumns = 3;      // node, temperature, velocity

//! One line of the input summary. `label` is the label as Normalize leaves it: words one
//! blank apart, every run of bytes outside ASCII ("℃" and "η") turned into one "?".
struct InputLine {
    // Exactly one of `real` and `count` is set in each entry, and ReadInputLine chooses how to
    // parse by testing `real`. The last two members serve the counts alone.
    std::string_view label;
    std::string_view shown;  // the label in messages (UTF-8)
    double RunParameters::*real;
    std::int32_t RunParameters::*count;
    std::string_view countName;  // what a count counts, for its range message
    int maxCount;
};

// The order is that of the lines in the file, and positions matter: entries 5 to 9 are the
// material lines that another law replaces, and entry 10 is the density line that ends such a
// law's parameters.
constexpr std::array<InputLine, 15> kInputLines = {{
    {"Tube Diameter (cm)", "Tube Diameter (cm)", &RunParameters::TubeDiameter, nullptr, {}, 0},
    {"Tube Length (cm)", "Tube Length (cm)", &RunParameters::TubeLength, nullptr, {}, 0},
    {"Flow Rate (cm3/s.)", "Flow Rate (cm3/s.)", &RunParameters::FlowRate, nullptr, {}, 0},
    {"Number of Layers", "Number of Layers", nullptr, &RunParameters::NumLayers, "layers",
     MaxLayers},
    {"Number of Height Division", "Number of Height Division", nullptr,
     &RunParameters::NumLengthDivisions, "length divisions", MaxLengthDivisions},
    {"Suttery Model Para. (?o)", "Suttery Model Para. (ηo)", &RunParameters::Eta0, nullptr, {}, 0},
    {"Suttery Model Para. (A)",
     "Suttery Model Para. (A)",
     &RunParameters::SutterbyA,
     nullptr,
     {},
     0},
    {"Suttery Model Para. (B)",
     "Suttery Model Para. (B)",
     &RunParameters::SutterbyB,
     nullptr,
     {},
     0},
    {"Shift Factor Para. (AA)", "Shift Factor Para. (AA)", &RunParameters::ShiftAA, nullptr, {}, 0},
    {"Shift Factor Para. (BB)", "Shift Factor Para. (BB)", &RunParameters::ShiftBB, nullptr, {}, 0},
    {"Density (g/cm3)", "Density (g/cm3)", &RunParameters::Density, nullptr, {}, 0},
    {"Specific Heat (cal/g.?)",
     "Specific Heat (cal/g.℃)",
     &RunParameters::SpecificHeat,
     nullptr,
     {},
     0},
    {"Thermal Conductivity (cal/s.cm.?)",
     "Thermal Conductivity (cal/s.cm.℃)",
     &RunParameters::ThermalConductivity,
     nullptr,
     {},
     0},
    {"Wall Temperature (?)",
     "Wall Temperature (℃)",
     &RunParameters::WallTemperature,
     nullptr,
     {},
     0},
    {"Initial Temperature (?)",
     "Initial Temperature (℃)",
     &RunParameters::InitialTemperature,
     nullptr,
     {},
     0},
}};

// The window's five material lines, kInputLines[kFirstMaterialLine ..], as law parameters.
constexpr int kFirstMaterialLine = 5;
// Runs parallel to kInputLines from kFirstMaterialLine on: entry 0 belongs to the line at index 5.
// Reordering one table without the other would attach values to the wrong names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kSutterbyParameters = {{
    {"eta0", "gf.s/cm2"},
    {"A", "-"},
    {"B", "s"},
    {"AA", "K"},
    {"BB", "-"},
}};

// In place of those five lines, a file of another law has its name and its parameters.
constexpr std::string_view kLawLabel = "Viscosity Law";
// After the inputs, the flow path of a run of several sections.
constexpr std::string_view kPathLabel = "Flow Path Sections";
// Compared with normalized labels, so the single blank and the opening parenthesis must stand
// exactly like this; the parameter's name starts right after it.
constexpr std::string_view kLawParameterStart = "Law Para. (";
// More parameters than any law has: a file with more is not a result file.
constexpr std::size_t kMaxLawParameters = 16;

// These texts are in the form Normalize returns, with single blanks and "?" for "℃". A constant
// written in any other form would match no line.
constexpr std::string_view kHeading = "Z T0 T25 T50 T75 T100 V0 V25 V50 V75 V100 PRESS DROP";
constexpr std::string_view kHeadingUnits = "(cm) (?) (cm/s) (gf/cm2)";
constexpr std::string_view kExitTitle = "[EXIT CONDITION]";
constexpr std::string_view kExitHeading = "Temperature Velocity";
constexpr std::string_view kExitUnits = "(?) (cm/s)";
constexpr std::string_view kAverageLabel = "Average Temperature (?)";

// A line feed is missing here because LineReader has already split the text at it. The test does
// not depend on the locale.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

//! Words one blank apart, no blanks at either end, and every run of bytes outside ASCII as
//! one "?": labels compare equal whatever their spacing and whatever encoding their "℃"
//! and "η" were written in.
std::string Normalize(std::string_view text) {
    std::string out;
    bool blank = false;
    bool foreign = false;
    for (const char c : text) {
        const bool isForeign = static_cast<unsigned char>(c) >= 0x80;
        if (IsBlank(c)) {
            // A blank is only noted here and written ahead of the next visible byte. That drops
            // trailing blanks, and the test for an empty `out` drops leading ones.
            blank = !out.empty();
            // A blank ends a run, so two foreign runs with a blank between them give two marks.
            foreign = false;
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        if (isForeign) {
            if (!foreign) {
                out += '?';
            }
            foreign = true;
            continue;
        }
        foreign = false;
        out += c;
    }
    return out;
}

// The words are views into `line` and stay usable as long as the text behind it does. A line of
// blanks gives an empty list.
std::vector<std::string_view> SplitOnBlanks(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) {
            ++i;
        }
        // The word is empty here just when the line ended in blanks.
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

//! A piece of the file for a message: in quotes, bytes that do not print as "?", long
//! texts cut.
std::string Quote(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    if (text.size() > kShown) {
        out += "...";
    }
    out += '"';
    return out;
}

// The whole word has to be a number: "12.5", "12x" and a value beyond 32 bits give nothing.
// Negative values pass, so callers check the range themselves.
std::optional<std::int32_t> ParseCount(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        // std::from_chars does not accept a leading plus.
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

//! The lines of the text, one at a time, and the errors that name them.
class LineReader {
  public:
    // Keeps views of both arguments, so the text and the name must live longer than the reader.
    LineReader(std::string_view text, std::string_view name) : text_(text), name_(name) {}

    //! The next line without its line end, or nothing at the end of the text.
    std::optional<std::string_view> Next() {
        ++number_;
        if (pos_ >= text_.size()) {
            return std::nullopt;
        }
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) {
            end = text_.size();
        }
        std::string_view line = text_.substr(pos_, end - pos_);
        // This steps past the line feed and may land beyond the end when the last line has none,
        // which is why the test above is ">=". A final line feed does not produce an extra empty
        // line.
        pos_ = end + 1;
        // Makes CR LF and LF files read alike.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }

    //! The next line, left to be read again, or nothing at the end of the text.
    std::optional<std::string_view> Peek() {
        const std::size_t pos = pos_;
        const int number = number_;
        const std::optional<std::string_view> line = Next();
        pos_ = pos;
        number_ = number;
        return line;
    }

    //! The next line, which must be there: `what` says what was expected.
    std::string_view Expect(const std::string& what) {
        const std::optional<std::string_view> line = Next();
        if (!line) {
            Fail("expected " + what + ", found the end of the file");
        }
        return *line;
    }

    //! The next line, whose words must be those of `normalized`.
    void ExpectText(std::string_view normalized, const std::string& what) {
        // The line alone is normalized, so `normalized` must already be in that form.
        const std::string_view line = Expect(what);
        if (Normalize(line) != normalized) {
            Fail("expected " + what + ", found " + Quote(line));
        }
    }

    void ExpectEmpty(const std::string& what) {
        const std::string_view line = Expect(what);
        if (!IsBlankLine(line)) {
            Fail("expected " + what + ", found " + Quote(line));
        }
    }

    // The message names the line last read, so the words of a line have to be converted before the
    // next one is fetched.
    double Number(std::string_view word) const {
        const std::optional<double> value = ParseResultNumber(word);
        if (!value) {
            Fail(Quote(word) + " is not a number");
        }
        return *value;
    }

    //! Throws the error for the line last read.
    [[noreturn]] void Fail(const std::string& message) const {
        throw ResultFileError(
            std::string(name_) + " line " + std::to_string(number_) + ": " + message, number_);
    }

    int LineNumber() const { return number_; }

  private:
    std::string_view text_;
    std::string_view name_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

//! The label before "=" of `line`, normalized, and the one word after it; nothing when the
//! line has no "=".
struct LabelledLine {
    // A copy of its own, whereas `words` are views into the line: the words stay usable after this
    // object is gone, but a view of the label does not.
    std::string label;
    std::vector<std::string_view> words;
};

std::optional<LabelledLine> SplitLabel(std::string_view line) {
    // The first "=" divides the line; a further one stays among the words and then fails as a
    // number or by the word count.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return LabelledLine{Normalize(line.substr(0, equals)), SplitOnBlanks(line.substr(equals + 1))};
}

//! The one word after "=" of `line`, whose label must be `input`'s.
std::string_view InputWord(LineReader& lines, std::string_view line, std::string_view label,
                           const std::string& what) {
    const std::optional<LabelledLine> split = SplitLabel(line);
    if (!split || split->label != label) {
        lines.Fail("expected " + what + ", found " + Quote(line));
    }
    // Anything after the number, such as a unit, is refused rather than ignored.
    if (split->words.size() != 1) {
        lines.Fail("expected one number after \"=\", found " +
                   Quote(line.substr(line.find('=') + 1)));
    }
    // Valid after `split` is destroyed, because the word points into the text of the file.
    return split->words[0];
}

std::string InputWhat(const InputLine& input) {
    return "the line \"" + std::string(input.shown) + " = ...\"";
}

//! One of the fifteen lines, already read into `line`.
void ReadInputLine(LineReader& lines, const InputLine& input, std::string_view line,
                   RunParameters& inputs) {
    const std::string_view word = InputWord(lines, line, input.label, InputWhat(input));
    if (input.real != nullptr) {
        inputs.*input.real = lines.Number(word);
        return;
    }
    const std::optional<std::int32_t> count = ParseCount(word);
    if (!count) {
        lines.Fail("expected a whole number of " + std::string(input.countName) + ", found " +
                   Quote(word));
    }
    // The upper limit also bounds the work that follows: the counts decide how many rows are
    // reserved and read, and one is added to each of them later.
    if (*count < 1 || *count > input.maxCount) {
        lines.Fail("the number of " + std::string(input.countName) + " must be 1 to " +
                   std::to_string(input.maxCount) + ", found " + std::to_string(*count));
    }
    inputs.*input.count = *count;
}

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '-' ||
           c == '.';
}

//! A law's or a parameter's name: letters, digits, "_", "-" and ".".
bool IsName(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!IsNameByte(c)) {
            return false;
        }
    }
    return true;
}

//! A unit: printable ASCII without blanks or parentheses.
bool IsUnit(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        // Bytes of 0x80 and above are refused whether char is signed or not: as negative values
        // they fail the first test, as positive ones the second.
        if (c <= ' ' || c >= 0x7F || c == '(' || c == ')') {
            return false;
        }
    }
    return true;
}

//! The law's parameter lines after its name line, up to the density line, which is read
//! as the next input (kInputLines[kFirstMaterialLine + 5]).
void ReadLawParameters(LineReader& lines, ResultData& data) {
    const InputLine& density = kInputLines[kFirstMaterialLine + 5];
    const std::string what = "a \"Law Para. (NAME) (UNIT) = ...\" line or " + InputWhat(density);
    for (;;) {
        const std::string_view line = lines.Expect(what);
        const std::optional<LabelledLine> split = SplitLabel(line);
        // Tested ahead of the parameter form, because this line ends the list. It is already
        // consumed, so its value is stored here and the caller has to skip it.
        if (split && split->label == density.label) {
            if (data.LawParameters.empty()) {
                lines.Fail("the " + data.LawName + " law has no parameter lines");
            }
            ReadInputLine(lines, density, line, data.Inputs);
            return;
        }
        if (!split || split->label.substr(0, kLawParameterStart.size()) != kLawParameterStart) {
            lines.Fail("expected " + what + ", found " + Quote(line));
        }
        // "NAME)" or "NAME) (UNIT)" after the start of the label.
        const std::string_view rest =
            std::string_view(split->label).substr(kLawParameterStart.size());
        // For "Law Para. (tau_star) (gf/cm2)" the rest is "tau_star) (gf/cm2)": the parenthesis is
        // found at 8, the name is "tau_star", and what follows it is " (gf/cm2)".
        const std::size_t close = rest.find(')');
        const std::string_view name = rest.substr(0, close);
        // A label without a second pair of parentheses stands for a dimensionless parameter, as
        // LawLines writes it.
        std::string_view unit = "-";
        if (close != std::string_view::npos && close + 1 < rest.size()) {
            const std::string_view after = rest.substr(close + 1);
            // The shortest valid form is " (x)" with 4 bytes. Testing the size first also keeps
            // the length in the substr below from wrapping around.
            if (after.size() < 4 || after.substr(0, 2) != " (" || after.back() != ')') {
                lines.Fail("expected a unit in parentheses after the parameter's name, found " +
                           Quote(line));
            }
            // Cuts the two bytes in front and the one behind: " (gf/cm2)" has 9 bytes, and 6 of
            // them from position 2 are "gf/cm2".
            unit = after.substr(2, after.size() - 3);
        }
        // A missing parenthesis is caught here; until then `name` holds the whole rest of the
        // label.
        if (close == std::string_view::npos || !IsName(name) || !IsUnit(unit)) {
            lines.Fail("expected " + what + ", found " + Quote(line));
        }
        for (const LawParameter& known : data.LawParameters) {
            if (known.name == name) {
                lines.Fail("the law parameter \"" + known.name + "\" is given twice");
            }
        }
        // Tested before adding, so 16 parameters are accepted and the 17th is refused.
        if (data.LawParameters.size() == kMaxLawParameters) {
            lines.Fail("more than " + std::to_string(kMaxLawParameters) +
                       " law parameters, found " + Quote(line));
        }
        if (split->words.size() != 1) {
            lines.Fail("expected one number after \"=\", found " +
                       Quote(line.substr(line.find('=') + 1)));
        }
        // Name and unit are copied because they are views into `split`, which ends with this turn
        // of the loop.
        data.LawParameters.push_back(
            {std::string(name), lines.Number(split->words[0]), std::string(unit)});
    }
}

// More sections than any path a case describes: a file with more is not a result file.
constexpr int kMaxPathSections = 1000;

// The words after "=" of the next line, whose label must be `label`.
std::vector<std::string_view> PathWords(LineReader& lines, const std::string& label) {
    const std::string what = "the line \"" + label + " = ...\"";
    const std::string_view line = lines.Expect(what);
    const std::optional<LabelledLine> split = SplitLabel(line);
    if (!split || split->label != label) {
        lines.Fail("expected " + what + ", found " + Quote(line));
    }
    return split->words;
}

// `first` is the line the caller has already taken from the reader and found not blank, so it is
// checked here instead of being read again.
void ReadFlowPath(LineReader& lines, std::string_view first, ResultData& data) {
    const std::optional<LabelledLine> head = SplitLabel(first);
    if (!head || head->label != kPathLabel) {
        lines.Fail("expected an empty line after the input summary or \"" +
                   std::string(kPathLabel) + " = ...\", found " + Quote(first));
    }
    // Anything but a single word counts as no number and falls into the same error as a bad range.
    const std::optional<std::int32_t> count =
        head->words.size() == 1 ? ParseCount(head->words[0]) : std::nullopt;
    if (!count || *count < 1 || *count > kMaxPathSections) {
        lines.Fail("expected a number of sections from 1 to " + std::to_string(kMaxPathSections) +
                   " after \"" + std::string(kPathLabel) + " =\"");
    }
    // The section number is part of each expected label, so a section that is skipped, repeated or
    // out of order fails on its first line.
    for (int k = 1; k <= *count; ++k) {
        const std::string name = "Section (" + std::to_string(k) + ")";
        PathSection s;
        const std::vector<std::string_view> length = PathWords(lines, name + " Length (cm)");
        if (length.size() != 1) {
            lines.Fail("expected one length after \"=\"");
        }
        s.length = lines.Number(length[0]);
        const std::vector<std::string_view> bore = PathWords(lines, name + " Diameter In/Out (cm)");
        if (bore.size() != 2) {
            lines.Fail("expected the entry and exit diameters after \"=\"");
        }
        s.diameterIn = lines.Number(bore[0]);
        s.diameterOut = lines.Number(bore[1]);
        const std::vector<std::string_view> wall = PathWords(lines, name + " Wall");
        // Checks for `n` numbers after the kind, which is itself a word: heat transfer needs 2
        // numbers and so 3 words. It reads wall[0] for its message, so it must not be called
        // before the test for an empty list.
        const auto values = [&](std::size_t n) {
            if (wall.size() != n + 1) {
                lines.Fail("expected " + std::to_string(n) + " number(s) after the wall \"" +
                           std::string(wall[0]) + "\"");
            }
        };
        if (wall.empty()) {
            lines.Fail("expected the kind of wall after \"=\"");
        } else if (wall[0] == "temperature") {
            // The count is checked before wall[1] is touched, here and in the other branches.
            values(1);
            s.wall.kind = WallKind::Temperature;
            s.wall.temperature = lines.Number(wall[1]);
        } else if (wall[0] == "adiabatic") {
            values(0);
            s.wall.kind = WallKind::Adiabatic;
        } else if (wall[0] == "heat_flux") {
            values(1);
            s.wall.kind = WallKind::HeatFlux;
            s.wall.heatFlux = lines.Number(wall[1]);
        } else if (wall[0] == "heat_transfer") {
            values(2);
            s.wall.kind = WallKind::HeatTransfer;
            s.wall.transferCoefficient = lines.Number(wall[1]);
            s.wall.ambientTemperature = lines.Number(wall[2]);
        } else {
            lines.Fail(
                "expected a wall \"temperature\", \"adiabatic\", \"heat_flux\" or "
                "\"heat_transfer\", found " +
                Quote(wall[0]));
        }
        // A loss given at the section's entry, when there is one.
        const std::string loss = name + " Entry Loss (gf/cm2)";
        // The line is optional, so it is looked at without being taken: if it is something else,
        // it belongs to the next section or is the empty line that ends the path.
        if (const std::optional<std::string_view> next = lines.Peek()) {
            const std::optional<LabelledLine> split = SplitLabel(*next);
            if (split && split->label == loss) {
                // Reads the same line again, this time consuming it.
                const std::vector<std::string_view> words = PathWords(lines, loss);
                if (words.size() != 1) {
                    lines.Fail("expected one entry loss after \"=\"");
                }
                s.entryLoss = lines.Number(words[0]);
            }
        }
        data.Path.push_back(s);
    }
}

// Reads the inputs in the order of kInputLines, then a flow path if there is one, and stops after
// the station table's two heading lines. Whatever the law, its name and parameters end up in
// `data`.
void ReadInputSummary(LineReader& lines, ResultData& data) {
    RunParameters& inputs = data.Inputs;
    for (std::size_t k = 0; k < kInputLines.size(); ++k) {
        const InputLine& input = kInputLines[k];
        const std::string_view line =
            lines.Expect(k == kFirstMaterialLine
                             ? InputWhat(input) + " or \"" + std::string(kLawLabel) + " = ...\""
                             : InputWhat(input));
        // The sixth line decides the law: either the first Sutterby field or the name of another
        // law stands here.
        if (k == kFirstMaterialLine) {
            const std::optional<LabelledLine> split = SplitLabel(line);
            if (split && split->label == kLawLabel) {
                if (split->words.size() != 1 || !IsName(split->words[0])) {
                    lines.Fail("expected the name of a viscosity law after \"=\", found " +
                               Quote(line.substr(line.find('=') + 1)));
                }
                data.LawName = std::string(split->words[0]);
                ReadLawParameters(lines, data);
                // The loop's own increment then moves to index 11, the specific heat. The five
                // Sutterby fields of `inputs` are not assigned on this way.
                k = kFirstMaterialLine + 5;  // the density line is read
                continue;
            }
            // A file that names no law has the five fixed material lines, and the law is then
            // named here.
            data.LawName = "sutterby";
        }
        ReadInputLine(lines, input, line, inputs);
        // These values are kept twice, in the inputs and as law parameters, so that a user of
        // LawParameters need not treat this law separately. Entries 5 to 9 are real inputs, so
        // `real` is not null here.
        if (k >= kFirstMaterialLine && k < kFirstMaterialLine + 5) {
            const auto& [name, unit] = kSutterbyParameters[k - kFirstMaterialLine];
            data.LawParameters.push_back(
                {std::string(name), inputs.*input.real, std::string(unit)});
        }
    }
    const std::string_view after = lines.Expect("an empty line after the input summary or \"" +
                                                std::string(kPathLabel) + " = ...\"");
    // A blank line already is the first of the two empty lines. After a flow path, that first one
    // is still to be read.
    if (!IsBlankLine(after)) {
        ReadFlowPath(lines, after, data);
        lines.ExpectEmpty("an empty line after the flow path");
    }
    lines.ExpectEmpty("a second empty line after the input summary");
    lines.ExpectText(kHeading, "the station table's heading \"Z T0 T25 ... PRESS DROP\"");
    lines.ExpectText(kHeadingUnits, "the station table's units \"(cm) (℃) (cm/s) (gf/cm2)\"");
}

// Reads exactly `stationCount` rows. With too few, the empty line after the table fails the column
// count; with too many, the caller finds a row where it expects an empty line.
void ReadStationTable(LineReader& lines, int stationCount, std::vector<StationRow>& rows) {
    rows.reserve(static_cast<std::size_t>(stationCount));
    for (int j = 1; j <= stationCount; ++j) {
        const std::string where =
            "(station " + std::to_string(j) + " of " + std::to_string(stationCount) + ")";
        const std::string_view line = lines.Expect("a station row " + where);
        const std::vector<std::string_view> words = SplitOnBlanks(line);
        if (words.size() != kStationColumns) {
            lines.Fail("expected " + std::to_string(kStationColumns) +
                       " numbers in a station row " + where + ", found " +
                       std::to_string(words.size()));
        }
        StationRow row;
        row.Z = lines.Number(words[0]);
        // Word 0 is z, words 1 to 5 are the temperatures, 6 to 10 the velocities and 11 the
        // pressure drop.
        for (std::size_t k = 0; k < 5; ++k) {
            row.Temp[k] = lines.Number(words[1 + k]);
            row.Velocity[k] = lines.Number(words[6 + k]);
        }
        row.PressureDrop = lines.Number(words[11]);
        rows.push_back(row);
    }
}

void ReadExitProfile(LineReader& lines, int nodeCount, std::vector<ExitRow>& rows) {
    lines.ExpectText(kExitTitle, "the title \"[EXIT CONDITION]\"");
    lines.ExpectText(kExitHeading, "the exit profile's heading \"Temperature Velocity\"");
    lines.ExpectText(kExitUnits, "the exit profile's units \"(℃) (cm/s)\"");
    rows.reserve(static_cast<std::size_t>(nodeCount));
    for (int i = 1; i <= nodeCount; ++i) {
        const std::string where =
            "(node " + std::to_string(i) + " of " + std::to_string(nodeCount) + ")";
        const std::string_view line = lines.Expect("an exit-profile row " + where);
        const std::vector<std::string_view> words = SplitOnBlanks(line);
        if (words.size() != kExitColumns) {
            lines.Fail("expected " + std::to_string(kExitColumns) +
                       " numbers in an exit-profile row " + where + ", found " +
                       std::to_string(words.size()));
        }
        // Comparing the optional itself covers a word that is no whole number too, since an empty
        // optional is unequal to any `i`. Node numbers must therefore run from 1 without a gap.
        if (ParseCount(words[0]) != i) {
            lines.Fail("expected node " + std::to_string(i) +
                       " at the start of an exit-profile row, found " + Quote(words[0]));
        }
        rows.push_back({i, lines.Number(words[1]), lines.Number(words[2])});
    }
}

// The label is compared in its normalized form, so neither its spacing nor the encoding of "℃"
// matters.
double ReadAverage(LineReader& lines) {
    const std::string what = "the line \"Average Temperature (℃) = ...\"";
    const std::string_view line = lines.Expect(what);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Normalize(line.substr(0, equals)) != kAverageLabel) {
        lines.Fail("expected " + what + ", found " + Quote(line));
    }
    const std::vector<std::string_view> words = SplitOnBlanks(line.substr(equals + 1));
    if (words.size() != 1) {
        lines.Fail("expected one number after \"=\", found " + Quote(line.substr(equals + 1)));
    }
    return lines.Number(words[0]);
}

}  // namespace

// Accepts an optional sign, digits, a fraction after "." or "," and an exponent. "-1,5E+03" is
// copied as "-1.5e+03" and gives -1500, while ".5", "5.", "inf" and an empty text give nothing.
std::optional<double> ParseResultNumber(std::string_view text) {
    // Checked here character by character, then handed to from_chars in its own syntax
    // (a full stop, no leading plus), which is independent of the C library's locale.
    char buffer[64];
    std::size_t n = 0;
    std::size_t i = 0;
    // Copies a run of digits and tells whether there was at least one; it moves both `i` and `n`.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]) && n < sizeof buffer) {
            buffer[n++] = text[i++];
        }
        return i > start;
    };
    // Each character read adds at most one to the buffer, so this limit of 63 characters also
    // keeps the single writes below inside it.
    if (text.size() >= sizeof buffer) {
        return std::nullopt;
    }
    // A leading plus is skipped and not copied, because from_chars would refuse it. The plus of an
    // exponent is allowed there and is kept.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') {
            buffer[n++] = '-';
        }
        ++i;
    }
    if (!digits()) {
        return std::nullopt;
    }
    // One separator is taken at most, so "1,234.5" stops at the full stop and is refused by the
    // test for the end of the text.
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        buffer[n++] = '.';
        ++i;
        if (!digits()) {
            return std::nullopt;
        }
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        buffer[n++] = 'e';
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            buffer[n++] = text[i++];
        }
        if (!digits()) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(buffer, buffer + n, value, std::chars_format::general);
    // A number of the right form can still fail here: "1e999" is out of a double's range.
    if (error != std::errc() || end != buffer + n) {
        return std::nullopt;
    }
    return value;
}

// Works on text alone and leaves SaveFileName to the caller. `name` merely opens the error
// messages.
ResultData ParseResultText(std::string_view text, std::string_view name) {
    LineReader lines(text, name);
    ResultData data;
    ReadInputSummary(lines, data);
    // Both ends count: 100 length divisions have 101 stations, and 20 layers have 21 nodes.
    const int stationCount = data.Inputs.NumLengthDivisions + 1;
    const int nodeCount = data.Inputs.NumLayers + 1;
    ReadStationTable(lines, stationCount, data.Stations);
    lines.ExpectEmpty("an empty line after the " + std::to_string(stationCount) +
                      " rows of the station table");
    lines.ExpectEmpty("a second empty line after the station table");
    ReadExitProfile(lines, nodeCount, data.ExitProfile);
    lines.ExpectEmpty("an empty line after the " + std::to_string(nodeCount) +
                      " rows of the exit profile");
    lines.ExpectEmpty("a second empty line after the exit profile");
    data.ExitMeanTemp = ReadAverage(lines);
    // Blank lines after the average are accepted, and anything else means that the file goes on
    // past its proper end.
    while (const std::optional<std::string_view> line = lines.Next()) {
        if (!IsBlankLine(*line)) {
            lines.Fail("expected the end of the file after the average temperature, found " +
                       Quote(*line));
        }
    }
    return data;
}

// `name` replaces the path in messages when it is not empty; the path is still what gets opened
// and stored.
ResultData ReadResultFile(const std::string& path, std::string_view name) {
    const std::string shown(name.empty() ? std::string_view(path) : name);
    std::string text;
    try {
        text = ReadInputFile(path, kMaxFileBytes);
    } catch (const InputFileError& error) {
        // A system error number gives the system's own text. The refusals without one are sorted
        // out below.
        if (error.Error() != 0) {
            throw ResultFileError(shown + ": cannot be read (" + std::strerror(error.Error()) + ")",
                                  0);
        }
        // With an error code passed in, the two queries below report trouble through it instead of
        // throwing a filesystem exception out of this handler.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec) &&
            std::filesystem::file_size(path, ec) > kMaxFileBytes) {
            // Whatever the first lines hold, the file is too large to be a result file; its
            // start names the first line that is out of place, if there is one.
            ParseResultText(FileStart(path), shown);
            throw ResultFileError(shown + ": too large for a result file", 0);
        }
        // A directory, a pipe, a device: the reader's reason behind the name.
        throw ResultFileError(shown + ": " + error.Reason(), 0);
    }
    ResultData data = ParseResultText(text, shown);
    // Set after parsing because the text of the file does not hold its own path.
    data.Inputs.SaveFileName = path;
    return data;
}

}  // namespace vellmar
