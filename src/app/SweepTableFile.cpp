/*
 * Reads the text of a sweep table back into numbers and regroups its rows as curves.
 * IsSweepTableText judges by the header line alone; ParseSweepTable relies on that check, divides
 * the header into axes and outputs, and stores the rows in two lists that share one row index.
 * SweepCurves then takes one output as y and the first axis as x, with a curve for each
 * combination of the other axes' values.
 */
#include "app/SweepTableFile.h"

#include "files/InputFile.h"
#include "kernels/Convert.h"
#include "report/JsonWriter.h"

namespace vellmar {

namespace {

// 64 * 2^20 = 67108864 bytes, the limit handed to ReadInputFile.
constexpr std::size_t kMaxTableBytes = 64u << 20;
// Must match the end of the header that SweepTableText writes. The leading comma means that a
// column has to come before it.
constexpr std::string_view kTail = ",status,message";

//! The fields of one line; a quoted field may hold commas and doubled quotes.
std::vector<std::string> CsvFields(std::string_view line) {
    // Starts with one empty field, so an empty line gives one field and "a," gives two.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote has to be tested before a closing one, and its second half skipped,
            // or the field would end at the first of the pair.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Text without a line break is taken whole. A carriage return at the end is dropped, so files with
// CRLF line ends read the same.
std::string_view FirstLine(std::string_view text) {
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

//! The first output column of every sweep table.
bool IsFirstOutput(std::string_view header) {
    // The space is part of the comparison: it keeps "pressure_drop_error" from matching.
    return header.substr(0, 14) == "pressure_drop ";
}

std::optional<double> ReadNumber(const std::string& text) {
    // An empty field is no error here; ParseSweepTable refuses it for an axis and accepts it for
    // an output.
    if (text.empty()) {
        return std::nullopt;
    }
    // Always a full stop, whatever the locale: the table is written so.
    if (const std::optional<double> value = TextToDouble(text, '.')) {
        return value;
    }
    throw SweepTableError("\"" + text + "\" is not a number");
}

//! A value of an axis as a legend names it: "260 degC" for "wall_temperature [degC]", and
//! "layers 20" for an axis without a unit.
std::string CurveValueText(const std::string& header, double value) {
    const std::size_t open = header.find(" [");
    if (open == std::string::npos || header.back() != ']') {
        return header + " " + JsonNumber(value);
    }
    // Cuts out the text between " [" and "]": "wall_temperature [degC]" has 23 characters with the
    // bracket text opening at 16, so 23 - 16 - 3 = 4 characters are taken from position 18.
    return JsonNumber(value) + " " + header.substr(open + 2, header.size() - open - 3);
}

}  // namespace

bool IsSweepTableText(std::string_view text) {
    const std::string_view line = FirstLine(text);
    // The length is compared first, as the subtraction would wrap around for a line shorter than
    // the tail.
    if (line.size() < kTail.size() || line.substr(line.size() - kTail.size()) != kTail) {
        return false;
    }
    const std::vector<std::string> fields = CsvFields(line);
    // Four fields are the least a table can have: an axis, an output, status and message.
    return fields.size() >= 4 && !IsFirstOutput(fields.front());
}

SweepTableData ParseSweepTable(std::string_view text, const std::string& file) {
    if (!IsSweepTableText(text)) {
        throw SweepTableError(file +
                              ":1: not a sweep's table: the header names no axis before "
                              "the outputs, or does not end in status,message");
    }
    const std::vector<std::string> header = CsvFields(FirstLine(text));
    SweepTableData table;
    std::size_t k = 0;
    // Stopping two fields short leaves out status and message. Without a pressure drop column
    // every other name would land in the axes, which the test for empty outputs below catches.
    while (k + 2 < header.size() && !IsFirstOutput(header[k])) {
        table.axes.push_back(header[k++]);
    }
    while (k + 2 < header.size()) {
        table.outputs.push_back(header[k++]);
    }
    if (table.outputs.empty()) {
        throw SweepTableError(file + ":1: not a sweep's table: no output columns");
    }
    // `start` stays on the line break before the next row, so a break at the very end of the text
    // does not begin another row.
    std::size_t start = text.find('\n');
    int lineNumber = 1;
    while (start != std::string_view::npos && start + 1 < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find('\n', start + 1);
        const std::string_view line = FirstLine(text.substr(start + 1));
        start = end;
        // Blank lines are skipped after being counted, so that the line numbers in messages match
        // the file.
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> fields = CsvFields(line);
        const std::string place = file + ":" + std::to_string(lineNumber) + ": ";
        if (fields.size() != header.size()) {
            throw SweepTableError(place + "a row of " + std::to_string(fields.size()) +
                                  " fields where the header has " + std::to_string(header.size()));
        }
        try {
            std::vector<double> axes;
            for (std::size_t a = 0; a < table.axes.size(); ++a) {
                const std::optional<double> value = ReadNumber(fields[a]);
                if (!value) {
                    throw SweepTableError("the value of " + table.axes[a] + " is missing");
                }
                axes.push_back(*value);
            }
            std::vector<std::optional<double>> outputs;
            for (std::size_t o = 0; o < table.outputs.size(); ++o) {
                outputs.push_back(ReadNumber(fields[table.axes.size() + o]));
            }
            // Both lists are extended only once the whole row has been read, which keeps them
            // equally long; SweepCurves indexes them with the same row number.
            table.axisValues.push_back(std::move(axes));
            table.outputValues.push_back(std::move(outputs));
        } catch (const SweepTableError& e) {
            throw SweepTableError(place + e.what());
        }
    }
    return table;
}

SweepTableData ReadSweepTableFile(const std::string& path) {
    return ParseSweepTable(ReadInputFile(path, kMaxTableBytes), path);
}

bool IsSweepTableFile(const std::string& path) {
    // Read as any input is (a FIFO or a device is refused, never waited on); a file that
    // cannot be read is left to the caller's own reader to report.
    try {
        // Only InputFileError turns into false; other exceptions pass on to the caller.
        return IsSweepTableText(ReadInputFile(path, kMaxTableBytes));
    } catch (const InputFileError&) {
        return false;
    }
}

// Curves come in the order in which their key first appears. Rows (1, 20), (1, 30), (2, 20), (2,
// 30) give two curves, for 20 and for 30, each with x = 1, 2. Keys are compared exactly, which
// works because equal text reads as the same number.
std::vector<SweepCurve> SweepCurves(const SweepTableData& table, std::size_t output) {
    std::vector<SweepCurve> curves;
    std::vector<std::vector<double>> keys;  // the other axes' values of each curve
    for (std::size_t r = 0; r < table.axisValues.size(); ++r) {
        const std::vector<double>& axes = table.axisValues[r];
        // The key leaves out the first axis, which is x. A row without axes must not step past its
        // end.
        const std::vector<double> key(axes.begin() + (axes.empty() ? 0 : 1), axes.end());
        std::size_t c = 0;
        while (c < keys.size() && keys[c] != key) {
            ++c;
        }
        if (c == keys.size()) {
            keys.push_back(key);
            SweepCurve curve;
            // With a single axis this loop does not run and the one curve has an empty label.
            for (std::size_t a = 1; a < table.axes.size(); ++a) {
                curve.label += a == 1 ? "" : ", ";
                curve.label += CurveValueText(table.axes[a], axes[a]);
            }
            curves.push_back(std::move(curve));
        }
        // An output number past the last column throws std::out_of_range.
        const std::optional<double>& y = table.outputValues[r].at(output);
        // A case without this output leaves a gap in its curve, and a curve whose cases all lack
        // it is returned with no points.
        if (y && !axes.empty()) {
            curves[c].x.push_back(axes.front());
            curves[c].y.push_back(*y);
        }
    }
    return curves;
}

}  // namespace vellmar
