/*
 * Turns the JSON summary of a run into a DesignSummary and maps between result paths and summary
 * paths. ReadRunSummary loads the file under a size limit and hands the bytes to ParseRunSummary,
 * which does all the interpretation and can also be called on bytes already in memory. Both report
 * failure by an empty optional plus an optional error text that starts with the bare file name.
 * Parsing is strict about the outermost shape and lenient below it: a missing or mistyped member
 * becomes an absent number, an empty text or an empty list.
 */
#include "gui/DesignSummary.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <string>

#include "files/InputFile.h"

namespace vellmar {

namespace {

// The largest summary the run command writes (1001 stations of 101 nodes, accurate or not)
// is about 0.4 MB; one forty times as large is no summary of a run.
constexpr std::size_t kMaxSummaryBytes = 16u << 20;

//! A number of the summary: absent, null or anything but a finite number is absent.
DesignSummary::Number NumberAt(const QJsonObject& object, const char* key) {
    // A missing key yields an undefined value, which is no double, so it takes the same exit as
    // null or a text.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
        return std::nullopt;
    }
    return value.toDouble();
}

}  // namespace

std::optional<DesignSummary> ParseRunSummary(const QByteArray& bytes, const QString& name,
                                             QString* error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    // Returns the empty optional itself, so each check can end the parse with one statement; a
    // null `error` merely drops the reason.
    const auto fail = [&](const QString& why) -> std::optional<DesignSummary> {
        if (error != nullptr) {
            *error = name + QStringLiteral(": ") + why;
        }
        return std::nullopt;
    };
    // Tested before the shape, because a failed parse leaves a null document that would otherwise
    // be reported as having no top-level object, losing the offset.
    if (parse.error != QJsonParseError::NoError) {
        return fail(
            QStringLiteral("not JSON: %1 at offset %2").arg(parse.errorString()).arg(parse.offset));
    }
    if (!document.isObject()) {
        return fail(QStringLiteral("not a run summary: the top level is no object"));
    }
    const QJsonObject top = document.object();
    // Only the presence of the two keys counts: "exit": null passes, and the value of "exit" is
    // not read.
    if (!top.contains(QLatin1String("solution")) || !top.contains(QLatin1String("exit"))) {
        return fail(QStringLiteral("not a run summary: no \"solution\" or \"exit\""));
    }
    DesignSummary summary;
    summary.Solution = top.value(QLatin1String("solution")).toString();
    const auto numbers = [](const QJsonObject& object) {
        QMap<QString, double> found;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isDouble() && std::isfinite(it.value().toDouble())) {
                found.insert(it.key(), it.value().toDouble());
            }
        }
        return found;
    };
    summary.Inputs = numbers(top.value(QLatin1String("inputs")).toObject());
    const QJsonObject law = top.value(QLatin1String("law")).toObject();
    summary.LawName = law.value(QLatin1String("name")).toString();
    summary.LawParameters = numbers(law.value(QLatin1String("parameters")).toObject());
    // Goes by the keys, not their contents, so an empty "stations" array still sets this.
    summary.HasDesign =
        top.contains(QLatin1String("stations")) || top.contains(QLatin1String("design"));
    // An entry that is no object still adds a station, with all numbers absent, so positions match
    // those in the file's array.
    for (const QJsonValue& entry : top.value(QLatin1String("stations")).toArray()) {
        const QJsonObject s = entry.toObject();
        // The values are matched to Station's members by position and share one type, so a swapped
        // pair would compile unnoticed; keep this order in step with the struct.
        summary.Stations.push_back(
            {NumberAt(s, "z"), NumberAt(s, "pressure_drop"), NumberAt(s, "bulk_temperature"),
             NumberAt(s, "wall_shear_stress"), NumberAt(s, "wall_shear_rate"),
             NumberAt(s, "max_temperature"), NumberAt(s, "max_temperature_r"),
             NumberAt(s, "wall_heat_flux"), NumberAt(s, "wall_heat"), NumberAt(s, "dissipation")});
    }
    const QJsonObject design = top.value(QLatin1String("design")).toObject();
    DesignSummary::Design& run = summary.Run;
    run.MaxTemperature = NumberAt(design, "max_temperature");
    run.MaxTemperatureZ = NumberAt(design, "max_temperature_z");
    run.MaxTemperatureR = NumberAt(design, "max_temperature_r");
    run.EnergyBalanceError = NumberAt(design, "energy_balance_error");
    run.ModelEnergyBalanceError = NumberAt(design, "model_energy_balance_error");
    run.ProfileReshapingHeat = NumberAt(design, "profile_reshaping_heat");
    run.MinResidenceTime = NumberAt(design, "min_residence_time");
    run.MeanResidenceTime = NumberAt(design, "mean_residence_time");
    for (const QJsonValue& entry :
         design.value(QLatin1String("residence_time_distribution")).toArray()) {
        const QJsonObject point = entry.toObject();
        const DesignSummary::Number t = NumberAt(point, "t");
        // Tests presence, not value: the point (0, 0) is kept, while t = 2 with F null is dropped.
        const DesignSummary::Number f = NumberAt(point, "F");
        // A point without both coordinates cannot be drawn.
        if (t && f) {
            run.ResidenceTimeDistribution.emplace_back(*t, *f);
        }
    }
    run.Reynolds = NumberAt(design, "reynolds");
    run.Peclet = NumberAt(design, "peclet");
    run.Graetz = NumberAt(design, "graetz");
    run.Brinkman = NumberAt(design, "brinkman");
    run.Nahme = NumberAt(design, "nahme");
    return summary;
}

std::optional<DesignSummary> ReadRunSummary(const QString& path, QString* error) {
    const QString name = QFileInfo(path).fileName();
    const std::string file = QFile::encodeName(path).toStdString();
    std::string bytes;
    try {
        // Only InputFileError becomes an error text; any other exception passes to the caller.
        bytes = ReadInputFile(file, kMaxSummaryBytes);
    } catch (const InputFileError& failure) {
        if (error != nullptr) {
            // The window names the file alone, not its whole path.
            *error = name + QStringLiteral(": ") + QString::fromStdString(failure.Reason());
        }
        return std::nullopt;
    }
    // The length is passed explicitly, so a zero byte in the file does not cut the text short.
    return ParseRunSummary(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), name,
                           error);
}

QString SummaryPathFor(const QString& resultPath) {
    const QFileInfo info(resultPath);
    const QString suffix = info.suffix();
    // The extra 1 removes the dot: "runs/a.txt" has 10 characters, less 3 and 1 leaves the 6 of
    // "runs/a". Only the last extension goes, so "a.tar.gz" gives "a.tar.json".
    const QString stem =
        suffix.isEmpty() ? resultPath : resultPath.left(resultPath.size() - suffix.size() - 1);
    return stem + QStringLiteral(".json");
}

bool IsSummaryPath(const QString& path) {
    // Case is ignored, so "RUN.JSON" counts, but "run.json.txt" does not, as only the last
    // extension is compared.
    return QFileInfo(path).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
}

}  // namespace vellmar
