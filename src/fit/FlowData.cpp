/*
 * Reads flow-curve points from comma-separated text or from columns in memory, converting them to
 * degC, 1/s and gf·s/cm². The header comes first and fixes the quantity and unit of each column;
 * every value then passes through the same conversion and range checks, and a point is finished
 * once all its columns are stored. The first problem found ends the read with a DataError that
 * names the place, so no partial list is ever returned.
 */
#include "fit/FlowData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "files/InputFile.h"
#include "laws/Units.h"

namespace vellmar {

namespace {

// The first three columns are required; the uncertainty of the viscosity is optional.
enum class Column { Temperature, ShearRate, Viscosity, Uncertainty };

// Indexed by Column, like the lists in Units() and the `seen` flags in ReadHeader, so the enum's
// order and these tables must stay in step.
constexpr std::array<const char*, 4> kColumnNames{"temperature", "shear rate", "viscosity",
                                                  "uncertainty"};
// Counts from the start of the enum, so a further optional column belongs after the required ones.
constexpr std::size_t kRequiredColumns = 3;

// How a column's values become ℃, 1/s or gf·s/cm²: value · factor + offset.
struct Unit {
    const char* name;
    double factor;
    double offset;
};

// An uncertainty in "%" or "-" is relative to the viscosity; one in a viscosity's unit is
// absolute.
const std::array<std::vector<Unit>, 4>& Units() {
    // Names are spelled as NormalisedUnit leaves them and compared exactly, case included. The
    // first unit of each list is the one suggested when a header gives none. A pascal factor
    // serves Pa.s as well, because the second is common to both units.
    static const std::array<std::vector<Unit>, 4> units{
        std::vector<Unit>{{"degC", 1.0, 0.0}, {"K", 1.0, -units::kZeroCelsius}},
        std::vector<Unit>{{"1/s", 1.0, 0.0}},
        std::vector<Unit>{{"Pa.s", units::kGfPerCm2PerPascal, 0.0},
                          {"mPa.s", units::kGfPerCm2PerPascal / 1000.0, 0.0},
                          {"P", units::kGfSecPerCm2PerPoise, 0.0},
                          {"gf.s/cm2", 1.0, 0.0}},
        std::vector<Unit>{{"%", 0.01, 0.0},
                          {"-", 1.0, 0.0},
                          {"Pa.s", units::kGfPerCm2PerPascal, 0.0},
                          {"mPa.s", units::kGfPerCm2PerPascal / 1000.0, 0.0},
                          {"P", units::kGfSecPerCm2PerPoise, 0.0},
                          {"gf.s/cm2", 1.0, 0.0}},
    };
    return units;
}

// Strips spaces and tabs only. Other invisible characters stay in the field, where they make it
// fail and Visible spells them out in the message.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Empty fields are kept, so the count is the number of commas plus one: "200,,5" gives three
// fields, and so does "200,5,". Quotes have no special meaning.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        // Without a further comma the length is computed from npos and reaches far past the end;
        // substr clips it to the rest of the line.
        fields.push_back(Trim(std::string_view(line).substr(start, comma - start)));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // tolower is defined only for values of unsigned char and EOF, and a plain char may be
        // negative for bytes above 0x7F.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// "Pa s", "Pa·s" and "Pa.s" are one unit; so are "degC" and "°C".
std::string NormalisedUnit(std::string unit) {
    // "Pa·s" becomes "Pa.s" and "°C" becomes "degC"; the extra ++i steps over the second byte of
    // the UTF-8 pair. Each space yields its own dot, so "Pa  s" with two spaces becomes "Pa..s"
    // and matches no unit.
    std::string out;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        if (unit.compare(i, 2, "\xC2\xB7") == 0) {  // U+00B7 middle dot
            out += '.';
            ++i;
        } else if (unit.compare(i, 2, "\xC2\xB0") == 0) {  // U+00B0 degree sign
            out += "deg";
            ++i;
        } else if (unit[i] == ' ' || unit[i] == '*') {
            out += '.';
        } else {
            out += unit[i];
        }
    }
    return out;
}

// A field's text as a message quotes it: control characters, bytes that are not UTF-8 and
// the characters a terminal shows as nothing (a byte-order mark, a no-break or zero-width
// space) written out, so that the reader sees what the line holds.
std::string Visible(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += text[i];
            continue;
        }
        // The lead byte gives the length of a UTF-8 sequence. Continuation bytes (0x80 to 0xBF)
        // and bytes that cannot start a sequence, such as 0xC0 or 0xFF, get 0 and are written in
        // hex.
        std::size_t length = byte >= 0xF0 && byte < 0xF5   ? 4
                             : byte >= 0xE0 && byte < 0xF0 ? 3
                             : byte >= 0xC2 && byte < 0xE0 ? 2
                                                           : 0;
        // The masks keep the lead byte's payload bits. For C2 A0, a no-break space, 0x02 shifted
        // by six and joined with 0x20 gives 0xA0, shown as <U+00A0>.
        char32_t code = length == 4 ? byte & 0x07u : length == 3 ? byte & 0x0Fu : byte & 0x1Fu;
        for (std::size_t k = 1; k < length; ++k) {
            // Past the end of the text `next` is 0, which is no continuation byte, so a sequence
            // that is cut short counts as invalid.
            const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
            if ((next & 0xC0u) != 0x80u) {
                length = 0;
                break;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        if (length == 0) {
            // Only this one byte is written out. The next is examined afresh, so a valid character
            // after a stray byte still appears as itself.
            out += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0x0F];
            continue;
        }
        const bool invisible = code == 0xA0 || code == 0xAD || (code >= 0x2000 && code <= 0x200F) ||
                               (code >= 0x2028 && code <= 0x202F) ||
                               (code >= 0x2060 && code <= 0x2064) || code == 0xFEFF;
        if (invisible) {
            char name[16];
            std::snprintf(name, sizeof name, "<U+%04X>", static_cast<unsigned>(code));
            out += name;
        } else {
            out.append(text.substr(i, length));
        }
        // The loop's own ++i covers the remaining byte of the sequence.
        i += length - 1;
    }
    return out;
}

// "semicolons" or "tabs" when a line holds that other separator, else nothing.
std::string OtherSeparator(const std::string& line) {
    // A line with both separators is reported as having semicolons. The answer is used only where
    // splitting at commas left a single field.
    if (line.find(';') != std::string::npos) {
        return "semicolons";
    }
    if (line.find('\t') != std::string::npos) {
        return "tabs";
    }
    return {};
}

// What a data file's values are separated by, for the messages about a line that is not
// separated by commas.
constexpr const char* kCommaSeparated =
    "a data file's values are separated by commas and written with a decimal point (save the "
    "table as comma-separated values with a decimal point, not a decimal comma)";

// No melt is measured above this; a larger value is a typing error or a wrong unit.
constexpr double kHighestTemperature = 1000.0;  // [℃]

// One header field, kept at the position its values take in every row, with its own copy of the
// unit.
struct HeaderColumn {
    Column column;
    Unit unit;
};

// Serves one input per object: ReadHeader fills columns_ once, and the text reader takes an empty
// columns_ to mean that the header is still to come. Fail decides from `inMemory` how a place is
// named, so the parsing and checking code need not know where the values came from.
class DataReader {
  public:
    //! `inMemory`: columns held in memory, whose messages name `file` and a row rather than
    //! a file's line.
    DataReader(const std::string& file, bool inMemory) : file_(file), inMemory_(inMemory) {}

    std::vector<FlowPoint> Read(std::string_view text) {
        // A UTF-8 byte-order mark, as spreadsheets write it, is no part of the header.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") {
            text.remove_prefix(3);
        } else if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
            // Read byte by byte, UTF-16 would only produce an unknown column name, so the mark is
            // used to name the real cause.
            Fail(1, std::string("the file is UTF-16 text (it starts with the byte-order mark ") +
                        (text[0] == '\xFF' ? "FF FE" : "FE FF") +
                        "): save it as UTF-8 or ASCII text");
        }
        std::vector<FlowPoint> points;
        int line = 0;
        std::size_t start = 0;
        // The <= admits the empty piece after a final newline, where start equals the size; the
        // loop then ends at the test of `end`. It also lets an empty text through once, to end in
        // the "no header" error.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            // Counted before blank and comment lines are skipped, so that messages give the number
            // an editor shows.
            ++line;
            std::string content(text.substr(start, end - start));
            start = end + 1;
            // Trim leaves a carriage return in place, so one from a Windows line end has to go
            // first or it would spoil the last field.
            if (!content.empty() && content.back() == '\r') {
                content.pop_back();
            }
            // A # cuts the line wherever it stands: "200,10,5 # second run" is an ordinary row.
            // Without one, find returns npos and substr takes the whole line.
            content = Trim(content.substr(0, content.find('#')));
            if (content.empty()) {
                if (end == text.size()) {
                    break;
                }
                continue;
            }
            if (columns_.empty()) {
                const std::vector<std::string> fields = Split(content);
                // Checked before ReadHeader, which would otherwise reject the whole line as one
                // unknown column.
                if (fields.size() == 1 && !OtherSeparator(content).empty()) {
                    Fail(line, "the header's columns are separated by " + OtherSeparator(content) +
                                   ": " + kCommaSeparated);
                }
                ReadHeader(fields, line);
                headerLine_ = line;
            } else {
                points.push_back(ReadRow(content, line));
            }
            if (end == text.size()) {
                break;
            }
        }
        if (columns_.empty()) {
            throw DataError(file_ +
                            ":1: no header: the first line that is not a comment names the "
                            "columns, e.g. \"temperature [degC],shear rate [1/s],viscosity "
                            "[Pa.s]\"");
        }
        if (points.empty()) {
            throw DataError(file_ + ":" + std::to_string(headerLine_) +
                            ": no data rows below the header");
        }
        return points;
    }

    std::vector<FlowPoint> Read(std::span<const FlowColumn> columns) {
        std::vector<std::string> headings;
        for (const FlowColumn& column : columns) {
            headings.push_back(Trim(column.heading));
        }
        // Headings pass through the same code as a file's header, with 0 for the line they do not
        // have. This must come first: it throws unless all the required columns are present, and
        // so guarantees that columns.front() below exists.
        ReadHeader(headings, 0);
        const std::size_t rows = columns.front().values.size();
        // The row loop below uses one index for all columns, so unequal lengths have to be refused
        // before it starts.
        for (const FlowColumn& column : columns) {
            if (column.values.size() != rows) {
                std::string sizes;
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    if (c > 0) {
                        // Lengths of 5, 5 and 4 are listed as "5, 5 and 4".
                        sizes += c + 1 == columns.size() ? " and " : ", ";
                    }
                    sizes += std::to_string(columns[c].values.size());
                }
                Fail(0, "the columns hold " + sizes + " values: they must be of one length");
            }
        }
        if (rows == 0) {
            Fail(0, "the columns hold no values");
        }
        std::vector<FlowPoint> points;
        for (std::size_t row = 0; row < rows; ++row) {
            FlowPoint point;
            // Rows count from 1, because Fail takes 0 to mean a problem that belongs to no single
            // row.
            point.line = static_cast<int>(row + 1);
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const double value = columns[c].values[row];
                Store(point, columns_[c], value, ShortestText(value), point.line);
            }
            Finish(point);
            points.push_back(point);
        }
        return points;
    }

  private:
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // 0.1 for 0.1, which needs at most 24 characters. It adds no terminator, so the length comes
    // from the returned pointer.
    static std::string ShortestText(double value) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value);
        return std::string(text, written.ptr);
    }

    // "FILE:LINE: what" for a file; "WHAT: what" or "WHAT, row N: what" for columns held
    // in memory, whose headings have no line (0).
    [[noreturn]] void Fail(int line, const std::string& what) const {
        // Both paths have to throw: ReadHeader dereferences `column` and `found` straight after
        // the checks that call this.
        if (inMemory_) {
            throw DataError(file_ + (line > 0 ? ", row " + std::to_string(line) : "") + ": " +
                            what);
        }
        throw DataError(file_ + ":" + std::to_string(line) + ": " + what);
    }

    // Columns may come in any order; columns_ records the order found, and rows are matched to it
    // by position. Duplicates are refused here, so each quantity is stored once per point.
    void ReadHeader(const std::vector<std::string>& fields, int line) {
        std::array<bool, 4> seen{};
        for (const std::string& field : fields) {
            const std::size_t open = field.find('[');
            const std::size_t close = field.rfind(']');
            // Without a bracket `open` is npos and the whole field is the name. A bare "Viscosity"
            // is therefore recognised, and the later message can suggest "viscosity [Pa.s]".
            const std::string name = Lower(Trim(field.substr(0, open)));
            std::optional<Column> column;
            for (std::size_t c = 0; c < kColumnNames.size(); ++c) {
                if (name == kColumnNames[c]) {
                    column = static_cast<Column>(c);
                }
            }
            if (!column) {
                Fail(line, "column \"" + Visible(field) +
                               "\" is not one of temperature, shear rate, viscosity (each with "
                               "its unit in brackets, e.g. \"viscosity [Pa.s]\")");
            }
            const auto index = static_cast<std::size_t>(*column);
            if (seen[index]) {
                Fail(line, "column \"" + name + "\" appears twice");
            }
            seen[index] = true;
            std::string allowed;
            for (const Unit& unit : Units()[index]) {
                allowed += (allowed.empty() ? "" : ", ") + std::string(unit.name);
            }
            // The substr below takes its start and length from both brackets, so their presence
            // and order must be settled first.
            if (open == std::string::npos || close == std::string::npos || close < open) {
                Fail(line, "column \"" + name + "\" has no unit in brackets: write \"" + name +
                               " [" + Units()[index].front().name + "]\" (units: " + allowed + ")");
            }
            const std::string unitText = Trim(field.substr(open + 1, close - open - 1));
            const std::string unit = NormalisedUnit(unitText);
            const Unit* found = nullptr;
            for (const Unit& candidate : Units()[index]) {
                if (unit == candidate.name) {
                    found = &candidate;
                }
            }
            if (found == nullptr) {
                Fail(line, "unit \"" + Visible(unitText) + "\" of column \"" + name +
                               "\" is not one of " + allowed);
            }
            columns_.push_back({*column, *found});
            if (*column == Column::Uncertainty) {
                // Compared as strings, since the names are plain pointers. A relative uncertainty
                // is complete once scaled (5 % becomes 0.05); one in a viscosity unit still needs
                // Finish.
                absoluteUncertainty_ =
                    std::string(found->name) != "%" && std::string(found->name) != "-";
            }
        }
        for (std::size_t c = 0; c < kRequiredColumns; ++c) {
            if (!seen[c]) {
                Fail(line, "the header has no \"" + std::string(kColumnNames[c]) +
                               "\" column; it needs temperature, shear rate and viscosity");
            }
        }
    }

    FlowPoint ReadRow(const std::string& content, int line) const {
        const std::vector<std::string> fields = Split(content);
        // A decimal comma adds a field: under three columns, "200,10,5,3" meant as 5.3 has four
        // values and is refused, not read with shifted columns.
        if (fields.size() != columns_.size()) {
            const std::string other = OtherSeparator(content);
            if (fields.size() == 1 && !other.empty()) {
                Fail(line, "the values are separated by " + other + ": " + kCommaSeparated);
            }
            Fail(line, std::to_string(columns_.size()) + " values expected, found " +
                           std::to_string(fields.size()) +
                           (fields.size() > columns_.size()
                                ? " (a decimal comma splits a value in two: write numbers with "
                                  "a decimal point)"
                                : ""));
        }
        FlowPoint point;
        point.line = line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const HeaderColumn& column = columns_[i];
            const std::string name = kColumnNames[static_cast<std::size_t>(column.column)];
            double value = 0.0;
            const char* first = fields[i].data();
            const char* last = first + fields[i].size();
            // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over.
            if (!fields[i].empty() && *first == '+') {
                ++first;
            }
            const auto parsed = std::from_chars(first, last, value);
            // Parsing must reach the end of the field, or "10abc" would pass as 10. from_chars
            // also reads "inf" and "nan", which the isfinite test turns away.
            if (fields[i].empty() || parsed.ec != std::errc() || parsed.ptr != last ||
                !std::isfinite(value)) {
                Fail(line, name + " \"" + Visible(fields[i]) + "\" is not a number");
            }
            Store(point, column, value, fields[i], line);
        }
        Finish(point);
        return point;
    }

    // Converts `value`, written `text`, into the point's unit and checks it.
    void Store(FlowPoint& point, const HeaderColumn& column, double value, const std::string& text,
               int line) const {
        const std::string name = kColumnNames[static_cast<std::size_t>(column.column)];
        // ReadRow has already ruled this out for text; for values held in memory this is the first
        // such check.
        if (!std::isfinite(value)) {
            Fail(line, name + " \"" + text + "\" is not a number");
        }
        const double converted = value * column.unit.factor + column.unit.offset;
        switch (column.column) {
            case Column::Temperature:
                // Testing the converted value lets one limit serve both degC and K, while the
                // message quotes the number and unit as they were given.
                if (!(converted > -units::kZeroCelsius)) {
                    Fail(line, "temperature " + text + " " + column.unit.name +
                                   " is not above absolute zero");
                }
                if (!(converted <= kHighestTemperature)) {
                    Fail(line, "temperature " + text + " " + column.unit.name + " is above " +
                                   ShortestText(kHighestTemperature) +
                                   " degC, hotter than any polymer melt: check the value and "
                                   "the column's unit");
                }
                point.temperature = converted;
                break;
            case Column::ShearRate:
            case Column::Viscosity:
                // Zero is refused along with negative values: the fit works on ln(viscosity), and
                // the plot's shear rates are spaced by their logarithm.
                if (!(converted > 0.0)) {
                    Fail(line, name + " " + text + " " + column.unit.name + " is not positive");
                }
                (column.column == Column::ShearRate ? point.shearRate : point.viscosity) =
                    converted;
                break;
            case Column::Uncertainty:
                if (!(converted > 0.0)) {
                    Fail(line, "uncertainty " + text + " " + column.unit.name + " is not positive");
                }
                // Still an absolute value if the column has a viscosity unit, until Finish divides
                // it.
                point.logUncertainty = converted;
                break;
        }
    }

    // An absolute uncertainty of η becomes the relative one, the uncertainty of ln η.
    void Finish(FlowPoint& point) const {
        // Has to wait for the whole row, since the uncertainty column may stand before the
        // viscosity. Both are in gf·s/cm² by now, so 2 Pa.s on 50 Pa.s gives 2 / 50 = 0.04
        // whatever units the columns used.
        if (absoluteUncertainty_) {
            point.logUncertainty /= point.viscosity;
        }
    }

    // A reference, so the name must outlive the reader; both functions that create one use it
    // within a single expression.
    const std::string& file_;
    bool inMemory_;
    std::vector<HeaderColumn> columns_;
    // Quoted when no rows follow the header, as there is then no later line to point to.
    int headerLine_ = 0;
    bool absoluteUncertainty_ = false;
};

}  // namespace

std::vector<FlowPoint> ParseFlowData(std::string_view text, const std::string& file) {
    return DataReader(file, false).Read(text);
}

std::vector<FlowPoint> FlowPointsFromColumns(std::span<const FlowColumn> columns,
                                             const std::string& what) {
    return DataReader(what, true).Read(columns);
}

std::vector<FlowPoint> ReadFlowData(const std::string& path) {
    std::string text;
    try {
        text = ReadInputFile(path, kMaxFlowDataBytes);
    } catch (const InputFileError& error) {
        // Translated so that callers meet an unreadable file and bad contents as one kind of
        // error, with the original message kept.
        throw DataError(error.what());
    }
    return ParseFlowData(text, path);
}

}  // namespace vellmar
