// The plot's summary reader: the JSON summary of every kind of run reads back, its stations
// where the result file has them; only a regular file of bounded size is read, and what is
// refused is named with the reason.

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "gui/DesignSummary.h"
#include "report/ResultReader.h"

using namespace vellmar;

namespace {

const char* const kPowerLaw = R"(law = "power-law"
units = "cgs"
K = 3.3
n = 0.41
shear_rate_cutoff = 0.2
[shift]
kind = "wlf"
C1 = 17.44
C2 = 51.6
T_ref = 373.15
)";

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class DesignSummaryTest : public QObject {
    Q_OBJECT

  private slots:
    void readsTheSummaryOfEveryKindOfRun_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("solution");
        QTest::newRow("standard") << QStringList{} << QStringLiteral("standard");
        QTest::newRow("accurate") << QStringList{QStringLiteral("--accurate")}
                                  << QStringLiteral("accurate");
        QTest::newRow("power law")
            << QStringList{QStringLiteral("--accurate"), QStringLiteral("--material"),
                           QStringLiteral("m.toml")}
            << QStringLiteral("accurate");
    }

    void readsTheSummaryOfEveryKindOfRun() {
        QFETCH(QStringList, options);
        QFETCH(QString, solution);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        WriteFile(dir.filePath(QStringLiteral("m.toml")), kPowerLaw);
        std::vector<std::string> args{
            "--output",           dir.filePath(QStringLiteral("r.txt")).toStdString(),
            "--summary",          dir.filePath(QStringLiteral("r.json")).toStdString(),
            "--layers",           "6",
            "--length-divisions", "9"};
        for (const QString& option : options) {
            args.push_back(option == QStringLiteral("m.toml") ? dir.filePath(option).toStdString()
                                                              : option.toStdString());
        }
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(RunCommandLine(views, out, err), 0);

        QString error;
        const std::optional<DesignSummary> summary =
            ReadRunSummary(dir.filePath(QStringLiteral("r.json")), &error);
        QVERIFY2(summary.has_value(), qPrintable(error));
        QCOMPARE(summary->Solution, solution);
        QVERIFY(summary->HasDesign);
        // The stations are the result file's, which prints z with one decimal.
        const ResultData result =
            ReadResultFile(dir.filePath(QStringLiteral("r.txt")).toStdString());
        QCOMPARE(summary->Stations.size(), result.Stations.size());
        for (std::size_t j = 0; j < result.Stations.size(); ++j) {
            const DesignSummary::Station& station = summary->Stations[j];
            // Every number the run wrote is one the reader keeps.
            QVERIFY(station.Z && station.PressureDrop && station.BulkTemperature &&
                    station.WallShearStress && station.WallShearRate && station.MaxTemperature &&
                    station.MaxTemperatureR && station.WallHeatFlux && station.WallHeat &&
                    station.Dissipation);
            QVERIFY(std::abs(*station.Z - result.Stations[j].Z) <= 0.05);
        }
        const DesignSummary::Design& run = summary->Run;
        QVERIFY(run.MaxTemperature && run.MaxTemperatureZ && run.MaxTemperatureR &&
                run.EnergyBalanceError && run.MinResidenceTime && run.MeanResidenceTime &&
                run.Reynolds && run.Peclet && run.Graetz && run.Brinkman && run.Nahme);
        // F(t) rises to nearly all of the flow at the last time it is given for.
        QVERIFY(run.ResidenceTimeDistribution.size() > 10);
        QVERIFY(run.ResidenceTimeDistribution.back().second > 0.99);
        QVERIFY(run.ResidenceTimeDistribution.back().second <= 1.0);
    }

    void readsOnlyARegularFileOfBoundedSize() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fifo = dir.filePath(QStringLiteral("fifo.json"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Larger than 16 MiB without taking the room: a sparse file.
        const QString large = dir.filePath(QStringLiteral("large.json"));
        {
            QFile file(large);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize((qint64{16} << 20) + 1));
        }
        const QString notAFile = QStringLiteral(
            ": is not a regular file (a pipe, a device or a socket cannot be read here)");
        const std::pair<QString, QString> cases[] = {
            {fifo, QStringLiteral("fifo.json") + notAFile},
            {QStringLiteral("/dev/zero"), QStringLiteral("zero") + notAFile},
            {dir.filePath(QStringLiteral("missing.json")),
             QStringLiteral("missing.json: cannot be opened for reading (No such file or "
                            "directory)")},
            {dir.path(),
             QFileInfo(dir.path()).fileName() + QStringLiteral(": is a directory, not a file")},
            {large, QStringLiteral("large.json: is too large: more than 16 MiB, the most it may "
                                   "hold")},
        };
        // A pipe first: a reader that waits for its writer hangs here, and one that reads a
        // device to its end runs out of memory on /dev/zero.
        for (const auto& [path, message] : cases) {
            QString error;
            QVERIFY2(!ReadRunSummary(path, &error).has_value(), qPrintable(path));
            QCOMPARE(error, message);
        }
    }
};

QTEST_GUILESS_MAIN(DesignSummaryTest)
#include "test_DesignSummary.moc"
