// Whether a run summary belongs to a result file: its inputs compared with the file's
// summary block to the digits the file prints, its law, and its stations.

#include <QFile>
#include <QTest>
#include <cmath>
#include <memory>

#include "GuiTestSupport.h"
#include "common/DefaultParameters.h"
#include "gui/SummaryMatch.h"
#include "report/InputSummary.h"
#include "report/ResultTables.h"
#include "solver/SimulateFlow.h"

using namespace vellmar;

namespace {

// The keys of the result file's first fifteen lines, in the file's order.
const char* const kLineKeys[] = {"tube_diameter",
                                 "tube_length",
                                 "flow_rate",
                                 "layers",
                                 "length_divisions",
                                 "eta0",
                                 "sutterby_a",
                                 "sutterby_b",
                                 "shift_aa",
                                 "shift_bb",
                                 "density",
                                 "specific_heat",
                                 "thermal_conductivity",
                                 "wall_temperature",
                                 "initial_temperature"};

//! The summary vellmar-run writes for `p`: its inputs exactly and its stations at
//! j L / N, as the march places them.
DesignSummary SummaryOf(const RunParameters& p) {
    DesignSummary summary;
    summary.Solution = QStringLiteral("standard");
    summary.HasDesign = true;
    const double values[] = {p.TubeDiameter,
                             p.TubeLength,
                             p.FlowRate,
                             static_cast<double>(p.NumLayers),
                             static_cast<double>(p.NumLengthDivisions),
                             p.Eta0,
                             p.SutterbyA,
                             p.SutterbyB,
                             p.ShiftAA,
                             p.ShiftBB,
                             p.Density,
                             p.SpecificHeat,
                             p.ThermalConductivity,
                             p.WallTemperature,
                             p.InitialTemperature};
    for (std::size_t i = 0; i < std::size(kLineKeys); ++i) {
        summary.Inputs.insert(QLatin1String(kLineKeys[i]), values[i]);
    }
    summary.LawName = QStringLiteral("sutterby");
    for (int j = 0; j <= p.NumLengthDivisions; ++j) {
        DesignSummary::Station station;
        station.Z = p.TubeLength * j / p.NumLengthDivisions;
        summary.Stations.push_back(station);
    }
    return summary;
}

}  // namespace

class TestSummaryMatch : public QObject {
    Q_OBJECT

  private slots:
    // A result file of the default inputs on a coarse grid, as the program writes it.
    void init() {
        cwd_ = std::make_unique<test::CurrentTempDir>();
        params_ = vellmar::testing::DefaultParameters();
        params_.NumLayers = 4;
        params_.NumLengthDivisions = 7;
        QVERIFY(WriteInputSummary(params_));
        const auto records = std::make_unique<StationRecords>();
        SimulateFlow(params_, *records);
        QVERIFY(WriteResults(*records, params_.SaveFileName));
        result_ = ReadResultFile(params_.SaveFileName);
        QFile file(QString::fromStdString(params_.SaveFileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        lines_ = file.readAll().split('\n');
    }
    void cleanup() { cwd_.reset(); }

    void theRunsOwnSummaryMatches() {
        QCOMPARE(SummaryMismatch(SummaryOf(params_), result_), QString());
    }

    // Each input as the file prints it: a change within its last printed digit is the same
    // printed number, a change of one unit in that digit another. The digits are counted
    // in the file's own text.
    void eachInputToItsPrintedDigits() {
        for (std::size_t line = 0; line < std::size(kLineKeys); ++line) {
            const QByteArray text = lines_[static_cast<qsizetype>(line)].trimmed();
            const QByteArray value = text.mid(text.indexOf("=  ") + 3).trimmed();
            const qsizetype point = value.indexOf('.');
            const int decimals = point < 0 ? 0 : static_cast<int>(value.size() - point - 1);
            const double unit = std::pow(10.0, -decimals);
            const QString key = QLatin1String(kLineKeys[line]);
            // A count is a whole number: any other is another run.
            const QList<double> changes = decimals == 0
                                              ? QList<double>{unit, -unit, 0.5}
                                              : QList<double>{0.3 * unit, -0.3 * unit, unit, -unit};
            for (const double change : changes) {
                DesignSummary summary = SummaryOf(params_);
                summary.Inputs[key] += change;
                const QString why = SummaryMismatch(summary, result_);
                const bool beyond = decimals == 0 || std::abs(change) >= unit;
                QVERIFY2(why.isEmpty() != beyond,
                         qPrintable(QStringLiteral("%1 (printed %2) changed by %3: \"%4\"")
                                        .arg(key, QString::fromLatin1(value))
                                        .arg(change)
                                        .arg(why)));
                if (std::abs(change) >= unit) {
                    QVERIFY2(why.startsWith(key + QStringLiteral(" is ")), qPrintable(why));
                    QVERIFY2(why.endsWith(QStringLiteral(" in the summary, %1 in the result file")
                                              .arg(QString::fromLatin1(value))),
                             qPrintable(why));
                }
            }
        }
    }

    // What else tells another run: a missing input, another law, other stations.
    void otherRuns_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("why");
        QTest::newRow("no density") << "no density"
                                    << "the summary has no density";
        QTest::newRow("another law")
            << "law"
            << "the viscosity law is cross-wlf in the summary, sutterby in the result file";
        QTest::newRow("a station less") << "station less"
                                        << "the summary has 7 stations, the result file 8";
        QTest::newRow("station 3 elsewhere")
            << "station 3"
            << "z of station 3 is 2.5 in the summary, 2.9 in the result file";
        QTest::newRow("station 3 without z")
            << "station 3 absent"
            << "z of station 3 is absent in the summary, 2.9 in the result file";
        QTest::newRow("station 3 within its printed digit") << "station 3 near"
                                                            << "";
        QTest::newRow("a law not named: the inputs decide") << "no law"
                                                            << "";
    }
    void otherRuns() {
        QFETCH(QString, change);
        QFETCH(QString, why);
        DesignSummary summary = SummaryOf(params_);
        if (change == "no density") {
            summary.Inputs.remove(QStringLiteral("density"));
        } else if (change == "law") {
            summary.LawName = QStringLiteral("cross-wlf");
        } else if (change == "station less") {
            summary.Stations.pop_back();
        } else if (change == "station 3") {
            summary.Stations[2].Z = 2.5;  // the file's 20/7 = 2.857 prints as 2.9
        } else if (change == "station 3 absent") {
            summary.Stations[2].Z.reset();
        } else if (change == "station 3 near") {
            summary.Stations[2].Z = 2.9;
        } else if (change == "no law") {
            summary.LawName.clear();
        }
        QCOMPARE(SummaryMismatch(summary, result_), why);
    }

  private:
    std::unique_ptr<test::CurrentTempDir> cwd_;
    RunParameters params_;
    ResultData result_;
    QList<QByteArray> lines_;
};

QTEST_MAIN(TestSummaryMatch)
#include "test_SummaryMatch.moc"
