/*
 * Compares a run summary with a result file step by step and stops at the first disagreement,
 * which it returns as a sentence for the user; an empty string means that none was found. The two
 * counts come first, then the printed inputs, the viscosity law with its parameters, and last the
 * stations. Values the result file holds rounded are compared after rounding the summary's the
 * same way; the others must be equal exactly.
 */
#include "gui/SummaryMatch.h"

#include <QLocale>
#include <optional>
#include <string>
#include <utility>

#include "report/FixedText.h"
#include "report/InputSummary.h"

namespace vellmar {

namespace {

// The station table prints z to five digits and one decimal.
constexpr int kZPrecision = 5;
constexpr int kZDecimals = 1;

constexpr const char* kSutterby = "sutterby";

// Gives the fewest digits that read back as the same double, so two values that differ never look
// alike in a message.
QString Shortest(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

//! Whether `summary`'s value prints as the file's `printed` value does.
bool PrintsAs(double summary, double printed, int precision, int decimals) {
    // Formatting and reading back puts the summary's value through the same rounding, so that ==
    // is meaningful: a z of 12.34 becomes 12.3 and equals a printed 12.3. Text that does not parse
    // counts as a difference.
    const std::optional<double> shown =
        ParseResultNumber(FixedText(summary, precision, decimals, '.'));
    return shown && *shown == printed;
}

// The three texts go into one arg call, so a percent sign inside a name or value is not taken for
// a place marker.
QString Differs(const QString& what, const QString& inSummary, const QString& inFile) {
    return QStringLiteral("%1 is %2 in the summary, %3 in the result file")
        .arg(what, inSummary, inFile);
}

}  // namespace

QString SummaryMismatch(const DesignSummary& summary, const ResultData& result) {
    const RunParameters& in = result.Inputs;
    const bool sutterby = result.LawName == kSutterby;
    for (const auto& [key, count] : {std::pair{"layers", in.NumLayers},
                                     std::pair{"length_divisions", in.NumLengthDivisions}}) {
        const auto found = summary.Inputs.constFind(QLatin1String(key));
        if (found == summary.Inputs.constEnd()) {
            return QStringLiteral("the summary has no %1").arg(QLatin1String(key));
        }
        // Counts are compared as they stand, without rounding to printed digits.
        if (*found != count) {
            return Differs(QLatin1String(key), Shortest(*found), QString::number(count));
        }
    }
    for (const PrintedInput& input : kPrintedInputs) {
        if (input.material && !sutterby) {
            continue;  // the law's parameters stand in their place
        }
        const QString key = QLatin1String(input.key);
        const auto found = summary.Inputs.constFind(key);
        if (found == summary.Inputs.constEnd()) {
            return QStringLiteral("the summary has no %1").arg(key);
        }
        const double printed = in.*input.value;
        if (!PrintsAs(*found, printed, input.precision, input.decimals)) {
            return Differs(
                key, Shortest(*found),
                QString::fromStdString(FixedText(printed, input.precision, input.decimals, '.')));
        }
    }
    // A summary written before it named its law has the Sutterby fields among its inputs;
    // another law must be named, and its parameters are printed exactly.
    const QString law = QString::fromStdString(result.LawName);
    // Skipped only when the summary names no law and the result's law is Sutterby.
    if (!summary.LawName.isEmpty() || !sutterby) {
        if (summary.LawName != law) {
            return Differs(
                QStringLiteral("the viscosity law"),
                summary.LawName.isEmpty() ? QStringLiteral("not named") : summary.LawName, law);
        }
    }
    if (!sutterby) {
        for (const LawParameter& parameter : result.LawParameters) {
            const QString name = QString::fromStdString(parameter.name);
            // Looked up by name, so the order of the parameters does not matter.
            const auto found = summary.LawParameters.constFind(name);
            if (found == summary.LawParameters.constEnd()) {
                return QStringLiteral("the summary has no law parameter %1").arg(name);
            }
            if (*found != parameter.value) {
                return Differs(QStringLiteral("law parameter %1").arg(name), Shortest(*found),
                               Shortest(parameter.value));
            }
        }
    }
    // Must come before the loop below, which indexes the summary's stations by the result's count.
    if (summary.Stations.size() != result.Stations.size()) {
        return QStringLiteral("the summary has %1 stations, the result file %2")
            .arg(summary.Stations.size())
            .arg(result.Stations.size());
    }
    for (std::size_t j = 0; j < result.Stations.size(); ++j) {
        const DesignSummary::Number& z = summary.Stations[j].Z;
        const double printed = result.Stations[j].Z;
        // An absent z is a mismatch too, and is tested before it is dereferenced.
        if (!z || !PrintsAs(*z, printed, kZPrecision, kZDecimals)) {
            return Differs(
                QStringLiteral("z of station %1").arg(j + 1),
                z ? Shortest(*z) : QStringLiteral("absent"),
                QString::fromStdString(FixedText(printed, kZPrecision, kZDecimals, '.')));
        }
    }
    return {};
}

}  // namespace vellmar
