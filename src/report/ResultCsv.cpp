#include "report/ResultCsv.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vellmar {

std::string CsvNumber(double value) {
    // Shortest round-trip text: a reader of the CSV gets back the very double that was
    // read from the result file, which is the file's printed value.
    char buffer[64];
    const double magnitude = std::fabs(value);
    const bool everyday = value == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15);
    const std::to_chars_result done =
        everyday ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                 : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, done.ptr);
}

std::string StationTableCsv(const ResultData& result) {
    std::string csv = "z (cm)";
    for (const std::string_view column : ReportedColumnNames) {
        csv += ",T";
        csv += column;
        csv += " (degC)";
    }
    for (const std::string_view column : ReportedColumnNames) {
        csv += ",V";
        csv += column;
        csv += " (cm/s)";
    }
    csv += ",pressure drop (gf/cm2)\n";
    for (const StationRow& row : result.Stations) {
        csv += CsvNumber(row.Z);
        for (const double t : row.Temp) {
            csv += ',' + CsvNumber(t);
        }
        for (const double v : row.Velocity) {
            csv += ',' + CsvNumber(v);
        }
        csv += ',' + CsvNumber(row.PressureDrop) + '\n';
    }
    return csv;
}

std::string ExitProfileCsv(const ResultData& result) {
    std::string csv = "node,r/R (-),T (degC),V (cm/s)\n";
    const int layers = result.Inputs.NumLayers;
    for (const ExitRow& row : result.ExitProfile) {
        // Node i lies at radius (i - 1) times the layer thickness.
        const double radius = layers > 0 ? static_cast<double>(row.Node - 1) / layers : 0.0;
        csv += std::to_string(row.Node) + ',' + CsvNumber(radius) + ',' + CsvNumber(row.Temp) +
               ',' + CsvNumber(row.Velocity) + '\n';
    }
    return csv;
}

}  // namespace vellmar
