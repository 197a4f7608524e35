/*
 * Turns a run's station records into the fixed-width Shift_JIS text that follows the input
 * summary. ResultTablesText builds the whole text in memory: the rows of all stations, then the
 * profile and mean temperature of the last one. WriteResults calls it first and then appends the
 * result in one write. The records count stations and nodes from 1, so the loops start there and
 * the counts themselves index the outlet and the wall.
 */
#include "report/ResultTables.h"

#include <array>
#include <string>
#include <string_view>

#include "kernels/Error.h"
#include "report/FixedText.h"
#include "report/TextFile.h"

namespace vellmar {

namespace {

// Shift_JIS text: "℃" is the bytes \x81\x8E.
constexpr std::string_view kExitTitle = " [EXIT CONDITION]";
constexpr std::string_view kExitHeading = "         Temperature        Velocity";
// Each ℃ takes two bytes but also two columns, so byte counts and printed columns agree. The ")"
// after \x8E also ends the hex escape, which would swallow a following hex digit.
constexpr std::string_view kExitUnits = "           (\x81\x8E)              (cm/s)";
constexpr std::string_view kAverageLabel = "Average Temperature (\x81\x8E)        = ";
// Counted in bytes: 21 up to the opening parenthesis, 2 for ℃ and 11 from the closing parenthesis
// to the last blank.
static_assert(kAverageLabel.size() == 34);

constexpr int kWidth = 5;  // every number of the tables is right-aligned to five columns

}  // namespace

std::string ResultTablesText(const StationRecords& records, char separator) {
    const int nodeCount = records.NodeCount;
    const int stationCount = records.StationCount;
    // The maximum counts are accepted because rows are indexed from 1 up to and including the
    // count. The check has to precede every access to the records below.
    if (nodeCount < 1 || nodeCount > MaxNodes || stationCount < 1 || stationCount > MaxStations) {
        throw VellmarError("Station records out of range: NodeCount " + std::to_string(nodeCount) +
                           ", StationCount " + std::to_string(stationCount));
    }

    std::string tables;
    const auto line = [&tables](std::string_view row = {}) {
        tables += row;
        tables += "\r\n";
    };
    const std::array<int, 5> reported = ReportedNodes(nodeCount);
    const auto number = [separator](int decimals, double value) {
        return FormatFixed(kWidth, decimals, value, separator);
    };
    // Five values of one profile, one space apart, and the two spaces before the next
    // column group.
    const auto profile = [&](const auto& row, int decimals) {
        std::string text;
        for (std::size_t k = 0; k < reported.size(); ++k) {
            if (k > 0) {
                text += ' ';
            }
            text += number(decimals, row[reported[k]]);
        }
        text += "  ";
        return text;
    };

    for (int j = 1; j <= stationCount; ++j) {
        // A row is 5 + 2 columns for the position, 31 for each profile (five numbers, four single
        // blanks, two closing blanks) and 5 for the pressure drop: 74 in all, as long as no number
        // outgrows its width.
        tables += number(1, records.StationZ[j]) + "  ";
        tables += profile(records.StationTemp[j], 1);
        tables += profile(records.StationVelocity[j], 2);
        line(number(1, records.StationPressureDrop[j]));
    }

    line();
    line();
    line(kExitTitle);
    line(kExitHeading);
    line(kExitUnits);
    const auto& exitTemp = records.StationTemp[stationCount];
    const auto& exitVelocity = records.StationVelocity[stationCount];
    for (int i = 1; i <= nodeCount; ++i) {
        std::string row = std::to_string(i);
        // The guard keeps the unsigned subtraction from wrapping for numbers of more than three
        // digits. Node 7 becomes "  7", which puts the temperature in columns 12 to 16 and the
        // velocity in 30 to 34.
        if (row.size() < 3) {
            row.insert(0, 3 - row.size(), ' ');
        }
        row.append(8, ' ');
        row += number(1, exitTemp[i]);
        row.append(13, ' ');
        row += number(2, exitVelocity[i]);
        line(row);
    }

    line();
    line();
    std::string average(kAverageLabel);
    average += number(1, records.StationBulkTemp[stationCount]);
    line(average);
    return tables;
}

bool WriteResults(const StationRecords& records, const std::string& fileName, char separator) {
    // Made before the file is opened: counts out of range leave the file as it was.
    const std::string text = ResultTablesText(records, separator);
    TextFile file;
    // Append mode keeps the input summary already in the file ahead of these tables.
    if (!file.Open(fileName, TextFile::Mode::Append)) {
        return false;
    }
    file.Write(text);
    file.Close();
    return true;
}

}  // namespace vellmar
